#pragma once
// A host for the section editing engine and the program model that records what
// they show and ask, with a link, a controller and a simulator whose state the
// test sets.
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "editor/core/EditorHost.h"
#include "model/ModelHost.h"

namespace editor_test {

class EditorTestHost final : public EditorNotices,
                             public EditorFrame,
                             public ModelNotices,
                             public EditorSimulator,
                             public EditorGate,
                             public ModelStatusBar,
                             public DetachedLink {
 public:
  struct Box {
    int text, caption, flags;
    bool operator==(const Box&) const = default;
  };

  EditorHost Editor() { return {this, this, this, this}; }
  // The model's host: status bar and link recorded here, the rest detached.
  ModelHost Model() {
    ModelHost h;
    h.notices = this;
    h.statusBar = this;
    h.link = this;
    return h;
  }

  std::vector<Box> boxes;
  std::map<int, AnsiString> panels;
  std::vector<char> modified;  // change areas, in order
  // Plain boxes with a text of their own, and the captions of formatted ones.
  std::vector<AnsiString> messages;
  std::vector<int> textBoxCaptions;
  // The command kind seen each time the project is marked modified.
  const uint8_t* watchedKind = nullptr;
  std::vector<int> kindsSeen;
  int mnemonicHandovers = 0;
  int treeRefreshes = 0;
  int monitorRebuilds = 0;  // the model merged the monitored lists again
  bool lastDirective = false;
  bool debugMode = false;
  bool connected = false;
  bool running = false;
  bool simulating = false;
  bool redrawSuspended = false;
  // The edit gate's answers from the main window and the link.
  bool blockPending = false, blockDeleting = false, controllerAllows = true, runEditAllows = true;
  // The answer of every message box (IDOK unless a test sets another); boxes
  // with a text of their own, the beeps and the tool bar's pressed tools.
  int msgBoxAnswer = 1;
  std::vector<std::pair<AnsiString, AnsiString>> textBoxes;  // text, caption
  int beeps = 0;
  std::vector<uint16_t> toolButtons;
  uint16_t cpuType = 0x400;  // of the controller connected
  // The simulator: instruction codes it lacks, where it stopped, breakpoints.
  std::set<uint8_t> unsupported;
  const TTvNet* stopNet = nullptr;
  int stopColumn = -1, stopRow = -1;
  const TTvNet* breakHitNet = nullptr;
  std::set<const TTvNet*> breakpoints, activeBreakpoints;
  // The controller: its CPU type, the status reply's access word and sequence
  // byte, the request bodies sent and whether they are answered, the program
  // ranges compared (and whether they differ), RUN and STOP asked for.
  struct Range {
    uint16_t address, length;
    bool writeBack;
    bool operator==(const Range&) const = default;
  };
  uint16_t accessWord = 0;
  uint8_t sequence = 0;
  std::vector<AnsiString> sent;
  bool answerRequests = true;
  std::vector<Range> ranges;
  bool rangeDiffers = false;
  bool rangesAnswered = true;  // every block of a range read answered
  std::vector<bool> runChanges;
  bool runAnswers = true;  // the controller starts and stops when told
  int packNotes = 0;
  // Answers of message boxes by text id (the rest answer msgBoxAnswer).
  std::map<int, int> answers;

  int ShowMsgBox(int text, int caption, int flags) override {
    boxes.push_back({text, caption, flags});
    const auto answer = answers.find(text);
    return answer != answers.end() ? answer->second : msgBoxAnswer;
  }
  int ShowTextBox(const AnsiString& text, const AnsiString& caption, int) override {
    textBoxes.emplace_back(text, caption);
    return 1;
  }
  void Beep() override { ++beeps; }
  void PressLadderToolButton(uint16_t tool) override { toolButtons.push_back(tool); }
  void SetModified(bool, char area) override {
    modified.push_back(area);
    if (watchedKind != nullptr) kindsSeen.push_back(*watchedKind);
  }
  bool DebugMode() const override { return debugMode; }
  // The editor's frame and the model's link ask the same question.
  bool IsRun() const override { return connected && running; }
  void NoteBlockDirective(bool directive, bool) override { lastDirective = directive; }
  void ShowMnemonicsOf(TTvSectionEdit*) override { ++mnemonicHandovers; }
  bool RedrawSuspended() const override { return redrawSuspended; }
  void RefreshProgramNodes() override { ++treeRefreshes; }
  // Every editor window rebuilt: the requests sent by then, each time; and
  // what a window then does to the engine under test (onRebuild).
  std::vector<size_t> sentAtRebuild;
  std::function<void()> onRebuild;
  bool RebuildEditors() override {
    sentAtRebuild.push_back(sent.size());
    if (onRebuild) onRebuild();
    return true;
  }

  bool IsSimuFunctionSupported(uint8_t code) const override { return unsupported.count(code) == 0; }
  bool IsStepStopIn(const TTvNet& net) const override { return stopNet == &net; }
  bool StopPosition(int& column, int& row) const override {
    column = stopColumn;
    row = stopRow;
    return stopNet != nullptr && stopColumn >= 0;
  }
  bool IsBreakHitIn(const TTvNet& net) const override { return breakHitNet == &net; }
  bool FindDisabledBreakPoint(const TTvNet& net) const override { return breakpoints.count(&net) != 0; }
  bool FindBreakPoint(const TTvNet& net) const override { return activeBreakpoints.count(&net) != 0; }

  bool BlockPending() const override { return blockPending; }
  bool BlockDeleting() const override { return blockDeleting; }
  bool ControllerAllowsEdit() override { return controllerAllows; }
  bool CheckRunEdit(bool, bool) override { return runEditAllows; }

  void ShowMessage(const AnsiString& text) override { messages.push_back(text); }
  void ShowDebugMessage(const AnsiString&) override {}
  int ShowBox(const AnsiString& text, int caption, int) override {
    messages.push_back(text);
    textBoxCaptions.push_back(caption);
    return 1;
  }

  void SetPanelText(int panel, const AnsiString& text) override { panels[panel] = text; }

  bool Connected() const override { return connected; }
  bool Simulating() const override { return simulating; }
  uint16_t CPUType() const override { return cpuType; }
  uint8_t StatusByte(int index) const override { return index == 0 && running ? 1 : 0; }
  void ResetMonitorPosition() override { ++monitorRebuilds; }
  uint16_t AccessWord() const override { return accessWord; }
  uint8_t StatusSequence() const override { return sequence; }
  // Not answered: refused with a digit the link tells by its own box.
  RequestResult SendAndWait(const AnsiString& body, bool, bool) override {
    sent.push_back(body);
    return answerRequests ? RequestResult::Taken() : RequestResult::Refused(2);
  }
  bool ReadProgramRange(uint16_t address, uint16_t length, bool writeBack, bool, bool& complete) override {
    ranges.push_back({address, length, writeBack});
    complete = rangesAnswered;
    return rangeDiffers;
  }
  bool SetPLCRun(bool run) override {
    runChanges.push_back(run);
    if (!runAnswers) return false;
    running = run;
    return true;
  }
  void SetSimRun(bool run) override {
    runChanges.push_back(run);
    running = run;
  }
  void NoteMemoryPack() override { ++packNotes; }
};

}  // namespace editor_test
