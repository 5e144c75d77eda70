#include "SeqDriver.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "SeqAnswers.h"
#include "SeqArmed.h"
#include "SeqBackupCells.h"
#include "SeqEditorView.h"
#include "SeqFaults.h"
#include "SeqRunShown.h"
#include "SeqSteps.h"
#include "SeqWatchdog.h"
#include "editor/TTvSectionList.h"
#include "editor/dialogs/TFormInputName.h"
#include "editor/dialogs/TFormPwd.h"
#include "frame/core/RegBackupFile.h"
#include "link/TFormLink.h"
#include "platform/Gbk.h"
#include "support/ProgramNets.h"
#include "tvutil/MsgBoxHook.h"

namespace sequences {

namespace {

// A step that runs longer than this breaks the run; the watchdog's thread
// ends a main thread that no longer takes events a little later.
constexpr int kStepSeconds = 120;
constexpr int kHungSeconds = 150;
// The most a step whose controller is slow throughout may take.
constexpr int kSlowStepSeconds = 480;
// The longest a late answer may still be on its way after a step: a late
// fault's 3 s behind a slow controller's answers.
constexpr int kLateWaitMs = 5000;
// The station of the fixtures' profile that is not 1.
constexpr int kOtherStation = 3;

// The rows fixture's networks, each a contact with its parallel contacts
// (one row each) and a coil, and which of them carry a comment.
struct RowNet {
  std::vector<uint16_t> words;
  const char* comment;
};
// clang-format off
const RowNet kRowNets[] = {
  {{0x4000, 0xC100},                         nullptr},
  {{0x4001, 0xA002, 0xC101},                 "fill valve"},
  {{0x4003, 0xC102},                         nullptr},
  {{0x4004, 0xA005, 0xA006, 0xC103},         "pump"},
  {{0x4007, 0xA008, 0xA009, 0xA00A, 0xC104}, nullptr},
  {{0x400B, 0xA00C, 0xC105},                 nullptr},
  {{0x400D, 0xC106},                         nullptr},
  {{0x400E, 0xA00F, 0xC107},                 "alarm"},
  {{0x4010, 0xA011, 0xA012, 0xC108},         nullptr},
  {{0x4013, 0xA014, 0xC109},                 "drain one"},
  {{0x4015, 0xC10A},                         "drain two"},
  {{0x4016, 0xC10B},                         nullptr},
};
// clang-format on
// The rows of each, as the editor draws them.
constexpr int kRowNetRows[] = {1, 2, 1, 3, 4, 2, 1, 2, 3, 2, 1, 1};
// The commented networks the fixture empties once it is open: near the end,
// so that the edits of the networks above them meet them not; the lower
// first, so that emptying the upper one meets no empty network above it.
constexpr int kEmptied[] = {10, 9};

std::string Joined(const std::vector<peer::PeerFault>& faults) {
  std::string text;
  for (const peer::PeerFault& f : faults) text += " " + peer::FormatFault(f);
  return text;
}

// QUILLON_SEQ_IGNORE: invariants (comma-separated) whose breaking is told and
// passed over; and those the script says to.
bool Ignored(const std::string& invariant, const SeqScript& script) {
  if (std::find(script.ignore.begin(), script.ignore.end(), invariant) != script.ignore.end()) return true;
  const char* list = std::getenv("QUILLON_SEQ_IGNORE");
  if (list == nullptr) return false;
  const std::string names = "," + std::string(list) + ",";
  return names.find("," + invariant + ",") != std::string::npos;
}

// What the log shows after each step: the link state, the changed mark, the
// networks of each unit and the editor windows.
std::string StateLine() {
  std::string line = "link " + std::to_string(Quillon->LinkState) + (Quillon->Modified ? " changed" : "");
  for (const auto& [unit, nets] : PrintUnits())
    line += " " + GbkToUtf8(unit) + ":" + std::to_string(nets.size());
  line += " locks";
  for (int i = 0; i < 4; ++i) line += PLC->PasswordFlags[i] ? "1" : "0";
  return line + " windows " + std::to_string(Quillon->SectionList().Windows.size());
}

}  // namespace

// The rows fixture, where cell edits meet networks of many rows, comes more often.
int FixtureWeight(const std::string& name) { return name == "rows" ? 3 : 2; }

const std::vector<std::string>& FixtureNames() {
  static const std::vector<std::string> names = {"road", "counter", "locked", "pages", "rows"};
  return names;
}

QString SequenceDriver::OutputFolder() {
  const QByteArray out = qgetenv("QUILLON_SEQ_OUT");
  return out.isEmpty() ? QDir::currentPath() : QString::fromLocal8Bit(out);
}

SequenceDriver::SequenceDriver() = default;
SequenceDriver::~SequenceDriver() = default;

void SequenceDriver::SetUp() {
  ControllerRoad::SetUp();
  Form().SimulatorDir = QUILLON_BIN_DIR;
  SeedRegisterFile();
  StartController();
  work_ = files.path();
}

void SequenceDriver::WriteProfile(int station) {
  std::ofstream(ProgramFile("Link.ini"))
      << "[LINK]\nL00=Net\nDefault=Net\n[Net]\nNAME=Net\nTYPE=TCP\n"
      << "STATION=" << station << "\nIP=127.0.0.1\nPORT=" << ControllerProcess().Port() << "\n";
}

std::string SequenceDriver::ProfileText() const {
  std::ifstream in(ProgramFile("Link.ini"));
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The profile the connection manager holds, which the link follows before it is stored.
  if (const LinkIniInf* p = FormLink != nullptr ? FormLink->SelectedProfile() : nullptr)
    text += "\nin use: " + p->Name + " " + p->Type + " " + p->Address + " " + std::to_string(p->ValueA) +
            " " + std::to_string(p->ValueB) + " " + std::to_string(p->DataBits) + " " +
            std::to_string(p->StopBits) + " station " + std::to_string(p->Station);
  return text;
}

void SequenceDriver::LayRowNetworks() {
  std::vector<frame_test::NetCode> nets;
  for (const RowNet& n : kRowNets) {
    frame_test::NetCode code;
    for (uint16_t w : n.words) code.insert(code.end(), {uint8_t(w >> 8), uint8_t(w)});
    nets.push_back(code);
  }
  // The editors go first: they show the units the new program replaces.
  List().CloseAll();
  ASSERT_TRUE(frame_test::LayNets(nets));
  TTvSection& unit = *PLC->MainSections.Objects(0);
  for (size_t i = 0; i < std::size(kRowNets); ++i) {
    ASSERT_EQ(unit.Nets[i]->RowCount, kRowNetRows[i]) << "network " << i;
    if (kRowNets[i].comment != nullptr) unit.Nets[i]->SetComment(kRowNets[i].comment);
  }
  Form().RefreshMainSections();
  Form().RefreshSubSections();
  Form().SetModified(true, kConfigAndProgram);
}

void SequenceDriver::EmptyCommentedNetworks() {
  ASSERT_TRUE(PLC->MainSections.Count() > 0);
  TTvSection* unit = PLC->MainSections.Objects(0);
  // The unit's editor, from the project tree as a user opens it.
  if (StepEditor() == nullptr || StepEditor()->CurEdit->Section != unit) {
    QTreeWidgetItem* node = FormDockProjView->FindFixedNode(10);
    ASSERT_NE(node, nullptr);
    ASSERT_GT(node->childCount(), 0);
    DoubleClickNode(node->child(0));
  }
  ASSERT_NE(StepEditor(), nullptr);
  for (int net : kEmptied) {
    // Every cell of the network's rows marked, from its last to its first (the
    // cursor stays on the first row), and cleared.
    const int last = kRowNetRows[net] - 1;
    RunCellStep({std::to_string(net), std::to_string(last), "10", "Del", "0", "0"});
    ASSERT_EQ(unit->Nets[size_t(net)]->Length, 0) << "network " << net << " emptied";
    ASSERT_FALSE(unit->Nets[size_t(net)]->Comment.empty()) << "network " << net << " keeps its comment";
  }
}

void SequenceDriver::TearDown() {
  // Boxes of the teardown get their default button, not a step's answer.
  SetMsgBoxAnswer([](QMessageBox& box) {
    return box.defaultButton() != nullptr ? box.standardButton(box.defaultButton()) : QMessageBox::Ok;
  });
  answerDialog = nullptr;
  OnFileDialog = nullptr;
  armed_.reset();
  answers_.reset();
  ControllerRoad::TearDown();
}

// The subprogram unit added and locked with its password (程序密码, for the
// subprograms only): once saved and opened again it asks for the password.
void SequenceDriver::AddLockedSubUnit() {
  QMenu* subUnits = nullptr;
  for (QMenu* menu : Form().MMProject->findChildren<QMenu*>())
    if (menu->actions().contains(Form().ActionAddSubSection)) subUnits = menu;
  ASSERT_NE(subUnits, nullptr);
  main_form_test::OnNextDialog([](QDialog&) { QTest::keyClick(FormInputName->EditName, Qt::Key_Return); });
  ClickMenu(Form().MMProject, Form().ActionAddSubSection, subUnits);
  main_form_test::OnNextDialog([](QDialog& d) {
    auto& f = static_cast<TFormPwd&>(d);
    QTest::keyClicks(f.EditNewPwd, kUnitPassword);
    QTest::keyClicks(f.EditVerify, kUnitPassword);
    f.CheckBoxSub->setChecked(true);
    f.BitBtnOK->click();
  });
  Form().UpdateActions();
  ClickMenu(Form().MMProject, Form().ActionPassword, Form().ActionProjectInfo->menu());
}

bool SequenceDriver::BuildFixture(const std::string& name, std::string& why) {
  const QString path = work_ + "/" + QString::fromStdString(name) + ".qxl";
  const char* source = name == "road" || name == "pages" ? "road.qxl" : "counter.qxl";
  // Two fixtures reach their controller at a station other than 1.
  WriteProfile(name == "pages" || name == "rows" ? kOtherStation : 1);
  QFile::remove(path);
  if (!QFile::copy(QString(QUILLON_TEST_DATA "/") + source, path)) {
    why = "no copy of " + std::string(source);
    return false;
  }
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
  FilePath = path;
  Key(Qt::Key_O, Qt::ControlModifier);
  if (Form().LinkState != 1) {
    why = "the fixture's source did not open";
    return false;
  }
  if (name == "locked") AddLockedSubUnit();
  if (name == "pages") WatchR100OnAStatusPage();
  if (name == "rows") {
    // The controller holds it too: 联机 finds the two the same and keeps it.
    LayRowNetworks();
    if (!testing::Test::HasFatalFailure()) Download();
    Form().UpdateActions();
    Form().ActionOffLine->trigger();
  }
  if (testing::Test::HasFatalFailure()) {
    why = "the fixture could not be made";
    return false;
  }
  // Saved by the program's own writer, then closed.
  Form().UpdateActions();
  Form().ActionSave->trigger();
  if (Form().Modified) {
    why = "the fixture was not saved";
    return false;
  }
  Form().ActionClose->trigger();
  if (Form().LinkState != 0) {
    why = "the fixture was not closed";
    return false;
  }
  return true;
}

bool SequenceDriver::OpenFixture(const std::string& name, std::string& why) {
  if (!BuildFixture(name, why)) return false;
  // The other fixtures' sources beside it, for the steps that open another project.
  for (const char* other : {"road.qxl", "counter.qxl"})
    QFile::copy(QString(QUILLON_TEST_DATA "/") + other, work_ + "/other-" + other);
  FilePath = work_ + "/" + QString::fromStdString(name) + ".qxl";
  Form().ActionOpenFromFile->trigger();
  Quillon->activateWindow();
  (void)QTest::qWaitFor([] { return QApplication::activeWindow() == Quillon; }, 2000);
  if (Form().LinkState != 1) {
    why = "the fixture did not open";
    return false;
  }
  if (Form().Modified) {
    why = "the fixture opened marked changed";
    return false;
  }
  if (name == "rows") EmptyCommentedNetworks();
  // A register file beside the project, for a restore to choose.
  std::vector<uint16_t> words(size_t(reg_backup::kBlocks) * reg_backup::kBlockWords);
  for (size_t i = 0; i < words.size(); ++i) words[i] = uint16_t(i * 7 + 3);
  const std::vector<uint8_t> file = reg_backup::Pack(words.data());
  std::ofstream(work_.toStdString() + "/registers.xrd", std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
  if (testing::Test::HasFatalFailure()) {
    why = "the fixture's networks could not be emptied";
    return false;
  }
  return true;
}

std::optional<std::vector<uint8_t>> SequenceDriver::ControllerMemory(bool inRun) {
  if (!inRun && ControllerProcess().Ask("state") != "ok stop") return std::nullopt;
  const std::string file = (work_ + "/controller.dump").toStdString();
  if (ControllerProcess().Ask("dump " + file) != "ok") return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> dump((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::remove(file.c_str());
  return dump;
}

namespace {

// The words after the controller's "ok".
std::vector<std::string> WordsOfAnswer(const std::string& answer) {
  std::vector<std::string> words;
  size_t at = answer.find(' ');
  while (at != std::string::npos) {
    const size_t end = answer.find(' ', at + 1);
    words.push_back(answer.substr(at + 1, end == std::string::npos ? end : end - at - 1));
    at = end;
  }
  return words;
}

}  // namespace

std::vector<peer::PeerFault> SequenceDriver::Fired() {
  std::vector<peer::PeerFault> fired;
  for (const std::string& word : WordsOfAnswer(ControllerProcess().Ask("fired")))
    if (auto f = peer::ParseFault(word)) fired.push_back(*f);
  const std::vector<std::string> bodies = WordsOfAnswer(ControllerProcess().Ask("firedbodies"));
  if (bodies.size() == fired.size())
    for (size_t i = 0; i < fired.size(); ++i) fired[i].body = peer::FromHexWord(bodies[i]).value_or("");
  return fired;
}

std::vector<peer::AnsweredRequest> SequenceDriver::Answered() {
  std::vector<peer::AnsweredRequest> answered;
  for (const std::string& word : WordsOfAnswer(ControllerProcess().Ask("answered")))
    if (auto a = peer::ParseAnswered(word)) answered.push_back(*a);
  return answered;
}

std::vector<peer::ReceivedRequest> SequenceDriver::Received() {
  std::vector<peer::ReceivedRequest> received;
  for (const std::string& word : WordsOfAnswer(ControllerProcess().Ask("requests")))
    if (auto r = peer::ParseReceived(word)) received.push_back(*r);
  return received;
}

void SequenceDriver::WaitForLateAnswers() {
  QElapsedTimer waited;
  waited.start();
  while (ControllerProcess().Ask("late") != "ok 0" && waited.elapsed() < kLateWaitMs) QTest::qWait(20);
}

bool SequenceDriver::RunOne(const SeqStep& step, const std::string& log, std::optional<Broken>& broken) {
  const std::string plan = ControllerProcess().Ask("plan" + Joined(step.faults));
  if (plan != "ok") {
    broken = Broken{"script", "the controller took no plan: " + plan};
    return false;
  }
  answers_->StartStep(step.seed);
  invariants_.BeforeStep(step, ProfileText());
  std::optional<Broken> during;
  QTimer monitor;
  QObject::connect(&monitor, &QTimer::timeout, [&] {
    if (!during) during = invariants_.WhileRunning(answers_->AskedToGoOn());
  });
  monitor.start(50);
  const std::string what = "step " + FormatStep(step);
  // A nested event loop that never ends still runs this.
  static Watchdog watchdog;
  watchdog.Arm(kHungSeconds, what, log);
  int slowMs = 0;
  for (const peer::PeerFault& f : step.faults)
    if (f.kind == peer::FaultKind::Slow) slowMs = std::max(slowMs, f.arg);
  QElapsedTimer elapsed;
  elapsed.start();
  QTimer deadline;
  deadline.setSingleShot(true);
  QObject::connect(&deadline, &QTimer::timeout, [&] {
    // A slow controller's answers are late by design: the time it added to
    // every request of the step is not the step's own (a system backup of
    // every area asks some 400 times), up to a bound.
    const qint64 added = slowMs > 0 ? qint64(slowMs) * qint64(Received().size()) : 0;
    const qint64 limit = std::min<qint64>(kStepSeconds * 1000 + added, kSlowStepSeconds * 1000);
    if (elapsed.elapsed() < limit) {
      const qint64 left = limit - elapsed.elapsed();
      deadline.start(int(left) + 1);
      watchdog.Arm(int(left / 1000) + 1 + kHungSeconds - kStepSeconds, what, log);
      return;
    }
    // What the link was doing, for the reader of the hang.
    std::fprintf(stderr,
                 "\nsequences: link at the hang: job %d result %d awaiting %d busy %d waiting %d pause %d "
                 "mode %d block %d step %d ticks %d out %s\n",
                 int(PLC->Job), int(PLC->LinkResult), int(PLC->AwaitingReply), int(PLC->Busy),
                 int(PLC->Waiting), int(PLC->ModalPause), int(PLC->XferMode), int(PLC->BlockIndex),
                 int(PLC->StepCount), int(PLC->TickCount),
                 PLC->SendLen > 6
                     ? std::string(reinterpret_cast<const char*>(PLC->SendBuf) + 3, size_t(PLC->SendLen) - 6)
                           .substr(0, 72)
                           .c_str()
                     : "-");
    EndHungRun(what, log);
  });
  deadline.start(kStepSeconds * 1000);
  const std::string note = RunStep(step, *answers_, *armed_);
  // Late answers still on their way belong to the step.
  WaitForLateAnswers();
  QTest::qWait(30);
  monitor.stop();
  deadline.stop();
  watchdog.Disarm();
  const StepTraits traits = TraitsOf(step);
  StepDone done;
  done.name = step.name;
  done.words = step.words;
  done.note = note;
  done.armed = armed_->TakeRan();
  // An armed action that closes the project makes the step one that may; the
  // main window's close may come in a later step than the one it was given in.
  const bool armedClose = done.armed.find("ActionClose ") != std::string::npos || armed_->TakeMainCloseCame();
  done.reloads = traits.reloads || answers_->ChoseProjectFile() || armedClose;
  done.userClosed = armedClose;
  done.edits = traits.edits;
  done.undoes = traits.undoes;
  done.shown = answers_->Shown();
  done.closedAtUs = answers_->ClosedAtUs();
  done.labelled = answers_->Labelled();
  done.picks = answers_->Picks();
  done.overInput = answers_->OverInput();
  done.filledBefore = answers_->FilledBefore();
  done.gaveUp = answers_->GaveUp();
  done.declined = answers_->Declined();
  done.stopped = answers_->Stopped();
  done.typedWords = answers_->TypedWords();
  done.files = answers_->ChosenFiles();
  done.fired = Fired();
  done.slow = std::any_of(step.faults.begin(), step.faults.end(),
                          [](const peer::PeerFault& f) { return f.kind == peer::FaultKind::Slow; });
  done.answered = Answered();
  done.received = Received();
  std::printf("  %s%s%s   [%s]\n", FormatStep(step).c_str(), note.empty() ? "" : "  (",
              note.empty() ? "" : (note + ")").c_str(), StateLine().c_str());
  if (!done.armed.empty()) std::printf("      armed:%s\n", done.armed.c_str());
  for (int i = 0; i < done.shown.size(); ++i)
    std::printf("      box: %s%s\n", done.shown[i].toStdString().c_str(),
                done.picks.value(i) == QMessageBox::No ? " (No)" : "");
  for (const QString& dialog : answers_->Dialogs())
    std::printf("      dialog: %s\n", dialog.toStdString().c_str());
  std::fflush(stdout);
  broken =
      during ? during : invariants_.AfterStep(done, ProfileText(), [this] { return ControllerMemory(true); });
  if (!broken) broken = BackupCells(done, [this] { return ControllerMemory(); });
  if (!broken) broken = RunShown([this](const std::string& line) { return ControllerProcess().Ask(line); });
  // What the controller received in a step that broke an invariant, for the reader.
  if (broken)
    for (const peer::ReceivedRequest& r : done.received)
      std::printf("      request %lld: %s\n", static_cast<long long>(r.atUs), r.body.substr(0, 72).c_str());
  return !broken;
}

Outcome SequenceDriver::Run(SeqScript script, size_t steps) {
  Outcome outcome;
  Rng run(script.seed);
  std::vector<int> weights;
  for (const std::string& name : FixtureNames()) weights.push_back(FixtureWeight(name));
  const std::string drawn = FixtureNames()[run.Weighted(weights)];
  if (script.fixture.empty()) script.fixture = drawn;
  // A script read boxes as long as it says; a new one as long as this run does.
  if (script.boxMs >= 0)
    SetBoxDelayMs(script.boxMs);
  else
    script.boxMs = BoxDelayMs();
  std::printf("  seed %llu, fixture %s, boxes read up to %d ms\n",
              static_cast<unsigned long long>(script.seed), script.fixture.c_str(), script.boxMs);
  std::string why;
  if (!OpenFixture(script.fixture, why)) {
    outcome.broken = Broken{"fixture", script.fixture + ": " + why};
    outcome.script = script;
    return outcome;
  }
  answers_ = std::make_unique<Answers>(work_);
  armed_ = std::make_unique<Armed>(*answers_);
  Answers* answers = answers_.get();
  SetMsgBoxAnswer([answers](QMessageBox& box) { return answers->AnswerBox(box); });
  answerDialog = [answers](QDialog& d) { return answers->AnswerModal(d); };
  OnFileDialog = [this, answers](QFileDialog& d) { FilePath = answers->ChooseFile(d); };
  invariants_.Start();

  const std::string log = (OutputFolder() + QString("/seq-%1.log.seq").arg(script.seed)).toStdString();
  SeqScript done = script;
  done.steps.clear();
  const size_t total = std::max(steps, script.steps.size());
  for (size_t i = 0; i < total; ++i) {
    if (i >= script.steps.size()) {
      StepState state;
      state.online = Form().LinkState >= 2 && !PLC->Simulating();
      state.simulating = PLC->Simulating();
      state.running = (state.online || state.simulating) && PLC->IsRun();
      state.blockOpen = PLC->IsRunEditOpen();
      SeqStep s = MakeStep(run, state);
      s.seed = run.Next();
      s.faults = MakeFaults(run, s, state);
      script.steps.push_back(s);
    }
    done.steps.push_back(script.steps[i]);
    std::string error;
    if (!SaveScript(log, done, error)) {
      outcome.broken = Broken{"script", error};
      break;
    }
    if (!RunOne(script.steps[i], log, outcome.broken)) {
      // An invariant the environment says to pass over (a fault known and
      // not mended yet) is told and the run goes on.
      if (!Ignored(outcome.broken->invariant, script)) break;
      std::printf("      ignored: %s: %s\n", outcome.broken->invariant.c_str(),
                  outcome.broken->detail.c_str());
      outcome.broken.reset();
    }
    // The program ends with its main window.
    if (armed_->MainWindowClosed()) {
      std::printf("      the main window was closed: the run ends\n");
      break;
    }
  }
  outcome.script = done;
  if (outcome.broken) {
    done.broke = outcome.broken->invariant + ": " + outcome.broken->detail;
    outcome.script = done;
    outcome.failure = (OutputFolder() + QString("/failure-%1.seq").arg(script.seed)).toStdString();
    std::string error;
    SaveScript(outcome.failure, done, error);
  } else {
    std::remove(log.c_str());
  }
  return outcome;
}

}  // namespace sequences
