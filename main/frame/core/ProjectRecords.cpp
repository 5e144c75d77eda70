/*
 * Turns the project's descriptive data into record payloads and back. For the text records, each
 * builder feeds its sum the same values in the order it writes them, and the matching reader must
 * take them in that order, so a change to one means changing all three. Readers take every field
 * first and let Done decide once at the end. They see only the payload, so comparing check words
 * is left to the caller. Module, configuration and comment-flag records are plain bytes with a
 * check word of 0.
 */
#include "frame/core/ProjectRecords.h"

#include <algorithm>
#include <cstring>

#include "model/ByteCursor.h"
#include "tvutil/RefCodes.h"

namespace {

// A text over 65,535 bytes would wrap its length word, but the payload is then too long for a
// record as well, and BuildProjectFile gives no file.
void CountedText(TByteWriter& w, const AnsiString& s) {
  w.Word(uint16_t(s.size()));
  w.Raw(s);
}

// Relies on the reader remembering a read past the end, so the fields before need no tests of
// their own.
template <class T>
std::optional<T> Done(const TByteReader& r, T value) {
  return r.Ok() ? std::optional<T>(std::move(value)) : std::nullopt;
}

// Needs at least two bytes, low byte first. 0xFFFF stands for no reference; for other values only
// the success of RRefToStr counts and the text is dropped.
bool IsRegisterRef(const uint8_t* record) {
  uint16_t ref = uint16_t(record[0] | record[1] << 8);
  char text[32];
  return ref != 0xFFFF && RRefToStr(text, ref);
}

}  // namespace

TTagRecord MakeProjectInfoRecord(const TProjectInfoRecord& r) {
  TByteWriter w;
  uint16_t calendar = r.Calendar ? 1 : 0;
  w.Word(calendar);
  // All three lengths come before the first text here, unlike the counted texts of the comment
  // records.
  w.Word(uint16_t(r.Name.size()));
  w.Word(uint16_t(r.Model.size()));
  w.Word(uint16_t(r.Description.size()));
  w.Raw(r.Name);
  w.Raw(r.Model);
  w.Raw(r.Description);
  TTextSum sum;
  sum.AddWord(calendar).AddWord(uint16_t(r.Name.size())).AddWord(uint16_t(r.Model.size()));
  sum.AddWord(uint16_t(r.Description.size())).AddText(r.Name).AddText(r.Model).AddText(r.Description);
  return {rtProjectInfo, std::move(w.Bytes), sum.Value()};
}

std::optional<TProjectInfoRecord> ReadProjectInfoRecord(const uint8_t* p, size_t n) {
  TByteReader r(p, n);
  TProjectInfoRecord out;
  out.Calendar = r.Word() != 0;
  // The declarations are evaluated from left to right, which keeps the reads in file order.
  uint16_t name = r.Word(), model = r.Word(), desc = r.Word();
  out.Name = r.FixedText(name);
  out.Model = r.FixedText(model);
  out.Description = r.FixedText(desc);
  return Done(r, std::move(out));
}

TTagRecord MakeSectionRecord(const TSectionRecord& r) {
  TByteWriter w;
  w.Word(r.Start);
  w.Word(uint16_t(r.Name.size()));
  w.Word(uint16_t(r.Comment.size()));
  w.Raw(r.Name);
  w.Raw(r.Comment);
  TTextSum sum;
  sum.AddWord(r.Start).AddWord(uint16_t(r.Name.size())).AddWord(uint16_t(r.Comment.size()));
  sum.AddText(r.Name).AddText(r.Comment);
  return {rtSection, std::move(w.Bytes), sum.Value()};
}

std::optional<TSectionRecord> ReadSectionRecord(const uint8_t* p, size_t n) {
  TByteReader r(p, n);
  TSectionRecord out;
  out.Start = r.Word();
  uint16_t name = r.Word(), comment = r.Word();
  out.Name = r.FixedText(name);
  out.Comment = r.FixedText(comment);
  return Done(r, std::move(out));
}

TTagRecord MakeNetCommentRecord(const TNetCommentRecord& r) {
  TByteWriter w;
  w.Word(r.Start);
  CountedText(w, r.Comment);
  uint16_t sum = TTextSum().AddWord(r.Start).AddCountedText(r.Comment).Value();
  return {rtNetComment, std::move(w.Bytes), sum};
}

std::optional<TNetCommentRecord> ReadNetCommentRecord(const uint8_t* p, size_t n) {
  TByteReader r(p, n);
  TNetCommentRecord out;
  out.Start = r.Word();
  out.Comment = r.Text();
  return Done(r, std::move(out));
}

TTagRecord MakeDocRecord(const TDocRecord& r, bool inProgram) {
  TByteWriter w;
  CountedText(w, r.Reference);
  CountedText(w, r.Comment);
  CountedText(w, r.Description);
  uint16_t sum =
      TTextSum().AddCountedText(r.Reference).AddCountedText(r.Comment).AddCountedText(r.Description).Value();
  // The payload is the same for both kinds; the tag alone tells where the comment is kept.
  return {inProgram ? rtDocInProgram : rtDoc, std::move(w.Bytes), sum};
}

std::optional<TDocRecord> ReadDocRecord(const uint8_t* p, size_t n) {
  TByteReader r(p, n);
  TDocRecord out;
  out.Reference = r.Text();
  out.Comment = r.Text();
  out.Description = r.Text();
  return Done(r, std::move(out));
}

TTagRecord MakeIOModulesRecord(const std::vector<TModuleEntry>& modules) {
  TTagRecord rec{rtIOModules, {}, 0};
  for (const TModuleEntry& m : modules) {
    // The entry is rebuilt from its name, so whatever else it holds does not reach the file.
    TModuleEntry clean = MakeModuleEntry(ModuleEntryText(m));
    rec.Payload.insert(rec.Payload.end(), clean.begin(), clean.end());
  }
  return rec;
}

std::vector<TModuleEntry> ReadIOModulesRecord(const uint8_t* p, size_t n) {
  std::vector<TModuleEntry> out;
  // A partial entry at the end is dropped: 160 bytes give entries at 0 and 76, and the last 8
  // bytes are ignored.
  for (size_t at = 0; at + kModuleEntrySize <= n; at += kModuleEntrySize) {
    // Zeroed first, because only the name's bytes are copied in.
    TModuleEntry e{};
    std::memcpy(e.data(), p + at, kModuleNameWidth);
    out.push_back(e);
  }
  return out;
}

std::vector<TTagRecord> MakeConfigRecords(const TConfigRecords& r) {
  std::vector<TTagRecord> out;
  if (IsRegisterRef(r.First.data()))
    out.push_back({rtConfig1, std::vector<uint8_t>(r.First.begin(), r.First.begin() + kConfigSplit), 0});
  // This tail of the first record, bytes 192 to 379, has no reference of its own to test. A record
  // left out keeps its cleared bytes on loading, as ApplyConfig starts from the current ones.
  out.push_back({rtConfig2, std::vector<uint8_t>(r.First.begin() + kConfigSplit, r.First.end()), 0});
  if (IsRegisterRef(r.Second.data()))
    out.push_back({rtConfig3, std::vector<uint8_t>(r.Second.begin(), r.Second.end()), 0});
  if (IsRegisterRef(r.Third.data()))
    out.push_back({rtConfig4, std::vector<uint8_t>(r.Third.begin(), r.Third.end()), 0});
  return out;
}

void ReadConfigRecord(uint16_t tag, const uint8_t* p, size_t n, TConfigRecords& r) {
  uint8_t* to = nullptr;
  size_t room = 0;
  switch (tag) {
    case rtConfig1:
      to = r.First.data(), room = r.First.size();
      break;
    case rtConfig2:
      // The tail goes back in at byte 192, where MakeConfigRecords cut it, with room for 188
      // bytes.
      to = r.First.data() + kConfigSplit, room = r.First.size() - kConfigSplit;
      break;
    case rtConfig3:
      to = r.Second.data(), room = r.Second.size();
      break;
    case rtConfig4:
      to = r.Third.data(), room = r.Third.size();
      break;
    default:
      return;
  }
  // An empty payload may come with a null pointer, which memcpy must not get even for zero bytes.
  // A payload of 200 bytes for 0x1044 stores its first 188.
  if (n) std::memcpy(to, p, std::min(n, room));
}

// The caller's table must hold all 32,528 bytes, two for each of the 16,264 cells; no length is
// passed to check.
TTagRecord MakeDocFlagsRecord(const uint8_t* table) {
  return {rtDocFlags, std::vector<uint8_t>(table, table + kDocFlagBytes), 0};
}
