#include "editor/core/MessageLines.h"

#include <array>

#include "platform/StringTable.h"

namespace {

// What a kind's format is filled with after its string-table text.
enum class Args : uint8_t {
  Text,           // "%s"
  UnitNetNumber,  // "%s (%d): E%d  %s": unit, network index, number, text
  NumberText,     // "E%d  %s" / "W%d  %s": number, text
};

struct KindFormat {
  int textId;  // 0: the text alone
  Args args;
};

// By the top nibble of the code.
// clang-format off
constexpr std::array<KindFormat, 16> kKindFormats = {{
  {0,    Args::Text},           // 0x0xxx find results
  {4074, Args::UnitNetNumber},  // "[网络错误] %s (%d): E%d  %s"
  {4075, Args::Text},           // "[系统错误] %s"
  {4076, Args::Text},           // "[程序错误] %s"
  {4077, Args::NumberText},     // "[Step错误] E%d  %s"
  {4078, Args::NumberText},     // "[程序警告] W%d  %s"
  {4079, Args::NumberText},     // "[程序警告] W%d  %s"
  {0, Args::Text}, {0, Args::Text}, {0, Args::Text}, {0, Args::Text}, {0, Args::Text},
  {0, Args::Text}, {0, Args::Text}, {0, Args::Text}, {0, Args::Text},
}};
// clang-format on

bool IsLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

}  // namespace

size_t GbkFitLength(std::string_view text, size_t max) {
  size_t end = 0;
  while (end < text.size()) {
    const size_t width = IsLeadByte(uint8_t(text[end])) && end + 1 < text.size() ? 2 : 1;
    if (end + width > max) break;
    end += width;
  }
  return end;
}

AnsiString ComposeMessageLine(const TTvMessage& message, const AnsiString& unitName, int netIndex) {
  const KindFormat& kind = kKindFormats[message.Code >> 12];
  const int number = message.Code & 0xFF;
  AnsiString line;
  if (kind.textId == 0) {
    line = message.Text;
  } else {
    const AnsiString format = LoadStr(kind.textId);
    switch (kind.args) {
      case Args::Text:
        line = Format(format.c_str(), message.Text.c_str());
        break;
      case Args::UnitNetNumber:
        line = Format(format.c_str(), unitName.c_str(), netIndex, number, message.Text.c_str());
        break;
      case Args::NumberText:
        line = Format(format.c_str(), number, message.Text.c_str());
        break;
    }
  }
  line.resize(GbkFitLength(line, kMaxMessageLine));
  return line;
}
