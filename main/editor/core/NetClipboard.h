#pragma once
// The network clipboard's data: whole networks exchanged with other editor
// windows and other running copies of the program under the private format
// "CF_TovrinRes".
//
// The block is a 32-bit little-endian length L, then L bytes: one tagged
// record per network (tag 0x1012, 16-bit payload length n, n payload bytes,
// CRC-16 of the payload), then the end record FF FF 00 00 00 00. A payload is
// the 16-bit code length c (at most 256), the c code bytes and the network
// comment as a counted text (16-bit count k+1, k bytes, a 0 byte).
//
// Reading trusts nothing: every length is checked against the bytes present.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/TTvNet.h"
#include "model/TTvSection.h"
#include "platform/AnsiString.h"

class TTvEditConfig;

inline constexpr const char* kNetClipboardFormat = "CF_TovrinRes";
inline constexpr uint16_t kNetClipRecordTag = 0x1012;
inline constexpr uint16_t kNetClipEndTag = 0xFFFF;
// While the controller runs online, a copy must stay below this many code words.
inline constexpr unsigned kRunCopyWordLimit = 128;
// The picture shows at most this many networks.
inline constexpr size_t kNetPictureMaxNets = 8;

// The selected networks of the unit, in unit order.
std::vector<const TTvNet*> SelectedNets(const TTvSection& unit);

// Whole code words of the networks, added in order, reach the RUN-mode limit.
bool ExceedsRunCopyLimit(const std::vector<const TTvNet*>& nets);

// The whole clipboard block (length word included) for the networks given in
// unit order: their records from the last to the first, then the end record.
std::vector<uint8_t> BuildNetClipboardData(const std::vector<const TTvNet*>& nets);

// One network read back.
struct TClipNet {
  std::vector<uint8_t> Code;  // at most 256 bytes
  AnsiString Comment;
};

struct TNetClipContents {
  std::vector<TClipNet> Nets;  // in the order they stand
  size_t Skipped = 0;          // records of another tag, or a code length above 256
  // The data ended inside a record, or a payload did not hold its own fields:
  // Nets holds the networks before it.
  bool Damaged = false;
};

// Reads the L bytes that follow the block's length word. Reading stops at the
// end record, at the end of the bytes, or at a damaged record.
TNetClipContents ParseNetClipboardRecords(const uint8_t* data, size_t size);

// Where the picture of the copied networks puts them: at most the first eight
// selected networks, one below the other.
struct TNetPictureLayout {
  std::vector<const TTvNet*> Nets;
  std::vector<int> NetIndexes;  // index in the unit
  std::vector<int> RowOffsets;  // first row of each, counted from the top
  int Rows = 0;
  bool Wide = false;  // one of them has 22 columns
  int Width = 0;      // pixels: LeftMargin + 11 or 22 cell widths
  int Height = 0;     // pixels: Rows cell heights
};

TNetPictureLayout LayoutNetPicture(const TTvSection& unit, const TTvEditConfig& config);
