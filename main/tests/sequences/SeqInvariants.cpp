#include "SeqInvariants.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>
#include <QTreeWidgetItem>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <utility>

#include "SeqCommandEnds.h"
#include "SeqSuccessTexts.h"
#include "editor/TFormLadderEdit.h"
#include "editor/TTvSectionList.h"
#include "editor/core/TTvSectionEdit.h"
#include "frame/TFormDockProjView.h"
#include "frame/TQuillon.h"
#include "model/ImageBytes.h"
#include "model/ImageLayout.h"
#include "model/LinkRefusal.h"
#include "model/TTvPLC.h"
#include "model/TagFile.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "platform/Tick.h"
#include "quillcore/Quillcore18.h"

namespace sequences {

namespace {

// The main window's project tree branches of the main and subprogram units.
constexpr int kMainUnitsNode = 10, kSubUnitsNode = 11;
// 4256, 4257: the undo found the unit or network no longer the edited one.
const char* const kUndoRefused[] = {"找到之程序单元与原先编辑者不符,已取消回复设定",
                                    "找到之程序网络地址与原先编辑者不符,已取消回复设定"};

bool Online() { return Quillon->LinkState >= 2 && !PLC->Simulating(); }

std::vector<TTvSection*> Units() {
  std::vector<TTvSection*> units;
  for (const SectionList* list : {&PLC->MainSections, &PLC->SubSections})
    for (int i = 0; i < list->Count(); ++i) units.push_back(list->Objects(i));
  return units;
}

bool HoldsNet(const TTvSection& unit, const void* net) {
  return std::any_of(unit.Nets.begin(), unit.Nets.end(), [net](const auto& n) { return n.get() == net; });
}

long long FileStamp(const std::string& path) {
  if (path.empty()) return 0;
  const QFileInfo info(QString::fromStdString(path));
  return info.exists() ? info.lastModified().toMSecsSinceEpoch() * 1000 + info.size() : -1;
}

// Where two projects' bytes (ProjectBytes) first differ: the record's tag, or
// the program image's offset.
// The records of a project's bytes (from the header to the image), each as
// its tag and where it starts.
std::vector<std::pair<uint16_t, size_t>> RecordsOf(const std::vector<uint8_t>& bytes) {
  std::vector<std::pair<uint16_t, size_t>> out;
  const size_t records = bytes.size() >= TPLCMem::kImageSize ? bytes.size() - TPLCMem::kImageSize : 0;
  for (size_t r = kTagFileHeaderSize; r + 4 <= records;) {
    const uint16_t tag = uint16_t(bytes[r] | bytes[r + 1] << 8);
    out.emplace_back(tag, r);
    r += 4 + size_t(bytes[r + 2] | bytes[r + 3] << 8) + (RecordHasCheckWord(tag) ? 2 : 0);
  }
  return out;
}

std::string Describe(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  const size_t records = a.size() >= TPLCMem::kImageSize ? a.size() - TPLCMem::kImageSize : 0;
  char where[96];
  if (at >= records && a.size() == b.size()) {
    std::snprintf(where, sizeof where, "program image byte 0x%04zX", at - records);
    return where;
  }
  std::snprintf(where, sizeof where, "the file's header byte %zu", at);
  // The record the first difference falls in, in each: a record put in or
  // left out shows as two tags.
  const auto before = RecordsOf(a), now = RecordsOf(b);
  const auto in = [at](const std::vector<std::pair<uint16_t, size_t>>& list) {
    int tag = -1;
    for (const auto& [t, start] : list)
      if (start <= at) tag = t;
    return tag;
  };
  const int was = in(before), is = in(now);
  if (was >= 0 && was == is)
    std::snprintf(where, sizeof where, "record 0x%04X", unsigned(was));
  else if (was >= 0 || is >= 0)
    std::snprintf(where, sizeof where, "record 0x%04X where the file has record 0x%04X",
                  unsigned(is & 0xFFFF), unsigned(was & 0xFFFF));
  return where;
}

// The passwords that lock the program, the main program, the subprograms and
// the data, as the project holds them (the locks are set from them when a
// program is opened or read).
std::array<std::string, 4> LockingPasswords() {
  if (!PLC->ProjectMem) return {};
  const TPLCMem& m = *PLC->ProjectMem;
  return {m.GetPassword(0), m.GetPassword(1), m.GetPassword(2), m.GetDataPassword()};
}

// The word, as typed or as the password fields turn it (upper case), opens
// the lock of the kind (0 program, 1 main program, 2 subprograms, 3 data) as
// the project holds its password.
bool OpensLock(int kind, const std::string& typed) {
  if (!PLC->ProjectMem || typed.empty()) return false;
  const TPLCMem& m = *PLC->ProjectMem;
  const auto opens = [&](const std::string& word) {
    if (!m.IsNewLayout()) return kind == 0 && word == m.GetPassword(0);
    return kind == 3 ? m.CheckTextField(image_layout::sys::kDataPassword, word) : m.CheckPassword(kind, word);
  };
  return opens(typed) || opens(QString::fromStdString(typed).toUpper().toStdString());
}

using Nets = std::vector<std::vector<uint8_t>>;

// How two units' networks differ: their counts and the first network that differs.
// What keeps the link from being idle, each as " what;"; empty when idle.
std::string LinkNotIdle() {
  std::string why;
  if (PLC->LinkResult != 0) why += " LinkResult " + std::to_string(PLC->LinkResult) + ";";
  if (PLC->Busy) why += " Busy;";
  if (PLC->Waiting) why += " Waiting;";
  if (PLC->ModalPause) why += " ModalPause;";
  if (PLC->Job != pjNone && PLC->Job != pjMonitor) why += " job " + std::to_string(PLC->Job) + ";";
  if (PLC->XferMode != xmNone && PLC->XferMode != xmIdle)
    why += " transfer mode " + std::to_string(PLC->XferMode) + ";";
  if (Quillon->TimerClock != nullptr && !Quillon->TimerClock->isActive()) why += " the clock stopped;";
  return why;
}

// The window in front, for a broken run: the dialog or box the user would see.
std::string WindowInFront() {
  QWidget* modal = QApplication::activeModalWidget();
  if (modal == nullptr) return "no dialog open";
  std::string what = modal->metaObject()->className();
  if (auto* box = qobject_cast<QMessageBox*>(modal))
    what += " \"" + box->text().simplified().toStdString() + "\"";
  return what + " open";
}

std::string NetsDiffer(const Nets& was, const Nets& now) {
  size_t i = 0;
  while (i < was.size() && i < now.size() && was[i] == now[i]) ++i;
  return std::to_string(was.size()) + " networks before, " + std::to_string(now.size()) + " now, network " +
         std::to_string(i) + " first differs";
}

}  // namespace

bool MonitorCommand(const std::string& command) {
  return command == "15" || command == "02" || command == "00" || command == "30" || command == "06";
}

namespace {

// The file's bytes with the program image's records left out: the writer pads
// the image with random bytes and masks it, so two writes of one project
// never agree there. The image is compared as the writer took it.
std::vector<uint8_t> WithoutImageRecords(const std::vector<uint8_t>& file) {
  std::vector<uint8_t> kept(file.begin(), file.begin() + std::min(file.size(), kTagFileHeaderSize));
  for (size_t at = kTagFileHeaderSize; at + 4 <= file.size();) {
    const uint16_t tag = uint16_t(file[at] | file[at + 1] << 8);
    const size_t length = size_t(file[at + 2] | file[at + 3] << 8);
    const size_t end = std::min(file.size(), at + 4 + length + (RecordHasCheckWord(tag) ? 2 : 0));
    if (tag < rtProgramImage || tag > rtImage55B)
      kept.insert(kept.end(), file.begin() + long(at), file.begin() + long(end));
    at = end;
  }
  return kept;
}

}  // namespace

std::vector<uint8_t> ProjectBytes() {
  if (Quillon == nullptr || Quillon->LinkState == 0 || !PLC->ProjectMem) return {};
  TPLCMem& mem = *PLC->ProjectMem;
  const TProjectStores stores = Quillon->ProjectStores();
  std::vector<uint8_t> image(mem.Image, mem.Image + TPLCMem::kImageSize);
  // The older layout's flag bit 0 follows the controller while online; a
  // status page keeps the values it last showed, which monitoring changes.
  if (!mem.IsNewLayout()) mem.Image[image_layout::old::kFlags] &= uint8_t(~1u);
  std::vector<AnsiString> shown;
  for (int p = 0; p < stores.StatusPages.Count(); ++p)
    for (int i = 0; i < stores.StatusPages.Page(p)->Count(); ++i)
      shown.push_back(std::exchange(stores.StatusPages.Page(p)->Item(i)->ValueText, AnsiString()));
  const auto file = BuildProjectFile(Quillon->Naming, stores);
  size_t next = 0;
  for (int p = 0; p < stores.StatusPages.Count(); ++p)
    for (int i = 0; i < stores.StatusPages.Page(p)->Count(); ++i)
      stores.StatusPages.Page(p)->Item(i)->ValueText = shown[next++];
  std::vector<uint8_t> bytes = file ? WithoutImageRecords(*file) : std::vector<uint8_t>{1};
  // The check words and the syntax flag follow from the rest of the image:
  // a check that recomputes them changes nothing the user made.
  namespace layout = image_layout;
  if (mem.IsNewLayout()) {
    std::fill(mem.Image + layout::sys::kSysSum, mem.Image + layout::sys::kSysSumFirst, uint8_t(0));
    mem.Image[layout::sys::kSyntax] = 0;
  } else {
    mem.Image[layout::old::kSyntax] = mem.Image[layout::old::kProgramSum] = 0;
  }
  bytes.insert(bytes.end(), mem.Image, mem.Image + TPLCMem::kImageSize);
  std::memcpy(mem.Image, image.data(), image.size());
  return bytes;
}

UnitPrints PrintUnits() {
  UnitPrints prints;
  for (TTvSection* unit : Units()) {
    auto& nets = prints[unit->Name];
    for (const auto& net : unit->Nets) {
      std::vector<uint8_t> print = {uint8_t(net->RowCount), uint8_t(net->Length >> 8), uint8_t(net->Length)};
      print.insert(print.end(), net->Code, net->Code + net->Length);
      print.insert(print.end(), net->Comment.begin(), net->Comment.end());
      nets.push_back(std::move(print));
    }
  }
  return prints;
}

bool IsPlaceholderPrint(const std::vector<uint8_t>& print) {
  return print.size() == 3 && print[0] <= 1 && print[1] == 0 && print[2] == 0;
}

void Invariants::Start() {
  program_.Start();
  baseline_ = ProjectBytes();
  projectFile_ = Quillon->ProjectFile;
  projectStamp_ = FileStamp(projectFile_);
  undoBase_.reset();
}

void Invariants::BeforeStep(const SeqStep& step, const std::string& linkIni) {
  editPlace_.Before(step);
  program_.BeforeStep(linkIni);
  openBefore_ = Quillon->LinkState != 0;
  std::copy(PLC->PasswordFlags, PLC->PasswordFlags + 4, locks_);
  passwords_ = LockingPasswords();
  before_ = PrintUnits();
  waitingSent_ = 0;
  waitingAsked_ = 0;
  waitingSince_ = 0;
  checkedAt_ = 0;
  stillest_ = 0;
}

std::optional<Broken> Invariants::AfterStep(const StepDone& step, const std::string& linkIni,
                                            const ControllerDump& dump) {
  // The project changed hands: a new baseline, nothing to compare.
  const bool otherProject = Quillon->ProjectFile != projectFile_ || Quillon->LinkState == 0 || !openBefore_;
  if (auto b = EditorWindows()) return b;
  if (auto b = ProjectTree()) return b;
  if (!otherProject) {
    if (auto b = Passwords(step)) return b;
    if (auto b = Undo(step)) return b;
    if (auto b = editPlace_.After(step)) return b;
  }
  if (auto b = program_.AfterStep(step, otherProject, linkIni, dump)) return b;
  if (auto b = ModifiedMark(step)) return b;
  if (auto b = Refusals(step)) return b;
  if (auto b = ToldOverAndOver(step)) return b;
  if (auto b = StoppedWrites(step)) return b;
  if (auto b = UndisturbedDone(step, ToldApart(step, dump))) return b;
  if (auto b = UnreadWritten(step)) return b;
  return LinkIdle();
}

std::optional<Broken> Invariants::ModifiedMark(const StepDone& step) {
  const std::vector<uint8_t> bytes = ProjectBytes();
  const long long stamp = FileStamp(Quillon->ProjectFile);
  const bool saved = Quillon->ProjectFile != projectFile_ || stamp != projectStamp_;
  projectFile_ = Quillon->ProjectFile;
  projectStamp_ = stamp;
  if (Quillon->Modified) return std::nullopt;
  if (saved || step.reloads || baseline_.empty()) {
    baseline_ = bytes;
    return std::nullopt;
  }
  if (bytes == baseline_) return std::nullopt;
  const std::string detail = "the project's file would differ from the one last opened or saved (" +
                             Describe(baseline_, bytes) + ") and the project is not marked changed";
  baseline_ = bytes;
  return Broken{"modified-mark", detail};
}

std::optional<Broken> Invariants::Passwords(const StepDone& step) const {
  static const char* const kLocks[] = {"program", "main program", "subprograms", "data"};
  const std::array<std::string, 4> passwords = LockingPasswords();
  for (int i = 0; i < 4; ++i) {
    if (!locks_[i] || PLC->PasswordFlags[i]) continue;
    // A word the step typed that opens the lock: its password, which an
    // earlier step may have set from any word a user types.
    const auto opens = [i](const std::string& w) { return OpensLock(i, w); };
    if (std::any_of(step.typedWords.begin(), step.typedWords.end(), opens)) continue;
    // A step that may read another program in (联机, 读取PLC, 系统还原) may
    // lift a lock together with the password that set it; a lock whose
    // password the project still holds stays.
    if (step.reloads && passwords[i] != passwords_[i]) continue;
    return Broken{"passwords", std::string("the ") + kLocks[i] + " lock was lifted without its password"};
  }
  return std::nullopt;
}

std::optional<Broken> Invariants::Undo(const StepDone& step) {
  const UnitPrints after = PrintUnits();
  std::vector<std::string> changed;
  for (const auto& [name, nets] : after) {
    const auto was = before_.find(name);
    if (was == before_.end() || was->second != nets) changed.push_back(name);
  }
  if (after.size() != before_.size() && changed.empty()) changed.push_back("");
  std::optional<Broken> broken;
  if (step.undoes) {
    const bool refused = std::any_of(std::begin(kUndoRefused), std::end(kUndoRefused), [&](const char* t) {
      return step.shown.contains(QString::fromUtf8(t));
    });
    if (!refused && !changed.empty() && undoBase_) {
      const auto now = after.find(undoBase_->first);
      if (now == after.end() || now->second != undoBase_->second)
        broken = Broken{"undo", "after the undo unit " + GbkToUtf8(undoBase_->first) +
                                    " does not hold the networks it held before the edit undone (" +
                                    NetsDiffer(undoBase_->second, now == after.end() ? Nets{} : now->second) +
                                    ")"};
    }
    undoBase_.reset();
  } else if (!changed.empty()) {
    undoBase_.reset();
    if (step.edits && changed.size() == 1 && before_.count(changed[0]) > 0)
      undoBase_.emplace(changed[0], before_[changed[0]]);
  }
  return broken;
}

std::optional<Broken> Invariants::WhileRunning(int asked) {
  const long long now = GetTickCount();
  const long long still = checkedAt_ > 0 ? now - checkedAt_ : 0;
  checkedAt_ = now;
  if (!Online() || !PLC->AwaitingReply) {
    waitingSent_ = 0;
    return std::nullopt;
  }
  // A box or dialog the user reads is no waiting: the link counts no retries
  // under a box of its own standing while its request is out (还原完成! read
  // while the monitoring's next request waits), and the wait starts again
  // when it closes.
  if (PLC->LastSentTick != waitingSent_ || asked != waitingAsked_ ||
      QApplication::activeModalWidget() != nullptr) {
    waitingSent_ = PLC->LastSentTick;
    waitingAsked_ = asked;
    waitingSince_ = now;
    stillest_ = 0;
    return std::nullopt;
  }
  stillest_ = std::max(stillest_, still);
  const long long tick = Quillon->TimerClock != nullptr ? Quillon->TimerClock->interval() : 1000;
  const long long limit = (PLC->Retry + 2) * tick + tick / 2;
  if (now - waitingSince_ <= limit) return std::nullopt;
  waitingSent_ = 0;
  // A check that itself ran a whole tick late saw a program that ran no event
  // at all meanwhile: the link's clock could not tick either.
  const std::string stood = stillest_ > tick ? " no event ran for " + std::to_string(stillest_) +
                                                   " ms of it, this check's own timer's included;"
                                             : "";
  return Broken{"run", "a request waited " + std::to_string(now - waitingSince_) +
                           " ms without a resend or a 4303/4304 box (job " + std::to_string(PLC->Job) + ";" +
                           LinkNotIdle() + (PLC->TickGuard ? " within a clock tick;" : "") + " TickCount " +
                           std::to_string(PLC->TickCount) + ";" + stood + " last reply " +
                           std::to_string(now - PLC->LastReplyTick) + " ms before; " + WindowInFront() + ")"};
}

std::optional<Broken> EditorWindows() {
  const std::vector<TTvSection*> units = Units();
  int number = 0;
  for (TFormLadderEdit* w : Quillon->SectionList().Windows) {
    ++number;
    const TTvSectionEdit* e = w->CurEdit;
    if (e == nullptr || e->Section == nullptr) continue;
    if (std::find(units.begin(), units.end(), e->Section) == units.end())
      return Broken{"editor-windows",
                    "window " + std::to_string(number) + " shows a unit the project no longer has"};
    if (e->CurrentNet != nullptr && !HoldsNet(*e->Section, e->CurrentNet))
      return Broken{"editor-windows", "window " + std::to_string(number) + " on unit " +
                                          GbkToUtf8(e->Section->Name) +
                                          ": its current network is not one of the unit's"};
  }
  return std::nullopt;
}

std::optional<Broken> ProjectTree() {
  if (FormDockProjView == nullptr) return std::nullopt;
  const std::vector<TTvSection*> units = Units();
  for (int area : {kMainUnitsNode, kSubUnitsNode}) {
    QTreeWidgetItem* branch = FormDockProjView->FindFixedNode(area);
    for (int u = 0; branch != nullptr && u < branch->childCount(); ++u) {
      QTreeWidgetItem* unitNode = branch->child(u);
      auto* unit = static_cast<TTvSection*>(TFormDockProjView::ObjectOf(unitNode));
      if (unit == nullptr) continue;
      if (std::find(units.begin(), units.end(), unit) == units.end())
        return Broken{"project-tree",
                      "the node " + unitNode->text(0).toStdString() + " names a unit that is gone"};
      for (int n = 0; n < unitNode->childCount(); ++n) {
        QTreeWidgetItem* node = unitNode->child(n);
        const auto* net = static_cast<const TTvNet*>(TFormDockProjView::ObjectOf(node));
        const std::string caption = node->text(0).toStdString();
        if (net == nullptr) continue;
        if (!HoldsNet(*unit, net))
          return Broken{"project-tree", "the node " + caption + " of unit " + GbkToUtf8(unit->Name) +
                                            " names a network that is not the unit's"};
        char label[8] = {};
        if (net->Length > 0 && GetNetMcLabStr(CodeWords(net->Code), net->Length / 2, label)) {
          if (caption != label)
            return Broken{"project-tree", "the node " + caption + " names a network labelled " + label};
        } else if (net->IsStepNet() || net->IsStepNetAlt()) {
          char ref[32] = {};
          net->GetStepRef(ref);
          if (area == kMainUnitsNode && caption.rfind(ref, 0) != 0)
            return Broken{"project-tree", "the node " + caption + " names the network of step " + ref};
        } else {
          return Broken{"project-tree", "the node " + caption + " of unit " + GbkToUtf8(unit->Name) +
                                            " names a network with neither label nor step"};
        }
      }
    }
  }
  return std::nullopt;
}

std::optional<Broken> LinkIdle() {
  const auto idle = []() -> std::string { return Online() ? LinkNotIdle() : std::string(); };
  const int tick = Quillon->TimerClock != nullptr ? Quillon->TimerClock->interval() : 1000;
  QElapsedTimer waited;
  waited.start();
  std::string why = idle();
  while (!why.empty() && waited.elapsed() < 2 * tick) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    why = idle();
  }
  if (why.empty()) return std::nullopt;
  return Broken{"link-idle", "two ticks after the step, online:" + why};
}

// The program read that monitoring sends now and then to see that the
// controller still runs the project's program ("11", access word, 256 bytes
// from 0x0100 or 0x0104): its refusal is the monitoring's, not the step's.
bool MonitorVerifyRead(const std::string& body) {
  return body.size() == 14 && body.compare(0, 2, "11") == 0 && body.compare(6, 4, "1000") == 0 &&
         (body.compare(10, 4, "0100") == 0 || body.compare(10, 4, "0104") == 0);
}

bool MonitoringRequest(const std::string& body) {
  return MonitorCommand(body.substr(0, 2)) || MonitorVerifyRead(body);
}

// A reply with one of these error digits is taken as an answer; any other
// digit means the request did not do what it asked.
bool TakenAsAnswer(int digit) {
  return digit == 0 || digit == 8 || digit == 12 || digit == 13 || digit == 15;
}

// A refused request that the command sent again, the same bytes, and the
// controller answered later in the step: the command did what it asked.
bool MadeGood(const peer::PeerFault& refused, const std::vector<peer::AnsweredRequest>& answered) {
  return std::any_of(answered.begin(), answered.end(), [&refused](const peer::AnsweredRequest& a) {
    return a.command == refused.command && a.ordinal > refused.ordinal && a.body == refused.body &&
           TakenAsAnswer(a.digit);
  });
}

// The refused request was the one the link had out when the user stopped the
// command (取消, or No to going on), and its answer came after that: it
// answers a write the user had stopped, and the command ends as stopped with
// nothing said done. A copy sent after a Yes that asked for writing anew is
// the command's own again.
// When the controller received the request a fault met (nullopt: not among
// the step's requests).
std::optional<int64_t> ReceivedAt(const peer::PeerFault& fault, const StepDone& step) {
  int seen = 0;
  for (const peer::ReceivedRequest& r : step.received)
    if (r.body.compare(0, 2, fault.command) == 0 && ++seen == fault.ordinal) return r.atUs;
  return std::nullopt;
}

bool RefusedAfterStop(const peer::PeerFault& refused, const StepDone& step) {
  if (!step.stopped || step.stopped->out.empty() || step.stopped->out != refused.body) return false;
  const std::optional<int64_t> at = ReceivedAt(refused, step);
  return at && (!step.stopped->untilUs || *at < *step.stopped->untilUs);
}

// A request's bytes as a reader takes them: printable ASCII as it is, any
// other byte as \xNN.
std::string Readable(const std::string& bytes) {
  std::string text;
  for (unsigned char c : bytes) {
    if (c > ' ' && c < 0x7F && c != '\\') {
      text += char(c);
      continue;
    }
    char hex[5];
    std::snprintf(hex, sizeof hex, "\\x%02X", c);
    text += hex;
  }
  return text;
}

// Requests that only read: the program ("11"), registers ("15"), a block of
// the register file ("20"/"21"), the link's opening ("2A"), the station ("36").
bool ReadRequest(const std::string& command) {
  static const char* const kReads[] = {"11", "15", "20", "21", "2A", "36"};
  return std::any_of(std::begin(kReads), std::end(kReads), [&](const char* c) { return command == c; });
}

// A read the controller refused is a read not given; told as a value the
// controller did not take ("PLC未接受写入的数值!"), the user looks for a write
// that never went. Only where no write of the step failed at all.
std::optional<Broken> ReadToldAsWrite(const StepDone& step) {
  if (!step.shown.contains(QString::fromUtf8("PLC未接受写入的数值!"))) return std::nullopt;
  std::string read;
  for (const peer::PeerFault& f : step.fired) {
    if (!ReadRequest(f.command)) return std::nullopt;
    if (f.kind == peer::FaultKind::Refuse && f.arg == 1) read = Readable(f.body);
  }
  for (const peer::AnsweredRequest& a : step.answered)
    if (!ReadRequest(a.command) && !TakenAsAnswer(a.digit)) return std::nullopt;
  if (read.empty()) return std::nullopt;
  return Broken{"read-told-as-write",
                "the read " + read +
                    " was refused with error digit 1 and no write failed, yet the values were "
                    "told as not taken (PLC未接受写入的数值!)"};
}

// A standing progress window told the refusal with this digit in a label,
// in the words a box would use for it (of a write or of a read).
bool ToldInLabel(const StepDone& step, int digit) {
  for (const auto request : {link_refusal::Request::Write, link_refusal::Request::Read})
    if (step.labelled.contains(FromGbk(LoadStr(link_refusal::TextId(uint8_t(digit), request))))) return true;
  return false;
}

std::optional<Broken> ToldOverAndOver(const StepDone& step) {
  // A question may come again as often as the user answers it to go on, a
  // dialog's check of its fields as often as the user gets one wrong, and a
  // box after a dialog as often as the user fills the dialog in again (a
  // password tried once more).
  constexpr int kMost = 3;
  struct Tally {
    int times = 0;
    int filled = 0;  // dialogs filled in before its last showing
  };
  std::map<QString, Tally> told;
  for (int i = 0; i < step.shown.size(); ++i) {
    if (step.picks.value(i) != QMessageBox::Ok || step.overInput.value(i)) continue;
    Tally& t = told[step.shown[i]];
    const int filled = step.filledBefore.value(i);
    if (filled != t.filled) t.times = 0;
    t.filled = filled;
    if (++t.times > kMost)
      return Broken{"told-over-and-over", "\"" + step.shown[i].toStdString() + "\" was shown more than " +
                                              std::to_string(kMost) + " times in one step"};
  }
  return std::nullopt;
}

std::optional<Broken> Refusals(const StepDone& step) {
  if (auto b = ReadToldAsWrite(step)) return b;
  std::string cause, owed;
  bool toldInLabel = false;
  // From when a success text would claim what the controller refused: one
  // read and closed before the refused request came (a restore ended, then
  // the RUN asked after it refused) claims no more than what was done.
  std::optional<int64_t> from;
  for (const peer::PeerFault& f : step.fired)
    if (f.kind == peer::FaultKind::Refuse && !TakenAsAnswer(f.arg) && !MonitorCommand(f.command) &&
        !MonitorVerifyRead(f.body) && !MadeGood(f, step.answered)) {
      cause = "request " + Readable(f.body) + " was refused with error digit " + std::to_string(f.arg);
      const std::optional<int64_t> at = ReceivedAt(f, step);
      if (!from || !at || *at < *from) from = at ? *at : 0;
      if (RefusedAfterStop(f, step)) continue;
      owed = cause;
      toldInLabel = ToldInLabel(step, f.arg);
    }
  // A refusal the user was not told of leaves a change on screen, or a command
  // ended, that the controller never took.
  if (!owed.empty() && step.shown.isEmpty() && !toldInLabel)
    return Broken{"refusal-told", owed + ", and no box or standing window told of it"};
  if (step.gaveUp) {
    cause = "a request was given up (4303/4304 No)";
    from = 0;
  }
  if (cause.empty()) return std::nullopt;
  for (qsizetype i = 0; i < step.shown.size(); ++i) {
    const bool before =
        i < qsizetype(step.closedAtUs.size()) && step.closedAtUs[size_t(i)] < from.value_or(0);
    if (!before && IsSuccessText(step.shown[i]))
      return Broken{"refusals", cause + ", yet \"" + step.shown[i].toStdString() + "\" was shown"};
  }
  return std::nullopt;
}

}  // namespace sequences
