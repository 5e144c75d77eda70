#pragma once
// What the link side of the central PLC object asks of the program around it:
// the transports that move its bytes, the millisecond clock, the main form's
// timers and the fixed pauses, the pump of a waiting command, and the forms
// the link drives. Until attached, the link runs on detached parts (ModelHost).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/AnsiString.h"

// TLinkMedium: which transport the link has open.
enum TLinkMedium : uint8_t {
  lmNone = 0,
  lmSerial = 1,
  lmModem = 2,
  lmUDP = 3,
  lmTCPClient = 4,
  lmTCPServer = 5,
};

// The transport components of the main form. Received bytes go their own way
// (the main form's receive handlers hand them to TTvPLC::RecvData).
class ModelTransport {
 public:
  virtual ~ModelTransport() = default;
  // Starts the medium's component: the serial port, the UDP socket, the TCP
  // client (it connects in the background) or the server socket. False when
  // it can't start (the serial port raised).
  virtual bool Open(TLinkMedium medium) = 0;
  // Stops it: the serial port, the client socket, the server socket; the
  // modem drops its call and closes its line. UDP has nothing to stop.
  virtual void Close(TLinkMedium medium) = 0;
  // Sends bytes; false when the medium can't take them now (a TCP client
  // that is not connected, a server without a client).
  virtual bool Write(TLinkMedium medium, const uint8_t* bytes, size_t count) = 0;
  // The TCP client socket is active (connecting or connected).
  virtual bool Active(TLinkMedium medium) const = 0;
  // UDP: the socket's local port, remote host and remote port are assigned
  // their own values again, so it binds afresh.
  virtual void Rebind(TLinkMedium medium) = 0;
  // The requester of the frame being handed in (the TCP server's client it
  // came from); 0 for a medium with a single peer.
  virtual uint64_t ReplyTarget(TLinkMedium) const { return 0; }
  // Sends bytes to that requester; false when it is gone or can't take them.
  virtual bool WriteTo(TLinkMedium medium, uint64_t, const uint8_t* bytes, size_t count) {
    return Write(medium, bytes, count);
  }
  // The modem line devices know this name.
  virtual bool HasModemLine(const AnsiString& name) const = 0;
  // Opens the line and, unless the main form waits for a call, dials its
  // telephone number; false when either fails.
  virtual bool OpenModemLine(const AnsiString& name) = 0;
};

// The link's millisecond clock (the system's tick count).
class ModelClock {
 public:
  virtual ~ModelClock() = default;
  virtual uint32_t Now() const = 0;
};

// The main form's timers that the link drives.
enum class LinkTimer : uint8_t { Clock, CheckRunFlag, ClockSimu };

class ModelTimers {
 public:
  virtual ~ModelTimers() = default;
  virtual void SetEnabled(LinkTimer timer, bool enabled) = 0;
  virtual bool Enabled(LinkTimer timer) const = 0;
  virtual void SetInterval(LinkTimer timer, uint32_t ms) = 0;
  virtual uint32_t Interval(LinkTimer timer) const = 0;
  // A fixed pause of the link (after a protocol error, in a restart): ms
  // milliseconds of the link clock pass while the interface stays alive.
  virtual void Pause(uint32_t ms) = 0;
};

// The message pump of a waiting command.
class ModelWait {
 public:
  virtual ~ModelWait() = default;
  // Handles what is pending (received bytes, timers, input) and, with nothing
  // pending, sleeps until something arrives or at most maxMs of the clock pass.
  virtual void Pump(uint32_t maxMs) = 0;
};

// The areas of a system backup or restore, as the labels of its progress
// window name them.
enum class SysBackArea : uint8_t {
  Ladder,
  Bits,
  SpecialBits,
  Registers,
  SpecialRegisters,
  TimerCounter,
  FileRegisters
};

// The main form's link state of offline editing: a project open, no link.
inline constexpr uint8_t kLinkStateOffline = 1;

// The forms and commands of the main window that the link drives.
class ModelLinkForms {
 public:
  virtual ~ModelLinkForms() = default;
  // The main form's offline command, and its link state (1 offline editing).
  virtual void ActionOffLine() = 0;
  virtual void SetLinkState(uint8_t state) = 0;
  // Redraws the link and RUN pictures of the status bar.
  virtual void UpdateStatusImages() = 0;
  virtual void Beep() = 0;
  // The communication-trace window: its link item is ticked, and one more
  // line (a text or a hex dump) of its memo.
  virtual bool TraceLinkTicked() const = 0;
  virtual void AddTraceLine(const AnsiString& line) = 0;
  // The main form's "-DEBUG" option and its program-block operation in progress.
  virtual bool DebugMode() const = 0;
  virtual bool BlockOperationRunning() const = 0;
  // Every editor window's context menu in its RUN or STOP form.
  virtual void SetRunPopup(bool run) = 0;
  // The main form restricts the tool to specific models: their OS range.
  virtual bool SpecificModelRange(uint16_t& low, uint16_t& high) const = 0;
  // An OEM configuration restricts the models and this one is not in its module database.
  virtual bool IsUnknownOemModule(const AnsiString& model) const = 0;
  // The main form's gauge shown at a position (0-100), or hidden.
  virtual void SetGauge(bool, int) {}
  // The label of the progress window, while it is visible, shows this text.
  virtual void ShowProgressLabel(const AnsiString&) {}
  // The system-backup window's label of an area is enabled: its stage runs.
  virtual bool SysBackAreaEnabled(SysBackArea) const { return true; }
  // While that window is visible, the hint label of an area shows this range.
  virtual void ShowSysBackHint(SysBackArea, const AnsiString&) {}
  // The comparisons' progress window (TFormProgressBar): shown with the
  // caption of a string id, moved to a position (0-100), its cancel flag,
  // closed.
  virtual void ShowCompareProgress(int) {}
  virtual void SetCompareProgress(int) {}
  virtual bool CompareCancelled() const { return false; }
  virtual void CloseCompareProgress() {}
  // The program comparison's summary (its counts in the order of its rows)
  // with the report's lines behind it, shown modally.
  virtual void ShowCompareSummary(const std::vector<AnsiString>&, const std::vector<AnsiString>&) {}
  // The register comparison's difference lines in the text view, shown modally.
  virtual void ShowRegisterDiffs(const std::vector<AnsiString>&) {}
  // A monitoring round over every monitored element ended: the editors
  // repaint and a visible status page starts its refresh timer.
  virtual void MonitorRoundDone() {}
  // The main form's project-information command, where the user changes the
  // project's model or OS version after agreeing to it in a link question.
  virtual void ProjectInformation() {}
};

// What the RUN guards ask of the main window before a change reaches a
// running controller: its RUN-mode edit dialogs, its warned flag, the editor
// option and the active ladder editor.
class ModelRunGuard {
 public:
  // TFormRunEditMode's answer.
  enum Choice : uint8_t { Cancel, RunEdit, StopEdit };
  virtual ~ModelRunGuard() = default;
  virtual Choice AskRunEditMode() = 0;
  // Unless the user was warned already and asked to see it no more, marks
  // the warning given and shows TFormRunEditWarn; false when it was cancelled.
  virtual bool WarnRunEdit() = 0;
  // Marks the warning given without showing it (the simulator).
  virtual void SetRunEditWarned() = 0;
  // Switches the editor option that allows editing while the controller runs.
  virtual void SetRunEditMode(bool on) = 0;
  // The active ladder editor abandons its RUN-mode edit block: 1 it did, 0 it
  // refused, -1 there is no active editor.
  virtual int AbandonRunEditBlock() = 0;
  // The controller of an open RUN-mode edit block went: the block's networks
  // stay the program's, laid out into the image, the project changed.
  virtual void KeepRunEditBlock() {}
};
