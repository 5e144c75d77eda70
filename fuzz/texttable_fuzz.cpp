// The text table's format language (main/tables/core) on typed or imported
// texts: the check and preview in both dialects, the packing, and the
// editor's whole refresh.
//
// Input: a mode byte (bits 0-1 the preview format: ASCII, QVD, none, none;
// bit 2 an OS version below 0x400), then the text.
//
// Contracts: the preview appends to the lines it is given; no preview line
// is longer than 80 columns plus one tag; the words of a text never exceed
// what a table holds and an over-long text is refused whole; a valid text's
// stored form, read back as the controller holds it, is valid too and, for a
// text without line breaks that doesn't end in a repeat prefix, previews the
// same; raw packing keeps every byte.
#include <string>
#include <vector>

#include "support/Contract.h"
#include "support/FuzzInput.h"
#include "tables/core/TextTableContent.h"

namespace {

constexpr size_t kLongestLine = kPreviewColumns + 5;  // 79 characters and a tag of 6

// The characters the words hold, up to the first 0, as a table read from the PLC opens.
AnsiString StoredText(const std::vector<uint16_t>& words) {
  AnsiString text;
  for (uint16_t w : words) {
    if ((w & 0xFF) == 0) break;
    text += char(w & 0xFF);
    if ((w >> 8) == 0) break;
    text += char(w >> 8);
  }
  return text;
}

void Run(const uint8_t* data, size_t size) {
  fuzz::FuzzInput in(data, size);
  const uint8_t mode = in.U8();
  const TextPreviewFormat format = (mode & 3) == 0 ? pfASCII : (mode & 3) == 1 ? pfQVD : pfNone;
  const uint16_t os = (mode & 4) ? 0x300 : 0x400;
  const AnsiString text = in.Rest();

  const TextTableCheck check = CheckTextTable(format, text, os);
  fuzz::Check(check.words.size() <= kTextTableMaxWords, "more words than a table holds");
  if (format == pfNone) {
    const bool fits = (text.size() + 1) / 2 <= kTextTableMaxWords;
    fuzz::Check(fits == (check.state == TextTableState::Raw), "raw text refused or kept wrongly");
    if (fits) fuzz::Check(check.words == PackRawText(text), "raw packing differs");
    return;
  }

  std::vector<AnsiString> lines{"kept"};
  const bool valid = PreviewTextTable(format == pfQVD, text, lines, os);
  fuzz::Check(!lines.empty() && lines[0] == "kept", "the preview replaced the lines it was given");
  for (size_t i = 1; i < lines.size(); ++i)
    if (lines[i].size() > kLongestLine) fuzz::Fail("a preview line is too long", lines[i]);
  fuzz::Check(std::vector<AnsiString>(lines.begin() + 1, lines.end()) == check.lines, "the preview differs");
  if (!valid) {
    fuzz::Check(check.state == TextTableState::Invalid && check.words.empty(), "an invalid text has words");
    return;
  }

  const std::vector<uint16_t> words = EncodeTextTable(text);
  const bool fits = words.size() <= kTextTableMaxWords;
  fuzz::Check(fits == (check.state == TextTableState::Valid), "a valid text refused or kept wrongly");
  if (fits) fuzz::Check(check.words == words, "the stored words differ");

  std::vector<AnsiString> stored;
  if (!PreviewTextTable(format == pfQVD, StoredText(words), stored, os))
    fuzz::Fail("the stored form of a valid text is invalid", text);
  const AnsiString scanned = text.substr(0, text.find('\0'));
  const bool plain =
      scanned.find_first_of("\r\n") == AnsiString::npos && (scanned.empty() || scanned.back() != 'X');
  if (plain && stored != check.lines) fuzz::Fail("the stored form previews otherwise", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunInput(data, size, Run);
}
