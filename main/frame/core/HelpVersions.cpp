/*
 * Maps four-part file versions to release names. Each friendly-name function first handles
 * versions newer than its table, then walks the table from the newest row down and takes the first
 * row the version reaches, so a build between two releases gets the older one's name. All ordering
 * goes through VerCompare. AdjustIEVersion is a separate step that the caller must run before
 * IEFriendlyVer for early versions.
 */
#include "frame/core/HelpVersions.h"

#include <cstdio>
#include <iterator>

namespace {

// A row matches a version at least as high as its own (the first row of the
// viewer's table also asks for "above" and "equal" separately).
struct NamedVersion {
  // The lowest version that gets this name; the row above sets the upper bound.
  TFileVersion at;
  const char* name;
};

// clang-format off
constexpr NamedVersion kHHVersions[] = {
  {{4, 74, 8857, 0}, "1.32"},
  {{4, 74, 8793, 0}, "1.31"},
  {{4, 74, 8702, 0}, "1.3"},
  {{4, 73, 8561, 0}, "1.22"},
  {{4, 73, 8474, 0}, "1.21a"},
  {{4, 73, 8412, 0}, "1.21"},
  {{4, 73, 8252, 0}, "1.2"},
  {{4, 72, 8164, 0}, "1.1b"},
  {{4, 72, 7325, 0}, "1.1a"},
  {{4, 72, 7323, 0}, "1.1"},
  {{4, 72, 7290, 0}, "1.0"},
};

// Rows must stay sorted from the highest version down, since a lower row placed earlier would hide
// those after it. The sub-build can decide alone: 5.50.4134.300 is below the 600 row and takes the
// Windows Me one.
constexpr NamedVersion kIEVersions[] = {
  {{6, 0, 2600, 0},     "Internet Explorer 6 (Windows XP)"},
  {{6, 0, 2479, 6},     "Internet Explorer 6 Public Preview (Beta) Refresh"},
  {{6, 0, 2462, 0},     "Internet Explorer 6 Public Preview (Beta)"},
  {{5, 50, 4807, 2300}, "Internet Explorer 5.5 Service Pack 2"},
  {{5, 50, 4522, 1800}, "Internet Explorer 5.5 Service Pack 1"},
  {{5, 50, 4308, 2900}, "Internet Explorer 5.5 Advanced Security Privacy Beta"},
  {{5, 50, 4134, 600},  "Internet Explorer 5.5"},
  {{5, 50, 4134, 100},  "Internet Explorer 5.5 for Windows Me (4.90.3000)"},
  {{5, 50, 4030, 2400}, "Internet Explorer 5.5 & Internet Tools Beta"},
  {{5, 50, 3825, 1300}, "Internet Explorer 5.5 Developer Preview"},
  {{5, 0, 2919, 6307},  "Internet Explorer 5.01"},
  {{5, 0, 2919, 3800},  "Internet Explorer 5.01 (Windows 2000 RC2, build 5.00.2128)"},
  {{5, 0, 2919, 800},   "Internet Explorer 5.01 (Windows 2000 RC1, build 5.00.2072)"},
  // 5.0.2723.2900 names the same release and lies above this row.
  {{5, 0, 2721, 1400},  "Internet Explorer 5.0 updated"},
  {{5, 0, 2614, 0},     "Internet Explorer 5.0b"},
  {{5, 0, 2314, 0},     "Internet Explorer 5.0a"},
  {{5, 0, 2014, 0},     "Internet Explorer 5.0"},
  {{5, 0, 910, 0},      "Internet Explorer 5 Beta (Beta 2)"},
  {{5, 0, 518, 0},      "Internet Explorer 5 Developer Preview (Beta 1)"},
  {{4, 72, 3612, 0},    "Internet Explorer 4.01 Service Pack 2 (SP2)"},
  {{4, 72, 3110, 0},    "Internet Explorer 4.01 Service Pack 1 (SP1)"},
  {{4, 72, 2106, 0},    "Internet Explorer 4.01"},
  {{4, 71, 1712, 0},    "Internet Explorer 4.0"},
  {{4, 71, 1008, 0},    "Internet Explorer 4.0 Platform Preview 2.0 (PP2)"},
  {{4, 71, 544, 0},     "Internet Explorer 4.0 Platform Preview 1.0 (PP1)"},
  {{4, 70, 1300, 0},    "Internet Explorer 3.02"},
  {{4, 70, 1215, 0},    "Internet Explorer 3.01"},
  {{4, 70, 1158, 0},    "Internet Explorer 3.0 (OSR2)"},
  {{4, 70, 1155, 0},    "Internet Explorer 3.0"},
  {{4, 40, 520, 0},     "Internet Explorer 2.0"},
  {{4, 40, 308, 0},     "Internet Explorer 1.0 (Plus!)"},
};
// clang-format on

constexpr TFileVersion kHHNewest = {4, 74, 9273, 0};
// Equals the first table row, so this version itself is named by the table and only higher ones
// need a test of their own.
constexpr TFileVersion kIENewest = {6, 0, 2600, 0};

// Returns the name of the first row that v reaches. For 4.73.8500.0 the rows down to 4.73.8561 are
// too high and 4.73.8474 fits, giving "1.21a". A version below the last row gets otherwise.
template <size_t N>
const char* FirstAtLeast(const NamedVersion (&rows)[N], const TFileVersion& v, const char* otherwise) {
  for (const NamedVersion& row : rows)
    if (VerCompare(v, row.at) >= 0) return row.name;
  return otherwise;
}

}  // namespace

int VerCompare(uint16_t aMaj, uint16_t aMin, uint16_t aBuild, uint16_t aSub, uint16_t bMaj, uint16_t bMin,
               uint16_t bBuild, uint16_t bSub) {
  const uint16_t a[] = {aMaj, aMin, aBuild, aSub}, b[] = {bMaj, bMin, bBuild, bSub};
  // The first differing part decides and later ones no longer count: 5.0.2919.6307 is below
  // 5.50.3825.1300 because 0 < 50.
  for (size_t i = 0; i < std::size(a); ++i)
    if (a[i] != b[i]) return a[i] > b[i] ? 1 : -1;
  return 0;
}

int VerCompare(const TFileVersion& a, const TFileVersion& b) {
  return VerCompare(a.Major, a.Minor, a.Build, a.SubBuild, b.Major, b.Minor, b.Build, b.SubBuild);
}

std::string VersionText(const TFileVersion& v) {
  // Four parts of at most five digits, three dots and the terminator take 24 characters, so
  // nothing is cut.
  char text[32];
  std::snprintf(text, sizeof text, "%u.%u.%u.%u", unsigned(v.Major), unsigned(v.Minor), unsigned(v.Build),
                unsigned(v.SubBuild));
  return text;
}

TFileVersion AdjustIEVersion(TFileVersion v) {
  // 4.70.0.1155 becomes 4.70.1155.0 and is named "Internet Explorer 3.0"; unswapped it would fall
  // through to the 2.0 row. Requiring build 0 leaves versions that already carry a build alone.
  if (v.Major == 4 && v.Minor <= 70 && v.Build == 0) {
    v.Build = v.SubBuild;
    v.SubBuild = 0;
  }
  return v;
}

std::string HHFriendlyVer(const std::string& verText, const TFileVersion& v) {
  // The text decides whether a version exists; the numbers can't, as all zeros would be named "<
  // 1.0".
  if (verText.empty()) return "";
  // The newest release is tested here because the table starts below it: 4.74.9000.0 still reads
  // "1.32".
  const int newest = VerCompare(v, kHHNewest);
  if (newest > 0) return "> 1.33";
  if (newest == 0) return "1.33";
  return FirstAtLeast(kHHVersions, v, "< 1.0");
}

std::string IEFriendlyVer(const std::string& verText, const TFileVersion& v) {
  if (verText.empty()) return "";
  if (VerCompare(v, kIENewest) > 0) return "> Internet Explorer 6";
  return FirstAtLeast(kIEVersions, v, "< Internet Explorer 1.0 (Plus!)");
}
