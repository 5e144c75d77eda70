#include "frame/core/ModelFamily.h"

namespace model_family {

namespace {

struct Range {
  uint16_t below;  // the family holds the versions under this
  Family family;
};

constexpr Range kRanges[] = {
    {768, {512, kVK}},    {1024, {768, kVke}},          {1280, {1024, kVks}},
    {1360, {1280, kJqz}}, {kNoFamilyFrom, {1360, kJq}},
};

}  // namespace

std::optional<Family> FamilyOf(uint16_t version) {
  for (const Range& r : kRanges)
    if (version < r.below) return r.family;
  return std::nullopt;
}

}  // namespace model_family
