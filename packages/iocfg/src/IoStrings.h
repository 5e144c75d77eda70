#pragma once
// String-table ids of the I/O configuration texts.

namespace iocfg::str {
// Point definitions.
inline constexpr int kUndefined = 9000;        // "未定义"
inline constexpr int kInputInUse = 9001;       // input already defined
inline constexpr int kInputCaption = 9003;     // "输入设定"
inline constexpr int kIntRising = 9004;        // "INT%d,正缘"; 9005 falling, 9006 both
inline constexpr int kHscPls = 9007;           // "HSC%d,PLS"
inline constexpr int kHscDir = 9008;           // "HSC%d,DIR"
inline constexpr int kHscA = 9009;             // "HSC%d,A相"; 9010-9014 B, MSK, CLR, UP, DN
inline constexpr int kNotUsed = 9015;          // "不使用"
inline constexpr int kModeUD = 9031;           // "U/D"; 9032-9038 the other counting modes
inline constexpr int kModePR = 9033;           // "P/R"
inline constexpr int kModeAB = 9035;           // "A/B"
inline constexpr int kHardwareCounter = 9040;  // "硬件计数器"
inline constexpr int kHardwareTimer = 9041;    // "硬件定时器"
inline constexpr int kSoftwareCounter = 9042;  // "软件计数器"
inline constexpr int kPsoPls = 9050;           // "PSO%d,PLS"; 9051-9055 DIR, UP, DN, A, B

// Report lines.
inline constexpr int kListingSeparator = 5756;  // 80 "="
inline constexpr int kHscHeader = 5841;
inline constexpr int kHscLineUD = 5842;
inline constexpr int kHscLinePR = 5843;
inline constexpr int kHscLineAB = 5844;
inline constexpr int kRetentiveTitle = 5850;
inline constexpr int kRetentiveHeader = 5851;
inline constexpr int kRetentiveRow = 5852;
inline constexpr int kHscPolarityLine = 5856;  // HSC0; 5857-5859 HSC1-HSC3
inline constexpr int kHsc03Polarity = 5860;
inline constexpr int kHsc23Polarity = 5861;
inline constexpr int kInverted = 5865;  // "倒相"
inline constexpr int kNormal = 5866;    // "正相"
inline constexpr int kTimerPlusCounter = 5867;
inline constexpr int kCounter32 = 5868;
inline constexpr int kIntTitle = 5870;
inline constexpr int kIntLine = 5871;
inline constexpr int kIntUsed = 5875;
inline constexpr int kIntUnused = 5876;
inline constexpr int kEdgeRising = 5877;  // 5878 falling, 5879 both
inline constexpr int kDigitalFilter = 5880;
inline constexpr int kFilter512K = 5881;  // 5882-5888 256K to 4K
inline constexpr int kY8Polarity = 5890;
inline constexpr int kPso01Modes = 5891;
inline constexpr int kPso23Modes = 5892;
inline constexpr int kY0Y3Polarity = 5893;
inline constexpr int kY4Y7Polarity = 5894;
inline constexpr int kPsoModePR = 5896;        // 5897-5899 U/D, A/B, not used
inline constexpr int kFilterX0 = 5910;         // "X0~ X3"
inline constexpr int kFilterX4 = 5911;         // "X4~ X7"
inline constexpr int kFilterX12 = 5912;        // "X12~X15"
inline constexpr int kFilterX16 = 5913;        // "X16~X23"
inline constexpr int kFilterX24 = 5914;        // "X24~X35"
inline constexpr int kFilterX8 = 5915;         // "X8~X11"
inline constexpr int kFilterTime = 5916;       // "时间"
inline constexpr int kFilterFrequency = 5917;  // "频率"
inline constexpr int kUnitTenthMs = 5918;      // "x0.1mS"
inline constexpr int kUnitMs = 5919;           // "mS"
inline constexpr int kFrequency18M = 5920;     // 5921-5927 921K to 14K
inline constexpr int kCaptureTitle = 5930;
inline constexpr int kCaptureHeader = 5931;
inline constexpr int kCaptureRow = 5932;
inline constexpr int kRunInput = 5938;
inline constexpr int kRunInputNone = 5939;
inline constexpr int kPsoLine = 5940;  // PSO0; 5941-5943 PSO1-PSO3
inline constexpr int kPsoNotUsed = 5944;
inline constexpr int kPsoPlsDir = 5945;
inline constexpr int kPsoUpDn = 5946;
inline constexpr int kPsoReserved = 5947;
inline constexpr int kPsoAB = 5948;
inline constexpr int kPsoPlsOnly = 5949;
}  // namespace iocfg::str
