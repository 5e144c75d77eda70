#include "model/ModelHost.h"

#include "model/ModuleCatalog.h"

namespace {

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
  int ShowBox(const AnsiString&, int, int) override { return 0; }
  void SetBusy(bool) override {}
  void SetPanelText(int, const AnsiString&) override {}

  // A main window with the built-in naming table and no project modules.
  uint8_t LinkState() const override { return 0; }
  bool CommentsInProgram() const override { return true; }
  AnsiString SeriesName(int index) const override {
    static const char* const kSeries[] = {"VK", "Vke", "Vks", "Jq", "Jqz"};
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

  bool ConfirmReplace(const std::vector<AnsiString>&) override { return false; }
  void RenameSection(const AnsiString&, const AnsiString&) override {}
  void ShowNetwork(TTvSection*, int) override {}
  bool RunEditOption() const override { return false; }
};

DetachedParts gDetached;
DetachedLink gDetachedLink;
const ModuleCatalog gNoModules;

}  // namespace

ModelHost CompleteHost(const ModelHost& host) {
  ModelHost h = host;
  if (h.messages == nullptr) h.messages = &gDetached;
  if (h.notices == nullptr) h.notices = &gDetached;
  if (h.busy == nullptr) h.busy = &gDetached;
  if (h.statusBar == nullptr) h.statusBar = &gDetached;
  if (h.link == nullptr) h.link = &gDetachedLink;
  if (h.mainWindow == nullptr) h.mainWindow = &gDetached;
  if (h.editors == nullptr) h.editors = &gDetached;
  if (h.modules == nullptr) h.modules = &gNoModules;
  return h;
}
