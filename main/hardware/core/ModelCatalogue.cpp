/*
 * Builds the list of main units on offer, cuts their names into series, points and type, and joins
 * such parts into a name again. BuildCatalogue comes first: the names and series it returns are
 * what FindSeries and RebuildPartLists work on. The coded form goes both ways through one table,
 * keyed by the family the series begins with, while the other two forms are cut by position. No
 * state is kept between calls.
 */
#include "hardware/core/ModelCatalogue.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace {

constexpr std::string_view kCodedInfix = "QX731-";
constexpr size_t kCodeLength = 3;

// The series families of the coded form, tried in this order against the
// series' first characters.
constexpr std::string_view kFamilies[] = {"Vks", "Jqz", "Jq"};

// The views point into string literals, so they stay valid for the whole run.
struct CodeRow {
  std::string_view family, code, points, type;
};
// Codes and the points and type they stand for, per family.
// clang-format off
constexpr CodeRow kCodes[] = {
  {"Vks", "901", "10", "9"}, {"Vks", "902", "14", "9"}, {"Vks", "903", "20", "9"}, {"Vks", "904", "24", "9"},
  {"Vks", "906", "32", "9"}, {"Vks", "908", "40", "9"}, {"Vks", "910", "60", "9"},
  {"Vks", "801", "10", "8"}, {"Vks", "802", "14", "8"}, {"Vks", "803", "20", "8"}, {"Vks", "804", "24", "8"},
  {"Vks", "806", "32", "8"}, {"Vks", "808", "40", "8"}, {"Vks", "810", "60", "8"},
  {"Vks", "003", "20", "0"}, {"Vks", "006", "32", "0"}, {"Vks", "010", "44", "0"},
  {"Jqz", "901", "10", "9"}, {"Jqz", "902", "14", "9"}, {"Jqz", "903", "20", "9"}, {"Jqz", "904", "24", "9"},
  {"Jqz", "906", "32", "9"}, {"Jqz", "908", "40", "9"},
  {"Jq",  "901", "10", "9"}, {"Jq",  "902", "14", "9"}, {"Jq",  "903", "20", "9"}, {"Jq",  "904", "24", "9"},
  {"Jq",  "906", "32", "9"}, {"Jq",  "908", "40", "9"},
};
// clang-format on

bool BeginsWith(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// The family whose name the series begins with; empty when none.
std::string_view FamilyOf(std::string_view series) {
  // The first match wins, so "Jqz" has to stand before "Jq": a series "Jqz-" begins with both and
  // would otherwise get the shorter family's codes.
  for (std::string_view family : kFamilies)
    if (BeginsWith(series, family)) return family;
  return {};
}

uint8_t Upper(char c) { return uint8_t(c >= 'a' && c <= 'z' ? c - 32 : c); }

// The one comparison here that ignores case, for ASCII letters only; BuildCatalogue uses it to
// match names with a type's entries.
bool SameNoCase(const AnsiString& a, const AnsiString& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Upper(x) == Upper(y); });
}

void AddOnce(std::vector<AnsiString>& items, const AnsiString& text) {
  if (IndexOfText(items, text) < 0) items.push_back(text);
}

// The series prefix of a name: up to and including its first "-"; empty without one.
AnsiString SeriesPrefix(const AnsiString& name) {
  const size_t dash = name.find('-');
  return dash == AnsiString::npos ? AnsiString() : name.substr(0, dash + 1);
}

size_t PointsWidth(CatalogueKind kind) { return kind == CatalogueKind::ThreeDigit ? 3 : 2; }

AnsiString LastCode(const AnsiString& name) {
  // A name shorter than the code is returned whole, as the subtraction would wrap below zero. It
  // then matches no row of the table.
  return name.size() < kCodeLength ? name : name.substr(name.size() - kCodeLength);
}

}  // namespace

CatalogueKind CatalogueKindOf(const AnsiString& oemTag) {
  if (BeginsWith(oemTag, "005")) return CatalogueKind::Coded;
  if (BeginsWith(oemTag, "006")) return CatalogueKind::ThreeDigit;
  return CatalogueKind::Plain;
}

bool DecodeModelCode(const AnsiString& series, const AnsiString& code, AnsiString& points, AnsiString& type) {
  // Cleared before any return, because SplitModelName ignores the result and relies on empty parts
  // for an unknown code.
  points.clear();
  type.clear();
  const std::string_view family = FamilyOf(series);
  if (family.empty()) return false;
  for (const CodeRow& row : kCodes)
    if (row.family == family && row.code == code) {
      points = row.points;
      type = row.type;
      return true;
    }
  return false;
}

AnsiString EncodeModelCode(const AnsiString& series, const AnsiString& points, const AnsiString& type) {
  const std::string_view family = FamilyOf(series);
  if (family.empty()) return {};
  // The same rows read backwards. Within a family each pair of points and type occurs once, so the
  // first match is the only one: "Vks-" with "32" and "9" gives "906".
  for (const CodeRow& row : kCodes)
    if (row.family == family && row.points == points && row.type == type) return AnsiString(row.code);
  return {};
}

AnsiString BuildModelName(CatalogueKind kind, const AnsiString& series, const AnsiString& points,
                          const AnsiString& type) {
  if (kind == CatalogueKind::Coded)
    return series + AnsiString(kCodedInfix) + EncodeModelCode(series, points, type);
  return series + points + type;
}

ModelParts SplitModelName(CatalogueKind kind, const AnsiString& series, const AnsiString& name) {
  ModelParts parts;
  if (kind == CatalogueKind::Coded) {
    DecodeModelCode(series, LastCode(name), parts.Points, parts.Type);
    return parts;
  }
  // The name is not checked against the series; only its length counts. Both cuts are limited to
  // the name's size because substr throws for a start past the end. "Vks-24MC" under "Vks-" in the
  // plain form is cut at 4 and 6, giving "24" and "MC".
  const size_t from = std::min(series.size(), name.size());
  const size_t width = PointsWidth(kind);
  parts.Points = name.substr(from, width);
  parts.Type = name.substr(std::min(name.size(), from + width));
  return parts;
}

Catalogue BuildCatalogue(const std::vector<CatalogueType>& types) {
  Catalogue c;
  for (const CatalogueType& type : types) {
    for (const CatalogueEntry& e : type.Entries) c.Names.push_back(e.Name);
    if (type.OemLoaded) {
      // Every name so far that this type lists as a maker's entry the OEM
      // configuration neither renamed nor kept goes.
      for (size_t i = c.Names.size(); i-- > 0;) {
        // Going from the last name to the first keeps the remaining indexes valid after an erase.
        // Names from earlier types are tested too, and if the type lists a name twice, its first
        // entry decides.
        auto entry = std::find_if(type.Entries.begin(), type.Entries.end(),
                                  [&](const CatalogueEntry& e) { return SameNoCase(e.Name, c.Names[i]); });
        if (entry != type.Entries.end() && !entry->Renamed && !entry->DispDel)
          c.Names.erase(c.Names.begin() + std::ptrdiff_t(i));
      }
    }
    // Runs after the removal, so a name just dropped adds no series. The names are read from the
    // end: "Vks-24MC" followed by "Jq-14MR" in one type gives the series "Jq-", then "Vks-".
    for (size_t i = c.Names.size(); i-- > 0;) {
      const AnsiString prefix = SeriesPrefix(c.Names[i]);
      if (prefix.empty()) continue;
      // Both texts end at their first "-", so beginning with the prefix here amounts to being
      // equal to it.
      const bool known = std::any_of(c.Series.begin(), c.Series.end(),
                                     [&](const AnsiString& s) { return BeginsWith(s, prefix); });
      if (!known) c.Series.push_back(prefix);
    }
  }
  return c;
}

int FindSeries(const std::vector<AnsiString>& series, const AnsiString& name) {
  for (size_t i = 0; i < series.size(); ++i)
    if (BeginsWith(name, series[i])) return int(i);
  return -1;
}

PartLists RebuildPartLists(CatalogueKind kind, const std::vector<AnsiString>& names, const AnsiString& series,
                           const AnsiString& pointsText) {
  PartLists lists;
  const size_t width = PointsWidth(kind);
  for (const AnsiString& name : names) {
    // Also guarantees that the name is at least as long as the series, which the substr calls
    // below need.
    if (!BeginsWith(name, series)) continue;
    if (kind == CatalogueKind::Coded) {
      AnsiString points, type;
      // Names whose last three characters are no code of the family add nothing. In the coded form
      // pointsText plays no part: the types of all points are listed.
      if (!DecodeModelCode(series, LastCode(name), points, type)) continue;
      AddOnce(lists.Points, points);
      AddOnce(lists.Types, type);
      continue;
    }
    const AnsiString points = name.substr(series.size(), width);
    AddOnce(lists.Points, points);
    // The box's text has to begin with the name's points, not the reverse: "24" lets through the
    // types of "24" names, while "2" or an empty text lets through none of them.
    if (!BeginsWith(pointsText, points)) continue;
    const size_t typeFrom = std::min(name.size(), series.size() + width);
    // The plain form takes at most two characters as the type, the three-digit form everything
    // that is left.
    AddOnce(lists.Types, kind == CatalogueKind::Plain ? name.substr(typeFrom, 2) : name.substr(typeFrom));
  }
  return lists;
}

int IndexOfText(const std::vector<AnsiString>& items, const AnsiString& text) {
  // Case counts here, so texts differing only in case are separate items for AddOnce.
  auto at = std::find(items.begin(), items.end(), text);
  return at == items.end() ? -1 : int(std::distance(items.begin(), at));
}
