// The status list of the controller or the project ("PLC状态" / "项目状态"),
// and the one the communication-mode "读取系统状态" fills from the status reply.
#include <QPainter>
#include <QPixmap>
#include <QTreeWidget>
#include <cstdio>
#include <iterator>

#include "frame/TQuillon.h"
#include "link/TFormPLCStatus.h"
#include "model/LinkFrame.h"
#include "model/TTvPLC.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "widgets/ModalHook.h"

namespace {

// Row pictures, by the number a row carries.
enum Image : int {
  kNoImage = -1,
  kRunImage = 1,
  kStopImage = 2,
  kStorageImage = 3,
  kSyntaxImage = 4,
  kWatchdogImage = 5,
  kProtectedImage = 6,
  kOpenedImage = 7,
  kBatteryImage = 8,
  kBatteryLowImage = 9,
  kCalendarImage = 10,
  kErrorImage = 12,
  kEmergencyImage = 13,
};

constexpr int kPlcCaption = 4339, kProjectCaption = 4338;
constexpr int kOnlineHeight = 400, kProjectHeight = 200, kSystemHeight = 370;
constexpr int kSerial = 1070, kCpuState = 5100, kStation = 4135, kModel = 4136, kUnitState = 4137;
constexpr int kRunning = 4138, kStopped = 4139, kStorage = 4140, kRom = 4141, kRam = 4142;
constexpr int kMemoryPack = 4196, kNone = 4147, kPresent = 4148, kPackNotLoaded = 4134;
constexpr int kSyntax = 4143, kSyntaxRight = 4144, kSyntaxWrong = 4197;
constexpr int kProgramPsw = 4146, kSubPsw = 4058, kProtection = 4149, kUnused = 4150, kSubOnly = 4151,
              kWhole = 4152, kOpened = 4153, kProgramId = 4154, kPlcId = 4155;
constexpr int kBattery = 4156, kBatteryLow = 4157, kBatteryNormal = 4158;
constexpr int kCalendar = 4159, kInstalled = 4160, kNotInstalled = 4161;
constexpr int kEmergency = 4162, kChecksum = 4163, kChecksumWrong = 4145, kWatchdog = 4164, kTimeOut = 4165;
constexpr int kCapacity = 1080, kUsed = 1081, kFree = 1082, kRequiredOS = 1083, kWords = 1084,
              kRetries = 1086;
constexpr uint16_t kNewFamily = 0x400, kSerialCPU = 1104, kRetriesCPU = 1124;
constexpr uint32_t kSubOnlyByte = 0x67AD;
constexpr uint8_t kSubOnlyMark = 0xA5;
// The serial number's length: the reply characters at 5-6; its text from 7.
constexpr size_t kSerialLengthAt = 5, kSerialAt = 7, kFrameTail = 3;
constexpr int kShortestSerial = 9, kLongestSerial = 28;

// Status bits (byte, mask).
struct Bit {
  int byte;
  uint8_t mask;
};
constexpr Bit kRun{0, 0x01}, kLowBattery{0, 0x02}, kChecksumError{0, 0x04}, kPackOrRom{0, 0x08},
    kWatchdogOut{0, 0x10}, kOldPlcId{0, 0x40}, kEmergencyStop{0, 0x80}, kCalendarFitted{1, 0x40},
    kNewPlcId{2, 0x01}, kProgramIdSet{2, 0x02}, kProgramPswSet{2, 0x04}, kSubPswSet{2, 0x10};
constexpr uint16_t kPackNotLoadedBit = 0x1000;  // R4139

bool Has(Bit b) { return (PLC->StatusByte(b.byte) & b.mask) != 0; }

AnsiString Str(int id) { return LoadStr(id); }

QIcon ImageOf(int image) {
  static const QColor kColours[] = {
      {},       Qt::darkGreen, Qt::red,       Qt::blue, Qt::darkGreen, Qt::darkYellow,
      Qt::gray, Qt::lightGray, Qt::darkGreen, Qt::red,  Qt::darkCyan,  {},
      Qt::red,  Qt::darkRed};
  if (image <= 0 || image >= int(std::size(kColours)) || !kColours[image].isValid()) return {};
  QPixmap p(16, 16);
  p.fill(Qt::transparent);
  QPainter painter(&p);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(kColours[image]);
  painter.setPen(Qt::NoPen);
  painter.drawEllipse(3, 3, 10, 10);
  return QIcon(p);
}

// The dialog's rows as they are added.
class Rows {
 public:
  Rows(TFormPLCStatus& form) : list_(*form.ListView) { list_.clear(); }
  void Add(int captionId, const AnsiString& value, int image = kNoImage) {
    auto* item = new QTreeWidgetItem({FromGbk(Str(captionId)), FromGbk(value)});
    item->setData(0, Qt::UserRole, image);
    item->setIcon(0, ImageOf(image));
    list_.addTopLevelItem(item);
  }
  void Add(int captionId, int valueId, int image = kNoImage) { Add(captionId, Str(valueId), image); }
  // "有" with its image, or "没有".
  void Flag(int captionId, bool set, int image) {
    set ? Add(captionId, kPresent, image) : Add(captionId, kNone);
  }

  // The factory serial number when the controller gives one of a length that counts.
  void Serial(bool (*counts)(int)) {
    const AnsiString body = Format("39%04X100", unsigned(PLC->AccessWord() ^ 0xFFFF));
    if (!PLC->SendAndWait(body, true, false)) return;
    const AnsiString reply = PLC->ReplyFrame();
    const auto* r = reinterpret_cast<const uint8_t*>(reply.data());
    const int n = link_frame::HexByteAt(r, reply.size(), kSerialLengthAt);
    // Its characters must lie before the checksum.
    if (n < 0 || !counts(n) || kSerialAt + size_t(n) + kFrameTail > reply.size()) return;
    Add(kSerial, reply.substr(kSerialAt, size_t(n)));
  }
  // The controller's error register R4049 explained (1-10), and its station;
  // what became of the read when the status was not answered (refused or
  // lost) or the link lost the station read: the rows after it would come
  // from status bytes that are not the controller's.
  RequestResult CpuStateAndStation() {
    uint16_t state = 0;
    if (PLC->ReadRegisters("R4049", &state, true, false, 1) && state >= 1 && state <= 10)
      Add(kCpuState, kCpuState + state, kErrorImage);
    const RequestResult status = PLC->PollStatus();
    if (!status) return status;
    uint8_t station = 0;
    const RequestResult read = PLC->ReadStationNumber(station);
    if (read.Lost()) return read;
    // A station read the controller refused leaves its row out, and is told
    // as any read not given; the rows after it come from the status read.
    if (read)
      Add(kStation, Format("%d", station));
    else
      PLC->TellNotAnswered(read);
    return RequestResult::Taken();
  }
  void UnitState() {
    Has(kRun) ? Add(kUnitState, kRunning, kRunImage) : Add(kUnitState, kStopped, kStopImage);
  }
  // ROM or RAM below the new family; from it the MEMORY_PACK, asking R4139
  // whether its program was loaded when refine is set.
  void Storage(uint16_t cpu, bool refine) {
    if (cpu < kNewFamily) return Add(kStorage, Has(kPackOrRom) ? kRom : kRam, kStorageImage);
    int value = Has(kPackOrRom) ? kPresent : kNone;
    uint16_t r4139 = 0;
    if (value == kPresent && refine && cpu > kSerialCPU &&
        PLC->ReadRegisters("R4139", &r4139, true, false, 1) && (r4139 & kPackNotLoadedBit) != 0)
      value = kPackNotLoaded;
    Add(kMemoryPack, value, kStorageImage);
  }
  void Syntax(bool right) { right ? Add(kSyntax, kSyntaxRight, kSyntaxImage) : Add(kSyntax, kSyntaxWrong); }
  // PLC ID, battery (older family), calendar and the alarms.
  void Alarms(uint16_t cpu) {
    Flag(kPlcId, cpu < kNewFamily ? Has(kOldPlcId) : Has(kNewPlcId), kProtectedImage);
    if (cpu < kNewFamily)
      Has(kLowBattery) ? Add(kBattery, kBatteryLow, kBatteryLowImage)
                       : Add(kBattery, kBatteryNormal, kBatteryImage);
    Has(kCalendarFitted) ? Add(kCalendar, kInstalled, kCalendarImage) : Add(kCalendar, kNotInstalled);
    if (Has(kEmergencyStop)) Add(kEmergency, "", kEmergencyImage);
    if (Has(kChecksumError)) Add(kChecksum, kChecksumWrong, kErrorImage);
    if (Has(kWatchdogOut)) Add(kWatchdog, kTimeOut, kWatchdogImage);
  }
  void Sizes(uint16_t capacity, uint16_t used, uint16_t unused, const AnsiString& requiredOS) {
    const AnsiString words = Str(kWords);
    Add(kCapacity, Format(words.c_str(), capacity));
    Add(kUsed, Format(words.c_str(), used));
    Add(kFree, Format(words.c_str(), unused));
    Add(kRequiredOS, requiredOS);
  }

 private:
  QTreeWidget& list_;
};

// A password of the project: "有" (";已输入密码开启" when entered in this run) or "没有".
void PasswordRow(Rows& rows, int captionId, const AnsiString& password, bool locked) {
  if (password.empty()) return rows.Add(captionId, kNone);
  if (locked) return rows.Add(captionId, kPresent, kProtectedImage);
  rows.Add(captionId, Str(kPresent) + Str(kOpened), kOpenedImage);
}

TFormPLCStatus& ShowFresh(int captionId, int height) {
  TFormPLCStatus& f = *PLCStatusForm();
  f.setWindowTitle(FromGbk(LoadStr(captionId)));
  f.resize(f.width(), height);
  return f;
}

}  // namespace

void TQuillon::ActionPLSStatusExecute() {
  const bool connected = PLC->Connected();
  TFormPLCStatus& f =
      ShowFresh(connected ? kPlcCaption : kProjectCaption, connected ? kOnlineHeight : kProjectHeight);
  Rows rows(f);
  TPLCMem& m = *PLC->ProjectMem;
  if (connected) {
    const uint16_t cpu = PLC->CPUType();
    if (cpu > kSerialCPU) rows.Serial([](int n) { return n >= kShortestSerial && n <= kLongestSerial; });
    if (const RequestResult read = rows.CpuStateAndStation(); !read) return void(PLC->TellNotAnswered(read));
    AnsiString model;
    PLC->GetModelText(true, false, model);
    rows.Add(kModel, model);
    rows.UnitState();
    rows.Storage(cpu, true);
    rows.Syntax(cpu < kNewFamily ? m.Image[m.GetSyntaxFlagOffset()] == 1 : PLC->StatusInf.SyntaxOK == 1);
    const bool programLocked = PLC->PasswordFlags[0];
    if (!m.IsNewLayout()) {
      const AnsiString password = m.GetPassword(0);
      rows.Flag(kProgramPsw, !password.empty(), kProtectedImage);
      if (password.empty()) {
        rows.Add(kProtection, kUnused);
      } else {
        const AnsiString scope = Str(m.Image[kSubOnlyByte] == kSubOnlyMark ? kSubOnly : kWhole);
        programLocked ? rows.Add(kProtection, scope, kProtectedImage)
                      : rows.Add(kProtection, scope + Str(kOpened), kOpenedImage);
      }
    } else {
      PasswordRow(rows, kProgramPsw, m.GetPassword(0), programLocked);
      PasswordRow(rows, kSubPsw, m.GetPassword(2), PLC->PasswordFlags[2]);
    }
    rows.Add(kProgramId, m.GetProgramID().empty() ? kNone : kPresent);
    rows.Alarms(cpu);
  }
  const uint16_t os = m.GetRequiredOSVersion();
  AnsiString required = Format("v%d.%02x", os >> 8, os & 0xFF);
  char text[64] = {};
  std::snprintf(text, sizeof text, "%s", required.c_str());
  TFormPLCStatus::AppendItemSuffix(Naming.Oem.Active, PLC->StatusInf.ModelKind, text, sizeof text, false);
  rows.Sizes(m.GetProgramCapacity(), m.GetProgramUsed(), m.GetProgramFree(), text);
  ExecModal(f);
}

void TQuillon::ShowSystemStatus(uint8_t kind, uint16_t cpuType) {
  TFormPLCStatus& f = ShowFresh(kPlcCaption, kSystemHeight);
  Rows rows(f);
  const bool newer = cpuType >= kNewFamily;
  if (cpuType > kSerialCPU) rows.Serial([](int n) { return n != 0; });
  // Rows after a status read not answered would list cleared status bytes as the controller's.
  if (const RequestResult read = rows.CpuStateAndStation(); !read) return void(PLC->TellNotAnswered(read));
  AnsiString model;
  if (newer)
    PLC->FormatModelName(model, PLC->StatusInf.IOSizeCode, false, true, cpuType, kind);
  else
    PLC->FormatModelPoints(model, kind, cpuType);
  rows.Add(kModel, model);
  rows.UnitState();
  rows.Storage(cpuType, false);
  if (newer) {
    rows.Syntax(PLC->StatusInf.SyntaxOK == 1);
    AnsiString password = Str(Has(kProgramPswSet) ? kPresent : kNone);
    uint16_t retries = 0;
    if (Has(kProgramPswSet) && cpuType >= kRetriesCPU &&
        PLC->ReadRegisters("R4019", &retries, true, false, 1))
      password += " ; " + Str(kRetries) + " : " + Format("%d", retries);
    rows.Add(kProgramPsw, password, Has(kProgramPswSet) ? kProtectedImage : kNoImage);
    rows.Flag(kSubPsw, Has(kSubPswSet), kProtectedImage);
    rows.Flag(kProgramId, Has(kProgramIdSet), kProtectedImage);
  }
  rows.Alarms(cpuType);
  if (newer) {
    const TPLCStatusInf& s = PLC->StatusInf;
    rows.Sizes(s.ProgCapacity, s.ProgUsed, s.ProgFree,
               Format("v%d.%02x", s.MinOSVersion >> 4, (s.MinOSVersion & 0x0F) * 16));
  }
  ExecModal(f);
}
