#pragma once
// What the program model asks of the main window and of the link side. They
// implement these small interfaces; until they are attached the model runs on
// a detached host that shows nothing and is never connected.
#include <cstdint>

#include "platform/AnsiString.h"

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
};

struct ModelHost {
  ModelMessageWindow* messages = nullptr;
  ModelNotices* notices = nullptr;
  ModelBusyCursor* busy = nullptr;
  ModelStatusBar* statusBar = nullptr;
  ModelLink* link = nullptr;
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
