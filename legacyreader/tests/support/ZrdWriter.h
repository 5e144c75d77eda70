#pragma once
// Test files of the legacy format: format tables installed where the reader looks for
// them, and files written from the image the reader must produce (the inverse of
// reading), plus a seeded generator of such images.

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "ZrdFormat.h"
#include "ZrdTable.h"

namespace zrdtest {

using wrenutil::ZrdTable;

// A table with every entry in 1..6.
ZrdTable RandomTable(std::mt19937& rng);
// T[r][c] = (r + 2c) mod 6 + 1: small, asymmetric, easy to follow by hand.
ZrdTable SimpleTable();
// The text of a table file: six lines of six decimal values.
std::string TableText(const ZrdTable& table);
// Writes text as "zrd.tab" in ProgramDir() / removes that file.
void InstallTableText(const std::string& text);
void InstallTable(const ZrdTable& table);
void RemoveTable();

// Writes bytes to a file of that name in a scratch folder; returns its path.
std::string WriteScratchFile(const std::string& name, const std::vector<uint8_t>& bytes);

// A file described by the image that reading it must give.
struct ZrdSpec {
  uint8_t version = '3';
  uint8_t subVersion = '0';
  uint8_t variant = 1;  // H
  uint8_t blocks1 = 0;  // N1
  uint8_t blocks2 = 0;  // N2
  std::vector<uint8_t> image = std::vector<uint8_t>(wrenutil::kImageSize, 0xFF);

  int Base() const { return wrenutil::BaseForType(image[wrenutil::kImgTypeLetter]); }
  std::vector<uint8_t> Header() const;  // without the check bytes
  wrenutil::ZrdParams Params() const;
};

// The file bytes: check bytes from the image, both fields stored so that restoring them
// gives the image's values, code scrambled. Nothing when a field value can't be stored
// (restoration maps two stored values to one, so some values have no stored form).
std::optional<std::vector<uint8_t>> WriteZrd(const ZrdSpec& spec, const ZrdTable& table);

struct SpecShape {
  uint8_t version = '3';
  uint8_t subVersion = '0';
  uint8_t variant = 1;
  uint8_t typeLetter = 'S';
  bool secondPart = true;
};

// A random image of that shape: random code in both parts with some 0x0000 and one
// 0xFFFF word, random blocks, START and END inside code part 1, random key and fields.
// The fields are drawn again until the file can be written with that table.
ZrdSpec RandomSpec(std::mt19937& rng, const SpecShape& shape, const ZrdTable& table);

}  // namespace zrdtest
