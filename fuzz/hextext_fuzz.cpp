// Hex texts, byte lists, value formats, dial strings and cell lines (TvUtil10).
//
// Input: a value format, a 32-bit value, a byte/word count, a max (16-bit,
// signed), six dial words, all high byte first; the rest is the text. Outputs
// go to buffers of exactly the documented sizes.
//
// Contracts: bytes and words printed as hex read back the same; the list
// readers store at most max bytes and answer -1 or their count; a dial string
// TelphoneToReg takes prints back the same (A as ","); DecomposeStr's lines
// together are the text.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/StringList.h"
#include "support/Contract.h"
#include "support/FuzzInput.h"
#include "tvutil/HexText.h"

namespace {

template <typename T>
std::unique_ptr<T[]> Buffer(size_t n) {
  return std::unique_ptr<T[]>(new T[std::max<size_t>(n, 1)]());
}

void CheckHexRoundTrip(const std::string& text, unsigned short count) {
  // Bytes and words taken from the text's own bytes.
  const size_t bytes = std::min<size_t>(count, text.size());
  auto printed = Buffer<char>(2 * bytes + 1);
  BMemToStr(printed.get(), reinterpret_cast<const unsigned char*>(text.data()), (unsigned short)bytes);
  auto back = Buffer<unsigned char>(bytes);
  StrToBMem(printed.get(), back.get(), (unsigned short)bytes);
  if (std::memcmp(back.get(), text.data(), bytes) != 0)
    fuzz::Fail("bytes printed as hex read back otherwise", "");

  const size_t words = bytes / 2;
  auto values = Buffer<unsigned short>(words);
  std::memcpy(values.get(), text.data(), words * 2);
  auto wordText = Buffer<char>(4 * words + 1);
  WMemToStr(wordText.get(), values.get(), (unsigned short)words);
  auto wordsBack = Buffer<unsigned short>(words);
  StrToWMem(wordText.get(), wordsBack.get(), (unsigned short)words);
  if (std::memcmp(wordsBack.get(), values.get(), words * 2) != 0)
    fuzz::Fail("words printed as hex read back otherwise", "");
}

void CheckLists(const std::string& text, int max) {
  TStringList lines;
  lines.SetText(text);
  auto out = Buffer<unsigned char>(size_t(std::max(max, 0)));
  const int hex = TextToMem(&lines, out.get(), max);
  if (hex < -1 || hex > std::max(max, 0)) fuzz::Fail("TextToMem counts outside -1..max", std::to_string(hex));
  const int table = UTextToMem(&lines, out.get(), max);
  if (table < -1 || table > std::max(max, 0))
    fuzz::Fail("UTextToMem counts outside -1..max", std::to_string(table));
  const std::string token = text.substr(0, text.find('\0'));
  auto one = Buffer<unsigned char>(token.size());
  const int n = UStrToMem(token.c_str(), one.get(), 0);
  if (n < -1 || n > int(token.size())) fuzz::Fail("UStrToMem stores more than its token", std::to_string(n));
  unsigned char byte = 0;
  StrToHex(token.c_str(), byte);
}

void CheckDial(const std::string& text, const unsigned short* dialWords) {
  auto regs = Buffer<unsigned short>(6);
  auto dial = Buffer<char>(24);
  RegToTelphone(dialWords, dial.get());
  if (!TelphoneToReg(text.c_str(), regs.get()) || text.c_str()[0] == 0) return;
  std::string want = text.c_str();
  std::replace(want.begin(), want.end(), 'A', ',');
  if (!RegToTelphone(regs.get(), dial.get()) || want != dial.get())
    fuzz::Fail("a dial string reads back otherwise", want + " -> " + dial.get());
}

void CheckCellLines(const std::string& text) {
  const std::string comment = text.c_str();
  auto line1 = Buffer<char>(10);
  auto line2 = Buffer<char>(comment.size() + 1);
  DecomposeStr(comment.c_str(), line1.get(), line2.get());
  if (std::string(line1.get()) + line2.get() != comment)
    fuzz::Fail("DecomposeStr's lines are not the text", comment);
}

void Run(const uint8_t* data, size_t size) {
  fuzz::FuzzInput in(data, size);
  const unsigned short format = in.U16();
  const uint32_t value = in.U32();
  const unsigned short count = in.U16();
  const int max = int16_t(in.U16());
  unsigned short dialWords[6];
  for (unsigned short& w : dialWords) w = in.U16();
  const std::string text = in.Rest();

  // Protocol readers take the characters they are given; pad to eight.
  std::string hex = text;
  hex.resize(std::max<size_t>(hex.size(), 8), '0');
  StrToChar(hex[0]);
  StrToByte(hex.c_str());
  StrToWord(hex.c_str());
  StrToDWord(hex.c_str());
  auto pair = Buffer<char>(4);
  ByteToStr(pair.get(), (unsigned char)value);
  WordToStr(pair.get(), (unsigned short)value);

  auto formatted = Buffer<char>(format == vfText ? 64 : 36);
  WordToFmtStr(formatted.get(), (unsigned short)value, format);
  DWordToFmtStr(formatted.get(), value, format);

  CheckHexRoundTrip(text, count);
  CheckLists(text, max);
  CheckDial(text, dialWords);
  CheckCellLines(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunInput(data, size, Run);
}
