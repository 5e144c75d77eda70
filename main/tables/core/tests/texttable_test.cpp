/*
 * Runs the text-table format reader, its word encoder and the operand check over tables of cases,
 * so a new rule is mostly a new row. A format text is previewed into display lines together with a
 * verdict, and a valid one whose words are listed is encoded as well; neither call depends on the
 * other's result. The preview appends to the vector it is given, so a test that reuses one clears
 * it between calls. Operand limits depend on the os value passed along, while the encoder takes
 * the text alone.
 */
#include "tables/core/TextTable.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace std::literals;

using Lines = std::vector<AnsiString>;
using Words = std::vector<uint16_t>;

// With this value D registers run to 4095 and DD pairs to 4094; with kOS300 the last ones accepted
// are D3071 and DD3070.
constexpr uint16_t kOS400 = 0x400;
constexpr uint16_t kOS300 = 0x300;

enum Dialect { Ascii, Qvd };

struct FormatCase {
  const char* name;
  // A view with its own length, because ZeroEndsTheText has a zero byte in the middle and a char
  // pointer would end the case there.
  std::string_view text;
  Dialect dialect;
  uint16_t os;
  bool valid;
  // Filled in for refused texts too: the preview keeps what it built before the error, so 'AB'END
  // is invalid and still shows AB.
  Lines lines;
  // Two characters a word, the first in the low byte: 'A is 0x27 then 0x41 and packs to 0x4127.
  Words words;  // checked when given (and the text is valid)
};

AnsiString Repeated(char c, size_t n) { return AnsiString(n, c); }
// Has to stay above kFormatCases. Both are set up at run time in the order they are defined, and a
// table built first would copy an unconstructed string.
const AnsiString kFive = Repeated(' ', 5);

// Field items are written with their double quotes.
// clang-format off
const FormatCase kFormatCases[] = {
  {"LiteralAndEnd",        "'ABC',END",         Ascii, kOS400, true,  {"ABC"}, {0x4127, 0x4342, 0x2C27, 0x4E45, 0x0044}},
  {"EndIsOptional",        "'AB'",              Ascii, kOS400, true,  {"AB"},  {0x4127, 0x2742, 0x452C, 0x444E}},
  {"EndWithoutComma",      "'AB'END",           Ascii, kOS400, false, {"AB"},  {}},
  {"RunWithoutComma",      "'AB'3X0D0A",        Ascii, kOS400, false, {"AB"},  {}},
  {"EndAfterComma",        "'AB',END",          Ascii, kOS400, true,  {"AB"},  {}},
  {"RunAfterComma",        "'AB',3X0D0A",       Ascii, kOS400, true,  {"AB<CR><LF><CR><LF><CR><LF>"}, {}},
  {"RepeatedLiteral",      "3X'AB'",            Ascii, kOS400, true,  {"ABABAB"}, {}},
  {"Blanks",               "5X,",               Ascii, kOS400, true,  {kFive}, {}},
  {"RepeatedBytes",        "2X0D0A",            Ascii, kOS400, true,  {"<CR><LF><CR><LF>"}, {}},
  {"LowerCaseHex",         "2X0d",              Ascii, kOS400, false, {}, {}},
  {"OddHexDigits",         "1X0D0",             Ascii, kOS400, false, {}, {}},
  {"PrintableBytes",       "1X41FF",            Ascii, kOS400, true,  {"A\xFF"}, {}},
  {"RepeatNothing",        "'A',9X",            Ascii, kOS400, true,  {"A"}, {}},
  {"RepeatZero",           "0X,",               Ascii, kOS400, false, {}, {}},
  {"RepeatFourDigits",     "1000X,",            Ascii, kOS400, false, {}, {}},
  {"RepeatDigitLast",      "'A',12",            Ascii, kOS400, false, {"A"}, {}},
  {"RepeatNoX",            "12Y,",              Ascii, kOS400, false, {}, {}},
  {"FirstItemOnLineTwo",   "\r\n'A'",           Ascii, kOS400, false, {}, {}},
  {"ItemsOnLines",         "'A',\r\n'B'\r\n,END", Ascii, kOS400, true, {"AB"}, {0x4127, 0x2C27, 0x4227, 0x2C27, 0x4E45, 0x0044}},
  {"LineBreak",            "'A',/,'B'",         Ascii, kOS400, true,  {"A", "B"}, {}},
  {"EmptyLine",            "'A',//,'B'",        Ascii, kOS400, true,  {"A", "", "B"}, {}},
  {"PageBreak",            "'A',\\,'B'",        Ascii, kOS400, true,  {"A", "\x0C", "B"}, {}},
  {"TwoPageBreaks",        "\\\\",              Ascii, kOS400, true,  {"\x0C", "\x0C"}, {}},
  {"LineBreakUnseparated", "'A'/",              Ascii, kOS400, false, {"A"}, {}},
  {"DoubledQuote",         "'it''s'",           Ascii, kOS400, true,  {"it's"}, {}},
  {"EmptyLiteral",         "'',END",            Ascii, kOS400, false, {}, {}},
  {"UnclosedLiteral",      "'AB",               Ascii, kOS400, false, {"AB"}, {}},
  {"LineBreakInLiteral",   "'A\r\nB'",          Ascii, kOS400, true,  {"A\r\nB"}, {0x4127, 0x2742, 0x452C, 0x444E}},
  {"OnlyLineBreaksInLiteral", "'\r\n',END",     Ascii, kOS400, false, {"\r\n"}, {}},  // stored as ''
  {"BlankAtItemLevel",     "'A', 'B'",          Ascii, kOS400, false, {"A"}, {}},
  {"EndStopsTheScan",      "'A',ENDX!!",        Ascii, kOS400, true,  {"A"}, {}},
  {"EndAlone",             "END",               Ascii, kOS400, true,  {}, {0x4E45, 0x2C44, 0x4E45, 0x0044}},
  {"ByteFF",               "'A',\xFF",          Ascii, kOS400, false, {"A"}, {}},
  {"ZeroEndsTheText",      "'A'\0junk"sv,       Ascii, kOS400, true,  {"A"}, {}},
  {"FieldWithDecimals",    "\"5.2R100\"",       Ascii, kOS400, true,  {"DD.DD"}, {}},
  {"FieldZeroDecimals",    "\"5.0R1\"",         Ascii, kOS400, true,  {"DDDDD"}, {}},
  {"FieldHex",             "\"4D10H\"",         Ascii, kOS400, true,  {"HHHH"}, {}},
  {"FieldBinaryWordGroup", "\"16WX0B\"",        Ascii, kOS400, true,  {Repeated('B', 16)}, {}},
  {"FieldWidthBelowDec",   "\"2.2R100\"",       Ascii, kOS400, false, {}, {}},
  {"FieldNoDecimals",      "\"5.R100\"",        Ascii, kOS400, false, {}, {}},
  {"FieldWidth100",        "\"100R1\"",         Ascii, kOS400, false, {}, {}},
  {"FieldWidth0",          "\"0R1\"",           Ascii, kOS400, false, {}, {}},
  {"FieldFormatX",         "\"5R100X\"",        Ascii, kOS400, false, {}, {}},
  {"FieldPointAfter",      "\"5R1.5\"",         Ascii, kOS400, false, {}, {}},
  {"FieldEmpty",           "\"\"",              Ascii, kOS400, false, {}, {}},
  {"FieldUnclosed",        "\"5R100",           Ascii, kOS400, false, {}, {}},
  {"FieldBlank",           "\"5 R100\"",        Ascii, kOS400, false, {}, {}},
  {"FieldNoOperand",       "\"52\"",            Ascii, kOS400, false, {}, {}},
  {"FieldUnseparated",     "'A'\"5R1\"",        Ascii, kOS400, false, {"A"}, {}},
  {"BitFieldAscii",        "\"1X0B\"",          Ascii, kOS400, false, {}, {}},
  {"BitFieldQvd",          "\"1X0B\"",          Qvd,   kOS400, true,  {"1"}, {}},
  {"BitFieldWidth2",       "\"2X0B\"",          Qvd,   kOS400, false, {}, {}},
  {"BitFieldWidth2Ascii",  "\"2X0B\"",          Ascii, kOS400, false, {}, {}},
  {"BitFieldDecimal",      "\"1X0\"",           Qvd,   kOS400, false, {}, {}},
  {"EmptyOperandBit",      "\"1B\"",            Qvd,   kOS400, true,  {"1"}, {}},
  {"D4095From400",         "\"5D4095\"",        Ascii, kOS400, true,  {"DDDDD"}, {}},
  {"DD4094From400",        "\"5DD4094\"",       Ascii, kOS400, true,  {"DDDDD"}, {}},
  {"DD4095From400",        "\"5DD4095\"",       Ascii, kOS400, false, {}, {}},
  {"D4095Before400",       "\"5D4095\"",        Ascii, kOS300, false, {}, {}},
  {"D3071Before400",       "\"5D3071\"",        Ascii, kOS300, true,  {"DDDDD"}, {}},
  {"PositionCodes",        "12S,3P,'A'",        Qvd,   kOS400, true,  {"A"}, {}},
  {"PositionCodeAfterItem","'A'12S,'B'",        Qvd,   kOS400, true,  {"AB"}, {}},
  {"PositionCodeAtEnd",    "'A',12S",           Qvd,   kOS400, false, {"A"}, {}},
  {"PositionCodeOtherLetter","12X,",            Qvd,   kOS400, false, {}, {}},
  {"PositionCodeFourDigits","1234S,",           Qvd,   kOS400, false, {}, {}},
  {"PositionCodeAscii",    "12S,",              Ascii, kOS400, false, {}, {}},
  {"QvdHasNoRepeat",       "3X'AB'",            Qvd,   kOS400, false, {}, {}},
  {"QvdHasNoLineBreak",    "'A',/",             Qvd,   kOS400, false, {"A"}, {}},
  {"QvdHasNoPageBreak",    "\\",                Qvd,   kOS400, false, {}, {}},
  {"QvdLiteral",           "'A',\"3R1D\",END",  Qvd,   kOS400, true,  {"ADDD"}, {}},
};
// clang-format on

class FormatCases : public testing::TestWithParam<FormatCase> {};

// One row makes one test. The verdict and the lines are checked for each row, the words only where
// the row lists them.
TEST_P(FormatCases, CheckPreviewAndWords) {
  const FormatCase& c = GetParam();
  const AnsiString text(c.text);
  Lines lines;
  EXPECT_EQ(PreviewTextTable(c.dialect == Qvd, text, lines, c.os), c.valid);
  EXPECT_EQ(lines, c.lines);
  // An empty word list means that the row leaves them unchecked, not that no words are expected;
  // even END alone encodes to four words.
  if (c.valid && !c.words.empty()) {
    EXPECT_EQ(EncodeTextTable(text), c.words);
  }
}

// The row's name becomes part of the test name, so it must be unique in the table and made of
// letters and digits only, as gtest demands.
INSTANTIATE_TEST_SUITE_P(TextTable, FormatCases, testing::ValuesIn(kFormatCases),
                         [](const testing::TestParamInfo<FormatCase>& info) { return info.param.name; });

// Checks where a line is cut at 80 columns, for literals, tags, blanks and field letters: 100
// characters come out as 80 and 20.
TEST(TextTablePreview, LinesWrapAtEightyColumns) {
  Lines lines;
  ASSERT_TRUE(PreviewAsciiFormat("'" + Repeated('A', 100) + "'", lines, kOS400));
  EXPECT_EQ(lines, (Lines{Repeated('A', 80), Repeated('A', 20)}));

  // A tag is added whole and may push a line to 85 columns.
  lines.clear();
  // Byte 07 shows as a tag of six characters, so the line grows from 79 to 85 columns. Byte 42 is
  // the printable B, finds the line over its limit and starts the next one.
  ASSERT_TRUE(PreviewAsciiFormat("'" + Repeated('A', 79) + "',1X0742", lines, kOS400));
  EXPECT_EQ(lines, (Lines{Repeated('A', 79) + "<BELL>", "B"}));

  // Blanks and field letters wrap the same way.
  lines.clear();
  // After 78 blanks the four-digit field has room for two of its letters, and the other two open a
  // second line. The break then ends that line, which puts C on a third.
  ASSERT_TRUE(PreviewAsciiFormat("78X,,\"4R1\",/,'C'", lines, kOS400));
  EXPECT_EQ(lines, (Lines{Repeated(' ', 78) + "DD", "DD", "C"}));

  // A full line is emitted by the next addition, so a break after exactly 80 adds no empty line.
  lines.clear();
  ASSERT_TRUE(PreviewAsciiFormat("'" + Repeated('A', 80) + "',/,'C'", lines, kOS400));
  EXPECT_EQ(lines, (Lines{Repeated('A', 80), "C"}));
}

TEST(TextTablePreview, AnInvalidTextKeepsTheLinesUpToTheError) {
  Lines lines{"before"};
  // The point in 5R1.5 stops the scan. TWO was still being collected at that moment and is handed
  // over as a line of its own, while THREE is never reached. The line put in beforehand shows that
  // the vector isn't cleared.
  EXPECT_FALSE(PreviewAsciiFormat("'ONE',/,'TWO',\"5R1.5\",'THREE'", lines, kOS400));
  EXPECT_EQ(lines, (Lines{"before", "ONE", "TWO"})) << "appended, the partial line included";
}

TEST(TextTablePreview, EveryControlByteHasItsTag) {
  AnsiString run = "1X";
  // Upper case and two digits per byte are needed here, since a run with lower-case or an odd
  // number of hex digits is refused.
  for (int b = 0; b < 0x20; ++b) run += Format("%02X", b);
  Lines lines;
  ASSERT_TRUE(PreviewAsciiFormat(run, lines, kOS400));
  AnsiString joined;
  // The tags together are wider than 80 columns and wrap, so the lines are joined again to compare
  // the sequence without depending on where it was cut.
  for (const AnsiString& line : lines) joined += line;
  EXPECT_EQ(joined,
            "<NULL><SCH><STX><ETX><EOT><ENQ><ACK><BELL><BS><HT><LF><VT><FF><CR><SO><SI>"
            "<DLE><DC1><DC2><DC3><DC4><NAK><SYN><ETB><CAN><EM><SUB><ESC><FS><GS><RS><US>");
}

// Pairs a text with the characters its words hold. Line breaks are dropped, inside literals too,
// the text stops at a zero byte, and the terminator is added unless the text already ends in it.
// That last test looks at the text as typed and wants the comma: END alone becomes END,END, and so
// does a text with a line break after its END.
struct EncodeCase {
  std::string_view text;
  const char* stored;  // the characters the words hold
};

// clang-format off
const EncodeCase kEncodeCases[] = {
  {"'ABC',END",       "'ABC',END"},
  {"'AB'",            "'AB',END"},
  {"'AB',",           "'AB',END"},
  {"'AB',\r\n",       "'AB',END"},
  {"'AB',END\r\n",    "'AB',END,END"},
  {"END",             "END,END"},
  {"'A\r\nB',\r\nEND","'AB',END"},
  {"'AB'\0,END"sv,    "'AB',END"},
};
// clang-format on

AnsiString Unpack(const Words& words) {
  // Reverses the packing, low byte first, so that a case can be compared as readable text.
  AnsiString s;
  for (uint16_t w : words) {
    s += char(w & 0xFF);
    // A zero high byte is the filler of an odd last character, not part of the text, and is left
    // out.
    if (w >> 8) s += char(w >> 8);
  }
  return s;
}

TEST(TextTableEncode, TheTerminatorAndLineBreaks) {
  for (const EncodeCase& c : kEncodeCases) {
    const Words words = EncodeTextTable(AnsiString(c.text));
    EXPECT_EQ(Unpack(words), c.stored) << c.text;
    // Half the characters, rounded up, which rules out a spare word at the end: the nine
    // characters of 'ABC',END need (9 + 1) / 2 = 5 words, the eight of 'AB',END need 4.
    EXPECT_EQ(words.size(), (std::char_traits<char>::length(c.stored) + 1) / 2) << c.text;
  }
  // Fixes the byte order itself, which Unpack takes for granted. The text grows to seven
  // characters, so the last word holds D in its low byte and zero above it.
  EXPECT_EQ(EncodeTextTable("'A'"), (Words{0x4127, 0x2C27, 0x4E45, 0x0044}));
}

// Unlike EncodeTextTable, raw packing adds no terminator and keeps line breaks: CR and LF share
// the word 0x0A0D. An empty text packs to no words.
TEST(TextTableEncode, RawPackingKeepsEveryByte) {
  EXPECT_EQ(PackRawText("AB\r\nC"), (Words{0x4241, 0x0A0D, 0x0043}));
  // Both bytes are above 0x7F. Packed as signed chars, the low one would be sign-extended and
  // spoil the high byte of the word.
  EXPECT_EQ(PackRawText("\xB1\xED"), (Words{0xEDB1}));
  EXPECT_EQ(PackRawText(""), Words{});
}

// One operand with the verdict and kind expected for it. Rows come in pairs around a limit where
// they can: the last operand accepted, then the first refused.
struct OperandCase {
  const char* operand;
  uint16_t os;
  bool valid;
  // False for the single-bit operands X, Y, M and S and for the empty operand, true for registers
  // and for bit groups read as words.
  bool word;
};

// clang-format off
const OperandCase kOperandCases[] = {
  {"",         kOS400, true,  false},
  {"X0",       kOS400, true,  false}, {"X255",   kOS400, true,  false}, {"X256",  kOS400, false, false},
  {"Y255",     kOS400, true,  false}, {"Y256",   kOS400, false, false},
  {"M2001",    kOS400, true,  false}, {"M2002",  kOS400, false, false},
  {"S999",     kOS400, true,  false}, {"S1000",  kOS400, false, false},
  {"T255",     kOS400, true,  true},  {"T256",   kOS400, false, true},
  {"C255",     kOS400, true,  true},  {"C256",   kOS400, false, true},
  {"R0",       kOS400, true,  true},  {"R4167",  kOS400, true,  true},  {"R4168", kOS400, false, true},
  {"R4999",    kOS400, false, true},  {"R5000",  kOS400, true,  true},  {"R8071", kOS400, true,  true},
  {"R8072",    kOS400, false, true},
  {"D4095",    kOS400, true,  true},  {"D4096",  kOS400, false, true},
  {"D3071",    kOS300, true,  true},  {"D3072",  kOS300, false, true},
  {"WX240",    kOS400, true,  true},  {"WX248",  kOS400, false, true},  {"WX9",   kOS400, false, true},
  {"WY8",      kOS400, true,  true},  {"WM1984", kOS400, true,  true},  {"WM1992",kOS400, false, true},
  {"WS984",    kOS400, true,  true},  {"WS992",  kOS400, false, true},  {"WS4",   kOS400, false, true},
  {"DD4094",   kOS400, true,  true},  {"DD4095", kOS400, false, true},
  {"DD3070",   kOS300, true,  true},  {"DD3071", kOS300, false, true},
  {"DR3838",   kOS400, true,  true},  {"DR3839", kOS400, false, true},  {"DR3840",kOS400, true,  true},
  {"DR3903",   kOS400, false, true},  {"DR3967", kOS400, false, true},  {"DR4167",kOS400, false, true},
  {"DR8070",   kOS400, true,  true},  {"DR8071", kOS400, false, true},  {"DR4500",kOS400, false, true},
  {"DT254",    kOS400, true,  true},  {"DT255",  kOS400, false, true},
  {"DC198",    kOS400, true,  true},  {"DC199",  kOS400, false, true},
  {"DWX224",   kOS400, true,  true},  {"DWX232", kOS400, false, true},  {"DWY16", kOS400, true,  true},
  {"DWM1968",  kOS400, true,  true},  {"DWM1976",kOS400, false, true},  {"DWM12", kOS400, false, true},
  {"DWS968",   kOS400, true,  true},  {"DWS976", kOS400, false, true},
  {"R100  ",   kOS400, true,  true},  // trailing blanks
  // Refused forms.
  {"H",        kOS400, false, false}, {"H10",    kOS400, false, false}, {"10H",   kOS400, false, false},
  {"K10",      kOS400, false, false}, {"10",     kOS400, false, false}, {"-5",    kOS400, false, false},
  {"R10V",     kOS400, false, false}, {"D10Z",   kOS400, false, false}, {"DX0",   kOS400, false, false},
  {"R",        kOS400, false, false}, {"r10",    kOS400, false, false}, {"R1A",   kOS400, false, false},
  {"R00100",   kOS400, false, false}, {"WM01984",kOS400, false, false}, {"WM0008",kOS400, true,  true},
  {"DWM00008", kOS400, false, false}, {"DR00100",kOS400, false, false}, {" R1",   kOS400, false, false},
};
// clang-format on

TEST(CheckFieldOperand, KindsAndRanges) {
  // A word or double word must lie wholly inside its range. WX240 covers X240 to X255 and passes,
  // WX248 would run past X255; DWX224 is the last double one for the same reason. Bit groups start
  // on multiples of 8, so WY8 passes and WX9 doesn't. Pairs may not straddle a gap between
  // register ranges: DR3838 passes, DR3839 is refused. Numbers have at most four digits, so WM0008
  // passes and R00100 doesn't.
  for (const OperandCase& c : kOperandCases) {
    const FieldOperand op = CheckFieldOperand(c.operand, c.os);
    EXPECT_EQ(op.valid, c.valid) << "'" << c.operand << "' os " << std::hex << c.os;
    // The kind counts only for an accepted operand; the word column of a refused row is not
    // compared.
    if (op.valid) {
      EXPECT_EQ(op.word, c.word) << c.operand;
    }
  }
}

}  // namespace
