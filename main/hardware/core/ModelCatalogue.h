#pragma once
// The catalogue of main units behind the model choice: names split into a
// series ("Vks-"), a number of I/O points and a model type, and put back
// together. Three name forms exist; the OEM number picks one:
//   plain       series + 2 characters of points + model type ("Vks-24MC")
//   three-digit series + 3 characters of points + model type
//   coded       series + "QX731-" + a code standing for points and type
// Names are GBK byte strings; every comparison here is byte for byte.
#include <vector>

#include "platform/AnsiString.h"

enum class CatalogueKind { Plain, ThreeDigit, Coded };

// The catalogue form of an OEM number text: "005..." coded, "006..." three-digit, any other plain.
CatalogueKind CatalogueKindOf(const AnsiString& oemTag);

// Points and type of a code of the coded form under a series; false (both
// left empty) when the series has no such code.
bool DecodeModelCode(const AnsiString& series, const AnsiString& code, AnsiString& points, AnsiString& type);
// The code of points and type under a series; empty when the pair has none.
AnsiString EncodeModelCode(const AnsiString& series, const AnsiString& points, const AnsiString& type);

// The name the three parts make; for the coded form with a pair that has no
// code, series + "QX731-" alone (a name no catalogue holds).
AnsiString BuildModelName(CatalogueKind kind, const AnsiString& series, const AnsiString& points,
                          const AnsiString& type);

struct ModelParts {
  AnsiString Points;
  AnsiString Type;
};
// Points and type shown for a name whose series is series: for the plain and
// three-digit forms the characters after the series (2 or 3) and all the
// rest; for the coded form the decoded last three characters (empty when
// not in the table).
ModelParts SplitModelName(CatalogueKind kind, const AnsiString& series, const AnsiString& name);

// One main-unit entry of the module database as the catalogue sees it.
struct CatalogueEntry {
  AnsiString Name;
  bool Renamed = false;
  bool DispDel = false;  // an OEM configuration keeps the maker's entry
};
// A module type of category "PLC", in database order.
struct CatalogueType {
  bool OemLoaded = false;
  std::vector<CatalogueEntry> Entries;
};
struct Catalogue {
  std::vector<AnsiString> Names;   // the main units that can be chosen
  std::vector<AnsiString> Series;  // their series prefixes, up to and including the first "-"
};
// The catalogue of the main-unit types: every name in order, less the maker's
// entries an OEM configuration neither renamed nor kept; and the series.
Catalogue BuildCatalogue(const std::vector<CatalogueType>& types);

// Position of the first series that begins name, or -1.
int FindSeries(const std::vector<AnsiString>& series, const AnsiString& name);

struct PartLists {
  std::vector<AnsiString> Points;
  std::vector<AnsiString> Types;
};
// The points and model types the catalogue offers under a series (the
// types of the plain and three-digit forms only for names whose points
// begin pointsText), each once, in catalogue order.
PartLists RebuildPartLists(CatalogueKind kind, const std::vector<AnsiString>& names, const AnsiString& series,
                           const AnsiString& pointsText);

// Position of the first item equal to text, or -1.
int IndexOfText(const std::vector<AnsiString>& items, const AnsiString& text);
