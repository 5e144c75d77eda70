// The sequence tester: its script format and fault plans, its fixture
// projects, the menu items of its catalogue, and the runs themselves. A run
// (SequenceRun) is started with its seed or script in the environment, as
// ctest and scripts/sequences.sh start it; without one it is not listed.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "SeqCommandEnds.h"
#include "SeqDriver.h"
#include "SeqEditPlace.h"
#include "SeqInvariants.h"
#include "SeqMenus.h"
#include "SeqShrinker.h"
#include "SeqSuccessTexts.h"
#include "frame/TQuillon.h"
#include "model/TTvPLC.h"
#include "peer/ControllerPeer.h"
#include "support/FilePick.h"

namespace sequences {
namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr ? v : "";
}

// A fault rule as the plan holds it before it fires (no body yet).
peer::PeerFault Rule(const char* command, int ordinal, peer::FaultKind kind, int arg) {
  return {command, ordinal, kind, arg, {}};
}

TEST(SequenceScript, AStepWithWordsAndFaultsReadsBackAsWritten) {
  SeqScript script;
  script.seed = 77;
  script.fixture = "locked";
  script.boxMs = 250;
  script.ignore = {"saveable", "edit-comments"};
  // A box's text over two lines stays on the broke line.
  script.broke = "undisturbed-done: (shown: \"first\n second\")";
  script.fails = 2;
  script.tries = 5;
  script.steps.push_back({0x0a0b0c0d, "Page", {"status", "3", "1", "X 15|%"}, {}});
  script.steps.push_back({0xffffffff, "Clip", {""}, {Rule("15", 2, peer::FaultKind::Silent, 3)}});
  script.steps.push_back(
      {1,
       "Menu",
       {"ActionOnLine"},
       {Rule("1D", 1, peer::FaultKind::Refuse, 1), Rule("02", 4, peer::FaultKind::Drop, 1)}});
  std::string error;
  const auto back = ParseScript(FormatScript(script), error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(FormatScript(*back), FormatScript(script));
  EXPECT_EQ(back->steps[0].words[3], "X 15|%");
  EXPECT_EQ(back->steps[1].words[0], "");
  EXPECT_EQ(back->fails, 2);
  EXPECT_EQ(back->boxMs, 250);
  EXPECT_EQ(back->ignore, (std::vector<std::string>{"saveable", "edit-comments"}));
  EXPECT_EQ(InvariantOf(back->broke), "undisturbed-done");
}

TEST(SequenceScript, ALineItCannotReadIsNamed) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"seed 1\nstep 12 Key A\n", "no fixture"},
      {"fixture road\nstep xyz Key A\n", "line 2: seed xyz"},
      {"fixture road\nstep 1 Key A | 15.0=refuse:1\n", "line 2: fault 15.0=refuse:1"},
      {"fixture road\nstep 1 Key A | 15.1=hold:3\n", "line 2: fault 15.1=hold:3"},
      {"fixture road\nwhat 1\n", "line 2: unknown what"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseScript(c.text, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(SequenceScript, EveryFaultKindReadsBack) {
  for (const char* text :
       {"15.2=silent:3", "1D.1=refuse:1", "17.1=hold", "11.3=echo", "02.1=drop", "0F.9=refuse:14"}) {
    const auto f = peer::ParseFault(text);
    ASSERT_TRUE(f) << text;
    EXPECT_EQ(peer::FormatFault(*f), text);
  }
}

// The fault plan on a request stream: ordinals count per command within the
// step, a silence swallows its copies, a refused request never reaches the
// controller.
TEST(SequenceFaultPlan, FaultsMeetTheirRequests) {
  peer::FaultPlan plan;
  int reached = 0;
  const peer::Script controller = [&reached](const std::string& request) {
    ++reached;
    return peer::Answer{{peer::ReplyTo(request, 0, "AB")}, false};
  };
  const std::string status = peer::Frame(1, "02"), read = peer::Frame(1, "15011>0064");
  plan.StartStep({Rule("15", 2, peer::FaultKind::Silent, 2), Rule("02", 1, peer::FaultKind::Refuse, 1)});
  EXPECT_EQ(plan.Apply(status, controller).chunks, std::vector<std::string>{peer::ReplyTo(status, 1)});
  EXPECT_EQ(plan.Apply(read, controller).chunks.size(), 1u);
  EXPECT_TRUE(plan.Apply(read, controller).chunks.empty());
  EXPECT_TRUE(plan.Apply(read, controller).chunks.empty());
  EXPECT_EQ(plan.Apply(read, controller).chunks.size(), 1u);
  EXPECT_EQ(reached, 2);
  EXPECT_EQ(plan.Fired().size(), 2u);
  plan.StartStep({Rule("02", 1, peer::FaultKind::WrongEcho, 1), Rule("15", 1, peer::FaultKind::Drop, 1)});
  const peer::Answer echo = plan.Apply(status, controller);
  ASSERT_EQ(echo.chunks.size(), 1u);
  EXPECT_EQ(peer::BodyOf(echo.chunks[0]).substr(0, 3), "320");
  EXPECT_TRUE(plan.Apply(read, controller).hangUp);
  plan.StartStep({Rule("02", 1, peer::FaultKind::Hold, 1)});
  EXPECT_GT(plan.Apply(status, controller).holdMs, 0);
}

// A command that sends its request again after a refusal: the copies the
// controller answers itself are kept, with their ordinal, the digit of the
// answer and the whole body, once a refusal has met a request of their
// command in the step, and for no other command.
TEST(SequenceFaultPlan, CopiesAnsweredAfterAFaultAreKept) {
  peer::FaultPlan plan;
  int digit = 0;
  const peer::Script controller = [&digit](const std::string& request) {
    return peer::Answer{{peer::ReplyTo(request, digit)}, false};
  };
  // A program ID write: its field goes raw, spaces and 0xFF bytes too.
  const std::string body = std::string("255A3C1") + "ab c" + std::string(4, '\xFF');
  const std::string write = peer::Frame(1, body), status = peer::Frame(1, "02");
  plan.StartStep({Rule("25", 2, peer::FaultKind::Refuse, 2)});
  plan.Apply(write, controller);  // before any fault on "25": not kept
  plan.Apply(write, controller);  // refused
  plan.Apply(status, controller);
  digit = 1;
  plan.Apply(write, controller);
  digit = 0;
  plan.Apply(write, controller);
  const std::vector<peer::AnsweredRequest> answered = plan.Answered();
  ASSERT_EQ(answered.size(), 2u);
  EXPECT_EQ(answered[0].ordinal, 3);
  EXPECT_EQ(answered[0].digit, 1);
  EXPECT_EQ(answered[1].ordinal, 4);
  EXPECT_EQ(answered[1].digit, 0);
  EXPECT_EQ(answered[1].body, body);
  ASSERT_EQ(plan.Fired().size(), 1u);
  EXPECT_EQ(plan.Fired()[0].body, body);
  // As the controller process tells it: one word, read back whole.
  const std::string word = peer::FormatAnswered(answered[1]);
  EXPECT_EQ(word.find(' '), std::string::npos);
  const auto back = peer::ParseAnswered(word);
  ASSERT_TRUE(back) << word;
  EXPECT_EQ(back->body, body);
  EXPECT_EQ(peer::FormatAnswered(*back), word);
  for (const char* bad : {"25.0=0:3235", "25.1=16:3235", "25.1=0:323", "25.1=0:3135", "25.1:3235", "25.1=0:"})
    EXPECT_FALSE(peer::ParseAnswered(bad)) << bad;
  // A held answer is the controller's own, only late; a wrong echo is not one.
  plan.StartStep({Rule("25", 1, peer::FaultKind::Refuse, 2), Rule("25", 2, peer::FaultKind::Hold, 1),
                  Rule("25", 3, peer::FaultKind::WrongEcho, 1)});
  for (int i = 0; i < 3; ++i) plan.Apply(write, controller);
  ASSERT_EQ(plan.Answered().size(), 1u);
  EXPECT_EQ(plan.Answered()[0].ordinal, 2);
  // A silence is no refusal: the copy after it is not kept.
  plan.StartStep({Rule("25", 1, peer::FaultKind::Silent, 1)});
  for (int i = 0; i < 2; ++i) plan.Apply(write, controller);
  EXPECT_TRUE(plan.Answered().empty());
  plan.StartStep({});
  EXPECT_TRUE(plan.Answered().empty()) << "a new step starts with none";
}

// The refusal invariant against a command that writes again after a
// refusal: only a later copy of the same request that the controller took
// makes the refusal good.
TEST(SequenceInvariants, ARefusalCountsUnlessALaterCopyWasTaken) {
  const std::string body = std::string("255A3C1") + "ID1" + std::string(5, '\xFF');
  const peer::PeerFault refused{"25", 1, peer::FaultKind::Refuse, 2, body};
  struct Case {
    const char* what;
    std::vector<peer::AnsweredRequest> answered;
    bool broken;
  };
  const Case cases[] = {
      {"no copy answered", {}, true},
      {"the copy taken", {{"25", 2, 0, body}}, false},
      {"the copy taken with a warning digit", {{"25", 2, 8, body}}, false},
      {"the copy refused by the controller itself", {{"25", 2, 1, body}}, true},
      {"another body taken", {{"25", 2, 0, "255A3C1ID2" + std::string(5, '\xFF')}}, true},
      {"another command taken", {{"22", 2, 0, "22" + body.substr(2)}}, true},
      {"taken before the refusal", {{"25", 1, 0, body}}, true},
  };
  StepDone step;
  step.fired = {refused};
  step.shown = {QString::fromUtf8("变更程序ID完成!")};
  for (const Case& c : cases) {
    step.answered = c.answered;
    const std::optional<Broken> broken = Refusals(step);
    EXPECT_EQ(broken.has_value(), c.broken) << c.what;
  }
  // A second refusal of the copy is not made good by a third copy of another body.
  step.fired = {refused, {"25", 2, peer::FaultKind::Refuse, 2, body}};
  step.answered = {{"25", 3, 0, body}};
  EXPECT_FALSE(Refusals(step)) << "both refusals made good by the third copy";
  step.answered = {{"25", 3, 0, "25" + std::string(13, 'x')}};
  const std::optional<Broken> broken = Refusals(step);
  ASSERT_TRUE(broken);
  // The request's raw bytes are shown readable.
  EXPECT_NE(broken->detail.find("request 255A3C1ID1\\xFF\\xFF\\xFF\\xFF\\xFF was refused with error digit 2"),
            std::string::npos)
      << broken->detail;
}

// Once the controller refused a change, another change is a break; a copy
// of the refused one sent again, a change refused in its turn and changes
// taken before are not.
TEST(SequenceInvariants, NoChangeGoesOutOverARefusedOne) {
  const std::string first = "1D5A3C0101002060212", second = "1D5A3C0200000000";
  struct Case {
    const char* what;
    std::string refusedBefore;
    std::vector<peer::ReceivedRequest> received;
    bool broken;
    std::string refusedAfter;
  };
  const Case cases[] = {
      {"two changes taken", "", {{1, 0, first}, {2, 0, second}}, false, ""},
      {"the first refused, the second sent", "", {{1, 1, first}, {2, 0, second}}, true, first},
      {"the first refused, sent again and taken", "", {{1, 1, first}, {2, 0, first}}, false, ""},
      {"the first refused, sent again and refused", "", {{1, 1, first}, {2, 1, first}}, false, first},
      {"the first refused, taken again, the second sent",
       "",
       {{1, 1, first}, {2, 0, first}, {3, 0, second}},
       false,
       ""},
      {"the first unanswered, the second sent", "", {{1, -1, first}, {2, 0, second}}, false, ""},
      {"refused with a warning digit, taken", "", {{1, 8, first}, {2, 0, second}}, false, ""},
      {"refused a step before, another sent", first, {{1, 0, "0F5A3C1"}, {2, 0, second}}, true, first},
      {"refused a step before, nothing sent", first, {{1, 0, "115A3C1020A7FE"}}, false, first},
  };
  for (const Case& c : cases) {
    StepDone step;
    step.received = c.received;
    std::string refused = c.refusedBefore;
    const std::optional<Broken> broken = ChangeOverRefused(step, refused);
    EXPECT_EQ(broken.has_value(), c.broken) << c.what;
    if (!c.broken) EXPECT_EQ(refused, c.refusedAfter) << c.what;
  }
}

// A refusal told by no box but in a label of the progress window that stood
// on it (until 取消), in the words of the box, is told; any other text is not.
TEST(SequenceInvariants, ARefusalToldInAStandingWindowsLabelIsTold) {
  StepDone step;
  step.fired = {{"17", 5, peer::FaultKind::Refuse, 1, "170140>0100"}};
  const struct {
    const char* what;
    QStringList labelled;
    bool broken;
  } cases[] = {
      {"nothing told", {}, true},
      {"the range only", {QString::fromUtf8("一般缓存器"), "R256-R319"}, true},
      {"a write not taken", {"R256-R319", QString::fromUtf8("PLC未接受写入的数值!")}, false},
      {"a read not given", {QString::fromUtf8("联机发生错误或取消联机动作!")}, false},
  };
  for (const auto& c : cases) {
    step.labelled = c.labelled;
    EXPECT_EQ(Refusals(step).has_value(), c.broken) << c.what;
  }
  step.fired[0].arg = 2;
  step.labelled = {QString::fromUtf8("PLC未接受写入的数值!")};
  EXPECT_TRUE(Refusals(step)) << "not the words of digit 2";
}

// A refused write that the link had out when the user stopped the command
// answers a write the user stopped: no box is owed for it, yet nothing may say
// done after it. A refusal that stood before the stop, or met another
// request, or a copy sent after a Yes that asked for writing anew, is owed.
TEST(SequenceInvariants, ARefusalOfTheRequestOutAtTheStopIsOwedNoBox) {
  const std::string block = "170140>01C00C43", other = "170140>01800A83";
  StepDone step;
  step.fired = {{"17", 2, peer::FaultKind::Refuse, 1, block}};
  step.received = {{100, 0, other}, {300, 1, block}};
  const struct {
    const char* what;
    std::optional<StopMoment> stopped;
    const char* shown;
    const char* broken;  // the invariant broken, "" for none
  } cases[] = {
      {"no stop", std::nullopt, nullptr, "refusal-told"},
      {"the refusal stood at the stop", StopMoment{400, "", std::nullopt}, nullptr, "refusal-told"},
      {"another request out", StopMoment{200, other, std::nullopt}, nullptr, "refusal-told"},
      {"that request out", StopMoment{200, block, std::nullopt}, nullptr, ""},
      {"that request out, its answer after it", StopMoment{350, block, std::nullopt}, nullptr, ""},
      {"sent again after a Yes asking anew", StopMoment{50, block, 250}, nullptr, "refusal-told"},
      {"that request out, then done said", StopMoment{200, block, std::nullopt}, "还原完成!", "refusals"},
  };
  for (const auto& c : cases) {
    step.stopped = c.stopped;
    step.shown = c.shown != nullptr ? QStringList{QString::fromUtf8(c.shown)} : QStringList{};
    const std::optional<Broken> broken = Refusals(step);
    EXPECT_EQ(broken ? broken->invariant : std::string(), c.broken) << c.what;
  }
}

// 系统还原 that met no fault ends with "还原完成!"; one under which the link's
// verification told the controller's program apart from the project's and
// took the link down ends there, when the two truly differ.
TEST(SequenceInvariants, AnUndisturbedRestoreEndsDoneUnlessTheLinkToldTheProgramsApart) {
  StepDone step;
  step.name = "Menu";
  step.words = {"ActionReadFileToSys"};
  step.received = {{100, 0, "02"}};
  const QString apart = QString::fromUtf8("目前项目与联机PLC资料不一致或PLC程序密码封锁!\n 请重新联机");
  const struct {
    const char* what;
    QStringList shown;
    bool toldApart;
    bool broken;
  } cases[] = {
      {"done", {QString::fromUtf8("还原完成!")}, false, false},
      {"nothing said", {}, false, true},
      {"told apart, the two differ", {apart}, true, false},
      {"told apart, the two the same", {apart}, false, true},
  };
  for (const auto& c : cases) {
    step.shown = c.shown;
    EXPECT_EQ(UndisturbedDone(step, c.toldApart).has_value(), c.broken) << c.what;
  }
}

// A box the user can only close comes at most three times in a step; a
// question comes as often as the user answers it to go on, a dialog's check
// of its fields as often as the user gets one wrong, and a box after a
// dialog as often as the user fills that in again.
TEST(SequenceInvariants, ABoxToldOverAndOverBreaksButAQuestionMayComeAgain) {
  const QString held = QString::fromUtf8("目前项目与联机PLC资料不一致或PLC程序密码封锁!\n 请重新联机");
  const QString goOn = QString::fromUtf8("联机发生错误,是否继续尝试联机?");
  const struct {
    const char* what;
    QStringList shown;
    QList<QMessageBox::StandardButton> picks;
    bool broken;
  } cases[] = {
      {"three times", {held, held, held}, {QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok}, false},
      {"four times",
       {held, held, held, held},
       {QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok},
       true},
      {"a question four times",
       {goOn, goOn, goOn, goOn},
       {QMessageBox::Yes, QMessageBox::Yes, QMessageBox::Yes, QMessageBox::Yes},
       false},
  };
  for (const auto& c : cases) {
    StepDone step;
    step.shown = c.shown;
    step.picks = c.picks;
    EXPECT_EQ(ToldOverAndOver(step).has_value(), c.broken) << c.what;
    // The same boxes, each after the user filled a dialog in again (a
    // password tried once more), or one such dialog before them all.
    for (int i = 0; i < c.shown.size(); ++i) step.filledBefore << i + 1;
    EXPECT_FALSE(ToldOverAndOver(step)) << c.what << ", each after a dialog filled in again";
    step.filledBefore = QList<int>(c.shown.size(), 1);
    EXPECT_EQ(ToldOverAndOver(step).has_value(), c.broken) << c.what << ", after one dialog";
    step.filledBefore.clear();
    step.overInput = QList<bool>(c.shown.size(), true);
    EXPECT_FALSE(ToldOverAndOver(step)) << c.what << ", each over a dialog's fields";
  }
}

// A success text read and closed before the refused request came belongs to
// what was done before it (系统还原 ended, then the RUN it asks about was
// refused); one still standing when the refusal came, or closed after it,
// claims what the controller refused.
TEST(SequenceInvariants, ASuccessClosedBeforeTheRefusedRequestClaimsNothingOfIt) {
  StepDone step;
  step.fired = {{"1A", 1, peer::FaultKind::Refuse, 4, "1A1"}};
  step.received = {{100, 0, "171140>0100"}, {500, 4, "1A1"}};
  step.shown = {QString::fromUtf8("还原完成!"), QString::fromUtf8("不合法命令格式")};
  const struct {
    const char* what;
    std::vector<int64_t> closedAtUs;
    bool broken;
  } cases[] = {
      {"closed before the RUN came", {300, 600}, false},
      {"closed after the RUN came", {700, 800}, true},
      {"no time kept", {}, true},
  };
  for (const auto& c : cases) {
    step.closedAtUs = c.closedAtUs;
    const std::optional<Broken> broken = Refusals(step);
    EXPECT_EQ(broken ? broken->invariant : std::string(), c.broken ? "refusals" : "") << c.what;
  }
  step.closedAtUs = {300, 600};
  step.gaveUp = true;
  EXPECT_TRUE(Refusals(step)) << "a give-up has no time: every success text counts";
}

// The late, lost and slow faults: a late answer carries its delay, a lost
// one reaches the controller (its script runs) and sends nothing, a slow
// step delays every answer; every request is kept with its time and the
// digit of its answer.
TEST(SequenceFaultPlan, LateLostAndSlowAnswers) {
  for (const char* text : {"22.4=late:1200", "1D.1=lost", "**.1=slow:300"}) {
    const auto f = peer::ParseFault(text);
    ASSERT_TRUE(f) << text;
    EXPECT_EQ(peer::FormatFault(*f), text);
  }
  for (const char* bad : {"22.1=late:20000", "**.1=refuse:1", "15.1=slow:300", "1D.1=lost:2"})
    EXPECT_FALSE(peer::ParseFault(bad)) << bad;
  peer::FaultPlan plan;
  int reached = 0;
  const peer::Script controller = [&reached](const std::string& request) {
    ++reached;
    return peer::Answer{{peer::ReplyTo(request, 0)}, false};
  };
  const std::string write = peer::Frame(1, "1D5A3C01000000"), status = peer::Frame(1, "02");
  plan.StartStep({Rule("1D", 1, peer::FaultKind::Lost, 1), Rule("1D", 2, peer::FaultKind::Late, 900)});
  const int64_t before = peer::MonotonicUs();
  EXPECT_TRUE(plan.Apply(write, controller).chunks.empty());
  EXPECT_EQ(reached, 1) << "the lost answer's request was done";
  const peer::Answer late = plan.Apply(write, controller);
  EXPECT_EQ(late.lateMs, 900);
  EXPECT_EQ(late.chunks.size(), 1u);
  EXPECT_EQ(plan.Apply(status, controller).lateMs, 0);
  const std::vector<peer::ReceivedRequest> received = plan.Received();
  ASSERT_EQ(received.size(), 3u);
  EXPECT_GE(received[0].atUs, before);
  EXPECT_LE(received[0].atUs, received[2].atUs);
  EXPECT_EQ(received[0].digit, -1) << "no answer went";
  EXPECT_EQ(received[1].digit, 0);
  EXPECT_EQ(received[1].body, peer::BodyOf(write));
  const auto back = peer::ParseReceived(peer::FormatReceived(received[1]));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->atUs, received[1].atUs);
  EXPECT_EQ(back->body, received[1].body);
  for (const char* bad : {"12:0", "x:0:31", "12:16:31", "12:0:3"})
    EXPECT_FALSE(peer::ParseReceived(bad)) << bad;
  plan.StartStep({Rule(peer::kEveryCommand, 1, peer::FaultKind::Slow, 120)});
  EXPECT_EQ(plan.Apply(status, controller).lateMs, 120);
  EXPECT_EQ(plan.Received().size(), 1u) << "a new step keeps its own requests";
}

// A late answer on a real endpoint: the answers after it wait behind it, in
// the order of their requests.
TEST(SequenceFaultPlan, AnswersBehindALateOneWaitForIt) {
  auto plan = std::make_shared<peer::FaultPlan>();
  plan->StartStep({Rule("15", 1, peer::FaultKind::Late, 400)});
  const auto server = peer::ControllerPeer::ListenTcp();
  server->SetScript(peer::FaultyReplies(
      [](const std::string& request) {
        return peer::Answer{{peer::ReplyTo(request, 0)}, false};
      },
      plan));
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(fd, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(server->Port());
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a), 0);
  const std::string requests = peer::Frame(1, "15011>0064") + peer::Frame(1, "02");
  ASSERT_EQ(write(fd, requests.data(), requests.size()), ssize_t(requests.size()));
  const auto start = std::chrono::steady_clock::now();
  std::string got;
  while (std::count(got.begin(), got.end(), peer::kETX) < 2) {
    pollfd p{fd, POLLIN, 0};
    ASSERT_GT(poll(&p, 1, 3000), 0) << "answers came: " << peer::Hex(got);
    char buf[256];
    const ssize_t n = read(fd, buf, sizeof buf);
    ASSERT_GT(n, 0);
    got.append(buf, size_t(n));
  }
  // The second answer came no sooner than the late one (the peer sends both
  // at its due time, so how many it still holds between them is a race).
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(350));
  EXPECT_EQ(peer::BodyOf(got.substr(0, got.find(peer::kETX) + 1)).substr(0, 2), "15") << "in order";
  EXPECT_EQ(server->LateCount(), 0u);
  close(fd);
}

// The reviewed success texts against the string table: every text of the
// pattern is either a success text (with the table's very words) or listed
// as none, with why; nothing listed is missing from the table.
TEST(SequenceSuccessTexts, TheTableIsTheStringTablesSuccessTexts) {
  std::ifstream in(QUILLON_STRINGS);
  ASSERT_TRUE(in) << QUILLON_STRINGS;
  std::map<int, std::string> table;
  for (std::string line; std::getline(in, line);) {
    const size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    table[std::atoi(line.substr(0, tab).c_str())] = line.substr(tab + 1);
  }
  std::map<int, const char*> success, none;
  for (size_t i = 0; i < kSuccessTextCount; ++i) success[kSuccessTexts[i].id] = kSuccessTexts[i].text;
  for (size_t i = 0; i < kNoSuccessTextCount; ++i) none[kNoSuccessTexts[i].id] = kNoSuccessTexts[i].why;
  for (const auto& [id, text] : table) {
    if (!LooksLikeSuccess(QString::fromStdString(text))) continue;
    EXPECT_TRUE(success.count(id) + none.count(id) == 1) << id << " " << text << ": reviewed once";
  }
  for (const auto& [id, text] : success) {
    ASSERT_EQ(table.count(id), 1u) << id;
    EXPECT_EQ(table[id], text) << id;
    EXPECT_TRUE(IsSuccessText(QString::fromUtf8(text).replace("%d", "12"))) << id;
  }
  for (const auto& [id, why] : none) {
    ASSERT_EQ(table.count(id), 1u) << id;
    EXPECT_TRUE(LooksLikeSuccess(QString::fromStdString(table[id]))) << id << " is not of the pattern";
    EXPECT_FALSE(IsSuccessText(QString::fromStdString(table[id]))) << id;
  }
  EXPECT_FALSE(IsSuccessText(QString::fromUtf8("参数设定未完成,请重新设定!")));
  EXPECT_TRUE(IsSuccessText(QString::fromUtf8(" 还原完成! ")));
}

// The edits-in-place comparison on small units: networks a..f, one row each
// ("" is a placeholder); what the step named, and what the unit became.
TEST(SequenceEditPlace, OnlyTheNamedNetworksChangeWhereTheyStood) {
  const auto nets = [](const std::string& letters) {
    std::vector<std::vector<uint8_t>> out;
    for (char c : letters)
      out.push_back(c == '_' ? std::vector<uint8_t>{1, 0, 0}
                             : std::vector<uint8_t>{1, 0, 2, 0x40, uint8_t(c)});
    return out;
  };
  struct Case {
    const char* what;
    const char* before;
    std::set<int> named;
    const char* after;
    bool moved;
  };
  const Case cases[] = {
      {"nothing changed", "abc__", {}, "abc__", false},
      {"the named network changed", "abc__", {1}, "aXc__", false},
      {"it became two", "abc__", {1}, "aXYc_", false},
      {"it went", "abc__", {1}, "ac___", false},
      {"networks put in at it", "abc", {1}, "abXYc", false},
      {"placeholders at the end come and go", "abc_", {2}, "abX____", false},
      {"a network not named changed", "abc__", {1}, "abX__", true},
      {"the named one moved past the next", "abc__", {1}, "acb__", true},
      {"its replacement moved past the next", "abc__", {1}, "acX__", true},
      {"put in elsewhere", "abcd", {1}, "abcXd", true},
      {"a network not named went", "abcd", {1}, "abd", true},
      {"nothing named, one went", "abc", {}, "ac", true},
      {"the same content twice", "aXa", {1}, "aaa", false},
      {"a placeholder named at the end", "ab__", {3}, "abX_", false},
  };
  // The empty networks right before the named one may become networks of one
  // row (the editor makes them networks first), their comments kept.
  const auto empty = [](uint8_t rows, const char* comment) {
    std::vector<uint8_t> p = {rows, 0, 0};
    p.insert(p.end(), comment, comment + std::strlen(comment));
    return p;
  };
  const std::vector<uint8_t> a = nets("a")[0], b = nets("b")[0], x = nets("X")[0];
  EXPECT_FALSE(MovedNetworks(
      {{a, empty(2, "one"), empty(1, "two"), b}, {a, empty(1, "one"), empty(1, "two"), x}, {3}}));
  EXPECT_TRUE(
      MovedNetworks({{a, empty(2, "one"), empty(1, "two"), b}, {a, empty(1, "one"), empty(1, ""), x}, {3}}));
  EXPECT_TRUE(MovedNetworks({{empty(2, "one"), a, b}, {empty(1, "one"), a, x}, {2}}))
      << "not right before it";
  // A cut of every network marked (Ctrl+A marks none of the empty ones):
  // each deletion makes the empty networks right before its network networks.
  EXPECT_FALSE(MovedNetworks(
      {{a, b, empty(2, "one"), empty(1, "two"), x}, {empty(1, "one"), empty(1, "two")}, {0, 1, 4}}))
      << "right before a later named one";
  EXPECT_TRUE(MovedNetworks({{a, empty(2, "one"), b, x}, {empty(1, "one"), b}, {0, 3}}))
      << "before a network not named";
  EXPECT_FALSE(MovedNetworks({{a, empty(2, "one"), {1, 0, 0}, {1, 0, 0}}, {a, empty(1, "one"), x}, {2}}))
      << "right before a placeholder of the end that is named";
  for (const Case& c : cases) {
    const std::optional<Moved> moved = MovedNetworks({nets(c.before), nets(c.after), c.named});
    EXPECT_EQ(moved.has_value(), c.moved) << c.what << (moved ? ": " + moved->what : "");
  }
  // An empty network's comment lost when a network below is edited: told apart.
  std::vector<std::vector<uint8_t>> commented = nets("a__b");
  commented[1].push_back('x');
  const std::optional<Moved> lost = MovedNetworks({commented, nets("a__B"), {3}});
  ASSERT_TRUE(lost);
  EXPECT_TRUE(lost->commentsOnly);
  EXPECT_FALSE(MovedNetworks({nets("abc"), nets("acb"), {1}})->commentsOnly);
  // The second of two emptied networks before the edited one loses its comment.
  const std::optional<Moved> second =
      MovedNetworks({{a, empty(2, "one"), empty(1, "two"), b}, {a, empty(1, "one"), empty(1, ""), x}, {3}});
  ASSERT_TRUE(second);
  EXPECT_TRUE(second->commentsOnly) << second->what;
}

// The stopped-writes invariant: after the moment of 取消, no write of the
// command reaches the controller, but for the one the link had out then,
// once, when it had not arrived before.
TEST(SequenceCommandEnds, NoWriteAfterTheStopButTheOneOut) {
  const std::string a = "225A3C0010AAAA", b = "225A3C0011BBBB", c = "225A3C0012CCCC";
  struct Case {
    const char* what;
    std::string out;
    std::vector<peer::ReceivedRequest> received;
    bool broken;
    std::optional<int64_t> yesAt = std::nullopt;
  };
  const Case cases[] = {
      {"nothing after", b, {{100, 0, a}, {200, 0, b}}, false},
      {"the one out arrives after", b, {{100, 0, a}, {600, 0, b}}, false},
      {"the one out arrives twice", b, {{100, 0, a}, {600, 0, b}, {700, 0, b}}, true},
      {"it came before, a copy after", b, {{200, 0, b}, {700, 0, b}}, true},
      {"the next block after", b, {{200, 0, b}, {800, 0, c}}, true},
      {"a read after is no write", b, {{200, 0, b}, {800, 0, "205A3C0013"}}, false},
      {"writes the user said Yes to after", b, {{200, 0, b}, {800, 0, c}}, false, 700},
      {"a write before that Yes", b, {{200, 0, b}, {600, 0, c}, {800, 0, a}}, true, 700},
  };
  for (const Case& k : cases) {
    StepDone step;
    step.name = "Menu";
    step.words = {"ActionReadFileToReg"};
    step.stopped = StopMoment{500, k.out, k.yesAt};
    step.received = k.received;
    EXPECT_EQ(StoppedWrites(step).has_value(), k.broken) << k.what;
  }
}

// The unread-written invariant: 通讯参数 writes only words given to it in a
// read before, a read answered with the wrong echo giving nothing.
TEST(SequenceCommandEnds, APortWordIsWrittenOnlyAfterItsReadWasGiven) {
  const std::string readA = "150101>0FCF", readAB = "150102>0FCF0FD0", writeA = "170101>0FCF0064",
                    writeB = "170101>0FD00001", writeAB = "170102>0FCF00640001";
  struct Case {
    const char* what;
    std::vector<peer::ReceivedRequest> received;
    bool wrongEcho;  // the first read met a wrong echo
    bool broken;
  };
  const Case cases[] = {
      {"read, then written", {{100, 0, readA}, {200, 0, writeA}}, false, false},
      {"read refused", {{100, 1, readA}, {200, 0, writeA}}, false, true},
      {"read unanswered", {{100, -1, readA}, {200, 0, writeA}}, false, true},
      {"refused, then read again", {{100, 1, readA}, {150, 0, readA}, {200, 0, writeA}}, false, false},
      {"written before its read", {{100, 0, writeA}, {200, 0, readA}}, false, true},
      {"another word read", {{100, 0, readA}, {200, 0, writeB}}, false, true},
      {"two words in one read", {{100, 0, readAB}, {200, 0, writeB}, {300, 0, writeAB}}, false, false},
      {"a wrong echo gives nothing", {{100, 0, readA}, {200, 0, writeA}}, true, true},
      {"a copy after the wrong echo", {{100, 0, readA}, {150, 0, readA}, {200, 0, writeA}}, true, false},
  };
  for (const Case& k : cases) {
    StepDone step;
    step.name = "Menu";
    step.words = {"ActionSetupPort1"};
    step.received = k.received;
    if (k.wrongEcho) {
      peer::PeerFault f;
      f.command = "15";
      f.kind = peer::FaultKind::WrongEcho;
      f.body = readA;
      step.fired.push_back(f);
    }
    EXPECT_EQ(UnreadWritten(step).has_value(), k.broken) << k.what;
  }
  // Other commands write what they have not read.
  StepDone other;
  other.name = "Menu";
  other.words = {"ActionReadFileToSys"};
  other.received = {{100, 0, writeA}};
  EXPECT_FALSE(UnreadWritten(other));
}

class SequenceRunInvariant : public SequenceDriver {
 protected:
  // The link online on a clock of intervalMs ticks and one retry, as the
  // test leaves it until TearDown puts the link's own settings back.
  void OnAClockOf(int intervalMs) {
    state_ = Quillon->LinkState;
    interval_ = Quillon->TimerClock->interval();
    retry_ = PLC->Retry;
    Quillon->LinkState = 2;
    Quillon->TimerClock->setInterval(intervalMs);
    PLC->Retry = 1;
  }
  void TearDown() override {
    if (interval_ != 0) {
      PLC->AwaitingReply = false;
      PLC->Retry = retry_;
      Quillon->TimerClock->setInterval(interval_);
      Quillon->LinkState = state_;
    }
    SequenceDriver::TearDown();
  }

 private:
  TLinkState state_{};
  int interval_ = 0;
  int32_t retry_ = 0;
};

// The run invariant: a request waiting past the link's retries and two ticks
// breaks it, unless a copy went out or a 4303/4304 box asked the user
// meanwhile (a wait's 4304 Yes restarts the transport, and the clock's 4303
// during that restart holds the copy back for a second restart).
TEST_F(SequenceRunInvariant, AWaitCountsFromTheLastCopySentOrBoxShown) {
  std::string why;
  ASSERT_TRUE(OpenFixture("road", why)) << why;
  // A request waiting as the link leaves it, on a clock of 10 ms ticks and
  // one retry: 35 ms is the limit. No event runs while the test sleeps.
  OnAClockOf(10);
  PLC->AwaitingReply = true;
  PLC->LastSentTick = 1;
  Invariants invariants;
  invariants.BeforeStep(SeqStep{}, "");
  EXPECT_FALSE(invariants.WhileRunning(0)) << "the wait begins";
  QThread::msleep(60);
  EXPECT_FALSE(invariants.WhileRunning(1)) << "a box asked";
  QThread::msleep(60);
  PLC->LastSentTick = 2;
  EXPECT_FALSE(invariants.WhileRunning(1)) << "a copy sent";
  QThread::msleep(60);
  const std::optional<Broken> broken = invariants.WhileRunning(1);
  ASSERT_TRUE(broken) << "neither for 60 ms";
  EXPECT_EQ(broken->invariant, "run");
}

// A wait past the limit breaks the run invariant whether or not its checks
// came on time; the report tells a program that ran no event for more than
// a tick (the link's clock could not tick then) from a clock that ran and
// sent nothing.
TEST_F(SequenceRunInvariant, AWaitTellsWhenNoEventRanForMoreThanATick) {
  std::string why;
  ASSERT_TRUE(OpenFixture("road", why)) << why;
  // A clock of 200 ms ticks and one retry: 700 ms is the limit.
  OnAClockOf(200);
  const struct {
    const char* what;
    unsigned checkEveryMs;
    bool toldStill;
  } cases[] = {
      {"checked every 20 ms", 20, false},
      {"one check 800 ms after the first", 800, true},
  };
  for (const auto& c : cases) {
    PLC->AwaitingReply = true;
    PLC->LastSentTick = 1;
    Invariants invariants;
    invariants.BeforeStep(SeqStep{}, "");
    std::optional<Broken> broken = invariants.WhileRunning(0);
    QElapsedTimer waited;
    waited.start();
    while (!broken && waited.elapsed() < 5000) {
      QThread::msleep(c.checkEveryMs);
      broken = invariants.WhileRunning(0);
    }
    PLC->AwaitingReply = false;
    ASSERT_TRUE(broken) << c.what;
    EXPECT_EQ(broken->invariant, "run") << c.what;
    EXPECT_EQ(broken->detail.find("no event ran for") != std::string::npos, c.toldStill)
        << c.what << ": " << broken->detail;
  }
}

class SequenceFixtures : public SequenceDriver, public testing::WithParamInterface<std::string> {};

// Each fixture opens unmarked, and the bytes the writer would give for it
// stay the same while nothing is done (the modified-mark invariant compares them).
TEST_P(SequenceFixtures, OpensUnmarked) {
  std::string why;
  ASSERT_TRUE(OpenFixture(GetParam(), why)) << why;
  if (GetParam() == "locked") EXPECT_TRUE(PLC->PasswordFlags[2]) << "the subprograms are locked";
  const std::vector<uint8_t> bytes = ProjectBytes();
  ASSERT_FALSE(bytes.empty());
  QTest::qWait(1100);
  const std::vector<uint8_t> again = ProjectBytes();
  ASSERT_EQ(bytes.size(), again.size());
  const auto differ = std::mismatch(bytes.begin(), bytes.end(), again.begin());
  EXPECT_TRUE(differ.first == bytes.end()) << "byte " << (differ.first - bytes.begin());
}

INSTANTIATE_TEST_SUITE_P(Each, SequenceFixtures, testing::ValuesIn(FixtureNames()),
                         [](const testing::TestParamInfo<std::string>& i) { return i.param; });

// The dialogs the program keeps (the register backup's, the project's) run
// again with their name field focused from the run before: a name chosen
// then is still the one the dialog gives unless it is typed into the field.
TEST(SequenceFileDialogs, ADialogRunAgainWithItsNameFieldFocusedGivesTheNameChosenNow) {
  QTemporaryDir folder;
  QFileDialog dialog;
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.show();
  QApplication::setActiveWindow(&dialog);
  auto* field = dialog.findChild<QLineEdit*>("fileNameEdit");
  ASSERT_NE(field, nullptr);
  field->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([field] { return field->hasFocus(); }));
  for (const char* name : {"f1.xrd", "f2.xrd"}) {
    const QString path = folder.filePath(name);
    PickFile(dialog, path);
    EXPECT_EQ(dialog.selectedFiles(), QStringList{path});
  }
}

class SequenceMenus : public SequenceDriver {};

// Every item of the catalogue is on the menu bar, so that no step is a no-op by its name.
TEST_F(SequenceMenus, EveryItemIsOnTheMenuBar) {
  std::string why;
  ASSERT_TRUE(OpenFixture("road", why)) << why;
  for (const std::string& name : MenuItems()) {
    QAction* item = Form().findChild<QAction*>(QString::fromStdString(name));
    EXPECT_NE(item, nullptr) << name;
  }
}

class SequenceRun : public SequenceDriver {
 protected:
  // Runs the script (more steps made from its seed up to steps); a broken
  // invariant fails the test with the script that replays it.
  void RunAndReport(const SeqScript& script, size_t steps) {
    const Outcome outcome = Run(script, steps);
    const std::string result = Env("QUILLON_SEQ_RESULT");
    if (!result.empty())
      std::ofstream(result) << (outcome.broken ? "broke " + outcome.broken->invariant : "passed") << "\n";
    if (outcome.broken)
      ADD_FAILURE() << "BROKEN " << outcome.broken->invariant << ": " << outcome.broken->detail
                    << "\nreplay: " << outcome.failure << "\n"
                    << FormatScript(outcome.script);
  }
};

TEST_F(SequenceRun, Seed) {
  SeqScript script;
  script.seed = std::strtoull(Env("QUILLON_SEQ_SEED").c_str(), nullptr, 10);
  const std::string steps = Env("QUILLON_SEQ_STEPS");
  RunAndReport(script, steps.empty() ? 40 : size_t(std::atoi(steps.c_str())));
}

TEST_F(SequenceRun, Replay) {
  std::string error;
  const auto script = LoadScript(Env("QUILLON_SEQ_SCRIPT"), error);
  ASSERT_TRUE(script) << error;
  RunAndReport(*script, 0);
}

// Shrinks the failing script QUILLON_SEQ_SHRINK names; the shrunk script goes
// beside it (.min.seq), with how often it fails.
TEST(SequenceShrink, Shrink) {
  const std::string path = Env("QUILLON_SEQ_SHRINK");
  std::string error;
  const auto script = LoadScript(path, error);
  ASSERT_TRUE(script) << error;
  const std::string folder = path.substr(0, path.rfind('/') == std::string::npos ? 0 : path.rfind('/'));
  // A hang or crash leaves only the log, which names no invariant: the first
  // replay says what breaks.
  const Replayer replay = [&](const SeqScript& s) { return ReplayInChild(s, folder.empty() ? "." : folder); };
  const std::string invariant = script->broke.empty() ? replay(*script) : InvariantOf(script->broke);
  ASSERT_FALSE(invariant.empty()) << "the script breaks nothing";
  SeqScript shrunk = Shrink(*script, invariant, replay);
  shrunk.broke = script->broke.empty() ? invariant : script->broke;
  const std::string out = path.substr(0, path.size() - 4) + ".min.seq";
  ASSERT_TRUE(SaveScript(out, shrunk, error)) << error;
  std::printf("%s: %zu steps, fails %d/%d\n", out.c_str(), shrunk.steps.size(), shrunk.fails, shrunk.tries);
}

}  // namespace
}  // namespace sequences
