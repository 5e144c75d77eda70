#include "frame/core/FamilyLimits.h"

#include <array>

namespace family_limits {
namespace {

constexpr uint16_t kFamily500 = 0x500, kFamily550 = 0x550;

struct LimitRow {
  int Usage::*quantity;
  int limit500, limit550;
  int messageId;
  int shown;  // the number the message names; 0: the limit itself
};

// clang-format off
constexpr std::array<LimitRow, 4> kLimits = {{
  // quantity             0x500  0x550  message                      named
  {&Usage::programWords,  3840,  7936,  1076 /* 程序使用超过%d字组 */,   0},
  {&Usage::vectorBytes,   1024,  1024,  1077 /* LBL使用超过%d个 */,    512},
  {&Usage::docWords,      2046,  4094,  1078 /* 批注使用超过%d字组 */,   0},
  {&Usage::rorWords,       256,  1000,  1079 /* ROR使用超过%d个 */,      0},
}};
// clang-format on
constexpr size_t kRorRow = 3;

}  // namespace

std::optional<Exceeded> FirstExceeded(uint16_t targetOS, const Usage& usage, bool withROR) {
  if (targetOS < kFamily500) return std::nullopt;
  const bool newest = targetOS >= kFamily550;
  for (size_t i = 0; i < kLimits.size(); ++i) {
    if (i == kRorRow && !withROR) break;
    const LimitRow& row = kLimits[i];
    const int limit = newest ? row.limit550 : row.limit500;
    if (usage.*row.quantity > limit) return Exceeded{row.messageId, row.shown ? row.shown : limit};
  }
  return std::nullopt;
}

}  // namespace family_limits
