#pragma once
// What the tests of the protection, comment and table commands share: the
// main form on the real program model, a link that records what the commands
// ask of it and answers as the test sets, views that record their refreshes,
// message boxes answered in turn, and modal dialogs driven step by step as a
// user would fill them.
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "frame/TQuillon.h"
#include "model/ModelHost.h"
#include "model/TTvPLC.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "support/FrameFixture.h"
#include "support/ProcessForms.h"
#include "tvutil/MsgBoxHook.h"
#include "tvutil/OperandRef.h"

namespace command_test {

// A controller that isn't there until the test connects it: it records the
// requests and writes, and answers from the registers and flags the test sets.
class RecordingLink final : public DetachedLink, public FrameLink, public ModelStatusBar {
 public:
  bool connected = false, running = false;
  uint16_t cpu = 0x500;
  uint8_t status[4] = {0, 0, 0, 0};
  uint16_t access = 0;
  bool runEditDone = true, runEdit = true, programMatches = true;
  // Another port of the controller holds program editing.
  bool editPortTaken = false;
  // The answer to each request body; true (accepted) when unset.
  std::function<bool(const AnsiString&)> accepts;
  // Run when a protection field is written (a controller that gets it wrong).
  std::function<void(uint16_t)> onProtection;
  // The controller's registers by reference ("R100", "D5").
  std::map<std::string, uint16_t> registers;
  // What the commands asked, in order: "send <body>", "protection <offset>",
  // "sysblock <parts>", "verify", "stop", "status", "write <ref> <count>",
  // "write32 <ref> <value>", "bit <ref> <operation>", "values <ref> <count>", "read <ref> <count>",
  // "download", "ror <first> <count>", "close", "editport", "ioconfig <address> <count>".
  std::vector<std::string> calls;
  AnsiString panel6;

  bool Connected() const override { return connected; }
  bool IsRun() const override { return connected && running; }
  uint16_t CPUType() const override { return cpu; }
  uint8_t StatusByte(int i) const override { return i >= 0 && i < 4 ? status[i] : 0; }
  uint16_t AccessWord() const override { return access; }
  // Not accepted: refused with a digit the link tells by its own box.
  RequestResult SendAndWait(const AnsiString& body, bool, bool) override {
    calls.push_back("send " + body);
    return !accepts || accepts(body) ? RequestResult::Taken() : RequestResult::Refused(2);
  }
  bool WriteSystemBlock(uint8_t parts) override {
    calls.push_back("sysblock " + std::to_string(parts));
    return true;
  }
  bool DownloadProgram() override {
    calls.push_back("download");
    return true;
  }
  bool WriteRORFromValues(uint16_t first, uint16_t count) override {
    calls.push_back("ror " + std::to_string(first) + " " + std::to_string(count));
    return true;
  }
  bool ReadRegisters(const AnsiString& ref, uint16_t* words, int count) override {
    calls.push_back("read " + ref + " " + std::to_string(count));
    for (int i = 0; i < count; ++i) {
      auto it = registers.find(At(ref, i));
      if (it == registers.end()) return false;
      words[i] = it->second;
    }
    return true;
  }

  bool CheckRunEditDone() override { return runEditDone; }
  bool CheckRunEdit() override { return runEdit; }
  bool VerifyProgramWithPLC(uint16_t address, uint16_t length) override {
    calls.push_back("verify " + std::to_string(address) + " " + std::to_string(length));
    return programMatches;
  }
  RequestResult WritePLCProtection(bool, uint16_t field) override {
    calls.push_back("protection " + std::to_string(field));
    // The controller keeps the field salted its own way, and the link takes
    // that copy back into the project's image.
    PLC->ProjectMem->ScrambleTextField(field);
    if (onProtection) onProtection(field);
    return RequestResult::Taken();
  }
  bool SetPLCRun(bool run) override {
    calls.push_back(run ? "run" : "stop");
    running = run;
    return true;
  }
  RequestResult ReadStatusAtStation() override {
    calls.push_back("status");
    return RequestResult::Taken();
  }
  RequestResult WriteRegisters(const AnsiString& ref, const uint16_t* words, int count) override {
    calls.push_back("write " + ref + " " + std::to_string(count));
    for (int i = 0; i < count; ++i) registers[At(ref, i)] = words[i];
    return RequestResult::Taken();
  }
  RequestResult WriteRegister32(const AnsiString& ref, uint32_t value) override {
    calls.push_back("write32 " + ref + " " + std::to_string(value));
    return RequestResult::Taken();
  }
  RequestResult SendBitControl(const AnsiString& ref, char operation) override {
    calls.push_back("bit " + ref + " " + operation);
    return RequestResult::Taken();
  }
  bool SetValueBlock(const AnsiString& ref, const uint16_t*, int count) override {
    calls.push_back("values " + ref + " " + std::to_string(count));
    return true;
  }

  bool CheckEditPort(bool report) override {
    if (report) calls.push_back("editport");
    return !editPortTaken;
  }
  RequestResult WriteIOModuleConfig(uint16_t address, uint16_t count) override {
    calls.push_back("ioconfig " + std::to_string(address) + " " + std::to_string(count));
    return RequestResult::Taken();
  }

  void CloseLink() override {
    calls.push_back("close");
    connected = false;
  }

  void SetPanelText(int panel, const AnsiString& text) override {
    if (panel == 6) panel6 = text;
  }

  // The reference offset registers after ref.
  static std::string At(const AnsiString& ref, int offset) {
    unsigned char type = 0;
    uint32_t n = 0;
    char out[32] = {};
    if (!StrToType(ref.c_str(), type, n) || !TypeToStr(out, type, n + uint32_t(offset))) return "?";
    return out;
  }
  bool Called(const std::string& call) const {
    for (const std::string& c : calls)
      if (c == call) return true;
    return false;
  }
};

// The other views of the main window, recording what the commands refresh.
class RecordingViews final : public CommandViews {
 public:
  std::vector<std::string> calls;
  void RefreshTables() override { calls.push_back("tables"); }
  void RebuildTableMenus(uint32_t kinds) override { calls.push_back("menus " + std::to_string(kinds)); }
  void RefreshTableNodes() override { calls.push_back("nodes"); }
  void ShowTableConfig(bool checkRanges) override {
    calls.push_back(checkRanges ? "config check" : "config");
  }
  void RefreshCommentPage() override { calls.push_back("comment page"); }
  void ReloadEditors() override { calls.push_back("editors"); }
  void RunAutoSave() override { calls.push_back("autosave"); }
  void DeletePage(bool diagnosis, const AnsiString& name) override {
    calls.push_back(std::string(diagnosis ? "delete diagnosis " : "delete page ") + name);
  }
  void RefreshPages(bool diagnosis) override {
    calls.push_back(diagnosis ? "diagnosis pages" : "status pages");
  }
  bool Called(const std::string& call) const {
    for (const std::string& c : calls)
      if (c == call) return true;
    return false;
  }
};

// Runs each step on the next modal dialog that shows, as the user would fill
// and close it; a dialog without a step is cancelled. The captions of the
// dialogs shown are kept.
class ModalSteps : public QObject {
 public:
  using Step = std::function<void(QDialog&)>;
  ModalSteps() { qApp->installEventFilter(this); }
  ~ModalSteps() override { qApp->removeEventFilter(this); }

  void Add(Step step) { steps_.push_back(std::move(step)); }
  std::vector<QString> shown;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    auto* dialog = qobject_cast<QDialog*>(object);
    if (event->type() == QEvent::Show && dialog && dialog->isWindow() &&
        !qobject_cast<QMessageBox*>(dialog)) {
      // After the dialog's own activation, inside its modal loop.
      QPointer<QDialog> d(dialog);
      QTimer::singleShot(0, this, [this, d] {
        if (d && d->isVisible() && d->isModal()) Run(*d);
      });
    }
    return false;
  }

 private:
  void Run(QDialog& d) {
    shown.push_back(d.windowTitle());
    if (steps_.empty()) {
      d.reject();
      return;
    }
    Step step = std::move(steps_.front());
    steps_.pop_front();
    step(d);
  }
  std::deque<Step> steps_;
};

struct Box {
  QString text, caption;
  QMessageBox::Icon icon;
  QMessageBox::StandardButtons buttons;
  QMessageBox::StandardButton defaultButton;
};

inline QString Text(int id) { return QString::fromStdString(LoadStrUtf8(id)); }
// The text is pattern (UTF-8) with anything in place of its format fields.
inline bool MatchesText(const QString& text, const char* pattern) {
  QStringList pieces = QString::fromUtf8(pattern).split(QRegularExpression("%[0-9]*[sd]"));
  for (QString& p : pieces) p = QRegularExpression::escape(p);
  return QRegularExpression(QRegularExpression::anchoredPattern(pieces.join(".*")),
                            QRegularExpression::DotMatchesEverythingOption)
      .match(text)
      .hasMatch();
}

// The project image holds the retentive and timer settings the OS
// 0x500-0x54F family needs before its program may run or be checked.
inline void SetFamilyRetentive() {
  TPLCMem& m = *PLC->ProjectMem;
  m.SetRetentiveMCount(256);
  m.SetRetentiveSCount(128);
  m.SetTimer001Count(50);
  m.SetTimer01Count(64);
  m.SetRetentiveC16Count(32);
  m.SetRetentiveC32Count(8);
  m.SetRetentiveRCount(128);
}

class CommandTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    ShipModules();
    SetMsgBoxAnswer([this](QMessageBox& box) {
      boxes.push_back(
          {box.text(), box.windowTitle(), box.icon(), box.standardButtons(),
           box.defaultButton() ? box.standardButton(box.defaultButton()) : QMessageBox::NoButton});
      if (answers.empty())
        return box.defaultButton() ? box.standardButton(box.defaultButton()) : QMessageBox::Ok;
      const QMessageBox::StandardButton a = answers.front();
      answers.pop_front();
      return a;
    });
    form = std::make_unique<TQuillon>();
    ModelHost host;
    host.link = &link;
    host.statusBar = &link;
    PLC->SetHost(host);
    form->CommandLink = &link;
    form->Views = &views;
  }
  void TearDown() override {
    form.reset();
    process_forms::FreeAll();
    PLC->SetHost({});
    PLC->ClearProgram();
    FrameTest::TearDown();
  }

  // A fresh project of that OS version, open offline; salts are fixed.
  void NewProject(uint16_t os) {
    PLC->ClearProgram();
    PLC->ResetProgramState(16, os);
    PLC->ClearDocFlags();
    Image().SaltTick = [] { return 0x3A5Cu; };
    Image().PasswordError = 0;
    Image().SnapshotIDBlock();
    form->LinkState = 1;
    form->Modified = false;
  }
  TPLCMem& Image() { return *PLC->ProjectMem; }

  // The boxes' texts in order.
  std::vector<QString> BoxTexts() const {
    std::vector<QString> t;
    for (const Box& b : boxes) t.push_back(b.text);
    return t;
  }

  std::unique_ptr<TQuillon> form;
  RecordingLink link;
  RecordingViews views;
  ModalSteps modal;
  std::vector<Box> boxes;
  std::deque<QMessageBox::StandardButton> answers;
};

}  // namespace command_test
