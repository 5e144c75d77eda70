#pragma once
// The fixed message lists behind the numbers of the checks and translations: the program
// list, the translation list and the RUN-edit list (GBK texts).

#include <cstdint>

namespace quillcore {

inline constexpr int kProgramMessages = 107;
inline constexpr int kTranslationMessages = 110;
inline constexpr int kRunEditMessages = 10;

// The text of a number, or an empty text for a number outside the list.
const char* ProgramMessage(int number);
const char* TranslationMessage(int number);
const char* RunEditMessage(int number);

// The message of a finding word: the program list for kinds 2, 3 and 6, the translation
// list for kinds 1, 4 and 5, an empty text for other kinds. A FindingMessageFn for CopyReport.
const char* FindingMessage(uint32_t finding);

// Copies the RUN-edit text of reason, with its zero byte, into message; returns its length.
int CopyRunEditText(int reason, char* message);

}  // namespace quillcore
