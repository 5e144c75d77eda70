/*
 * Reads the tag markup of hint text in two layers. ParseHintLine splits a raw line into display
 * lines at break and alignment tags and leaves style tags in the text, where HintStyleRuns can cut
 * the line into runs of one style. Both walk the text with FindHintTag, which finds one tag at a
 * time and classifies its body through HintTagOf.
 */
#include "editor/core/dialogs/HintMarkup.h"

#include <algorithm>

namespace {

struct TagName {
  std::string_view body;
  HintTag tag;
};
// clang-format off
constexpr TagName kTagNames[] = {
  {"B", HintTag::Bold},           {"/B", HintTag::BoldOff},
  {"I", HintTag::Italic},         {"/I", HintTag::ItalicOff},
  {"U", HintTag::Underline},      {"/U", HintTag::UnderlineOff},
  {"STRIKE", HintTag::Strike},    {"/STRIKE", HintTag::StrikeOff},
  {"BR", HintTag::Break},
  {"CENTER", HintTag::Center},    {"/CENTER", HintTag::CenterOff},
  {"RIGHT", HintTag::Right},      {"/RIGHT", HintTag::RightOff},
};
// clang-format on

// The style bit a style tag switches and whether it switches it on.
struct StyleSwitch {
  uint8_t bit;
  bool on;
};
StyleSwitch SwitchOf(HintTag tag) {
  switch (tag) {
    case HintTag::Bold:
      return {hsBold, true};
    case HintTag::BoldOff:
      return {hsBold, false};
    case HintTag::Italic:
      return {hsItalic, true};
    case HintTag::ItalicOff:
      return {hsItalic, false};
    case HintTag::Underline:
      return {hsUnderline, true};
    case HintTag::UnderlineOff:
      return {hsUnderline, false};
    case HintTag::Strike:
      return {hsStrike, true};
    case HintTag::StrikeOff:
      return {hsStrike, false};
    default:
      return {0, false};
  }
}

std::string_view WithoutLeadingBlanks(std::string_view s) {
  const size_t first = s.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view() : s.substr(first);
}

}  // namespace

// Positions count from 1 and 0 means not found: "bc" in "abcabc" from start 3 gives 5. A start
// below 1 searches from the beginning.
int HintFindNext(std::string_view text, std::string_view pattern, int start) {
  if (pattern.empty()) return 0;
  const size_t from = start < 1 ? 0 : size_t(start - 1);
  if (from >= text.size()) return 0;
  const size_t at = text.find(pattern, from);
  return at == std::string_view::npos ? 0 : int(at + 1);
}

HintTag HintTagOf(std::string_view body) {
  if (body.size() > 7) return HintTag::Other;  // longer than any tag name
  std::string upper(body);
  // Folds ASCII letters alone, so the bytes of multi-byte UTF-8 characters pass unchanged and the
  // result doesn't depend on the locale.
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; });
  for (const TagName& t : kTagNames)
    if (t.body == upper) return t.tag;
  return HintTag::Other;
}

bool IsHintStyleTag(HintTag tag) { return SwitchOf(tag).bit != 0; }

std::optional<HintTagSpan> FindHintTag(std::string_view text, size_t from) {
  size_t pos = from;
  for (;;) {
    const size_t open = text.find('<', pos);
    const size_t close = text.find('>', pos);
    if (open == std::string_view::npos || close == std::string_view::npos) return std::nullopt;
    // A '>' ahead of the next '<' closes nothing, so the search resumes behind it: in "a>b<I>" the
    // tag found opens at 3.
    if (close < open) {
      pos = close + 1;
      continue;
    }
    return HintTagSpan{open, close, HintTagOf(text.substr(open + 1, close - open - 1))};
  }
}

void ParseHintLine(std::string_view raw, std::vector<HintDisplayLine>& out) {
  uint8_t current = haLeft;  // alignment in force
  uint8_t block = haLeft;    // alignment of the block last opened
  std::string_view rest = raw;
  size_t search = 0;
  auto append = [&out](std::string_view text, uint8_t align) { out.push_back({std::string(text), align}); };
  for (;;) {
    if (rest.empty()) {
      append(rest, current);
      return;
    }
    const std::optional<HintTagSpan> t = FindHintTag(rest, search);
    if (!t) {
      append(rest, current);
      return;
    }
    const std::string_view before = rest.substr(0, t->open);
    const std::string_view behind = WithoutLeadingBlanks(rest.substr(t->close + 1));
    switch (t->tag) {
      case HintTag::Center:
      case HintTag::Right: {
        const uint8_t align = t->tag == HintTag::Center ? haCenter : haRight;
        // An alignment tag at the very start adds no empty line before its block.
        if (t->open > 0) append(before, current);
        block = current = align;
        break;
      }
      case HintTag::Break:
        append(before, current);
        break;
      case HintTag::CenterOff:
      case HintTag::RightOff:
        append(before, block);
        current = haLeft;
        // Ends here so that a closing tag at the end of the text adds no empty line, whereas a
        // trailing BR does: "a<BR>" gives "a" and "".
        if (behind.empty()) return;
        break;
      default:
        // Moving on by one character, not past the '>', still finds a tag inside a false start:
        // "<<BR>" first yields the body "<BR", which is no tag name, then the real BR at 1.
        search = t->open + 1;  // the tag stays in the text
        continue;
    }
    rest = behind;
    // The offset counted within the old rest, so it must restart with the new one.
    search = 0;
  }
}

// True needs at least one style tag and nothing between the tags: "<B></B>" passes, while an empty
// line, "<BR>" alone or "<B> " with its blank does not.
bool HintOnlyTags(std::string_view line) {
  bool style = false;
  for (std::string_view s = line;;) {
    if (s.empty()) return style;
    if (s.front() != '<') return false;
    const std::optional<HintTagSpan> t = FindHintTag(s, 0);
    if (!t) return false;
    style = style || IsHintStyleTag(t->tag);
    s.remove_prefix(t->close + 1);
  }
}

// The style is read on entry and left as it stands at the end of the line, so a caller passing the
// same variable carries an unclosed tag into the next line.
std::vector<HintRun> HintStyleRuns(std::string_view line, uint8_t& style) {
  std::vector<HintRun> runs;
  size_t cut = 0, search = 0;
  while (const std::optional<HintTagSpan> t = FindHintTag(line, search)) {
    const StyleSwitch sw = SwitchOf(t->tag);
    if (!sw.bit) {
      search = t->open + 1;  // measured and drawn as plain characters
      continue;
    }
    // The run takes the style in force before the tag, so it must be stored before the switch.
    // From style 0, "a<B>b" gives "a" plain and "b" bold; a tag at the start gives an empty first
    // run.
    runs.push_back({line.substr(cut, t->open - cut), style});
    style = sw.on ? uint8_t(style | sw.bit) : uint8_t(style & ~sw.bit);
    cut = search = t->close + 1;
  }
  runs.push_back({line.substr(cut), style});
  return runs;
}
