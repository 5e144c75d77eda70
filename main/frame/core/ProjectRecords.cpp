#include "frame/core/ProjectRecords.h"

#include <algorithm>
#include <cstring>

#include "frame/core/ByteCursor.h"
#include "tvmnode/MemoryNode.h"
#include "tvutil/RefCodes.h"

namespace {

void CountedText(TByteWriter& w, const AnsiString& s) {
  w.Word(uint16_t(s.size()));
  w.Raw(s);
}

struct HighByteRow {
  uint8_t first, last;  // operand type codes
  uint8_t high;         // code of first
  bool consecutive;     // the following types count up from it
};
// clang-format off
constexpr HighByteRow kStatusHighBytes[] = {
  {  0,   0, 0x20, false},
  { 32,  32, 0x40, false},
  { 42,  42, 0x40, false},
  { 33,  41, 0x41, true},
  { 48,  51, 0x88, true},
  { 63,  64, 0x80, false},
  { 65,  71, 0x81, true},
  { 78,  79, 0x8C, true},
  { 96,  99, 0xC0, true},
  {102, 104, 0xC4, true},
};
// clang-format on

constexpr size_t kStatusRefWidth = 12;

std::vector<uint8_t> StreamBytes(TMemoryNode& node) {
  return std::vector<uint8_t>(node.Stream->Memory(), node.Stream->Memory() + node.Stream->GetSize());
}

void NodeWord(TMemoryNode& node, uint16_t v) {
  uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
  node.Stream->WriteBuffer(b, 2);
}

void NodeDWord(TMemoryNode& node, uint32_t v) {
  NodeWord(node, uint16_t(v));
  NodeWord(node, uint16_t(v >> 16));
}

void NodeBytes(TMemoryNode& node, const std::vector<uint8_t>& bytes) {
  NodeDWord(node, uint32_t(bytes.size()));
  if (!bytes.empty()) node.Stream->WriteBuffer(bytes.data(), int32_t(bytes.size()));
}

template <class T>
std::optional<T> Done(const TByteReader& r, T value) {
  return r.Ok() ? std::optional<T>(std::move(value)) : std::nullopt;
}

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
  uint16_t sum = TTextSum().AddCountedText(r.Reference).AddCountedText(r.Comment).AddCountedText(r.Description).Value();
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

uint8_t StatusFormatHighByte(uint8_t type) {
  for (const HighByteRow& row : kStatusHighBytes)
    if (type >= row.first && type <= row.last) return uint8_t(row.consecutive ? row.high + (type - row.first) : row.high);
  return 0;
}

TTagRecord MakeStatusPageOldRecord(const TStatusPageRecord& r) {
  TByteWriter w;
  CountedText(w, r.Name);
  w.Word(r.ViewFlag);
  w.Word(uint16_t(r.Items.size()));
  for (const TStatusItem& item : r.Items) {
    w.Word(item.Col);
    w.Word(item.Row);
    w.Word(uint16_t(StatusFormatHighByte(item.RefType) << 8 | item.Format));
    w.FixedText(item.RefText, kStatusRefWidth);
  }
  return {rtStatusPageOld, std::move(w.Bytes), TTextSum().AddCountedText(r.Name).Value()};
}

std::optional<TStatusPageRecord> ReadStatusPageOldRecord(const uint8_t* p, size_t n) {
  TByteReader r(p, n);
  TStatusPageRecord out;
  out.Name = r.Text();
  out.ViewFlag = r.Word();
  uint16_t count = r.Word();
  for (uint16_t i = 0; i < count && r.Ok(); ++i) {
    TStatusItem item;
    item.Col = r.Word();
    item.Row = r.Word();
    uint16_t format = r.Word();
    item.Format = uint8_t(format);
    item.RefText = r.FixedText(kStatusRefWidth);
    out.Items.push_back(std::move(item));
  }
  return Done(r, std::move(out));
}

TTagRecord MakeStatusPageRecord(const TStatusPageRecord& r) {
  TMemoryNode node;
  node.WriteAnsiString(r.Name);
  NodeWord(node, 0);
  NodeWord(node, r.ViewFlag);
  NodeWord(node, uint16_t(r.Items.size()));
  for (const TStatusItem& item : r.Items) {
    NodeWord(node, item.Col);
    NodeWord(node, item.Row);
    NodeWord(node, item.Format);
    node.WriteAnsiString(item.RefText);
    node.WriteAnsiString(item.ValueText);
  }
  return {rtStatusPage, StreamBytes(node), 0};
}

std::optional<TStatusPageRecord> ReadStatusPageRecord(const uint8_t* p, size_t n) {
  TByteReader r(p, n);
  TStatusPageRecord out;
  out.Name = r.Text();
  r.Word();
  out.ViewFlag = r.Word();
  uint16_t count = r.Word();
  for (uint16_t i = 0; i < count && r.Ok(); ++i) {
    TStatusItem item;
    item.Col = r.Word();
    item.Row = r.Word();
    item.Format = uint8_t(r.Word());
    item.RefText = r.Text();
    item.ValueText = r.Text();
    out.Items.push_back(std::move(item));
  }
  return Done(r, std::move(out));
}

TTagRecord MakeTableOldRecord(const TTableOldRecord& r) {
  TByteWriter w;
  CountedText(w, r.Name);
  CountedText(w, r.Comment);
  w.Word(r.Kind);
  w.Word(r.SubKind);
  w.Word(r.DocRef);
  w.Word(r.FixedSize);
  w.Word(uint16_t(r.Words.size()));
  for (uint16_t word : r.Words) w.Word(word);
  uint16_t sum = TTextSum().AddCountedText(r.Name).AddCountedText(r.Comment).Value();
  return {rtTableOld, std::move(w.Bytes), sum};
}

std::optional<TTableOldRecord> ReadTableOldRecord(const uint8_t* p, size_t n) {
  TByteReader r(p, n);
  TTableOldRecord out;
  out.Name = r.Text();
  out.Comment = r.Text();
  out.Kind = r.Word();
  out.SubKind = r.Word();
  out.DocRef = r.Word();
  out.FixedSize = r.Word();
  uint16_t count = r.Word();
  if (r.Ok() && size_t(count) * 2 > r.Remaining()) return std::nullopt;
  for (uint16_t i = 0; i < count; ++i) out.Words.push_back(r.Word());
  return Done(r, std::move(out));
}

TTagRecord MakeTableRecord(const TTableRecord& r) {
  TMemoryNode node;
  node.WriteAnsiString(r.Name);
  node.WriteAnsiString(r.Comment);
  node.WriteAnsiString(r.RefText);
  NodeDWord(node, r.Type);
  NodeWord(node, r.Flags);
  NodeWord(node, r.FixedSize);
  NodeWord(node, r.MaxSize);
  NodeBytes(node, r.Data);
  NodeBytes(node, r.Source);
  return {rtTable, StreamBytes(node), 0};
}

std::optional<TTableRecord> ReadTableRecord(const uint8_t* p, size_t n) {
  TByteReader r(p, n);
  TTableRecord out;
  out.Name = r.Text();
  out.Comment = r.Text();
  out.RefText = r.Text();
  out.Type = r.DWord();
  out.Flags = r.Word();
  out.FixedSize = r.Word();
  out.MaxSize = r.Word();
  out.Data = r.Bytes(r.DWord());
  out.Source = r.Bytes(r.DWord());
  return Done(r, std::move(out));
}

TTagRecord MakeIOModulesRecord(const std::vector<TModuleEntry>& modules) {
  TTagRecord rec{rtIOModules, {}, 0};
  for (const TModuleEntry& m : modules) {
    TModuleEntry clean = MakeModuleEntry(ModuleEntryText(m));
    rec.Payload.insert(rec.Payload.end(), clean.begin(), clean.end());
  }
  return rec;
}

std::vector<TModuleEntry> ReadIOModulesRecord(const uint8_t* p, size_t n) {
  std::vector<TModuleEntry> out;
  for (size_t at = 0; at + kModuleEntrySize <= n; at += kModuleEntrySize) {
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
  out.push_back({rtConfig2, std::vector<uint8_t>(r.First.begin() + kConfigSplit, r.First.end()), 0});
  if (IsRegisterRef(r.Second.data())) out.push_back({rtConfig3, std::vector<uint8_t>(r.Second.begin(), r.Second.end()), 0});
  if (IsRegisterRef(r.Third.data())) out.push_back({rtConfig4, std::vector<uint8_t>(r.Third.begin(), r.Third.end()), 0});
  return out;
}

void ReadConfigRecord(uint16_t tag, const uint8_t* p, size_t n, TConfigRecords& r) {
  uint8_t* to = nullptr;
  size_t room = 0;
  switch (tag) {
    case rtConfig1: to = r.First.data(), room = r.First.size(); break;
    case rtConfig2: to = r.First.data() + kConfigSplit, room = r.First.size() - kConfigSplit; break;
    case rtConfig3: to = r.Second.data(), room = r.Second.size(); break;
    case rtConfig4: to = r.Third.data(), room = r.Third.size(); break;
    default: return;
  }
  if (n) std::memcpy(to, p, std::min(n, room));
}

TTagRecord MakeDocFlagsRecord(const uint8_t* table) {
  return {rtDocFlags, std::vector<uint8_t>(table, table + kDocFlagBytes), 0};
}
