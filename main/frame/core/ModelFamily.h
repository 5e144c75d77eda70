#pragma once
// The version families of programs and controllers that a comparison accepts
// as alike: by OS version or CPU type code, 512 (below 768), 768, 1024, 1280
// (to 1359) and 1360 (to 1535). From 1536 on there is no family.
#include <cstdint>
#include <optional>

namespace model_family {

inline constexpr uint16_t kNoFamilyFrom = 1536;

// The naming table's series names by index.
enum Series : int { kVK = 0, kVke = 1, kVks = 2, kJq = 3, kJqz = 4 };

struct Family {
  uint16_t base;  // printed as its high and low byte: 1360 -> "05.50"
  Series series;
  bool operator==(const Family&) const = default;
};

// None from kNoFamilyFrom on.
std::optional<Family> FamilyOf(uint16_t version);

}  // namespace model_family
