// Building the instruction database's lookups and groups from the record
// table, and the lookups themselves.
#include "tvplcdb/FunDB.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>

#include "FunTables.h"
#include "platform/StringList.h"
#include "platform/StringTable.h"

namespace {

constexpr int kGroupCountText = 8900;  // the number of groups, as text
constexpr int kFirstGroupName = 8901;

AnsiString MnemonicOf(const TFunData& d) {
  return AnsiString(d.mnemonic, strnlen(d.mnemonic, sizeof d.mnemonic));
}

// The integer value of a text, 0 when it is not a number.
int TextToInt(const AnsiString& s) {
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 10);
  return end == s.c_str() || *end != '\0' ? 0 : int(v);
}

}  // namespace

TFunDB FunDB;

TFunDB::TFunDB() { SetFunNameList(); }

TFunDB::~TFunDB() { DelFunNameList(); }

void TFunDB::DelFunNameList() {
  names.clear();
  groups.clear();
}

void TFunDB::AddName(const AnsiString& name, TFunData* record) {
  // An empty name would make the empty records answer a lookup of "".
  if (!name.empty()) names.emplace(name, record);
}

void TFunDB::FileInGroup(uint8_t group, const AnsiString& name, TFunData* record) {
  if (group != kFunNone && group < groups.size()) groups[group].members.push_back({name, record});
}

void TFunDB::SetFunNameList() {
  std::fill(std::begin(byFuncNo), std::end(byFuncNo), nullptr);
  std::fill(std::begin(byNodeCode), std::end(byNodeCode), nullptr);
  std::fill(std::begin(byCode), std::end(byCode), nullptr);
  DelFunNameList();

  int groupCount = TextToInt(LoadStr(kGroupCountText));
  for (int i = 0; i < groupCount; ++i) groups.push_back({LoadStr(kFirstGroupName + i), {}});

  for (TFunData& d : FunDataTable) {
    AnsiString name = MnemonicOf(d);
    AddName(name, &d);
    if (d.flags & ffBasic) {
      if (d.funcNo < std::size(byNodeCode)) byNodeCode[d.funcNo] = &d;
    } else if (d.funcNo != kFunNone && d.minOSVersion != kNoOSVersion) {
      AddName(Format("%d", d.funcNo), &d);
      byFuncNo[d.funcNo] = &d;
    }
    // Of several records sharing a code byte the last in table order is kept.
    if (d.code != kFunNone) byCode[d.code] = &d;
    if (d.codeD != kFunNone) byCode[d.codeD] = &d;
    FileInGroup(d.group, name, &d);
    FileInGroup(d.group2, name, &d);
  }
  for (const TFunAlias& a : FunAliasTable) {
    TFunData* d = GetFunDataByName(a.name);
    if (!d) continue;
    AnsiString alias(a.alias, strnlen(a.alias, sizeof a.alias));
    AddName(alias, d);
    FileInGroup(a.group, alias, d);
  }
  // After the aliases, so an alias name can be filed here too.
  for (const TFunExtraGroup& e : FunExtraGroupTable) {
    AnsiString name(e.name, strnlen(e.name, sizeof e.name));
    if (TFunData* d = GetFunDataByName(name)) FileInGroup(e.group, name, d);
  }
}

TFunData* TFunDB::GetFunDataByUserID(uint8_t funcNo) const { return byFuncNo[funcNo]; }

TFunData* TFunDB::GetFunDataByID(uint8_t code) const { return byCode[code]; }

TFunData* TFunDB::GetFunDataByNodeCode(bool basic, uint8_t code) const {
  if (!basic) return byFuncNo[code];
  return code < std::size(byNodeCode) ? byNodeCode[code] : nullptr;
}

TFunData* TFunDB::GetFunDataByName(const AnsiString& name) const {
  auto it = names.find(name);
  return it == names.end() ? nullptr : it->second;
}

const TFunDB::TGroup* TFunDB::FindGroup(const AnsiString& name) const {
  for (const TGroup& g : groups)
    if (::strcasecmp(g.name.c_str(), name.c_str()) == 0) return &g;
  return nullptr;
}

bool TFunDB::GetFunGroupItem(const AnsiString& groupName, TStrings* items, bool numbered) const {
  const TGroup* g = FindGroup(groupName);
  if (!g || !items) return false;
  items->Clear();
  for (const TGroupMember& m : g->members) {
    if (numbered && !(m.record->flags & ffBasic))
      items->AddObject(Format("%-10s[%d]", MnemonicOf(*m.record).c_str(), m.record->funcNo), m.record);
    else
      items->AddObject(m.name, m.record);
  }
  return true;
}
