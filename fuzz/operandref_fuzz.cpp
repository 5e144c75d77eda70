// Operand reference texts and their 16-bit encodings (TvUtil10).
//
// Input: a type code, a 32-bit number, an OS word, a 16-bit code word, a
// read-only length, a table length, a first bit number (32-bit) and 32 status
// words, all high byte first; the rest is the text. Every output goes to a
// buffer of exactly the documented size, so a longer write is a sanitizer
// report.
//
// Contracts: a reference StrToType reads prints back (TypeToStr) as a text
// that reads as the same reference, so StrNormalize is idempotent; what
// GetNextRef and RefStrRangeToStr write reads again; a text read as a DRef,
// RRef, DocRef or flash-register reference prints as a text that reads back as
// the same word.
#include <memory>
#include <string>

#include "platform/StringList.h"
#include "support/Contract.h"
#include "support/FuzzInput.h"
#include "tvutil/OperandRef.h"
#include "tvutil/RefCodes.h"

namespace {

constexpr size_t kOut = 16;  // every printed reference fits 16 characters

using Buffer = std::unique_ptr<char[]>;
Buffer Out() { return Buffer(new char[kOut]()); }

// A text encoder and its printer agree: the printed word reads back.
void CheckWordText(bool (*read)(const char*, unsigned short&), bool (*print)(char*, unsigned short),
                   const std::string& text, const char* what) {
  unsigned short ref = 0;
  if (!read(text.c_str(), ref)) return;
  Buffer out = Out();
  if (!print(out.get(), ref)) fuzz::Fail(std::string(what) + ": a read word does not print", text);
  unsigned short again = 0;
  if (!read(out.get(), again) || again != ref)
    fuzz::Fail(std::string(what) + ": the printed word reads back otherwise", text + " -> " + out.get());
}

void CheckTexts(const std::string& text) {
  const char* t = text.c_str();
  unsigned char type = 0;
  uint32_t number = 0;
  if (StrToType(t, type, number)) {
    Buffer printed = Out();
    if (TypeToStr(printed.get(), type, number)) {
      unsigned char type2 = 0;
      uint32_t number2 = 0;
      if (!StrToType(printed.get(), type2, number2) || type2 != type || number2 != number)
        fuzz::Fail("a printed reference reads back otherwise", text + " -> " + printed.get());
    }
  }
  Buffer normal = Out();
  if (StrNormalize(normal.get(), t)) {
    Buffer again = Out();
    if (!StrNormalize(again.get(), normal.get()) || std::string(again.get()) != normal.get())
      fuzz::Fail("StrNormalize is not idempotent", text + " -> " + normal.get() + " -> " + again.get());
  }
  for (bool forward : {true, false}) {
    Buffer next = Out();
    if (GetNextRef(t, next.get(), forward) && !StrToType(next.get(), type, number))
      fuzz::Fail("GetNextRef writes a text that doesn't read", text + " -> " + next.get());
  }
  TStringList list;
  RefStrRangeToStr(t, nullptr);
  RefStrRangeToStr(t, &list);
  for (int i = 0; i < list.Count(); ++i)
    if (!StrToType(list[i].c_str(), type, number))
      fuzz::Fail("RefStrRangeToStr adds a text that doesn't read", text + " -> " + list[i]);

  CheckWordText(StrToDRef, DRefToStr, text, "DRef");
  CheckWordText(StrToRRef, RRefToStr, text, "RRef");
  CheckWordText(StrToDocRef, DocRefToStr, text, "DocRef");
  CheckWordText(FlashRegStrToRef, FlashRegRefToStr, text, "flash register");
  LinkStrToType(t, type, number);
  ULinkStrToType(t, type, number);
}

void Run(const uint8_t* data, size_t size) {
  fuzz::FuzzInput in(data, size);
  unsigned char type = in.U8();
  uint32_t number = in.U32();
  const uint16_t os = in.U16();
  const uint16_t word = in.U16();
  const int ror = int16_t(in.U16());
  const int length = int16_t(in.U16());
  const int firstBit = int32_t(in.U32());
  unsigned short status[32];
  for (unsigned short& s : status) s = in.U16();
  const std::string text = in.Rest();

  // Printers and encoders of arbitrary references.
  Buffer out = Out();
  TypeToStr(out.get(), type, number);
  TypeToLinkStrVer(out.get(), type, number, os);
  LinkStrV40ChgOnOff(out.get());
  TypeToULinkStr(out.get(), type, number);
  unsigned short ref = 0;
  TypeToDRef(type, number, ref);
  TypeToRRef(type, number, ref);
  TypeToDocRef(type, number, ref);
  TypeToRegRef(type, number, ref);
  TypeToLinkMode(type);
  LinkModeToType(type);
  TypeToDType(type, number);
  CheckTypeRange(type, number);

  // Decoders of arbitrary words.
  DRefToType(word, type, number);
  RRefToType(word, type, number);
  DocRefToType(word, type, number);
  RegRefToType(word, type, number);
  DRefToStr(out.get(), word);
  RRefToStr(out.get(), word);
  DocRefToStr(out.get(), word);
  FlashRegRefToStr(out.get(), word);

  // Discrete status packing: the first bit names where the entries start.
  RegBinToWord(status, firstBit);
  RegDisToWord(status, firstBit);
  RegBinToDWord(status);
  WordToRegBin(status, word, firstBit);
  WordToRegDis(status, word, firstBit);

  GetTableMaxSize(text.c_str(), ror);
  CheckTableRange(text.c_str(), length, ror);
  CheckTexts(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunInput(data, size, Run);
}
