#include "model/ModelHost.h"

#include <time.h>

#include "model/ModuleCatalog.h"
#include "model/QuietLinkForms.h"

namespace {

// One object serves six interfaces; assigning its address to a member of ModelHost picks the
// matching base.
class DetachedParts final : public ModelMessageWindow,
                            public ModelNotices,
                            public ModelBusyCursor,
                            public ModelStatusBar,
                            public ModelMainWindow,
                            public ModelEditors {
 public:
  void ClearCheckMessages() override {}
  void ShowDocked() override {}
  void AddMessage(uint32_t, uint32_t, int32_t, const AnsiString&) override {}
  void ShowMessage(const AnsiString&) override {}
  void ShowDebugMessage(const AnsiString&) override {}
  // Returns without waiting for a user, so callers get 0 as the pressed button.
  int ShowBox(const AnsiString&, int, int) override { return 0; }
  void SetBusy(bool) override {}
  void SetPanelText(int, const AnsiString&) override {}

  // A main window with the built-in naming table and no project modules.
  uint8_t LinkState() const override { return 0; }
  // Unlike most answers here this one is true: without a main window, element comments count as
  // kept in the program image.
  bool CommentsInProgram() const override { return true; }
  AnsiString SeriesName(int index) const override {
    static const char* const kSeries[] = {"VK", "Vke", "Vks", "Jq", "Jqz"};
    // Index 3 gives "Jq"; -1 or 5 gives an empty name instead of reading outside the table.
    return index >= 0 && index < 5 ? kSeries[index] : "";
  }
  bool IsBoardModule(const AnsiString&) const override { return false; }
  int OemNumber() const override { return 0; }
  bool OemActive() const override { return false; }
  AnsiString ProjectModelName() const override { return {}; }
  std::vector<AnsiString> IOModules() const override { return {}; }
  void ClearIOModules() override {}
  void AddIOModule(const AnsiString&) override {}
  void ClearPLCIOModules() override {}
  void AddPLCIOModule(const AnsiString&) override {}
  void UseCheckDone() override {}

  // Same answer as a dialog left without OK, so a replacement is not confirmed.
  bool ConfirmReplace(const std::vector<AnsiString>&) override { return false; }
  void RenameSection(const AnsiString&, const AnsiString&) override {}
  void ShowNetwork(TTvSection*, int) override {}
  void RebuildAll() override {}
  bool ScanPaused() const override { return false; }
  bool RunEditOption() const override { return false; }
};

// No transport: nothing opens, nothing is sent. The system's tick count as
// the clock; no timers, and pauses that take no time.
class DetachedLinkParts final : public ModelTransport,
                                public ModelClock,
                                public ModelTimers,
                                public ModelWait,
                                public QuietLinkForms,
                                public ModelRunGuard {
 public:
  bool Open(TLinkMedium) override { return false; }
  void Close(TLinkMedium) override {}
  // Agrees with Open: a caller that sends anyway learns that the bytes were not taken.
  bool Write(TLinkMedium, const uint8_t*, size_t) override { return false; }
  bool Active(TLinkMedium) const override { return false; }
  void Rebind(TLinkMedium) override {}
  bool HasModemLine(const AnsiString&) const override { return false; }
  bool OpenModemLine(const AnsiString&) override { return false; }

  uint32_t Now() const override {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Widened to 64 bits before multiplying, then cut to 32: 12 s and 345678901 ns give 12345. The
    // value wraps after about 49.7 days, so compare times by unsigned subtraction.
    return uint32_t(uint64_t(ts.tv_sec) * 1000 + uint64_t(ts.tv_nsec) / 1000000);
  }

  void SetEnabled(LinkTimer, bool) override {}
  // Settings are not remembered: a timer reads as disabled even right after SetEnabled with true.
  bool Enabled(LinkTimer) const override { return false; }
  void SetInterval(LinkTimer, uint32_t) override {}
  uint32_t Interval(LinkTimer) const override { return 0; }
  void Pause(uint32_t) override {}
  // Returns without sleeping, but Now still follows real time, so a loop that waits for a time
  // limit can end, though it spins until then.
  void Pump(uint32_t) override {}

  // No dialogs: a running controller keeps its program.
  Choice AskRunEditMode() override { return Cancel; }
  // False reads as a cancelled warning, in line with the Cancel answer above.
  bool WarnRunEdit() override { return false; }
  void SetRunEditWarned() override {}
  void SetRunEditMode(bool) override {}
  // Reports no active editor, which callers can tell from a refusal (0).
  int AbandonRunEditBlock() override { return -1; }
};

// No password dialog (a password is never given) and no progress window.
class DetachedTransferForms final : public ModelTransferForms {
 public:
  // Leaves the password argument untouched.
  bool AskProgramPassword(int, int, AnsiString&) override { return false; }
  int RunTransferWindow() override { return -1; }
  void SetProjectModified(uint8_t) override {}
};

DetachedParts gDetached;
DetachedTransferForms gDetachedTransferForms;
DetachedLinkParts gDetachedLinkParts;
DetachedLink gDetachedLink;
const ModuleCatalog gNoModules;

}  // namespace

ModelHost CompleteHost(const ModelHost& host) {
  // Works on a copy, so the caller's structure keeps its nulls; completing a host twice changes
  // nothing more.
  ModelHost h = host;
  if (h.messages == nullptr) h.messages = &gDetached;
  if (h.notices == nullptr) h.notices = &gDetached;
  if (h.busy == nullptr) h.busy = &gDetached;
  if (h.statusBar == nullptr) h.statusBar = &gDetached;
  if (h.link == nullptr) h.link = &gDetachedLink;
  if (h.mainWindow == nullptr) h.mainWindow = &gDetached;
  if (h.editors == nullptr) h.editors = &gDetached;
  if (h.modules == nullptr) h.modules = &gNoModules;
  // The link members are tested one by one, so a host may attach a real transport and still run on
  // the detached clock or timers.
  if (h.transport == nullptr) h.transport = &gDetachedLinkParts;
  if (h.clock == nullptr) h.clock = &gDetachedLinkParts;
  if (h.timers == nullptr) h.timers = &gDetachedLinkParts;
  if (h.wait == nullptr) h.wait = &gDetachedLinkParts;
  // The form answers come from QuietLinkForms, as DetachedLinkParts overrides none of them itself.
  if (h.linkForms == nullptr) h.linkForms = &gDetachedLinkParts;
  if (h.runGuard == nullptr) h.runGuard = &gDetachedLinkParts;
  if (h.transferForms == nullptr) h.transferForms = &gDetachedTransferForms;
  return h;
}
