#include "model/ModelHost.h"

namespace {

class DetachedParts final : public ModelMessageWindow,
                            public ModelNotices,
                            public ModelBusyCursor,
                            public ModelStatusBar,
                            public ModelLink {
 public:
  void ClearCheckMessages() override {}
  void ShowDocked() override {}
  void AddMessage(uint32_t, uint32_t, int32_t, const AnsiString&) override {}
  void ShowMessage(const AnsiString&) override {}
  void ShowDebugMessage(const AnsiString&) override {}
  void SetBusy(bool) override {}
  void SetPanelText(int, const AnsiString&) override {}
  bool Connected() const override { return false; }
  bool Simulating() const override { return false; }
  uint16_t CPUType() const override { return 0; }
  uint8_t StatusByte(int) const override { return 0; }
  void ResetForProject() override {}
  bool DownloadProgram() override { return false; }
  void AbandonDownload() override {}
};

DetachedParts gDetached;

}  // namespace

ModelHost CompleteHost(const ModelHost& host) {
  ModelHost h = host;
  if (h.messages == nullptr) h.messages = &gDetached;
  if (h.notices == nullptr) h.notices = &gDetached;
  if (h.busy == nullptr) h.busy = &gDetached;
  if (h.statusBar == nullptr) h.statusBar = &gDetached;
  if (h.link == nullptr) h.link = &gDetached;
  return h;
}
