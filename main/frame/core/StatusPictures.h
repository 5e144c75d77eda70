#pragma once
// The three status pictures at the left of the main window's status bar:
// the link kind, the modified or link-health mark and the run state, chosen
// from one table of rows by the state of project, link and simulator.
#include <cstdint>

// What the pictures show.
struct TStatusState {
  uint8_t LinkState = 0;  // 0 none, 1 offline editing, 2-6 the link kinds
  bool Modified = false;
  int WaitTicks = 0;  // clock ticks the request in progress has waited
  bool Simulating = false;
  bool SimRunning = false;
  bool SimHeld = false;  // paused by the run/pause command or stopped at a breakpoint
  bool PlcRun = false;
  bool SingleRequest = false;  // a single request waits for its reply
};

// One picture: hidden (Image -1, no hint) or an image of the status image
// list with its hint text's string id; hints of the link kind are filled
// with the link's text.
struct TStatusPicture {
  int Image = -1;
  int Hint = 0;
  bool WithLinkText = false;
  bool Blinks = false;  // the running simulator's picture
  bool Visible() const { return Image >= 0; }
};

struct TStatusPictures {
  TStatusPicture Link, Health, Run;
};

TStatusPictures SelectStatusPictures(const TStatusState& state);

// Blinking of the running simulator's picture by its scan counter s and the
// last mark m: hidden while m + 5 < s <= m + 10; past m + 10 the mark moves
// to s, and so it does when s is below m (the counter started again with a
// new simulation, or wrapped). True while the picture shows.
bool BlinkShows(uint32_t scanCount, uint32_t& mark);
