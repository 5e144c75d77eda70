// Hint texts of operand edit fields: index forms, bit and register ranges,
// constant ranges and the meaning of an operand kind, for the engine's OS version.

#include <algorithm>
#include <cstring>

#include "check/OperandCheck.h"
#include "display/Display.h"
#include "frame/EngineParams.h"
#include "instr/Bits.h"
#include "operand/OperandText.h"
#include "tables/OperandOrder.h"
#include "tables/Tables.h"

namespace quillcore {

namespace {

constexpr int kFirstKind = 1;
constexpr int kLastKind = 154;
constexpr uint16_t kPointerOs = 0x400;

// Which register set the hint describes.
enum Group { GroupA, GroupR, GroupB, GroupOld };  // GroupOld: group A without V3.00 features

Group HintGroup(const OperandEnv& env) {
  if (!env.V3()) return GroupOld;
  if (env.Reduced()) return GroupR;
  return env.osVersion < 0x500 ? GroupA : GroupB;
}

// clang-format off
// Index lines by group: 16-bit source, 16-bit destination, 32-bit source, 32-bit destination.
constexpr const char* kIndexLines[3][4] = {
  {"Index:RnV,RnZ(n=0~4167,5000~8071)", "Index:RnV,RnZ(n=0~3839,5000~8071)",
   "Index:RnV,RnZ(n=0~4166,5000~8070)", "Index:RnV,RnZ(n=0~3838,5000~8070)"},
  {"Index:RnV,RnZ(n=0~511,4000~4167,5000~5255)", "Index:RnV,RnZ(n=0~511,5000~5255)",
   "Index:RnV,RnZ(n=0~510,4000~4166,5000~5254)", "Index:RnV,RnZ(n=0~510,5000~5254)"},
  {"Index:RnV,RnZ(n=0~4167,4000~4167,5000~8071)", "Index:RnV,RnZ(n=0~3839,5000~8071)",
   "Index:RnV,RnZ(n=0~4166,4000~4166,5000~8070)", "Index:RnV,RnZ(n=0~3838,5000~8070)"},
};
constexpr const char* kPointerLine = "Index:Pn,RPn,DPn,RPmPn,DPmPn(m,n=0~9)";

// Bit ranges: groups A and B, group R, without V3.00 features.
struct BitLine {
  uint8_t bit;
  const char* text[3];
};
constexpr BitLine kBitLines[] = {
  {bcX, {"X:0~255", "X:0~255", "X:0~159"}},
  {bcY, {"Y:0~255", "Y:0~255", "Y:0~159"}},
  {bcM, {"M:0~1911", "M:0~767", "M:0~1399"}},
  {bcMHigh, {"M:1912~2001(-SM*)", "M:1912~2001(-SM*)", "M:1912~2001(-SM*)"}},  // without the fixed relays
  {bcS, {"S:0~999", "S:0~271", "S:0~999"}},
  {bcTContact, {"T:0~255", "T:0~49,50~113,200~219", "T:0~255"}},
  {bcCContact, {"C:0~255", "C:0~63,200~215", "C:0~255"}},
};
constexpr const char* kHighRelaysWithFixed = "M:1912~2001";

// Word ranges: groups A and B, group R, without V3.00 features; 16-bit, then 32-bit.
// Rows without texts are written by rules of their own.
struct WordLine {
  uint16_t bit;
  const char* text[3][2];
};
constexpr WordLine kWordLines[] = {
  {wcWX, {{"WX:0~240", "WX:0~224"}, {"WX:0~240", "WX:0~224"}, {"WX:0~144", "WX:0~128"}}},
  {wcWY, {{"WY:0~240", "WY:0~224"}, {"WY:0~240", "WY:0~224"}, {"WY:0~144", "WY:0~128"}}},
  {wcWM, {{"WM:0~1896", "WM:0~1880"}, {"WM:0~752", "WM:0~736"}, {"WM:0~1384", "WM:0~1368"}}},
  {wcWS, {{"WS:0~984", "WS:0~968"}, {"WS:0~256", "WS:0~240"}, {"WS:0~984", "WS:0~968"}}},
  {wcTValue, {{"T:0~255", "T:0~254"}, {"T:0~49,50~113,200~219", "T:0~48,50~112,200~218"}, {"T:0~255", "T:0~254"}}},
  {wcCValue, {{"C:0~199", "C:0~198,200~255"}, {"C:0~63", "C:0~62,200~215"}, {"C:0~199", "C:0~198,200~255"}}},
  {wcR0, {{"R:0~3839", "R:0~3838"}, {"R:0~511", "R:0~510"}, {"R:0~3839", "R:0~3838"}}},
  {wcR3840, {{"R:3840~3903", "R:3840~3902"}, {"R:3840~3903", "R:3840~3902"}, {"R:3840~3847", "R:3840~3846"}}},
  {wcR3904, {{"R:3904~3967", "R:3904~3966"}, {"R:3904~3967", "R:3904~3966"}, {"R:3904~3911", "R:3904~3910"}}},
  {wcR3968, {}},
  {wcRorInside, {{"R:5000~8071(ROR)", "R:5000~8070(ROR)"}, {"R:5000~5255(ROR)", "R:5000~5254(ROR)"},
                 {"R:5000~8071(ROR)", "R:5000~8070(ROR)"}}},
  {wcR5000, {{"R:5000~8071", "R:5000~8070"}, {"R:5000~5255", "R:5000~5254"}, {nullptr, nullptr}}},
  {wcD, {}},
  {wcF, {}},
};
// R3968-R4167 from R3968 (group A and without V3.00 features) or R4000; 16-bit, 32-bit;
// with the special registers, then without them.
constexpr const char* kSpecialRegisterLines[2][2][2] = {
  {{"R:3968~4167", "R:3968~4166"}, {"R:3968~4167(-SR*)", "R:3968~4166(-SR*)"}},
  {{"R:4000~4167", "R:4000~4166"}, {"R:4000~4167(-SR*)", "R:4000~4166(-SR*)"}},
};

// Constant ranges by hint-range number 1-6: 16-bit, 32-bit.
constexpr const char* kConstantLines[6][2] = {
  {"-32768~32767(16\xCE\xBB\xD5\xFD\xB8\xBA\xCA\xFD)",  // -32768~32767(16位正负数)
   "-2147483648~2147483647(32\xCE\xBB\xD5\xFD\xB8\xBA\xCA\xFD)"},  // -2147483648~2147483647(32位正负数)
  {"0~32767(16\xCE\xBB\xD5\xFD\xCA\xFD)", "0~2147483647(32\xCE\xBB\xD5\xFD\xCA\xFD)"},  // (16位正数), (32位正数)
  {"1~16", "1~32"},
  {"0~15", "0~31"},
  {"0~3", "0~7"},
  {"0~1", "0~3"},
};

// Descriptions by OperandKind; kinds 62-69 and 72-79 are written by a rule, the rest have none.
struct Description {
  uint8_t kind;
  const char* text;
};
constexpr Description kDescriptions[] = {
  {3, "-117968399~117964799"},
  {4, "1~32767"},
  {5, "1~16383"},
  {6, "8~2000"},
  {7, "0~255"},
  {8, "2~256"},
  {11, "1~8"},
  {12, "0~7"},
  {13, "1~4"},
  {14, "0~3"},
  {15, "1~511"},
  {16, "1~256"},
  {17, "2~256"},
  {18, "2~2048"},
  {19, "1~3000"},
  {20, "1~256"},
  {21, "1~64"},
  {22, "2~31"},
  {23, "0~63"},
  {24, "1~128"},
  {25, "2~255"},
  {26, "1~511"},
  // 27: 0~100 或0~1000
  {27, "0~100 \xBB\xF2" "0~1000"},
  {28, "0~32511"},
  {29, "0~65535"},
  {30, "0~65000"},
  // 32: 浮点数
  {32, "\xB8\xA1\xB5\xE3\xCA\xFD"},
  {33, "-18000~18000"},
  {34, "0~3"},
  {35, "0~7"},
  // 61: (17字组)
  {61, "(17\xD7\xD6\xD7\xE9)"},
  // 70: (Zn/Zh个字组)
  {70, "(Zn/Zh\xB8\xF6\xD7\xD6\xD7\xE9)"},
  // 71: (17字组)
  {71, "(17\xD7\xD6\xD7\xE9)"},
  // 80: (Zn/Zh个字组)
  {80, "(Zn/Zh\xB8\xF6\xD7\xD6\xD7\xE9)"},
  // 81: 50~990 mS; (需为10的倍数)
  {81, "50~990 mS; (\xD0\xE8\xCE\xAA" "10\xB5\xC4\xB1\xB6\xCA\xFD)"},
  {82, "0~30 mS"},
  {83, "0~3"},
  {84, "0~23"},
  {85, "0~127"},
  {86, "1~24"},
  {87, "2~8"},
  {88, "0~31"},
  {89, "1~32"},
  {90, "1~36"},
  // 91: 遵循之通讯协议; 0:VK-PLC; 1:自定,PLC主动; 2:自定,PLC被动
  {91, "\xD7\xF1\xD1\xAD\xD6\xAE\xCD\xA8\xD1\xB6\xD0\xAD\xD2\xE9; 0:VK-PLC; 1:\xD7\xD4\xB6\xA8,PLC\xD6"
       "\xF7\xB6\xAF; 2:\xD7\xD4\xB6\xA8,PLC\xB1\xBB\xB6\xAF"},
  // 92: 遵循之通讯协议; 0:VK-PLC; 1:自定,PLC主动; 2:自定,PLC被动; 3:VK-PLC(高速)
  {92, "\xD7\xF1\xD1\xAD\xD6\xAE\xCD\xA8\xD1\xB6\xD0\xAD\xD2\xE9; 0:VK-PLC; 1:\xD7\xD4\xB6\xA8,PLC\xD6"
       "\xF7\xB6\xAF; 2:\xD7\xD4\xB6\xA8,PLC\xB1\xBB\xB6\xAF; 3:VK-PLC(\xB8\xDF\xCB\xD9)"},
  // 93: 0:上/下; 1:正/反 (with its trailing blank)
  {93, "0:\xC9\xCF/\xCF\xC2; 1:\xD5\xFD/\xB7\xB4 "},
  {94, "0:Y0,Y1; 1:Y2,Y3; 2:Y4,Y5; 3:Y6,Y7"},
  {95, "0:K_Type; 1:J_Type"},
  {96, "0:0~10V; 1:0~5V; 2:-10~10V; 3:-5~5V"},
  {97, "6,12,18,24"},
  // 98: 0:K_Type; 1:J_Type; 2:PT_100(150度); 3:PT_1000(150度); 4:PT_100(300度); 5:PT_1000(300度)
  {98, "0:K_Type; 1:J_Type; 2:PT_100(150\xB6\xC8); 3:PT_1000(150\xB6\xC8); 4:PT_100(300\xB6\xC8); 5:PT_1"
       "000(300\xB6\xC8)"},
  {99, "0:0~10V(J,K); 1:0~5V(J,K); 2:-10~10V(J,K,PT); 3:-5~5V(J,K,PT)"},
  {100, "0,4,8,12,16,20,24,28; (0x4~7x4)"},
  // 101: 0:不含高字节计算; 1:含高字节计算
  {101, "0:\xB2\xBB\xBA\xAC\xB8\xDF\xD7\xD6\xBD\xDA\xBC\xC6\xCB\xE3; 1:\xBA\xAC\xB8\xDF\xD7\xD6\xBD\xDA"
       "\xBC\xC6\xCB\xE3"},
  // 102: 0:单极性; 1:双极性
  {102, "0:\xB5\xA5\xBC\xAB\xD0\xD4; 1:\xCB\xAB\xBC\xAB\xD0\xD4"},
  // 103: M_BUS之通讯端口:; 1:port1; 2:port2; 3:port3; 4:port4; 作传输
  {103, "M_BUS\xD6\xAE\xCD\xA8\xD1\xB6\xB6\xCB\xBF\xDA:; 1:port1; 2:port2; 3:port3; 4:port4; \xD7\xF7\xB4"
       "\xAB\xCA\xE4"},
  // 104: CLINK之通讯端口:; 1:port1; 2:port2; 3:port3; 4:port4; 作传输
  {104, "CLINK\xD6\xAE\xCD\xA8\xD1\xB6\xB6\xCB\xBF\xDA:; 1:port1; 2:port2; 3:port3; 4:port4; \xD7\xF7\xB4"
       "\xAB\xCA\xE4"},
  {105, "0:Y0; 1:Y2; 2:Y4; 3:Y6"},
  // 106: 输出; 0:不倒相; 1:倒相
  {106, "\xCA\xE4\xB3\xF6; 0:\xB2\xBB\xB5\xB9\xCF\xE0; 1:\xB5\xB9\xCF\xE0"},
  // 107: 分辨率; 0:1/100; 1:1/1000
  {107, "\xB7\xD6\xB1\xE6\xC2\xCA; 0:1/100; 1:1/1000"},
  // 108: 0:改良型最小超越法; 1:泛用PID法则
  {108, "0:\xB8\xC4\xC1\xBC\xD0\xCD\xD7\xEE\xD0\xA1\xB3\xAC\xD4\xBD\xB7\xA8; 1:\xB7\xBA\xD3\xC3PID\xB7"
       "\xA8\xD4\xF2"},
  // 109: 0:16-Segment; 1:无前导之16-Segment; 2:非译码之7-Segment; 3:无前导之7-Segment
  {109, "0:16-Segment; 1:\xCE\xDE\xC7\xB0\xB5\xBC\xD6\xAE" "16-Segment; 2:\xB7\xC7\xD2\xEB\xC2\xEB\xD6"
       "\xAE" "7-Segment; 3:\xCE\xDE\xC7\xB0\xB5\xBC\xD6\xAE" "7-Segment"},
  // 110: 0:打印; 1:资料
  {110, "0:\xB4\xF2\xD3\xA1; 1:\xD7\xCA\xC1\xCF"},
  // 111: 运作模式选择: 0~3
  {111, "\xD4\xCB\xD7\xF7\xC4\xA3\xCA\xBD\xD1\xA1\xD4\xF1: 0~3"},
  {112, "0: ;1:"},
  // 113: 运作模式选择: 0
  {113, "\xD4\xCB\xD7\xF7\xC4\xA3\xCA\xBD\xD1\xA1\xD4\xF1: 0"},
  {123, "X:0~240"},
  {124, "Y:0~240"},
  // 125: 主机之X:0~11(20点),0~15(28点),0~23(40点); 主机之Y:0~7(20点),0~11(28点),0~15(40点)
  {125, "\xD6\xF7\xBB\xFA\xD6\xAEX:0~11(20\xB5\xE3),0~15(28\xB5\xE3),0~23(40\xB5\xE3); \xD6\xF7\xBB\xFA"
       "\xD6\xAEY:0~7(20\xB5\xE3),0~11(28\xB5\xE3),0~15(40\xB5\xE3)"},
  // 126: 主机之X:0~11(20点),0~15(28点),0~23(40点)
  {126, "\xD6\xF7\xBB\xFA\xD6\xAEX:0~11(20\xB5\xE3),0~15(28\xB5\xE3),0~23(40\xB5\xE3)"},
  // 127: 主机之Y:0~7(20点),0~11(28点),0~15(40点)
  {127, "\xD6\xF7\xBB\xFA\xD6\xAEY:0~7(20\xB5\xE3),0~11(28\xB5\xE3),0~15(40\xB5\xE3)"},
  // 128: Y:0~246; M:0~1902; S:0~990; (保留10点)
  {128, "Y:0~246; M:0~1902; S:0~990; (\xB1\xA3\xC1\xF4" "10\xB5\xE3)"},
  // 129: Y:0~240; M:0~1896; S:0~984; (保留16点)
  {129, "Y:0~240; M:0~1896; S:0~984; (\xB1\xA3\xC1\xF4" "16\xB5\xE3)"},
  {130, "X:0~7"},
  {132, "S:0~7; S:20~999"},
  // 133: Y:0~252; (需为4的倍数)
  {133, "Y:0~252; (\xD0\xE8\xCE\xAA" "4\xB5\xC4\xB1\xB6\xCA\xFD)"},
  {134, "(Yn+Zn<255;Yh+Zh<255)"},
  // 135: 主机之X:0~11(20点),0~15(28点),0~23(40点),0~35(60点); 主机之Y:0~7(20点),0~11(28点),0~15(40点),0~23(60点)
  {135, "\xD6\xF7\xBB\xFA\xD6\xAEX:0~11(20\xB5\xE3),0~15(28\xB5\xE3),0~23(40\xB5\xE3),0~35(60\xB5\xE3); "
       "\xD6\xF7\xBB\xFA\xD6\xAEY:0~7(20\xB5\xE3),0~11(28\xB5\xE3),0~15(40\xB5\xE3),0~23(60\xB5\xE3)"},
  // 136: 主机之X:0~11(20点),0~15(28点),0~23(40点),0~35(60点)
  {136, "\xD6\xF7\xBB\xFA\xD6\xAEX:0~11(20\xB5\xE3),0~15(28\xB5\xE3),0~23(40\xB5\xE3),0~35(60\xB5\xE3)"},
  // 137: 主机之Y:0~7(20点),0~11(28点),0~15(40点),0~23(60点)
  {137, "\xD6\xF7\xBB\xFA\xD6\xAEY:0~7(20\xB5\xE3),0~11(28\xB5\xE3),0~15(40\xB5\xE3),0~23(60\xB5\xE3)"},
  {141, "0:HSC0; 0:HST0; 1:HSC1; 1:HST1; 2:HSC2; 2:HST2; 3:HSC3; 3:HST3; 4:HSTA"},
  {142, "0:CV; 1:PV"},
  {143, "2~33(X15-I~X0+I); 38~41(HSC3I~HSC0I); 38~41(HST3I~HST0I); 43:HSTAI"},
  {144, "0:HSC0; 1:HSC1; 2:HSC2; 3:HSC3"},
  // 148: 1~200个字符(保留字:BLOCKS:/PSW:?/PSW:CLOSE/LADSAVE:CLOSE/LADEDIT:CLOSE/BLOCKDEL:CLOSE/BLOCKE:/SECT:NAME:DESCRIPTION)
  {148, "1~200\xB8\xF6\xD7\xD6\xB7\xFB(\xB1\xA3\xC1\xF4\xD7\xD6:BLOCKS:/PSW:\x3F/PSW:CLOSE/LADSAVE:CLOSE/"
       "LADEDIT:CLOSE/BLOCKDEL:CLOSE/BLOCKE:/SECT:NAME:DESCRIPTION)"},
  // 149: 1~6个字符; (0~9;A~Z;+,-)
  {149, "1~6\xB8\xF6\xD7\xD6\xB7\xFB; (0~9;A~Z;+,-)"},
  // 150: 1~12个字符; (Space:填入空格;但尾端字符后的空格无效)
  {150, "1~12\xB8\xF6\xD7\xD6\xB7\xFB; (Space:\xCC\xEE\xC8\xEB\xBF\xD5\xB8\xF1;\xB5\xAB\xCE\xB2\xB6\xCB"
       "\xD7\xD6\xB7\xFB\xBA\xF3\xB5\xC4\xBF\xD5\xB8\xF1\xCE\xDE\xD0\xA7)"},
};
// clang-format on

constexpr const char* kNarrowKind18 = "2~256";                   // kind 18 without V3.00 features
constexpr const char* kWordGroupCount = "(0 \xD7\xD6\xD7\xE9)";  // "(n 字组)", the digit n at 1

// Appends one piece: CR LF before it unless the text is still empty. The text stays
// inside its buffer, so a piece that does not fit is cut.
void AppendPiece(HintText& out, const char* piece) {
  const size_t n = std::strlen(piece);
  if (n == 0) return;
  size_t len = std::strlen(out.text);
  const size_t room = sizeof out.text - 1;
  auto put = [&](const char* p, size_t k) {
    k = std::min(k, room - len);
    std::memcpy(out.text + len, p, k);
    len += k;
    out.text[len] = '\0';
  };
  if (len > 0) put("\r\n", 2);
  put(piece, n);
}

const char* DescriptionOf(int kind, bool v3, char* scratch) {
  if (kind == 18 && !v3) return kNarrowKind18;
  if (InRange(kind, 62, 69) || InRange(kind, 72, 79)) {
    std::strcpy(scratch, kWordGroupCount);
    scratch[1] = char('0' + kind % 10);
    return scratch;
  }
  for (const Description& d : kDescriptions)
    if (d.kind == kind) return d.text;
  return "";
}

// Appends a description, one clause ("; "-separated) a line.
void AppendDescription(HintText& out, const char* text) {
  const size_t from = std::strlen(out.text);
  AppendPiece(out, text);
  for (char* p = out.text + from; (p = std::strstr(p, "; ")) != nullptr; p += 2) {
    p[0] = '\r';
    p[1] = '\n';
  }
}

void AppendIndexLines(HintText& out, int kind, bool dbl, Group g, uint16_t os) {
  if (g == GroupOld) return;
  const int column = (dbl ? 2 : 0) + (IsDestinationKind(kind) ? 1 : 0);
  AppendPiece(out, kIndexLines[g == GroupA ? 0 : g == GroupR ? 1 : 2][column]);
  if (os >= kPointerOs && g != GroupR) AppendPiece(out, kPointerLine);
}

void AppendBitLines(HintText& out, uint8_t mask, Group g) {
  const int column = g == GroupR ? 1 : g == GroupOld ? 2 : 0;
  for (const BitLine& line : kBitLines) {
    if (!(mask & line.bit)) continue;
    const bool fixedRelays = line.bit == bcMHigh && (mask & bcFixedRelay);
    AppendPiece(out, fixedRelays ? kHighRelaysWithFixed : line.text[column]);
  }
}

void AppendWordLines(HintText& out, int kind, uint16_t mask, bool dbl, Group g, uint16_t os) {
  if (g == GroupOld && InRange(kind, 16, 18)) return;
  const int column = g == GroupR ? 1 : g == GroupOld ? 2 : 0;
  const int width = dbl ? 1 : 0;
  for (const WordLine& line : kWordLines) {
    if (!(mask & line.bit)) continue;
    const char* text = line.text[column][width];
    if (line.bit == wcR3968) {
      const bool from4000 = g == GroupB || g == GroupR;
      text = kSpecialRegisterLines[from4000][(mask & wcSpecial) ? 0 : 1][width];
    } else if (line.bit == wcD) {
      if (g == GroupA)
        text = os < kPointerOs ? (dbl ? "D:0~3070" : "D:0~3071") : (dbl ? "D:0~4094" : "D:0~4095");
      else if (g == GroupB)
        text = dbl ? "D:0~4094" : "D:0~4095";
    } else if (line.bit == wcF) {
      if (g == GroupA && os >= kPointerOs) text = dbl ? "F:0~8190" : "F:0~8191";
    }
    if (text != nullptr) AppendPiece(out, text);
  }
}

}  // namespace

void BuildOperandHint(int kind, bool isD32, bool indexable, bool dbl, HintText& out) {
  kind = int16_t(kind);
  if (kind < kFirstKind || kind > kLastKind) return;
  const OperandEnv env = CurrentOperandEnv();
  const Group g = HintGroup(env);
  if (indexable) AppendIndexLines(out, kind, dbl, g, env.osVersion);
  if (IsBitOperandKind(kind)) AppendBitLines(out, KindBitMask(kind), g);
  if (IsRegisterKind(kind)) AppendWordLines(out, kind, KindWordMask(kind), dbl, g, env.osVersion);
  if (const int range = OperandHintRange(kind))
    AppendPiece(out, kConstantLines[range - 1][(isD32 || dbl) ? 1 : 0]);
  char scratch[16];
  AppendDescription(out, DescriptionOf(kind, env.V3(), scratch));
}

void OperandHint(bool isFunction, bool isSpecial, bool isD32, int code, int paramIndex, HintText& out) {
  out.text[0] = '\0';
  if (!isFunction) {
    BuildOperandHint(GetElementOperandKind(code), isD32, false, false, out);
    return;
  }
  // The edit field's index is the operand's place in the box; the tables are read by code position.
  const int at = CodePosition(isSpecial, code, paramIndex);
  BuildOperandHint(GetOperandKind(isSpecial, code, at), isD32, IsIndexable(isSpecial, code, at),
                   IsDoubleOperand(isSpecial, isD32, code, at), out);
}

}  // namespace quillcore
