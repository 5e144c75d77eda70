/*
 * Stands in for everything the program model talks to: message window, notices, cursor, status
 * bar, link, main window and editors. A test sets the public fields that the queries return, hands
 * Host() to the model, runs it and then reads the recorded calls. Two logs keep order: events
 * takes messages, boxes and cursor changes, linkCalls takes requests and writes to the link, so
 * the order between an entry of one and an entry of the other is not recorded. Commands such as
 * SetPLCRun only leave a record and do not change the state that the queries report.
 */
#pragma once
// A host for the program model that records what the model shows and asks, and
// plays a link, a main window and the editors whose state the test sets.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "model/ModelHost.h"
#include "model/ModuleCatalog.h"

namespace model_test {

class RecordingHost final : public ModelMessageWindow,
                            public ModelNotices,
                            public ModelBusyCursor,
                            public ModelStatusBar,
                            public ModelLink,
                            public ModelMainWindow,
                            public ModelEditors {
 public:
  struct Line {
    uint32_t message;
    uint32_t position;
    AnsiString text;
  };
  struct Box {
    AnsiString text;
    int caption;
    int flags;
    bool flagged;  // the link was told that a box is shown
  };

  // Seven interface pointers lead to this one object and the last to its modules, so the host must
  // outlive any model that keeps them.
  ModelHost Host() { return {this, this, this, this, this, this, this, &modules}; }

  // What the model did, in order: "clear", "dock", "line", "message", "box", "busy", "idle".
  std::vector<std::string> events;
  std::vector<Line> lines;
  std::vector<AnsiString> messages;
  std::vector<AnsiString> debugMessages;
  std::vector<Box> boxes;
  int boxAnswer = 1;  // IDOK
  // Back at 0 when the busy and idle calls balance; below 0 means more idle than busy calls so
  // far.
  int busyDepth = 0;
  AnsiString panel6;

  // The link.
  bool connected = false;
  bool simulating = false;
  bool running = false;
  uint16_t cpuType = 0;
  uint8_t status[4] = {0, 0, 0, 0};
  uint8_t transferMode = 0;
  uint16_t accessWord = 0;
  uint8_t sequence = 0;
  uint8_t modelKind = 0;
  char ioSizeCode = '2';
  int projectResets = 0;
  bool downloadFinishes = true;
  bool replies = true;
  AnsiString replyFrame;
  std::map<std::string, uint16_t> registers;  // what ReadRegisters answers
  // Requests and writes in order: "download", "abandon", "send <body>",
  // "bytes <offset> <count>", "word <offset>", "sysblock <parts>", "ror <first> <count>",
  // "clearror", "read <ref>", "monitor".
  std::vector<std::string> linkCalls;
  bool boxShown = false;

  // The main window.
  uint8_t linkState = 1;
  bool commentsInProgram = true;
  std::vector<AnsiString> boardModules;
  int oemNumber = 0;
  bool oemActive = false;
  AnsiString modelName;
  std::vector<AnsiString> ioModules, plcIOModules;
  int useCheckRefreshes = 0;
  ModuleCatalog modules;

  // The editors.
  bool confirmReplace = false;
  std::vector<std::vector<AnsiString>> replaceChecks;
  std::vector<std::pair<AnsiString, AnsiString>> tabRenames;
  std::vector<std::pair<TTvSection*, int>> shownNets;
  int rebuilds = 0;
  bool scanPaused = false;
  bool runEditOption = false;

  void ClearCheckMessages() override { events.push_back("clear"); }
  void ShowDocked() override { events.push_back("dock"); }
  // The third argument is not recorded, so a test can check a line's message, position and text
  // only.
  void AddMessage(uint32_t message, uint32_t position, int32_t, const AnsiString& text) override {
    events.push_back("line");
    lines.push_back({message, position, text});
  }
  void ShowMessage(const AnsiString& text) override {
    events.push_back("message");
    messages.push_back(text);
  }
  void ShowDebugMessage(const AnsiString& text) override { debugMessages.push_back(text); }
  int ShowBox(const AnsiString& text, int captionId, int flags) override {
    events.push_back("box");
    // boxShown is copied at this moment: SetMessageBoxShown(true) before the box gives flagged
    // true, and a later reset to false does not alter the stored Box.
    boxes.push_back({text, captionId, flags, boxShown});
    return boxAnswer;
  }
  void SetBusy(bool busy) override {
    busyDepth += busy ? 1 : -1;
    events.push_back(busy ? "busy" : "idle");
  }
  void SetPanelText(int panel, const AnsiString& text) override {
    // Text for other panels is dropped without a trace.
    if (panel == 6) panel6 = text;
  }

  bool Connected() const override { return connected; }
  bool Simulating() const override { return simulating; }
  uint16_t CPUType() const override { return cpuType; }
  // An index outside 0 to 3 reads as 0 instead of running past the end of status.
  uint8_t StatusByte(int index) const override { return index >= 0 && index < 4 ? status[index] : 0; }
  void ResetForProject() override { ++projectResets; }
  bool DownloadProgram() override {
    linkCalls.push_back("download");
    return downloadFinishes;
  }
  void AbandonDownload() override { linkCalls.push_back("abandon"); }
  bool IsRun() const override { return running; }
  uint8_t TransferMode() const override { return transferMode; }
  uint16_t AccessWord() const override { return accessWord; }
  uint8_t StatusSequence() const override { return sequence; }
  uint8_t StatusModelKind() const override { return modelKind; }
  char StatusIOSizeCode() const override { return ioSizeCode; }
  void MainUnitIOByCode(char code, AnsiString& text, int& outputs, int& inputs) const override {
    // The rows the tests use of the controller's table.
    switch (code) {
      case '0':
        text = "10", inputs = 6, outputs = 4;
        break;
      case '2':
        text = "20", inputs = 12, outputs = 8;
        break;
      case '5':
        text = "40", inputs = 24, outputs = 16;
        break;
      // A code with no row, say '7', still fills all three results, so the caller is not left with
      // old values.
      default:
        text = "xx", inputs = 0, outputs = 0;
    }
  }
  void SetMessageBoxShown(bool shown) override { boxShown = shown; }
  // Not answered: refused with a digit the link tells by its own box.
  RequestResult SendAndWait(const AnsiString& body, bool, bool) override {
    // Logged before the answer is chosen, so a refused request shows up too; the two bool
    // arguments leave no trace.
    linkCalls.push_back("send " + body);
    return replies ? RequestResult::Taken() : RequestResult::Refused(2);
  }
  AnsiString ReplyFrame() const override { return replyFrame; }
  void WriteImageBytes(uint16_t offset, uint16_t count) override {
    linkCalls.push_back("bytes " + std::to_string(offset) + " " + std::to_string(count));
  }
  void WriteProgramWord(uint16_t offset) override { linkCalls.push_back("word " + std::to_string(offset)); }
  bool WriteSystemBlock(uint8_t parts) override {
    linkCalls.push_back("sysblock " + std::to_string(parts));
    return true;
  }
  bool WriteRORFromValues(uint16_t first, uint16_t count) override {
    linkCalls.push_back("ror " + std::to_string(first) + " " + std::to_string(count));
    return true;
  }
  void ClearUnusedROR() override { linkCalls.push_back("clearror"); }
  bool ReadRegisters(const AnsiString& ref, uint16_t* words, int count) override {
    linkCalls.push_back("read " + ref);
    // All count words are zeroed first, so an unknown ref returns false with zeros. A known ref
    // fills the first word only: with registers holding 7 for it and a count of 3, the caller gets
    // 7, 0, 0. count must be at least 1 then, as a hit writes words[0] whatever count is.
    for (int i = 0; i < count; ++i) words[i] = 0;
    auto it = registers.find(ref);
    if (it == registers.end()) return false;
    words[0] = it->second;
    return true;
  }
  void ResetMonitorPosition() override { linkCalls.push_back("monitor"); }
  // Logged as "range" with address and length in decimal. complete becomes true while the result
  // is false; both answers are fixed whatever the test has set, and no program bytes are
  // delivered.
  bool ReadProgramRange(uint16_t address, uint16_t length, bool, bool, bool& complete) override {
    linkCalls.push_back("range " + std::to_string(address) + " " + std::to_string(length));
    complete = true;
    return false;
  }
  // running stays as the test set it, so IsRun does not follow a logged "run" or "stop".
  bool SetPLCRun(bool run) override {
    linkCalls.push_back(run ? "run" : "stop");
    return true;
  }
  void SetSimRun(bool run) override { linkCalls.push_back(run ? "simrun" : "simstop"); }
  void NoteMemoryPack() override { linkCalls.push_back("pack"); }

  uint8_t LinkState() const override { return linkState; }
  bool CommentsInProgram() const override { return commentsInProgram; }
  AnsiString SeriesName(int index) const override {
    static const char* const kSeries[] = {"VK", "Vke", "Vks", "Jq", "Jqz"};
    return index >= 0 && index < 5 ? kSeries[index] : "";
  }
  bool IsBoardModule(const AnsiString& name) const override {
    for (const AnsiString& b : boardModules)
      if (b == name) return true;
    return false;
  }
  int OemNumber() const override { return oemNumber; }
  bool OemActive() const override { return oemActive; }
  AnsiString ProjectModelName() const override { return modelName; }
  std::vector<AnsiString> IOModules() const override { return ioModules; }
  // This and AddIOModule change the very list that IOModules returns, so the model sees its own
  // edits; the plcIOModules pair fills a separate list that no query here returns.
  void ClearIOModules() override { ioModules.clear(); }
  void AddIOModule(const AnsiString& name) override { ioModules.push_back(name); }
  void ClearPLCIOModules() override { plcIOModules.clear(); }
  void AddPLCIOModule(const AnsiString& name) override { plcIOModules.push_back(name); }
  void UseCheckDone() override { ++useCheckRefreshes; }

  bool ConfirmReplace(const std::vector<AnsiString>& checkLines) override {
    // The lines are kept whatever the answer; confirmReplace starts false, so a test must set it
    // to have the replacement confirmed.
    replaceChecks.push_back(checkLines);
    return confirmReplace;
  }
  void RenameSection(const AnsiString& oldName, const AnsiString& newName) override {
    tabRenames.emplace_back(oldName, newName);
  }
  // Keeps the bare section pointer without owning it: compare it freely, but follow it only while
  // the section still exists.
  void ShowNetwork(TTvSection* section, int index) override { shownNets.emplace_back(section, index); }
  void RebuildAll() override { ++rebuilds; }
  bool ScanPaused() const override { return scanPaused; }
  bool RunEditOption() const override { return runEditOption; }
};

}  // namespace model_test
