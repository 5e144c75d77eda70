#include "model/ModelHost.h"

#include "model/ModuleCatalog.h"

namespace {

class DetachedParts final : public ModelMessageWindow,
                            public ModelNotices,
                            public ModelBusyCursor,
                            public ModelStatusBar,
                            public ModelLink,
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
  bool SendAndWait(const AnsiString&, bool, bool) override { return false; }
  AnsiString ReplyFrame() const override { return {}; }
  void WriteImageBytes(uint16_t, uint16_t) override {}
  void WriteProgramWord(uint16_t) override {}
  bool WriteSystemBlock(uint8_t) override { return false; }
  bool WriteRORFromValues(uint16_t, uint16_t) override { return false; }
  void ClearUnusedROR() override {}
  bool ReadRegisters(const AnsiString&, uint16_t*, int) override { return false; }
  void ResetMonitorPosition() override {}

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
const ModuleCatalog gNoModules;

}  // namespace

ModelHost CompleteHost(const ModelHost& host) {
  ModelHost h = host;
  if (h.messages == nullptr) h.messages = &gDetached;
  if (h.notices == nullptr) h.notices = &gDetached;
  if (h.busy == nullptr) h.busy = &gDetached;
  if (h.statusBar == nullptr) h.statusBar = &gDetached;
  if (h.link == nullptr) h.link = &gDetached;
  if (h.mainWindow == nullptr) h.mainWindow = &gDetached;
  if (h.editors == nullptr) h.editors = &gDetached;
  if (h.modules == nullptr) h.modules = &gNoModules;
  return h;
}
