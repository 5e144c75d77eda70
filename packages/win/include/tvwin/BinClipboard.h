#pragma once
// TBinClipboard: copies a whole stream to the clipboard under a private
// format and pastes it back. On the clipboard the data is one block: a
// 4-byte little-endian length N, then N bytes. Every program using the same
// format name exchanges the same format.
#include "platform/AnsiString.h"

class TStream;

// The failures of the binary clipboard; the message says what went wrong.
class EBinClipboardError : public Exception {
  using Exception::Exception;
};

inline constexpr const char* kBinClipboardNoMemory = "Error! No memory?";
inline constexpr const char* kBinClipboardInvalidData = "Invalid data in Clipboard!";

// Whether the clipboard holds data of the format.
bool BinClipboardHasFormat(const AnsiString& name);
// Puts the whole stream, from its start, on the clipboard under the format;
// the stream's position ends at its end. Raises EBinClipboardError
// "Error! No memory?" when the block can't be made (a stream of 4 GB or more
// doesn't fit the length field).
void BinClipboardCopy(const AnsiString& name, TStream* stream);
// Without the format on the clipboard: false, nothing else happens.
// Otherwise the stream becomes the block's N bytes, its position 0, and the
// result is true. A block shorter than 4 bytes, or shorter than its length
// field says, raises EBinClipboardError "Invalid data in Clipboard!" and
// leaves the stream as it was.
bool BinClipboardPaste(const AnsiString& name, TStream* stream);

class TBinClipboard {
 public:
  // The private format's name (GBK); empty at construction.
  AnsiString FormatName;

  bool HasFormat() const { return BinClipboardHasFormat(FormatName); }
  void Copy(TStream* stream) const { BinClipboardCopy(FormatName, stream); }
  bool Paste(TStream* stream) const { return BinClipboardPaste(FormatName, stream); }
};
