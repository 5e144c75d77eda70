// The connection manager of the main window: made on first use with a host
// that opens its links through the main form, with the station check that
// works on its selected profile, and the profile it has selected for the
// commands that meet the controller.
#include <QDialog>
#include <optional>

#include "frame/MainFormHost.h"
#include "frame/TFormLinkWizard.h"
#include "frame/TQuillon.h"
#include "link/LinkManagerHost.h"
#include "link/LinkTransports.h"
#include "link/TFormLink.h"
#include "link/TFormLinkAdvance.h"
#include "link/TFormSchPLCSTs.h"
#include "link/TFormSchPLCSer.h"
#include "model/TTvPLC.h"
#include "widgets/ModalHook.h"

namespace {

// The search window the program made at start; a window without it (tests
// that make the main form alone) gets one of its own on first use.
TFormSchPLCSer& SearchForm(QWidget* owner) {
  if (FormSchPLCSer == nullptr) {
    FormSchPLCSer = new TFormSchPLCSer(owner);
    QObject::connect(FormSchPLCSer, &QObject::destroyed, [] { FormSchPLCSer = nullptr; });
  }
  return *FormSchPLCSer;
}

// What the manager asks of the main form.
class MainLinkManager final : public LinkManagerHost {
 public:
  explicit MainLinkManager(TQuillon& form) : form_(form) {
    // The address of the command line counts even after the first command
    // took its given-flag: the manager is made on first use, which may be
    // that command.
    if (form.AutoLinkText.Flag || !form.AutoLinkText.Text.empty())
      autoNet_ = LinkAutoNet{form.AutoLinkText.Text, form.AutoLinkPort};
  }

  bool RunWizard(const AnsiString& name, const std::vector<AnsiString>& addresses,
                 LinkWizardFields& fields) override {
    return RunLinkWizard(FormLink, name, addresses, ModemNames(), SerialPorts(), fields,
                         ModemLineEditorOf(*this));
  }
  bool RunSearchWindow(const AnsiString& defaultPort, ProbeSearch& search) override {
    TFormSchPLCSer& window = SearchForm(&form_);
    window.ProfilePort = defaultPort;
    if (ExecModal(window) != QDialog::Accepted) return false;
    search = window.Search();
    return true;
  }
  void RunAdvanceSettings() override {
    if (FormLinkAdvance) ExecModal(*FormLinkAdvance);
  }
  void RunStationSearch() override {
    if (FormSchPLCSTs) ExecModal(*FormSchPLCSTs);
  }
  bool OpenLink(const LinkIniInf& profile) override { return form_.OpenLink(profile); }
  std::vector<AnsiString> ModemNames() const override {
    return dynamic_cast<const LinkTransports&>(*::PLC->Host().transport).modem.devices;
  }
  bool EditModemLine(int index) override { return form_.EditModemLine(index, SerialPorts()); }
  // The ports the search window lists, from the same place.
  std::vector<SerialPortEntry> SerialPorts() const override {
    return ListSerialPorts(SearchForm(&form_).SysRoot);
  }
  void SetPanelText(int panel, const AnsiString& text) override { form_.SetStatusPanelText(panel, text); }
  const LinkAutoNet* AutoNet() const override { return autoNet_ ? &*autoNet_ : nullptr; }
  TTvPLC& PLC() override { return *::PLC; }
  ModelTimers& Timers() override { return *::PLC->Host().timers; }

 private:
  TQuillon& form_;
  std::optional<LinkAutoNet> autoNet_;
};

}  // namespace

TFormLink& TQuillon::LinkForm() {
  if (FormLink == nullptr) {
    // The host lives as long as the window, which saves its profiles when it goes.
    auto* host = new MainLinkManager(*this);
    FormLink = new TFormLink(*host, this);
    FormSchPLCSTs = new TFormSchPLCSTs(*host, *FormLink, SearchForm(this), this);
    // The station check works on the manager's profile: it goes first.
    QObject::connect(FormLink, &QObject::destroyed, [host] {
      delete FormSchPLCSTs;
      FormSchPLCSTs = nullptr;
      delete host;
      FormLink = nullptr;
    });
  }
  return *FormLink;
}

bool TQuillon::AskLinkProfile() { return ExecModal(LinkForm()) == QDialog::Accepted; }

const LinkIniInf* TQuillon::SelectedLinkProfile() { return LinkForm().SelectedProfile(); }
