#pragma once
// Version readings of the help viewer and the browser component, and their
// release names. A version is four unsigned 16-bit parts.
#include <cstdint>
#include <string>

struct TFileVersion {
  uint16_t Major = 0, Minor = 0, Build = 0, SubBuild = 0;
};

// -1, 0 or 1 as a is below, equal to or above b (major first).
int VerCompare(uint16_t aMaj, uint16_t aMin, uint16_t aBuild, uint16_t aSub, uint16_t bMaj, uint16_t bMin,
               uint16_t bBuild, uint16_t bSub);
int VerCompare(const TFileVersion& a, const TFileVersion& b);
// "major.minor.build.sub-build" in decimal.
std::string VersionText(const TFileVersion& v);
// Early browser components keep the build in the sub-build: 4.x (x <= 70)
// with build 0 is read with the two swapped.
TFileVersion AdjustIEVersion(TFileVersion v);
// Release names; empty when there is no version (empty text).
std::string HHFriendlyVer(const std::string& verText, const TFileVersion& v);
std::string IEFriendlyVer(const std::string& verText, const TFileVersion& v);
