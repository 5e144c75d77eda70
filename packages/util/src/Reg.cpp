/*
 * Keeps settings in a TIniStore under BaseKey. The operations go through Access, which loads the
 * store anew, lets a callback read or write under one key and saves if something changed, so
 * nothing but BaseKey is held between calls. The list, font and column loads accept missing values
 * and leave the matching fields as they were. A section joins BaseKey with no separator, so it
 * must bring its own.
 */
#include "tvutil/Reg.h"

#include "platform/StringList.h"
#include "tvutil/ColumnsGroup.h"
#include "tvutil/IniStore.h"
#include "tvutil/RegFont.h"

TReg Reg;

TReg::TReg() : BaseKey("Software\\Tovrin\\Reg\\v1.0") {}

TReg::TReg(const AnsiString& baseKey) : BaseKey(baseKey) {}

// Runs work on a freshly loaded store. Changes are saved even when work reports failure, and a
// failed save turns a success into false.
bool TReg::Access(const AnsiString& key, const std::function<bool(TIniStore&)>& work) {
  TIniStore store(TIniStore::PathForBaseKey(BaseKey));
  if (!store.Load()) return false;
  store.CreateKey(key);
  bool ok = work(store);
  if (store.Modified() && !store.Save()) return false;
  return ok;
}

bool TReg::LoadStrings(const AnsiString& section, TStrings* list) {
  if (!list) return false;
  AnsiString key = BaseKey + section;
  return Access(key, [&](TIniStore& s) {
    int32_t count = 0;
    // A missing count means an empty list and still succeeds; a count of another type fails.
    bool ok = s.ValueType(key, "ItemCnt") == TIniValueType::None || s.ReadInteger(key, "ItemCnt", count);
    for (int32_t i = 0; i < count; ++i) {
      AnsiString name = Format("Item%d", i);
      TIniValueType type = s.ValueType(key, name);
      // A gap ends the list early but is not an error; items read so far are kept.
      if (type == TIniValueType::None) break;
      AnsiString item;
      if (!s.ReadString(key, name, item)) return false;
      // Appends without clearing, so the caller empties the list first if it wants only the stored
      // items.
      list->Add(item);
    }
    return ok;
  });
}

// Only ItemCnt marks the end: entries of a longer, earlier list are not removed here, and
// LoadStrings stops before them.
bool TReg::SaveStrings(const AnsiString& section, TStrings* list) {
  if (!list) return false;
  AnsiString key = BaseKey + section;
  return Access(key, [&](TIniStore& s) {
    s.WriteInteger(key, "ItemCnt", list->Count());
    for (int i = 0; i < list->Count(); ++i) s.WriteString(key, Format("Item%d", i), (*list)[i]);
    return true;
  });
}

bool TReg::LoadInteger(const AnsiString& section, const AnsiString& name, int& value) {
  AnsiString key = BaseKey + section;
  return Access(key, [&](TIniStore& s) {
    // Reading into a local keeps value as it was when the read fails.
    int32_t v;
    if (!s.ReadInteger(key, name, v)) return false;
    value = v;
    return true;
  });
}

bool TReg::SaveInteger(const AnsiString& section, const AnsiString& name, int value) {
  AnsiString key = BaseKey + section;
  return Access(key, [&](TIniStore& s) {
    s.WriteInteger(key, name, value);
    return true;
  });
}

bool TReg::LoadStringA(const AnsiString& section, const AnsiString& name, AnsiString& value) {
  AnsiString key = BaseKey + section;
  return Access(key, [&](TIniStore& s) { return s.ReadString(key, name, value); });
}

bool TReg::SaveString(const AnsiString& section, const AnsiString& name, const AnsiString& value) {
  AnsiString key = BaseKey + section;
  return Access(key, [&](TIniStore& s) {
    s.WriteString(key, name, value);
    return true;
  });
}

// Any nonzero integer counts as true; value keeps its content when the load fails.
bool TReg::LoadBoolean(const AnsiString& section, const AnsiString& name, bool& value) {
  int v = 0;
  if (!LoadInteger(section, name, v)) return false;
  value = v != 0;
  return true;
}

bool TReg::SaveBoolean(const AnsiString& section, const AnsiString& name, bool value) {
  return SaveInteger(section, name, value ? 1 : 0);
}

namespace {

// Reads an integer that may be missing (true, untouched) but not mistyped
// or outside [lo, hi] (false, untouched); `apply` takes a good value.
template <class Apply>
bool LoadOptionalInt(const TIniStore& s, const AnsiString& key, const char* name, int32_t lo, int32_t hi,
                     Apply apply) {
  if (s.ValueType(key, name) == TIniValueType::None) return true;
  int32_t v;
  if (!s.ReadInteger(key, name, v) || v < lo || v > hi) return false;
  apply(v);
  return true;
}

// The full int32 range, for settings that only need the right type.
constexpr int32_t kIntMin = INT32_MIN;
constexpr int32_t kIntMax = INT32_MAX;

}  // namespace

// Fields are independent: &= still evaluates the next load after a failure, so good values are
// applied even when the result is false.
bool TReg::LoadFont(const AnsiString& section, const AnsiString& name, TFont* font) {
  if (!font) return false;
  AnsiString key = BaseKey + section + "\\" + name;
  return Access(key, [&](TIniStore& s) {
    bool ok = LoadOptionalInt(s, key, "Charset", 0, 255, [&](int32_t v) { font->Charset = uint8_t(v); });
    ok &= LoadOptionalInt(s, key, "Color", kIntMin, kIntMax, [&](int32_t v) { font->Color = v; });
    ok &= LoadOptionalInt(s, key, "Height", kIntMin, kIntMax, [&](int32_t v) { font->Height = v; });
    if (s.ValueType(key, "Name") != TIniValueType::None) ok &= s.ReadString(key, "Name", font->Name);
    ok &=
        LoadOptionalInt(s, key, "Pitch", fpDefault, fpFixed, [&](int32_t v) { font->Pitch = TFontPitch(v); });
    // Must stay after Height: SetSize recomputes Height from points, so a stored Size overrides
    // the Height read above.
    ok &= LoadOptionalInt(s, key, "Size", -32768, 32767, [&](int32_t v) { font->SetSize(v); });
    return ok;
  });
}

bool TReg::SaveFont(const AnsiString& section, const AnsiString& name, const TFont* font) {
  if (!font) return false;
  AnsiString key = BaseKey + section + "\\" + name;
  return Access(key, [&](TIniStore& s) {
    s.WriteInteger(key, "Charset", font->Charset);
    s.WriteInteger(key, "Color", font->Color);
    s.WriteInteger(key, "Height", font->Height);
    s.WriteString(key, "Name", font->Name);
    s.WriteInteger(key, "Pitch", font->Pitch);
    // Derived from Height, so the two stored values agree up to rounding.
    s.WriteInteger(key, "Size", font->Size());
    return true;
  });
}

// Walks the columns the group has now and matches widths by position: set 0, column 2 reads
// Column[0.2].Width. Moving a column therefore changes which width it gets.
bool TReg::LoadColumnsGroup(const AnsiString& section, const AnsiString& name, TTvColumnsGroup* group) {
  if (!group) return false;
  AnsiString key = BaseKey + section + "\\" + name;
  return Access(key, [&](TIniStore& s) {
    bool ok = true;
    for (size_t i = 0; i < group->Sets.size(); ++i) {
      std::vector<std::unique_ptr<TTvColumn>>& columns = group->Sets[i]->Columns;
      for (size_t j = 0; j < columns.size(); ++j) {
        AnsiString value = Format("Column[%zu.%zu].Width", i, j);
        ok &= LoadOptionalInt(s, key, value.c_str(), kIntMin, kIntMax,
                              [&](int32_t v) { columns[j]->Width = v; });
      }
    }
    return ok;
  });
}

bool TReg::SaveColumnsGroup(const AnsiString& section, const AnsiString& name, TTvColumnsGroup* group) {
  if (!group) return false;
  AnsiString key = BaseKey + section + "\\" + name;
  return Access(key, [&](TIniStore& s) {
    for (size_t i = 0; i < group->Sets.size(); ++i) {
      const std::vector<std::unique_ptr<TTvColumn>>& columns = group->Sets[i]->Columns;
      // LoadColumnsGroup builds the same names, so the format string must match in both.
      for (size_t j = 0; j < columns.size(); ++j)
        s.WriteInteger(key, Format("Column[%zu.%zu].Width", i, j), columns[j]->Width);
    }
    return true;
  });
}
