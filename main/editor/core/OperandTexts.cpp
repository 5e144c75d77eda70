/*
 * Builds the short texts drawn or monitored for ladder operands, and splits long definition texts.
 * The functions are independent and keep no state; printing and parsing of operands is left to the
 * library helpers.
 */
#include "editor/core/OperandTexts.h"

#include "quillcore/Quillcore18.h"
#include "tvutil/HexText.h"
#include "tvutil/OperandRef.h"
#include "tvutil/RefCodes.h"

namespace {

constexpr size_t kDefinitionLine = 100;

bool IsLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

}  // namespace

AnsiString ElementOperandText(uint16_t operand) {
  char text[16] = {};
  return DRefToStr(text, operand) ? AnsiString(text) : AnsiString("?");
}

AnsiString NetHeaderText(int index, bool stopInside) {
  return Format(stopInside ? "N%03d#" : "N%03d", index);
}

// "D0" over two words becomes "DD0". Text that does not parse as an operand comes back unchanged.
AnsiString ValuedOperandText(const AnsiString& text, int words) {
  if (words <= 1) return text;
  unsigned char type = 0;
  uint32_t number = 0;
  if (!StrToType(text.c_str(), type, number) || IsConstantType(type)) return text;
  if (ChkFunPaC32Bits(text.c_str())) return text;
  return "D" + text;
}

AnsiString ConstantHintText(uint32_t value, int words) {
  char text[40] = {};
  if (words > 1)
    DWordToFmtStr(text, value, vfHex);
  else
    WordToFmtStr(text, uint16_t(value), vfHex);
  return text;
}

bool SplitDefinitionText(const AnsiString& text, AnsiString& first, AnsiString& rest) {
  rest.clear();
  if (text.size() <= kDefinitionLine) {
    first = text;
    return false;
  }
  size_t cut = 0;
  while (cut < text.size()) {
    const size_t step = IsLeadByte((unsigned char)text[cut]) && cut + 1 < text.size() ? 2 : 1;
    // The limit counts bytes: after 99 single bytes a two-byte character would end at 101, so the
    // cut stays at 99 and rest begins with that character.
    if (cut + step > kDefinitionLine) break;
    cut += step;
  }
  first = text.substr(0, cut);
  rest = text.substr(cut);
  return true;
}

AnsiString DefinitionPinLabel(bool locked, const AnsiString& blockText) {
  if (!locked) return {};
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  if (blockText.rfind("CLOSE", 0) == 0) return "CC";
  return blockText.empty() ? "C" : "CP";
}
