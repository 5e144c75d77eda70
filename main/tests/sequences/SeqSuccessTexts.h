#pragma once
// The texts that tell a command done: set, written, saved, read, equal. A
// reviewed table taken from the string table by one pattern (every text with
// 完成, 成功, 相同 or OK), with the texts of that pattern that tell no success
// (a refusal such as "参数设定未完成", a NOT_OK) listed apart with why; a test
// holds both against resources/strings.tsv. A refused or given-up command
// shows none of these.
#include <QString>
#include <cstddef>

namespace sequences {

struct SuccessText {
  int id;
  const char* text;  // as the string table has it; %d and %s stand for anything
};
struct NoSuccess {
  int id;
  const char* why;
};

extern const SuccessText kSuccessTexts[];
extern const size_t kSuccessTextCount;
extern const NoSuccess kNoSuccessTexts[];
extern const size_t kNoSuccessTextCount;

// The pattern a string-table text must match to be looked at.
bool LooksLikeSuccess(const QString& text);
// A box's text is one of the success texts.
bool IsSuccessText(const QString& shown);

}  // namespace sequences
