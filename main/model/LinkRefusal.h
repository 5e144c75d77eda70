#pragma once
// How a request the controller refused is told: error digit 1, which the
// link drops without a word, as "PLC未接受写入的数值!" for a write and as
// "联机发生错误或取消联机动作!" for a read (nothing was written, the
// registers were not given); any other digit by its own text (5000 + digit,
// the texts of the "通讯指令" box).
#include <cstdint>

namespace link_refusal {

inline constexpr int kValuesNotTaken = 4270;  // "PLC未接受写入的数值!"
inline constexpr int kReadNotGiven = 4101;    // "联机发生错误或取消联机动作!"
inline constexpr int kErrorTextBase = 5000;

enum class Request : uint8_t { Write, Read };

// The string-table id of the text that tells a refusal with this digit.
inline constexpr int TextId(uint8_t digit, Request request) {
  if (digit == 1) return request == Request::Read ? kReadNotGiven : kValuesNotTaken;
  return kErrorTextBase + (digit & 0x0F);
}

}  // namespace link_refusal
