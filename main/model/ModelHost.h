#pragma once
// What the program model asks of the main window and of the link side. They
// implement these small interfaces; until they are attached the model runs on
// a detached host that shows nothing and is never connected.
#include <cstdint>
#include <vector>

#include "model/LinkHost.h"
#include "model/RequestResult.h"
#include "model/TransferHost.h"
#include "platform/AnsiString.h"

struct ModuleCatalog;
class TTvSection;

// The message window dock.
class ModelMessageWindow {
 public:
  virtual ~ModelMessageWindow() = default;
  // Removes the lines of the last syntax check.
  virtual void ClearCheckMessages() = 0;
  // Docks the window at the bottom of the main window and shows it when hidden.
  virtual void ShowDocked() = 0;
  // One line; message 0x10000000 + a program address names the network there.
  virtual void AddMessage(uint32_t message, uint32_t position, int32_t reserved, const AnsiString& text) = 0;
};

// Modal notices of the main window.
class ModelNotices {
 public:
  virtual ~ModelNotices() = default;
  // A plain message box with a fixed text.
  virtual void ShowMessage(const AnsiString& text) = 0;
  // A diagnostic notice, shown only while the main window runs in debug mode.
  virtual void ShowDebugMessage(const AnsiString& text) = 0;
  // A message box with that text and the caption of the string table's captionId;
  // flags as MsgBox takes them (buttons and icon). Returns the button pressed.
  virtual int ShowBox(const AnsiString& text, int captionId, int flags) = 0;
};

// The hourglass cursor of the main window.
class ModelBusyCursor {
 public:
  virtual ~ModelBusyCursor() = default;
  virtual void SetBusy(bool busy) = 0;
};

// The panels of the main window's status bar.
class ModelStatusBar {
 public:
  virtual ~ModelStatusBar() = default;
  virtual void SetPanelText(int panel, const AnsiString& text) = 0;
};

// What the program side reads of the link and asks of it.
class ModelLink {
 public:
  virtual ~ModelLink() = default;
  // A controller link or the simulator is up.
  virtual bool Connected() const = 0;
  virtual bool Simulating() const = 0;
  // CPU type code (OS version word) of the connected controller.
  virtual uint16_t CPUType() const = 0;
  // Status byte 0-3 of the last status reply.
  virtual uint8_t StatusByte(int index) const = 0;
  // A new project: clears the medium byte, the PLC status word and the counters.
  virtual void ResetForProject() = 0;
  // Downloads the whole program with its modal transfer window; true when it finished.
  virtual bool DownloadProgram() = 0;
  // After a cancelled download: hides the gauge, reports the outcome, closes the
  // link and puts the main window back to offline editing.
  virtual void AbandonDownload() = 0;

  // The controller runs (the simulator's RUN flag while simulating).
  virtual bool IsRun() const = 0;
  // The transfer mode of the link (4 after a read whose project stays open).
  virtual uint8_t TransferMode() const = 0;
  // Fields of the last status reply: the access word, the I/O configuration
  // sequence byte, the model kind and the main unit's I/O size code.
  virtual uint16_t AccessWord() const = 0;
  virtual uint8_t StatusSequence() const = 0;
  virtual uint8_t StatusModelKind() const = 0;
  virtual char StatusIOSizeCode() const = 0;
  // The main unit's point text and I/O counts by its I/O size code ("xx", 0, 0 when unknown).
  virtual void MainUnitIOByCode(char code, AnsiString& text, int& outputs, int& inputs) const = 0;
  // Held while the model shows a modal warning.
  virtual void SetMessageBoxShown(bool shown) = 0;
  // Sends one request body and waits for its reply: taken, refused, not sent or given up.
  virtual RequestResult SendAndWait(const AnsiString& body, bool hourglass, bool noWait) = 0;
  // The last reply frame, STX at position 0.
  virtual AnsiString ReplyFrame() const = 0;
  // Writes project-image bytes, one image word, or the system block (part flags) to the controller.
  virtual void WriteImageBytes(uint16_t offset, uint16_t count) = 0;
  virtual void WriteProgramWord(uint16_t offset) = 0;
  // False when a part's request was refused or given up.
  virtual bool WriteSystemBlock(uint8_t parts) = 0;
  // Writes count read-only registers from R<first> of the project image to the controller.
  virtual bool WriteRORFromValues(uint16_t first, uint16_t count) = 0;
  // Fills the project image's read-only registers beyond the allocated size with 0xFF.
  virtual void ClearUnusedROR() = 0;
  // Reads count registers from the reference on; false on a bad reference or no reply.
  virtual bool ReadRegisters(const AnsiString& ref, uint16_t* words, int count) = 0;
  // The monitoring requests start again from the first reference.
  virtual void ResetMonitorPosition() = 0;
  // Compares length bytes of the controller's program memory from address with
  // the project image (at most 2560 bytes a call); at a difference the project's
  // word is written to the controller (writeBack) or the controller's byte taken
  // into the project. goOn: every difference, else stop at the first. True when
  // any differed; complete: no block it was to read went unanswered (an older
  // CPU's program is not read by ranges: nothing to miss).
  virtual bool ReadProgramRange(uint16_t address, uint16_t length, bool writeBack, bool goOn,
                                bool& complete) = 0;
  // Starts or stops the controller unless it already is so (stopping ends
  // RUN-mode editing); true when it is. The main window's link asks the same.
  virtual bool SetPLCRun(bool run) = 0;
  // The simulated controller's RUN flag.
  virtual void SetSimRun(bool run) = 0;
  // Once per link: the note that the controller holds a MEMORY_PACK.
  virtual void NoteMemoryPack() = 0;
};

// A link that is not there: not connected, nothing sent, every request refused.
// Hosts that only need a few link answers derive from it.
class DetachedLink : public ModelLink {
 public:
  bool Connected() const override { return false; }
  bool Simulating() const override { return false; }
  uint16_t CPUType() const override { return 0; }
  uint8_t StatusByte(int) const override { return 0; }
  void ResetForProject() override {}
  bool DownloadProgram() override { return false; }
  void AbandonDownload() override {}
  bool IsRun() const override { return false; }
  uint8_t TransferMode() const override { return 0; }
  uint16_t AccessWord() const override { return 0; }
  uint8_t StatusSequence() const override { return 0; }
  uint8_t StatusModelKind() const override { return 0; }
  char StatusIOSizeCode() const override { return 0; }
  void MainUnitIOByCode(char, AnsiString& text, int& outputs, int& inputs) const override {
    text = "xx";
    outputs = inputs = 0;
  }
  void SetMessageBoxShown(bool) override {}
  RequestResult SendAndWait(const AnsiString&, bool, bool) override { return RequestResult::NotSent(); }
  AnsiString ReplyFrame() const override { return {}; }
  void WriteImageBytes(uint16_t, uint16_t) override {}
  void WriteProgramWord(uint16_t) override {}
  bool WriteSystemBlock(uint8_t) override { return false; }
  bool WriteRORFromValues(uint16_t, uint16_t) override { return false; }
  void ClearUnusedROR() override {}
  bool ReadRegisters(const AnsiString&, uint16_t*, int) override { return false; }
  void ResetMonitorPosition() override {}
  bool ReadProgramRange(uint16_t, uint16_t, bool, bool, bool& complete) override {
    complete = false;
    return false;
  }
  bool SetPLCRun(bool) override { return false; }
  void SetSimRun(bool) override {}
  void NoteMemoryPack() override {}
};

// What the program side reads of the main window.
class ModelMainWindow {
 public:
  virtual ~ModelMainWindow() = default;
  // The link state: 0 no project, 1 offline editing, above that online.
  virtual uint8_t LinkState() const = 0;
  // The option that element comments are also kept in the program image.
  virtual bool CommentsInProgram() const = 0;
  // Naming table: series name 0-4 ("VK", "Vke", "Vks", "Jq", "Jqz" by default),
  // and whether a name is one of the board modules.
  virtual AnsiString SeriesName(int index) const = 0;
  virtual bool IsBoardModule(const AnsiString& name) const = 0;
  // The OEM number and whether an OEM configuration is active.
  virtual int OemNumber() const = 0;
  virtual bool OemActive() const = 0;
  virtual AnsiString ProjectModelName() const = 0;
  // The module names of the project's list and of the controller's list.
  virtual std::vector<AnsiString> IOModules() const = 0;
  virtual void ClearIOModules() = 0;
  virtual void AddIOModule(const AnsiString& name) = 0;
  virtual void ClearPLCIOModules() = 0;
  virtual void AddPLCIOModule(const AnsiString& name) = 0;
  // After the use check: marks the registers of tables and refreshes its views.
  virtual void UseCheckDone() = 0;
};

// What the program side asks of the ladder editors.
class ModelEditors {
 public:
  virtual ~ModelEditors() = default;
  // The replace-check dialog with these lines, shown modally; true on OK.
  virtual bool ConfirmReplace(const std::vector<AnsiString>& lines) = 0;
  // A unit was renamed: the editor tabs that show it take the new name.
  virtual void RenameSection(const AnsiString& oldName, const AnsiString& newName) = 0;
  // Moves the active editor, when there is one, to a network.
  virtual void ShowNetwork(TTvSection* section, int index) = 0;
  // Every editor window draws its networks again from their rows (after the
  // simulator's stop position changed).
  virtual void RebuildAll() = 0;
  // The user paused the simulated scans: the display configuration's run
  // mode, which the run/pause command and the RUN command set.
  virtual bool ScanPaused() const = 0;
  // The editor option that allows editing while the controller runs.
  virtual bool RunEditOption() const = 0;
};

struct ModelHost {
  ModelMessageWindow* messages = nullptr;
  ModelNotices* notices = nullptr;
  ModelBusyCursor* busy = nullptr;
  ModelStatusBar* statusBar = nullptr;
  ModelLink* link = nullptr;
  ModelMainWindow* mainWindow = nullptr;
  ModelEditors* editors = nullptr;
  const ModuleCatalog* modules = nullptr;
  // The link side's transports, clock, timers, pump and forms.
  ModelTransport* transport = nullptr;
  ModelClock* clock = nullptr;
  ModelTimers* timers = nullptr;
  ModelWait* wait = nullptr;
  ModelLinkForms* linkForms = nullptr;
  ModelRunGuard* runGuard = nullptr;
  ModelTransferForms* transferForms = nullptr;
};

// The parts not given (null) replaced by the detached ones.
ModelHost CompleteHost(const ModelHost& host);

// The busy cursor for the life of a scope.
class BusyScope {
 public:
  explicit BusyScope(ModelBusyCursor& cursor) : cursor_(cursor) { cursor_.SetBusy(true); }
  ~BusyScope() { cursor_.SetBusy(false); }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  ModelBusyCursor& cursor_;
};
