#pragma once
// Operand texts inside the engine: reading a typed operand (X5, R100V, WM16,
// -25, H7FFF, DP2P3, 1.5E3) into the code word the controller holds, and
// printing bit and word references back.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quillcore {

// The engine settings that operand reading depends on.
struct OperandEnv {
  uint16_t osVersion = 0;
  bool strictOS = false;
  int32_t rorLength = 0;  // read-only registers from R5000; outside 0-3072 counts as 0

  bool V3() const { return !strictOS || osVersion >= 0x300; }
  bool V4() const { return !strictOS || osVersion >= 0x400; }
  bool Reduced() const { return strictOS && osVersion >= 0x500 && osVersion < 0x536; }
  int32_t Ror() const { return rorLength >= 0 && rorLength <= 3072 ? rorLength : 0; }
};

// The settings of the engine as they stand now.
OperandEnv CurrentOperandEnv();

// Word classes of a parsed operand (16 bits) and bit classes (8 bits).
enum WordClass : uint16_t {
  wcWX = 0x0001,
  wcWY = 0x0002,
  wcWM = 0x0004,
  wcWS = 0x0008,
  wcTValue = 0x0010,
  wcCValue = 0x0020,
  wcR0 = 0x0040,
  wcR3840 = 0x0080,
  wcR3904 = 0x0100,
  wcR3968 = 0x0200,
  wcSpecial = 0x0400,
  wcRorInside = 0x0800,
  wcR5000 = 0x1000,
  wcD = 0x2000,
  wcConst = 0x4000,
  wcF = 0x8000,
};
enum BitClass : uint8_t {
  bcX = 0x01,
  bcY = 0x02,
  bcM = 0x04,
  bcMHigh = 0x08,
  bcFixedRelay = 0x10,
  bcS = 0x20,
  bcTContact = 0x40,
  bcCContact = 0x80,
};

enum class IndexReg : uint8_t { None, V, Z };

// Parse modes: 0 check/compile, 2 search, 3 display/replace/32-bit counter tests.
inline constexpr int kModeCheck = 0;
inline constexpr int kModeSearch = 2;
inline constexpr int kModeDisplay = 3;

// Result codes of the reader (texts live with the operand checks).
inline constexpr int kErrNoPointerOS = 1024;

struct ParseContext {
  bool tcAsRegisters = false;  // T/C give timer/counter values
  bool operand32 = false;      // the operand takes two registers
  bool constant32 = false;     // constants may be 32-bit
  bool unsignedConst = false;  // a decimal constant may reach 65535
  bool dForm = false;          // the instruction is in its 32-bit form
};

struct OperandParse {
  int result = 0;
  uint16_t word = 0;
  uint16_t second = 0;
  bool empty = false;
  bool isWord = false;
  bool twoWord = false;
  bool constant = false;
  bool negative = false;
  bool hex = false;
  IndexReg index = IndexReg::None;
  bool pointer = false;
  uint16_t wordClasses = 0;
  uint8_t bitClasses = 0;
  uint8_t letter = 0;   // first letter of a register or bit operand, 'W' for groups
  uint16_t number = 0;  // its number as typed
};

// Reads one operand text (at most 256 characters, upper case). kind is the
// operand's OperandKind (floating-point constants only in mode 0 with kind 32).
OperandParse ParseOperandText(int mode, int kind, std::string_view text, const ParseContext& ctx,
                              const OperandEnv& env);

// Whether text is an acceptable floating-point constant (digits, one point or
// comma, one exponent, magnitude within the 32-bit IEEE range).
bool CheckFloatText(std::string_view text);

// Converts an accepted floating-point text to a 32-bit IEEE value: 0 or 620.
int ParseFloatText(std::string_view text, uint16_t* low, uint16_t* high);

// Prints the IEEE single of low and high halves with "%.8G" and the user's decimal
// separator; a NaN or infinity prints as the infinity of its sign. Returns the length.
int FloatValueText(uint16_t low, uint16_t high, char* out, size_t size);

// The decimal separator of the user's locale, read once when the library loads.
// The process-wide locale is never changed.
char UserDecimalSeparator();
// Reads the user's locale again (the test suite calls this after setting LC_ALL).
void ReloadUserDecimalSeparator();

// True when text names a 32-bit counter value (C200-C255).
bool IsC32CounterText(std::string_view text, const OperandEnv& env);

// Number readers over a fixed field: trailing blanks and NULs are skipped, a
// blank before the last digit reads as 0, anything else than a digit is an
// error. Values wrap silently. Return 0, or 1 on error.
int ReadDecimal16(const char* text, int width, uint16_t* value);
int ReadHex16(const char* text, int width, uint16_t* value);
int ReadDecimal32(const char* text, int width, uint32_t* value);
int ReadHex32(const char* text, int width, uint32_t* value);

// Number writers: right-aligned in a field of width characters that is filled
// first; each returns the number of characters written.
int WriteUnsigned(char* out, int width, uint32_t value);      // blank fill
int WriteUnsignedLeft(char* out, int width, uint32_t value);  // moved to the left
int WriteUnsignedZero(char* out, int width, uint32_t value);  // zero fill
int WriteSigned16(char* out, int width, int16_t value);
int WriteSigned32(char* out, int width, int32_t value);
int WriteHex16(char* out, int width, uint16_t value);  // leading zeros
int WriteHex32(char* out, int width, uint32_t value);

// Moves the non-blank characters of buffer to its left; returns their count.
int SqueezeText(char* buffer, int width);
// Length of text without trailing blanks.
int TrimRight(const char* text, int length);

// Printing references. Attribute: 256 normal, 768 for forms that need a V3.00
// controller (and for D, indexed forms).
struct RefText {
  char text[16] = {};
  int attribute = 256;
  bool ok = false;
};
RefText BitRefToText(uint16_t ref, int kind, const OperandEnv& env);   // 5 characters
RefText WordRefToText(uint16_t ref, int kind, const OperandEnv& env);  // 6 characters
// Prints a bit or word reference into out (width characters), squeezed left.
bool OperandRefToText(char* out, int width, bool isWord, int kind, uint16_t value, const OperandEnv& env,
                      int* attribute = nullptr);

}  // namespace quillcore
