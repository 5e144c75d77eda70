#pragma once
// The lines of the message pane: one record per line (TTvMessage) and the
// text a line shows, chosen by the kind in the top nibble of its code.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/AnsiString.h"

// A message that names no network.
inline constexpr uint16_t kNoMessageAddress = 0xFFFF;
// A composed line holds at most this many bytes.
inline constexpr size_t kMaxMessageLine = 255;

// One line of the message pane.
struct TTvMessage {
  AnsiString Text;             // as the producer gave it
  uint16_t Code = 0;           // top nibble the kind, low byte the message number
  uint16_t Address = 0;        // byte address of the network in the image; 0xFFFF none
  int16_t FirstLine = -1;      // first pane line of the same kind for the same network
  uint16_t Position = 0xFFFF;  // high byte the cell column, low byte the row

  void SetText(const AnsiString& text) { Text = text; }
};

// Codes below 0x1000 are find results (they use the networks' find marks),
// the others check results (check marks).
inline bool IsFindMessage(uint16_t code) { return code < 0x1000; }

// The line a message shows: its kind's string-table format filled with the
// unit's name and the network's index (kind 1 only), the message number and
// the text; kind 0 and kinds 7 to 15 show the text alone. Cut to at most 255
// bytes, never inside a two-byte character.
AnsiString ComposeMessageLine(const TTvMessage& message, const AnsiString& unitName, int netIndex);

// Bytes of the longest start of text that holds at most max bytes and ends
// on a character boundary (a GBK lead byte 0x81-0xFE takes its trail byte).
size_t GbkFitLength(std::string_view text, size_t max);
