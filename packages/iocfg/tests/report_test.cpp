// The printed lines of an I/O configuration, compared as GBK bytes.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/Gbk.h"
#include "platform/StringList.h"
#include "support/TestBlocks.h"
#include "tviocfg/IoPoints.h"
#include "tviocfg/IoReport.h"

namespace {

using Lines = std::vector<std::string>;  // UTF-8 as written here

const std::string kSep(80, '=');

// The GBK lines of the expected UTF-8 texts.
Lines Gbk(const Lines& utf8) {
  // The literals here are UTF-8 while the report lines are GBK, so the expected side is converted
  // and the report's bytes are compared untouched.
  Lines out;
  for (const std::string& s : utf8) out.push_back(Utf8ToGbk(s));
  return out;
}

// Copies the entries without converting them, so both sides of a comparison stay GBK.
Lines Of(const TStringList& list) {
  Lines out;
  for (int i = 0; i < list.Count(); ++i) out.push_back(list[i]);
  return out;
}

Lines Concat(std::initializer_list<Lines> parts) {
  Lines out;
  for (const Lines& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A row of marks: the first point's name in 7 columns, then 16 marks 4 apart.
std::string MarkRow(char area, int first, const std::string& marks) {
  std::string row = area + std::to_string(first);
  // Pads the name to seven characters, so Y0 and Y240 start their marks in the same column.
  row.resize(7, ' ');
  row += "   ";
  for (char m : marks) row += std::string(" ") + m + "  ";
  // Drops the two blanks after the last mark: 7 + 3 + 16 * 4 - 2 gives a row of 72 characters.
  return row.substr(0, row.size() - 2);
}

// The block is taken by value, so the report works on a copy and one block can serve several
// reports. The return value is dropped here; the generation checks call the functions directly for
// it.
Lines Hsc(Block b, unsigned char generation) {
  TStringList list;
  HSCToString(b.data(), generation, &list);
  return Of(list);
}
Lines Input(Block b, unsigned char generation) {
  TStringList list;
  InputToString(b.data(), generation, &list);
  return Of(list);
}
Lines Output(Block b, unsigned char generation) {
  TStringList list;
  OutputToString(b.data(), generation, &list);
  return Of(list);
}

// Three lines, which is why the tests find counter k of a full list at index 3 + k.
const Lines kHscHead = {
    kSep, "编号  使用模式      计数模式    上数 下数    脉波 方向    A-相 B-相    遮没 清除", kSep};
// Also three lines, so the line of INTk is at 3 + k wherever this header is printed.
const Lines kIntHead = {kSep, "中断设定", kSep};
const Lines kCaptureHead = {kSep, "捕捉式输入点设定;     符号'V'表示为捕捉式输入点,'.'未设定",
                            "编号       +0  +1  +2  +3  +4  +5  +6  +7  +8  +9  +10 +11 +12 +13 +14 +15",
                            kSep};
// Four lines; with the 16 rows of retentive outputs they fill indexes 0 to 19, and what follows
// starts at 20.
const Lines kRetentiveHead = {kSep, "断电保持接点     符号'V'表示断电保持,'.'未使用",
                              "编号       +0  +1  +2  +3  +4  +5  +6  +7  +8  +9  +10 +11 +12 +13 +14 +15",
                              kSep};

Lines IntLines(int count, const char* use) {
  Lines out;
  for (int i = 0; i < count; ++i) {
    std::string n = std::to_string(i);
    // One-digit numbers get a trailing blank, so the use column lines up between INT5 and INT15.
    n.resize(2, ' ');
    out.push_back("INT" + n + "    " + use + "               ");
  }
  return out;
}

// 256 outputs at 16 per row make 16 rows, from Y0 to Y240.
Lines RetentiveRows(char mark) {
  Lines out;
  for (int first = 0; first < 256; first += 16) out.push_back(MarkRow('Y', first, std::string(16, mark)));
  return out;
}

// A block of all 0xFF for generation 20: nothing defined, every counter
// unused, all polarities normal, every output retentive.
TEST(ReportEdges, AllFFForGeneration20) {
  const Block b = Filled(0xFF);
  // clang-format off
  const Lines counters = {
      R"(HSC0  硬件计数器    不使用                                                       )",
      R"(HSC1  硬件计数器    不使用                                                       )",
      R"(HSC2  硬件计数器    不使用                                                       )",
      R"(HSC3  硬件计数器    不使用                                                       )",
      R"(HSC4  软件计数器    不使用                                                       )",
      R"(HSC5  软件计数器    不使用                                                       )",
      R"(HSC6  软件计数器    不使用                                                       )",
      R"(HSC7  软件计数器    不使用                                                       )",
  };
  // A set polarity bit means normal and a clear one inverted. Only HSC0 to HSC3 get such a line,
  // though all eight counters are listed above.
  const Lines polarities = {
      R"(HSC0之极性 遮没讯号:正相     清除讯号:正相     A-B相讯号:正相     内容设定:32-Bit 硬件计数器)",
      R"(HSC1之极性 遮没讯号:正相     清除讯号:正相     A-B相讯号:正相     内容设定:32-Bit 硬件计数器)",
      R"(HSC2之极性 遮没讯号:正相     清除讯号:正相     A-B相讯号:正相     内容设定:32-Bit 硬件计数器)",
      R"(HSC3之极性 遮没讯号:正相     清除讯号:正相     A-B相讯号:正相     内容设定:32-Bit 硬件计数器)",
  };
  // All bits set selects filtering by frequency, and the groups grow from four inputs to eight and
  // then twelve, ending at X35.
  const Lines filters = {
      R"(输入滤波数值设定  X0~ X3: 频率 14KHz )",
      R"(输入滤波数值设定  X4~ X7: 频率 14KHz )",
      R"(输入滤波数值设定  X8~X11: 频率 14KHz )",
      R"(输入滤波数值设定 X12~X15: 频率 14KHz )",
      R"(输入滤波数值设定 X16~X23: 频率 14KHz )",
      R"(输入滤波数值设定 X24~X35: 频率 14KHz )",
  };
  // clang-format on
  EXPECT_EQ(Hsc(b, 20), Gbk(Concat({kHscHead, counters, {kSep}, polarities})));
  // Set capture bits mean no capture, hence the dots. The row from X32 has only four marks because
  // X35 is the last input; the rest is blank. The run input byte 255 names no input and prints as
  // not used.
  EXPECT_EQ(Input(b, 20),
            Gbk(Concat({kIntHead,
                        IntLines(16, "未使用"),
                        kCaptureHead,
                        {MarkRow('X', 0, std::string(16, '.')), MarkRow('X', 16, std::string(16, '.')),
                         MarkRow('X', 32, "....            ")},
                        {kSep},
                        filters,
                        {kSep, "强制运转输入接点设定: 不使用"}})));
  // Retentive bits are not inverted like the capture bits: here a set bit gives the mark.
  EXPECT_EQ(Output(b, 20),
            Gbk(Concat({kRetentiveHead,
                        RetentiveRows('V'),
                        {kSep, "高速脉波输出  PSO0 (Y0-Y1): 不使用", "高速脉波输出  PSO1 (Y2-Y3): 不使用",
                         "高速脉波输出  PSO2 (Y4-Y5): 不使用", "高速脉波输出  PSO3 (Y6-Y7): 不使用",
                         "输出极性      Y0-Y1 输出:   正相            Y2-Y3 输出:   正相        ",
                         "输出极性      Y4-Y5 输出:   正相            Y6-Y7 输出:   正相        ",
                         "输出极性      Y8-Y15 输出:  正相        "}})));
}

// A block of all zeros for generation 4: hardware timers, capture inputs
// everywhere, the shortest filter time, X0 forcing RUN.
TEST(ReportEdges, AllZeroForGeneration4) {
  const Block b = Filled(0);
  // clang-format off
  const Lines counters = {
      R"(HSC0  硬件定时器                                                                 )",
      R"(HSC1  硬件定时器                                                                 )",
      R"(HSC2  硬件定时器    不使用                                                       )",
      R"(HSC3  硬件定时器    不使用                                                       )",
      R"(HSC4  软件计数器    不使用                                                       )",
      R"(HSC5  软件计数器    不使用                                                       )",
      R"(HSC6  软件计数器    不使用                                                       )",
      R"(HSC7  软件计数器    不使用                                                       )",
  };
  const Lines polarities = {
      R"(HSC0之极性 遮没讯号:倒相     清除讯号:倒相     A-B相讯号:倒相     内容设定:16-Bit Timer + 16-Bit Counter)",
      R"(HSC1之极性 遮没讯号:倒相     清除讯号:倒相     A-B相讯号:倒相     内容设定:16-Bit Timer + 16-Bit Counter)",
      R"(HSC2之极性 遮没讯号:倒相     清除讯号:倒相     A-B相讯号:倒相     内容设定:16-Bit Timer + 16-Bit Counter)",
      R"(HSC3之极性 遮没讯号:倒相     清除讯号:倒相     A-B相讯号:倒相     内容设定:16-Bit Timer + 16-Bit Counter)",
  };
  // A zero byte filters by time, and the count printed is the stored value plus one, so 0 gives 1
  // in units of 0.1 ms.
  const Lines filters = {
      R"(输入滤波数值设定  X0~ X3: 时间 1 x0.1mS)",
      R"(输入滤波数值设定  X4~ X7: 时间 1 x0.1mS)",
      R"(输入滤波数值设定  X8~X11: 时间 1 x0.1mS)",
      R"(输入滤波数值设定 X12~X15: 时间 1 x0.1mS)",
      R"(输入滤波数值设定 X16~X23: 时间 1 x0.1mS)",
      R"(输入滤波数值设定 X24~X35: 时间 1 x0.1mS)",
  };
  // clang-format on
  EXPECT_EQ(Hsc(b, 4), Gbk(Concat({kHscHead, counters, {kSep}, polarities})));
  // Generation 4 prints eight interrupt lines and no header above them. Zero definition bytes are
  // free, so no interrupt is in use, while a zero run input byte does name an input, X0.
  EXPECT_EQ(Input(b, 4),
            Gbk(Concat({IntLines(8, "未使用"),
                        kCaptureHead,
                        {MarkRow('X', 0, std::string(16, 'V')), MarkRow('X', 16, std::string(16, 'V')),
                         MarkRow('X', 32, "VVVV            ")},
                        {kSep},
                        filters,
                        {kSep, "强制运转输入接点设定: X0"}})));
  // Code 0 is a real pulse output setting, PLS with DIR, so all four pairs appear in use here.
  EXPECT_EQ(
      Output(b, 4),
      Gbk(Concat(
          {kRetentiveHead,
           RetentiveRows('.'),
           {kSep, "高速脉波输出  PSO0 (Y0-Y1): Y0=PLS,Y1=DIR", "高速脉波输出  PSO1 (Y2-Y3): Y2=PLS,Y3=DIR",
            "高速脉波输出  PSO2 (Y4-Y5): Y4=PLS,Y5=DIR", "高速脉波输出  PSO3 (Y6-Y7): Y6=PLS,Y7=DIR",
            "输出极性      Y0-Y1 输出:   倒相            Y2-Y3 输出:   倒相        ",
            "输出极性      Y4-Y5 输出:   倒相            Y6-Y7 输出:   倒相        ",
            "输出极性      Y8-Y15 输出:  倒相        "}})));
}

TEST(ReportGenerations, HeadersAndResultsByGeneration) {
  const Block b = Filled(0xFF);
  TStringList list;
  // False does not mean an untouched list: the header has already been added for a generation
  // without counter lines.
  EXPECT_FALSE(HSCToString(Filled(0xFF).data(), 7, &list));
  EXPECT_EQ(Of(list), Gbk(kHscHead));
  // Emptied by hand, so that the interrupt header is compared on its own.
  list.Clear();
  EXPECT_TRUE(InputToString(Filled(0xFF).data(), 7, &list));
  EXPECT_EQ(Of(list), Gbk(kIntHead));
  EXPECT_EQ(Output(b, 7), Gbk(Concat({kRetentiveHead, RetentiveRows('V')})));

  // Interrupts: 8 lines without a header for 4, the header and 16 for 20.
  EXPECT_EQ(Input(b, 4).size(), 8u + 4 + 3 + 7 + 2);
  // Header 3, interrupts 16, capture header 4 and rows 3, a separator with six filter lines, then
  // a separator with the run input line.
  EXPECT_EQ(Input(b, 20).size(), 3u + 16 + 4 + 3 + 7 + 2);
  EXPECT_EQ(Input(b, 5), Gbk(kIntHead));
  EXPECT_EQ(Input(b, 10), Gbk(kIntHead));
  // Generation 2 prints nothing at all, not even the header that 5 and 10 get.
  EXPECT_EQ(Input(b, 2), Lines{});
  EXPECT_EQ(Input(b, 18).size(), 3u + 8);
  EXPECT_EQ(Input(b, 19).back(), Utf8ToGbk("数字滤波频率 X0-X15 : 512K"));

  // Generations 2 and 3 list only HSC2 and HSC3, and 3 adds a separator and one shared polarity
  // line. 18 and 19 list all eight counters.
  EXPECT_EQ(Hsc(b, 2).size(), 3u + 2);
  EXPECT_EQ(Hsc(b, 3).size(), 3u + 2 + 2);
  EXPECT_EQ(Hsc(b, 18).size(), 3u + 8);
  EXPECT_EQ(Hsc(b, 19).size(), 3u + 8 + 2);
  EXPECT_EQ(Hsc(b, 5).size(), 3u + 8 + 5);

  EXPECT_EQ(Output(b, 2).size(), 20u);
  EXPECT_EQ(Output(b, 3).back(), Utf8ToGbk("输出极性      Y8-Y15 输出:  正相        "));
  // Generation 5 has two pulse outputs and no polarity lines, so the separator is third from the
  // end.
  const Lines ma5 = Output(b, 5);
  EXPECT_EQ(Lines(ma5.end() - 3, ma5.end()),
            Gbk({kSep, "高速脉波输出  PSO0 (Y0-Y1): 不使用", "高速脉波输出  PSO1 (Y2-Y3): 不使用"}));
}

TEST(ReportCounters, ConfiguredCountersInTheColumnsOfTheirKind) {
  Block b = Filled(0xFF);
  b[164] = 0x04;                       // HSC2 counts, the others time
  // The low nibble is the mode of HSC2, 3 for P/R*2; the high nibble belongs to HSC3, and 15
  // prints it as not used.
  b[166] = 0xF3;                       // HSCT2 P/R*2
  *GetXDefPoint(b.data(), 8) = 0x51;   // HSC2 PLS
  *GetXDefPoint(b.data(), 9) = 0x52;   // HSC2 DIR
  *GetXDefPoint(b.data(), 10) = 0x13;  // HSC2 MSK
  *GetXDefPoint(b.data(), 2) = 0x2D;   // HSC5 UP
  *GetXDefPoint(b.data(), 3) = 0x2E;   // HSC5 DN
  *GetXDefPoint(b.data(), 12) = 0x19;  // HSC3 A, though HSC3 is a timer
  *GetXDefPoint(b.data(), 13) = 0x1A;  // HSC3 B
  const Lines lines = Hsc(b, 20);
  EXPECT_EQ(lines[3 + 2],
            Utf8ToGbk("HSC2  硬件计数器    P/R*2                     X8   X9                   X10      "));
  // The input columns are filled from the definition bytes even when the mode says not used, so
  // X12 and X13 still appear.
  EXPECT_EQ(lines[3 + 3],
            Utf8ToGbk("HSC3  硬件定时器    不使用                                 X12  X13              "));
  // A software counter has no mode nibble. Its kind comes from its input bytes: 0x2D is 5*8+5, UP,
  // which makes it U/D.
  EXPECT_EQ(lines[3 + 5],
            Utf8ToGbk("HSC5  软件计数器    U/D          X2   X3                                         "));
  // HSC0 and HSC1 leave the mode column blank as timers, whereas HSC2 and HSC3 print that they are
  // not used.
  EXPECT_EQ(lines[3 + 0],
            Utf8ToGbk("HSC0  硬件定时器                                                                 "));

  // A hardware counter 2 whose mode nibble is 15 but whose inputs name it is a software counter.
  b[166] = 0xFF;
  // With no hardware mode the kind falls back to the inputs, and the PLS byte on X8 gives plain
  // P/R.
  EXPECT_EQ(Hsc(b, 20)[3 + 2],
            Utf8ToGbk("HSC2  软件计数器    P/R                       X8   X9                   X10      "));

  // The early generations: code 2 shows only U/D counters, code 3 every kind.
  Block early = Filled(0);
  early[208 + 2] = 0x15;  // HSC2 UP
  early[208 + 4] = 0x19;  // HSC3 A
  early[164] = 0x50;      // A-B and CLR normal, MSK inverted
  // Only two counters are listed for this generation, so HSC2 is at index 3 and HSC3 at 4. The A
  // input on X4 is left out for code 2 and shown for code 3.
  EXPECT_EQ(Hsc(early, 2)[3],
            Utf8ToGbk("HSC2  软件计数器    U/D          X2                                              "));
  EXPECT_EQ(Hsc(early, 2)[4],
            Utf8ToGbk("HSC3  软件计数器    不使用                                                       "));
  const Lines three = Hsc(early, 3);
  EXPECT_EQ(three[4],
            Utf8ToGbk("HSC3  软件计数器    A/B                                    X4                    "));
  EXPECT_EQ(three.back(),
            Utf8ToGbk("HSC2-HSC3之极性    遮没讯号: 倒相        清除讯号: 正相        A-B相讯号: 正相    "));
}

TEST(ReportInputs, InterruptEdgesFiltersAndRunInput) {
  Block b = Filled(0xFF);
  *GetXDefPoint(b.data(), 3) = 0x82;
  *GetXDefPoint(b.data(), 4) = 0x83;  // an edge without a name
  *GetXDefPoint(b.data(), 5) = 0x25;  // a counter input is no interrupt
  // A low nibble of 15 selects frequency, and bits 4 to 6 of this byte pick it for all of X0 to
  // X15: 3 gives 230 kHz here, 7 gave 14 kHz in the block of all 0xFF.
  b[244] = 0x3F;                      // X0-X3 by frequency, 230 kHz for X0-X15
  // Any other low nibble is a time, again one more than stored: 0x84 gives 4 + 1 = 5, with the top
  // bit choosing ms over 0.1 ms.
  b[245] = 0x84;                      // X4-X7: 5 ms
  b[246] = 0x0F;                      // X8-X11 by frequency, bits 4-6 of its own byte ignored
  // X35 is the highest input that can force RUN; 36 is already out of range and reads as not used.
  b[169] = 35;
  const Lines in = Input(b, 20);
  EXPECT_EQ(in[3 + 3], Utf8ToGbk("INT3     使用       正,负缘   "));
  // A missing edge name does not make the interrupt unused: the use column is filled and the edge
  // column stays blank.
  EXPECT_EQ(in[3 + 4], Utf8ToGbk("INT4     使用                 "));
  EXPECT_EQ(in[3 + 5], Utf8ToGbk("INT5     未使用               "));
  // The last eight lines are the six filters, a separator and the run input, so this slice holds
  // the filters alone.
  const Lines filters(in.end() - 8, in.end() - 2);
  EXPECT_EQ(filters[0], Utf8ToGbk("输入滤波数值设定  X0~ X3: 频率 230KHz "));
  EXPECT_EQ(filters[1], Utf8ToGbk("输入滤波数值设定  X4~ X7: 时间 5 mS"));
  EXPECT_EQ(filters[2], Utf8ToGbk("输入滤波数值设定  X8~X11: 频率 230KHz "));
  EXPECT_EQ(in.back(), Utf8ToGbk("强制运转输入接点设定: X35"));
  b[169] = 36;
  EXPECT_EQ(Input(b, 20).back(), Utf8ToGbk("强制运转输入接点设定: 不使用"));

  // Code 18 names every edge rising; code 19 prints the digital filter.
  *GetXDefPoint(b.data(), 1) = 0x81;
  EXPECT_EQ(Input(b, 18)[3 + 1], Utf8ToGbk("INT1     使用       正缘      "));
  b[171] = 3;
  EXPECT_EQ(Input(b, 19).back(), Utf8ToGbk("数字滤波频率 X0-X15 : 64K"));
}

TEST(ReportOutputs, PulseOutputsAndListsOfPoints) {
  Block b = Filled(0xFF);
  // Code 4 drives the even output alone, 2 is printed as reserved and 3 is A/B.
  const unsigned char ydef[4] = {4, 4, 2, 3};
  for (int k = 0; k < 4; ++k) b[36 + k] = ydef[k];
  // One bit per group, set for normal: 0x0A has bit 0 clear and bit 1 set, so Y0-Y1 print inverted
  // and Y2-Y3 normal.
  b[170] = 0x0A;
  const Lines out = Output(b, 20);
  // The list ends with four pulse output lines and three polarity lines, so the slice stops three
  // short of the end.
  const Lines pso(out.end() - 7, out.end() - 3);
  EXPECT_EQ(pso, Gbk({"高速脉波输出  PSO0 (Y0-Y1): Y0=PLS", "高速脉波输出  PSO1 (Y2-Y3): Y2=PLS",
                      "高速脉波输出  PSO2 (Y4-Y5): (保留)", "高速脉波输出  PSO3 (Y6-Y7): Y6=A,Y7=B"}));
  EXPECT_EQ(out[out.size() - 3],
            Utf8ToGbk("输出极性      Y0-Y1 输出:   倒相            Y2-Y3 输出:   正相        "));

  // The same byte held the run input for generation 20; for 19 it is read as pulse output modes
  // from the top bits down, 00 01 10 11.
  b[169] = 0x1B;  // two bits each from PSO0: not used, A/B, U/D, P/R
  // Index 20 is the separator, so the two lines with two pulse outputs each are at 21 and 22.
  const Lines mc3 = Output(b, 19);
  EXPECT_EQ(mc3[21], Utf8ToGbk("高速脉波输出  PSO0 (Y0-Y1): 不使用          PSO1 (Y2-Y3): A/B输出     "));
  EXPECT_EQ(mc3[22], Utf8ToGbk("高速脉波输出  PSO2 (Y4-Y5): U/D输出         PSO3 (Y6-Y7): P/R输出     "));

  b[176] = 0x05;
  b[207] = 0x80;
  const Lines rows = Output(b, 2);
  // 0x05 sets bits 0 and 2, so Y0 and Y2 are marked; Y8 to Y15 come from the next byte, still
  // 0xFF. These rows are plain ASCII and need no conversion.
  EXPECT_EQ(rows[4], MarkRow('Y', 0, "V.V.....VVVVVVVV"));
  EXPECT_EQ(rows[19], MarkRow('Y', 240, "VVVVVVVV.......V"));

  TStringList list;
  *GetXDefPoint(b.data(), 1) = 0x80;
  EXPECT_TRUE(CodeToXDefString(b.data(), 2, &list));
  // Appends to the list the input lines went into, so the outputs follow directly without a
  // separator.
  EXPECT_TRUE(CodeToYDefString(b.data(), 3, &list));
  EXPECT_EQ(Of(list), Gbk({"X0       未定义", "X1       INT1,正缘", "Y0       PSO0,PLS", "Y1       未定义",
                           "Y2       PSO1,PLS"}));
}

// Every value of one input's byte: the list text, the counter kind and the
// report line agree on which bytes have a meaning.
TEST(ReportWalk, EveryValueOfOneDefinitionByte) {
  for (int v = 0; v < 256; ++v) {
    Block b = Filled(0xFF);
    *GetXDefPoint(b.data(), 6) = (unsigned char)v;
    char text[kDefTextSize];
    const bool hasText = GetXDefListStr(b.data(), text, 6);
    // Tested before the interrupt bit, because 255 has that bit set as well and would otherwise
    // count as an interrupt.
    const bool free = v == 0 || v == 255;
    const bool interrupt = !free && (v & 0x80);
    // The mask removes counter bits 3 to 5 and keeps the role: 0x51 becomes 0x41, PLS, for any
    // counter.
    const int role = v & 0x47;
    const bool named = (role >= 1 && role <= 6) || role == 0x41 || role == 0x42;
    // Interrupt bytes have a text unless the two edge bits are 3; counter bytes have one only when
    // the role is named.
    EXPECT_EQ(hasText, free || (interrupt ? (v & 3) != 3 : named)) << v;

    // For 0x51 the shift gives 10, and the mask leaves counter 2.
    const int counter = (v >> 3) & 7;
    const int kind = free || interrupt || !named ? 0 : role <= 4 ? 1 : role <= 6 ? 2 : 3;
    EXPECT_EQ(GetHSCTMode(b.data(), 16, counter), kind) << v;

    TStringList list;
    CodeToXDefString(b.data(), 16, &list);
    // Relies on the buffer being emptied when there is no text; the line is then just the padded
    // input name.
    EXPECT_EQ(list[6], "X6       " + std::string(text)) << v;
    const Lines hsc = Hsc(b, 20);
    // Fixes the line count first, since the counter number is used as an index next.
    ASSERT_EQ(hsc.size(), 3u + 8 + 5) << v;
    // The input shows up in its counter's line exactly when it names a role.
    const bool shown = hsc[3 + size_t(counter)].find("X6") != std::string::npos;
    EXPECT_EQ(shown, kind != 0) << v;
    const Lines in = Input(b, 20);
    // INT6 must count as in use for every interrupt byte, including those whose edge has no name.
    EXPECT_EQ(in[3 + 6].find(Utf8ToGbk("未使用")) == std::string::npos, interrupt) << v;
  }
}

}  // namespace
