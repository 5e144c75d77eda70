#pragma once
// The 6 x 6 table that drives the descrambling, the field restoration and the check
// bytes. Its values belong to the format and are not built in: they are read from
// "zrd.tab" beside the program.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace wrenutil {

inline constexpr int kTableSide = 6;

struct ZrdTable {
  std::array<uint8_t, kTableSide * kTableSide> cells{};  // row-major
  int At(int row, int col) const { return cells[size_t(row * kTableSide + col)]; }
};

// Parses the text of a table file: 36 byte values, decimal or hex ("0x.."), separated by
// blanks, line ends or commas; "#" starts a comment that runs to the end of the line.
// Every value is used as a divisor and, less one, as a position in a 6-byte field, so
// only 1-6 are usable. Returns nothing for any other text.
std::optional<ZrdTable> ParseZrdTable(std::string_view text);

// The table of "zrd.tab" in ProgramDir(); nothing when the file is missing or unusable.
std::optional<ZrdTable> LoadZrdTable();

}  // namespace wrenutil
