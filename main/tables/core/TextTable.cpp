#include "tables/core/TextTable.h"

#include <array>
#include <string_view>

namespace {

// How a byte of a byte run below 0x20 shows in the preview.
// clang-format off
constexpr std::array<const char*, 0x20> kControlTags = {
  "<NULL>", "<SCH>", "<STX>", "<ETX>", "<EOT>", "<ENQ>", "<ACK>", "<BELL>",
  "<BS>",   "<HT>",  "<LF>",  "<VT>",  "<FF>",  "<CR>",  "<SO>",  "<SI>",
  "<DLE>",  "<DC1>", "<DC2>", "<DC3>", "<DC4>", "<NAK>", "<SYN>", "<ETB>",
  "<CAN>",  "<EM>",  "<SUB>", "<ESC>", "<FS>",  "<GS>",  "<RS>",  "<US>",
};
// clang-format on

constexpr char kQuote = '\'';
constexpr char kFieldQuote = '"';
constexpr unsigned char kEndOfScan = 0xFF;
constexpr int kMaxCountDigits = 3;  // repeat counts and position codes
constexpr char kPageLine[] = "\x0C";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'A' && c <= 'F'); }
bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }
int HexValue(char c) { return IsDigit(c) ? c - '0' : c - 'A' + 10; }

// One or two decimal digits; their value, or -1.
int SmallNumber(std::string_view digits) {
  if (digits.empty() || digits.size() > 2) return -1;
  int value = 0;
  for (char c : digits) {
    if (!IsDigit(c)) return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

// The preview's line buffer: a line is emitted before an addition once it
// holds 80 characters, so a tag may run past the width.
class PreviewLines {
 public:
  explicit PreviewLines(std::vector<AnsiString>& lines) : lines_(lines) {}
  void Add(char c) {
    Wrap();
    line_ += c;
  }
  void Add(std::string_view text) {
    for (char c : text) Add(c);
  }
  void Byte(uint8_t b) {
    if (b >= kControlTags.size()) return Add(char(b));
    Wrap();
    line_ += kControlTags[b];
  }
  // A line break emits the line even when it is empty.
  void LineBreak() {
    lines_.push_back(line_);
    line_.clear();
  }
  void PageBreak() {
    Finish();
    lines_.push_back(kPageLine);
  }
  void Finish() {
    if (!line_.empty()) LineBreak();
  }

 private:
  void Wrap() {
    if (line_.size() >= kPreviewColumns) LineBreak();
  }
  std::vector<AnsiString>& lines_;
  AnsiString line_;
};

class FormatScanner {
 public:
  FormatScanner(bool qvd, const AnsiString& text, std::vector<AnsiString>& lines, uint16_t os)
      : qvd_(qvd), text_(std::string_view(text).substr(0, text.find('\0'))), os_(os), out_(lines) {}

  bool Run() {
    const bool valid = Items();
    out_.Finish();
    return valid;
  }

 private:
  bool Items() {
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (text_.substr(pos_, 3) == "END") return Separated(pos_);
      if (IsLineBreak(c) || c == ',') {
        ++pos_;
        continue;
      }
      if (!Item(c)) return false;
    }
    return true;
  }

  // The nearest character before at other than CR and LF is a comma, or at
  // is the text's very first character.
  bool Separated(size_t at) const {
    if (at == 0) return true;
    while (at > 0) {
      const char before = text_[--at];
      if (!IsLineBreak(before)) return before == ',';
    }
    return false;
  }
  bool Follows(char c) const { return pos_ > 0 && text_[pos_ - 1] == c; }

  bool Item(char c) {
    if (c == kFieldQuote) return Separated(pos_) && Field();
    if (c == kQuote) return Separated(pos_) && Literal(1);
    if (IsDigit(c)) return qvd_ ? PositionCode() : Separated(pos_) && Repeat();
    if (qvd_) return false;
    if (c == '/' && (Separated(pos_) || Follows('/'))) {
      ++pos_;
      out_.LineBreak();
      return true;
    }
    if (c == '\\' && (Separated(pos_) || Follows('\\'))) {
      ++pos_;
      out_.PageBreak();
      return true;
    }
    return false;
  }

  // Up to three digits at the position; their value, or -1 for none or a fourth.
  int Count() {
    const size_t start = pos_;
    while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_;
    if (pos_ - start > size_t(kMaxCountDigits)) return -1;
    int n = 0;
    for (size_t i = start; i < pos_; ++i) n = n * 10 + (text_[i] - '0');
    return n;
  }

  // QVD: digits, S or P, and directly a comma; nothing to preview.
  bool PositionCode() {
    if (Count() < 0 || pos_ + 1 >= text_.size()) return false;
    const char letter = text_[pos_];
    if ((letter != 'S' && letter != 'P') || text_[pos_ + 1] != ',') return false;
    ++pos_;
    return true;
  }

  // ASCII: n X, then blanks (a comma follows), a literal or a byte run, n times.
  bool Repeat() {
    const int n = Count();
    if (n < 1 || pos_ >= text_.size() || text_[pos_] != 'X') return false;
    if (++pos_ == text_.size()) return true;
    const char next = text_[pos_];
    if (next == ',') {
      for (int i = 0; i < n; ++i) out_.Add(' ');
      return true;
    }
    if (next == kQuote) return Literal(n);
    return ByteRun(n);
  }

  // Pairs of upper-case hexadecimal digits up to the next comma.
  bool ByteRun(int n) {
    AnsiString bytes;
    while (pos_ < text_.size() && text_[pos_] != ',') {
      if (pos_ + 1 >= text_.size()) return false;
      const char high = text_[pos_], low = text_[pos_ + 1];
      if (!IsHexDigit(high) || !IsHexDigit(low)) return false;
      bytes += char(HexValue(high) << 4 | HexValue(low));
      pos_ += 2;
    }
    for (int i = 0; i < n; ++i)
      for (char b : bytes) out_.Byte(uint8_t(b));
    return true;
  }

  // A quoted text, '' standing for one quote, shown as it is scanned and
  // then n - 1 times more. Its line breaks aren't stored, so a literal of
  // nothing else would be stored empty: it is refused like an empty one.
  bool Literal(int n) {
    AnsiString body;
    bool stored = false;
    ++pos_;
    for (;;) {
      if (pos_ >= text_.size() || uint8_t(text_[pos_]) == kEndOfScan) return false;
      const char c = text_[pos_++];
      if (c == kQuote) {
        if (pos_ >= text_.size() || text_[pos_] != kQuote) break;
        ++pos_;
      }
      body += c;
      stored |= !IsLineBreak(c);
      out_.Add(c);
    }
    if (!stored) return false;
    for (int i = 1; i < n; ++i) out_.Add(body);
    return true;
  }

  // "width[.decimals]operand[format]": the width in format letters with the
  // point among them, or for a QVD bit field the single digit 1.
  bool Field() {
    const size_t open = pos_ + 1;
    size_t close = open;
    for (; close < text_.size() && text_[close] != kFieldQuote; ++close)
      if (!IsLetter(text_[close]) && !IsDigit(text_[close]) && text_[close] != '.') return false;
    if (close >= text_.size() || close == open) return false;
    const std::string_view body = text_.substr(open, close - open);

    size_t first = 0;
    while (first < body.size() && !IsLetter(body[first])) ++first;
    if (first == body.size()) return false;
    const char last = body.back();
    char format = 'D';
    size_t operandEnd = body.size();
    if (!IsDigit(last)) {
      if (last != 'B' && last != 'D' && last != 'H') return false;
      format = last;
      --operandEnd;
    }
    const size_t point = body.rfind('.');
    const bool hasPoint = point != std::string_view::npos;
    if (hasPoint && point > first) return false;
    const FieldOperand operand = CheckFieldOperand(AnsiString(body.substr(first, operandEnd - first)), os_);
    if (!operand.valid) return false;

    const std::string_view widthText = body.substr(0, hasPoint ? point : first);
    const int width = SmallNumber(widthText);
    const int decimals = hasPoint ? SmallNumber(body.substr(point + 1, first - point - 1)) : 0;
    if (width < 1 || decimals < 0 || (hasPoint && width < decimals + 1)) return false;
    if (!operand.word) {
      if (!qvd_ || format != 'B' || hasPoint || widthText != "1") return false;
      out_.Add('1');
    } else {
      for (int i = 1; i <= width; ++i) out_.Add(decimals > 0 && i == width - decimals ? '.' : format);
    }
    pos_ = close + 1;
    return true;
  }

  const bool qvd_;
  const std::string_view text_;
  const uint16_t os_;
  PreviewLines out_;
  size_t pos_ = 0;
};

void PackBytes(std::string_view bytes, std::vector<uint16_t>& words) {
  words.reserve(words.size() + (bytes.size() + 1) / 2);
  for (size_t i = 0; i < bytes.size(); i += 2) {
    const uint8_t low = uint8_t(bytes[i]);
    const uint8_t high = i + 1 < bytes.size() ? uint8_t(bytes[i + 1]) : 0;
    words.push_back(uint16_t(high << 8 | low));
  }
}

}  // namespace

bool PreviewTextTable(bool qvd, const AnsiString& text, std::vector<AnsiString>& lines, uint16_t osVersion) {
  return qvd ? PreviewQVDFormat(text, lines, osVersion) : PreviewAsciiFormat(text, lines, osVersion);
}

bool PreviewAsciiFormat(const AnsiString& text, std::vector<AnsiString>& lines, uint16_t osVersion) {
  return FormatScanner(false, text, lines, osVersion).Run();
}

bool PreviewQVDFormat(const AnsiString& text, std::vector<AnsiString>& lines, uint16_t osVersion) {
  return FormatScanner(true, text, lines, osVersion).Run();
}

std::vector<uint16_t> EncodeTextTable(const AnsiString& text) {
  // Like the scan, the text ends at its first 0 byte.
  const std::string_view source = std::string_view(text).substr(0, text.find('\0'));
  AnsiString stored;
  stored.reserve(source.size() + 4);
  for (char c : source)
    if (!IsLineBreak(c)) stored += c;
  const bool closed = source.size() > 3 && source.substr(source.size() - 3) == "END";
  if (!closed) {
    if (stored.empty() || stored.back() != ',') stored += ',';
    stored += "END";
  }
  std::vector<uint16_t> words;
  PackBytes(stored, words);
  return words;
}

std::vector<uint16_t> PackRawText(const AnsiString& text) {
  std::vector<uint16_t> words;
  PackBytes(text, words);
  return words;
}
