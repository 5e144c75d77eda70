// Access fields of the program image (program ID and passwords) and the header
// sum that guards them.
#include <algorithm>
#include <cstring>

#include "model/ImageBytes.h"
#include "model/ImageLayout.h"
#include "model/TPLCMem.h"

using namespace image_layout;

namespace {

constexpr int kNewWidth = 8;
constexpr int kOldWidth = 6;

struct SaltSlot {
  uint16_t field, salt;
};
constexpr SaltSlot kSaltSlots[] = {
    {sys::kProgramID, 130}, {sys::kPassword0, 172},    {sys::kPassword1, 174},
    {sys::kPassword2, 176}, {sys::kDataPassword, 178},
};

// The text laid out as a field holds it: spaces, then character i at width-1-i.
void LayOut(const AnsiString& text, uint8_t* field, int width) {
  std::memset(field, ' ', size_t(width));
  const int n = std::min(int(text.size()), width);
  for (int i = 0; i < n; ++i) field[width - 1 - i] = uint8_t(text[size_t(i)]);
}

bool AllBytesAre(const uint8_t* p, int n, uint8_t a, uint8_t b) {
  for (int i = 0; i < n; ++i)
    if (p[i] != a && p[i] != b) return false;
  return true;
}

}  // namespace

void TPLCMem::WriteTextField(uint16_t offset, const AnsiString& text) {
  const int width = IsNewLayout() ? kNewWidth : kOldWidth;
  if (uint32_t(offset) + uint32_t(width) > kImageSize) return;
  uint8_t* field = Image + offset;
  if (text.empty())
    std::memset(field, IsNewLayout() ? 0xFF : 0x00, size_t(width));
  else
    LayOut(text, field, width);
  if (!IsNewLayout()) UpdateChecksums(false);
}

AnsiString TPLCMem::ReadTextField(uint16_t offset) const {
  const int width = IsNewLayout() ? kNewWidth : kOldWidth;
  if (uint32_t(offset) + uint32_t(width) > kImageSize) return {};
  const uint8_t* field = Image + offset;
  if (IsNewLayout() && AllBytesAre(field, width, 0xFF, 0xFF)) return {};
  AnsiString text;
  for (int i = width - 1; i >= 0; --i) {
    const uint8_t c = field[i];
    if (IsNewLayout()) {
      // A salted byte may be 0: it is left out rather than ending the text,
      // so that a field that is set never reads as empty (the program would
      // open without asking for its password).
      if (c != 0) text += char(c);
      continue;
    }
    // The old layout's text ends at a 0 byte or the first space.
    if (c == 0 || c == ' ') break;
    text += char(c);
  }
  return text;
}

void TPLCMem::ApplySalt(uint8_t lo, uint8_t hi, uint8_t field[8]) {
  field[0] = uint8_t(field[0] + lo);
  field[1] = uint8_t(field[1] + hi);
  field[2] = uint8_t(field[2] + uint8_t(~lo));
  field[3] = uint8_t(field[3] + uint8_t(~hi));
  field[4] = uint8_t(field[4] + (lo ^ 0x55));
  field[5] = uint8_t(field[5] + (hi ^ 0xAA));
  field[6] = uint8_t(field[6] + (lo ^ 0xAA));
  field[7] = uint8_t(field[7] + (hi ^ 0x55));
}

bool TPLCMem::GetSaltOffset(uint16_t fieldOffset, uint16_t& saltOffset) const {
  saltOffset = 0;
  if (!IsNewLayout()) return false;
  for (const SaltSlot& s : kSaltSlots) {
    if (s.field == fieldOffset) {
      saltOffset = s.salt;
      return true;
    }
  }
  return false;
}

void TPLCMem::ScrambleTextField(uint16_t offset) {
  if (!IsNewLayout()) return;
  uint16_t saltOffset = 0;
  // Without a salt slot the salt could not be kept, so such a field stays as written.
  if (GetSaltOffset(offset, saltOffset) && !AllBytesAre(Image + offset, kNewWidth, ' ', 0xFF)) {
    const uint16_t salt = uint16_t(SaltTick ? SaltTick() : 0);
    SetWord(saltOffset, salt);
    ApplySalt(uint8_t(salt & 0xFF), uint8_t(salt >> 8), Image + offset);
  }
  UpdateHeaderSum();
}

bool TPLCMem::CheckTextField(uint16_t offset, const AnsiString& text) const {
  uint16_t saltOffset = 0;
  if (!GetSaltOffset(offset, saltOffset)) return false;
  const uint8_t* stored = Image + offset;
  if (text.empty()) return AllBytesAre(stored, kNewWidth, 0xFF, 0xFF);
  uint8_t typed[kNewWidth];
  LayOut(text, typed, kNewWidth);
  const uint16_t salt = Word(saltOffset);
  ApplySalt(uint8_t(salt & 0xFF), uint8_t(salt >> 8), typed);
  return std::memcmp(typed, stored, kNewWidth) == 0;
}

uint16_t TPLCMem::GetPasswordOffset(int kind) const {
  if (!IsNewLayout()) return old::kPassword;
  return kind == 1 ? sys::kPassword1 : kind == 2 ? sys::kPassword2 : sys::kPassword0;
}

AnsiString TPLCMem::GetPassword(int kind) const { return ReadTextField(GetPasswordOffset(kind)); }
void TPLCMem::SetPassword(const AnsiString& text, int kind) { WriteTextField(GetPasswordOffset(kind), text); }
bool TPLCMem::CheckPassword(int kind, const AnsiString& text) const {
  return CheckTextField(GetPasswordOffset(kind), text);
}

AnsiString TPLCMem::GetProgramID() const {
  return ReadTextField(IsNewLayout() ? sys::kProgramID : old::kProgramID);
}
void TPLCMem::SetProgramID(const AnsiString& text) {
  WriteTextField(IsNewLayout() ? sys::kProgramID : old::kProgramID, text);
}

AnsiString TPLCMem::GetDataPassword() const {
  return IsNewLayout() ? ReadTextField(sys::kDataPassword) : AnsiString("0");
}
void TPLCMem::SetDataPassword(const AnsiString& text) {
  if (IsNewLayout()) WriteTextField(sys::kDataPassword, text);
}

namespace {

// The header sum's two bytes for the words at 130-190.
void HeaderSumBytes(const uint8_t* image, uint8_t out[2]) {
  uint16_t s = 0;
  for (uint32_t i = sys::kHeaderFirst; i < sys::kHeaderEnd; i += 2) s = uint16_t(s + ReadWordLE(image + i));
  out[0] = uint8_t((s & 0xFF) ^ 0xA5);
  out[1] = uint8_t((s >> 8) ^ 0x96);
}

}  // namespace

void TPLCMem::UpdateHeaderSum() {
  if (IsNewLayout()) HeaderSumBytes(Image, Image + sys::kHeaderSum);
}

bool TPLCMem::CheckHeaderSum() const {
  if (!IsNewLayout()) return true;
  if (IDBlockChanged()) return false;
  uint8_t expected[2];
  HeaderSumBytes(Image, expected);
  return std::memcmp(expected, Image + sys::kHeaderSum, 2) == 0;
}

void TPLCMem::SnapshotIDBlock() {
  std::memset(IDSnapshot, 0xFF, sizeof IDSnapshot);
  if (IsNewLayout()) std::memcpy(IDSnapshot, Image + sys::kIDBlockFirst, sizeof IDSnapshot);
}

bool TPLCMem::IDBlockChanged() const {
  return IsNewLayout() && std::memcmp(IDSnapshot, Image + sys::kIDBlockFirst, sizeof IDSnapshot) != 0;
}
