#pragma once
// What the connection manager asks of the program around it: the windows it
// opens (the connection wizard, the search window of the detection, the
// time-out settings, the station search), opening a link from a profile, the
// modem devices, the serial devices present, the status bar, and the central PLC object with the main
// form's clock timer for the detection's probes.
#include <vector>

#include "link/LinkMediumControls.h"
#include "link/core/LinkProfiles.h"
#include "link/core/ProbePlan.h"
#include "link/core/SerialPortList.h"
#include "platform/AnsiString.h"

class TTvPLC;
class ModelTimers;

// The search window's choices for a detection.
struct ProbeSearch {
  ProbePlan plan;
  // The port device chosen in the window's port list; empty keeps the profile's port.
  AnsiString portDevice;
};

class LinkManagerHost {
 public:
  virtual ~LinkManagerHost() = default;
  // The connection wizard, its name field holding name and its address box
  // offering addresses; false unless it closed with OK.
  virtual bool RunWizard(const AnsiString& name, const std::vector<AnsiString>& addresses,
                         LinkWizardFields& fields) = 0;
  // The search window with the profile's port as its default port; false
  // unless it closed with OK. Its OK has set the clock timer's interval (the
  // search time-out x 100 ms) and the probe limit of the PLC object.
  virtual bool RunSearchWindow(const AnsiString& defaultPort, ProbeSearch& search) = 0;
  // The time-out and retry settings, modal.
  virtual void RunAdvanceSettings() = 0;
  // The station search of a multi-drop line, modal; it works on the
  // manager's selected profile.
  virtual void RunStationSearch() = 0;
  // Opens the link the profile names; false when it can't be opened.
  virtual bool OpenLink(const LinkIniInf& profile) = 0;
  // The modem line devices' names, in device order.
  virtual std::vector<AnsiString> ModemNames() const = 0;
  // The settings of modem line index in their dialog; true when they were
  // changed and stored (ModemNames then follows them).
  virtual bool EditModemLine(int index) = 0;
  // The PC's serial devices present now, by device path.
  virtual std::vector<SerialPortEntry> SerialPorts() const = 0;
  // A panel of the main form's status bar.
  virtual void SetPanelText(int panel, const AnsiString& text) = 0;
  // Automatic mode with a network address on the command line; nullptr otherwise.
  virtual const LinkAutoNet* AutoNet() const = 0;
  virtual TTvPLC& PLC() = 0;
  virtual ModelTimers& Timers() = 0;
};

// The line settings of host for the modem controls of its dialogs.
inline ModemLineEditor ModemLineEditorOf(LinkManagerHost& host) {
  return [&host](int index) -> std::optional<std::vector<AnsiString>> {
    if (!host.EditModemLine(index)) return std::nullopt;
    return host.ModemNames();
  };
}
