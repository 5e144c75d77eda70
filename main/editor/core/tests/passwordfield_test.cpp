/*
 * Checks how typed text becomes a fixed 8-byte password field, with blanks up to the given length
 * and the fill byte behind them, and which characters may be typed.
 */
#include "editor/core/dialogs/PasswordField.h"

#include <gtest/gtest.h>

namespace {

// Copies as many characters as the field has without stopping at a zero, so the literal must
// supply all of them.
PasswordBytes Bytes(const char* eight) {
  PasswordBytes b;
  for (size_t i = 0; i < b.size(); ++i) b[i] = uint8_t(eight[i]);
  return b;
}

TEST(PasswordField, TypedTextIsPaddedWithBlanks) {
  EXPECT_EQ(PasswordFieldOf("ABCD", 6, 0xFF), Bytes("ABCD  \xFF\xFF"));
  EXPECT_EQ(PasswordFieldOf("ABCDEFGH", 8, 0xFF), Bytes("ABCDEFGH"));
  // Never more than the field holds, whatever the text's length in bytes.
  EXPECT_EQ(PasswordFieldOf("ABCDEFGHIJ", 8, 0), Bytes("ABCDEFGH"));
  EXPECT_EQ(PasswordFieldOf("ABCDEFGHIJ", 12, 0), Bytes("ABCDEFGH"));
}

TEST(PasswordField, AnEmptyTextIsTheFillByte) {
  EXPECT_EQ(PasswordFieldOf("", 6, 0xFF), Bytes("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF"));
  PasswordBytes zeros{};
  EXPECT_EQ(PasswordFieldOf("", 8, 0), zeros);
  // A negative length gives the fill byte throughout, even though there is text.
  EXPECT_EQ(PasswordFieldOf("AB", -1, 0), zeros);
}

TEST(PasswordField, OnlyDigitsAndAsciiLettersArePasswordCharacters) {
  for (char32_t c : {U'0', U'9', U'a', U'z', U'A', U'Z'}) EXPECT_TRUE(IsPasswordChar(c)) << int(c);
  // Most of these are direct neighbours of the accepted ranges: '/' and ':' around the digits, '@'
  // and '[' around the capitals, '`' and '{' around the small letters.
  for (char32_t c : {U'-', U' ', U'/', U':', U'@', U'[', U'`', U'{', U'中', U'\u00E9'})
    EXPECT_FALSE(IsPasswordChar(c)) << int(c);
}

}  // namespace
