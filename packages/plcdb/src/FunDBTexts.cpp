// Texts of the instruction database: descriptions, box captions and the
// labels of pins and operands.
#include <algorithm>
#include <cstring>

#include "FunTables.h"
#include "platform/StringTable.h"
#include "tvplcdb/FunDB.h"

namespace {

constexpr int kFunctionDescription = 8000;  // + function number
constexpr int kBasicDescription = 8256;     // + node code
constexpr int kOS4Description = 8500;       // + 84 or 86 from OS 0x0400 on

enum CaptionKind : uint8_t {
  ckNumber = 0,
  ckNumberAndName = 1,
  ckSuffix = 5,
  ckName = 6,
  ckNumberNoOperand = 9,
  ckCompare = 14,
  ckCompareContact = 15,
};

AnsiString Mnemonic(const TFunData* d) {
  return AnsiString(d->mnemonic, strnlen(d->mnemonic, sizeof d->mnemonic));
}

// "D" for the 32-bit form, "P" for the pulse form, both as "DP".
AnsiString Suffix(bool d32, bool pulse) { return AnsiString(d32 ? "D" : "") + (pulse ? "P" : ""); }

AnsiString Vocabulary(const char (*vocabulary)[4], int count, int id) {
  if (id < 0 || id >= count) return {};
  return AnsiString(vocabulary[id], strnlen(vocabulary[id], 4));
}

// The label of entry index of tags, when index is below count.
AnsiString LabelAt(const uint8_t* tags, int count, int index, const char (*vocabulary)[4],
                   int vocabularyCount) {
  if (index < 0 || index >= count) return {};
  return Vocabulary(vocabulary, vocabularyCount, tags[index]);
}

}  // namespace

AnsiString TFunDB::GetFunDescriptionByDB(uint16_t osVersion, const TFunData* data) const {
  if (!data) return {};
  if (data->flags & ffBasic) return LoadStr(kBasicDescription + data->funcNo);
  if ((data->funcNo == 84 || data->funcNo == 86) && osVersion >= 0x0400)
    return LoadStr(kOS4Description + data->funcNo);
  return LoadStr(kFunctionDescription + data->funcNo);
}

AnsiString TFunDB::GetFunCaptionByDB(const TFunData* data, bool d32, bool pulse) const {
  if (!data) return {};
  const int no = data->funcNo;
  const char* name = data->mnemonic;
  // A few numbers have fixed forms, whatever the record's kind.
  switch (no) {
    case 7:  // UDCTR carries the pulse mark in both forms
      return Format(d32 ? "%02dDP.%.16s" : "%02dP.%.16s", no, name);
    case 93:  // HSCTW is always the 32-bit form
      return Format(pulse ? "%02dDP.%.16s" : "%02dD.%.16s", no, name);
    case 94:
    case 96:
    case 97:
    case 150:
    case 151:
    case 161:  // instructions that only exist in the pulse form
      return Format("%02dP.%.16s", no, name);
  }
  switch (data->captionKind) {
    case ckNumber:
    case ckNumberNoOperand:
      return Format("%02d", no) + Suffix(d32, pulse);
    case ckNumberAndName:
    case ckCompare:
    case ckCompareContact:
      return Format("%02d", no) + Suffix(d32, pulse) + "." + Mnemonic(data);
    case ckSuffix:
      return Suffix(d32, pulse);
    case ckName:
      return Mnemonic(data);
    default:
      return {};
  }
}

AnsiString TFunDB::GetFunInTagStr(const TFunData* data, int pin) const {
  if (!data) return {};
  return LabelAt(data->inputTags, std::min<int>(data->inputCount, 4), pin, PinTagVocabulary, kPinTagCount);
}

AnsiString TFunDB::GetFunOutTagStr(const TFunData* data, int pin) const {
  if (!data) return {};
  return LabelAt(data->outputTags, std::min<int>(data->outputCount, 4), pin, PinTagVocabulary, kPinTagCount);
}

AnsiString TFunDB::GetFunParaTagStr(const TFunData* data, int operand) const {
  if (!data) return {};
  return LabelAt(data->paramTags, std::min<int>(data->paramCount, 16), operand, OperandTagVocabulary,
                 kOperandTagCount);
}

AnsiString TFunDB::GetFunInTagStr(bool basic, uint8_t code, int pin) const {
  return GetFunInTagStr(GetFunDataByNodeCode(basic, code), pin);
}

AnsiString TFunDB::GetFunOutTagStr(bool basic, uint8_t code, int pin) const {
  return GetFunOutTagStr(GetFunDataByNodeCode(basic, code), pin);
}

AnsiString TFunDB::GetFunParaTagStr(bool basic, uint8_t code, int operand) const {
  return GetFunParaTagStr(GetFunDataByNodeCode(basic, code), operand);
}

AnsiString TFunDB::GetFunInOutTagStr(int tagId) const {
  return Vocabulary(PinTagVocabulary, kPinTagCount, tagId);
}

AnsiString TFunDB::GetFunParaTagStr(int tagId) const {
  return Vocabulary(OperandTagVocabulary, kOperandTagCount, tagId);
}
