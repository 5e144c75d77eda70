/*
 * Chooses the three status bar pictures by table lookup and works out when a blinking one shows.
 * SelectStatusPictures runs Select once for each slot, and Select returns the first row of that
 * slot that RowHolds accepts. The table only says whether a picture blinks; the phase comes from
 * BlinkShows, whose mark the caller must keep between calls.
 */
#include "frame/core/StatusPictures.h"

#include <iterator>

namespace {

enum class Slot : uint8_t { Link, Health, Run };
// A condition that a row needs, or Any.
enum class Is : uint8_t { Any, Yes, No };

// Builds a mask with one bit for each link state: States({5, 6}) is 0x60.
constexpr uint8_t States(std::initializer_list<int> states) {
  uint8_t bits = 0;
  for (int s : states) bits = uint8_t(bits | 1u << s);
  return bits;
}
// Bits 0 to 6, the same range that RowHolds lets through.
constexpr uint8_t kAnyState = 0x7F;
// State 6 has a link row but is not in this mask, so it shows no health picture, and a run picture
// only while simulating.
constexpr uint8_t kOnline = States({2, 3, 4, 5});  // a link whose health and run state are polled

// The rows fill these fields by position, so a field added or moved here must be added or moved in
// each row.
struct PictureRow {
  Slot slot;
  uint8_t states;  // link states the row holds for
  Is modified, waitedTwoTicks, simulating, simRunning, simHeld, plcRun, singleRequest;
  int image, hint;
  bool withLinkText, blinks;
};

constexpr Is A = Is::Any, Y = Is::Yes, N = Is::No;

// Rows in the order they are tried; the first that holds chooses the
// picture, none hides it.
// clang-format off
constexpr PictureRow kRows[] = {
  // slot          states          mod wait sim run held RUN req  image hint  text   blinks
  {Slot::Link,   States({1}),      A,  A,   A,  A,  A,   A,  A,   0,    2100, false, false},
  {Slot::Link,   States({2}),      A,  A,   A,  A,  A,   A,  A,   1,    2101, true,  false},
  {Slot::Link,   States({3}),      A,  A,   A,  A,  A,   A,  A,   2,    2102, true,  false},
  {Slot::Link,   States({4}),      A,  A,   A,  A,  A,   A,  A,   3,    2103, true,  false},
  {Slot::Link,   States({5, 6}),   A,  A,   A,  A,  A,   A,  A,   3,    2104, true,  false},
  {Slot::Health, States({1}),      Y,  A,   A,  A,  A,   A,  A,   4,    2112, false, false},
  {Slot::Health, kOnline,          A,  N,   A,  A,  A,   A,  A,   5,    2110, false, false},
  {Slot::Health, kOnline,          A,  Y,   A,  A,  A,   A,  A,   6,    2111, false, false},
  {Slot::Run,    kAnyState,        A,  A,   Y,  Y,  Y,   A,  A,   11,   2122, false, false},
  {Slot::Run,    kAnyState,        A,  A,   Y,  Y,  N,   A,  A,   10,   2122, false, true},
  {Slot::Run,    kAnyState,        A,  A,   Y,  N,  A,   A,  A,   12,   2121, false, false},
  {Slot::Run,    kOnline,          A,  A,   N,  A,  A,   Y,  A,   7,    2120, false, false},
  {Slot::Run,    kOnline,          A,  A,   N,  A,  A,   N,  Y,   9,    2122, false, false},
  {Slot::Run,    kOnline,          A,  A,   N,  A,  A,   N,  N,   8,    2121, false, false},
};
// clang-format on

constexpr bool Holds(Is want, bool value) { return want == Is::Any || (want == Is::Yes) == value; }

// The range check must come first: a link state of 32 or more would make the shift undefined. A
// state of 7 or above matches no row, which hides all three pictures.
bool RowHolds(const PictureRow& r, const TStatusState& s) {
  return s.LinkState < 7 && (r.states & (1u << s.LinkState)) && Holds(r.modified, s.Modified) &&
         Holds(r.waitedTwoTicks, s.WaitTicks >= 2) && Holds(r.simulating, s.Simulating) &&
         Holds(r.simRunning, s.SimRunning) && Holds(r.simHeld, s.SimHeld) && Holds(r.plcRun, s.PlcRun) &&
         Holds(r.singleRequest, s.SingleRequest);
}

// With link state 3 and WaitTicks 2, the health slot skips the row that needs a short wait and
// takes image 6. When no row holds, the default picture is hidden.
TStatusPicture Select(Slot slot, const TStatusState& s) {
  for (const PictureRow& r : kRows)
    if (r.slot == slot && RowHolds(r, s)) return {r.image, r.hint, r.withLinkText, r.blinks};
  return {};
}

}  // namespace

TStatusPictures SelectStatusPictures(const TStatusState& state) {
  return {Select(Slot::Link, state), Select(Slot::Health, state), Select(Slot::Run, state)};
}

// With a mark of 100 the picture shows for counts 100 to 105 and is hidden from 106 to 110; count
// 111 moves the mark and shows it again.
bool BlinkShows(uint32_t s, uint32_t& mark) {
  if (s > mark + 10 || s < mark) {
    mark = s;
    return true;
  }
  return !(mark + 5 < s && s <= mark + 10);
}
