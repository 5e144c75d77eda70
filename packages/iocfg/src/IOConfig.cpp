// The entry of the I/O configuration: picks the dialog of the generation.
#include "tviocfg/IOConfig.h"

#include <memory>
#include <optional>

#include "platform/QtGbk.h"
#include "tviocfg/FormIOConfig4.h"
#include "tviocfg/FormIOConfigEarly.h"

namespace {

// Everything a dialog of the generation gets.
struct IoConfigCall {
  unsigned char generation;
  unsigned char* block;
  unsigned char* block2;
  unsigned short* regs;
  const IoModuleList& modules;
  const SYSAdTpDefInf2& names;
  const AnsiString& title;
};

// Creates the form into its global pointer, fills it, shows it modally and
// frees it; true when it closed with OK.
template <class Form>
bool RunLater(Form*& global, const IoConfigCall& call) {
  if (!call.block || !call.block2 || !call.regs) return false;  // nothing to edit, nothing shown
  auto form = std::make_unique<Form>();
  global = form.get();
  if (!call.title.empty()) form->setWindowTitle(FromGbk(call.title));
  form->SetCode(call.block, call.block2, call.regs, &call.modules, &call.names);
  const bool ok = form->exec() == QDialog::Accepted;
  form.reset();
  global = nullptr;
  return ok;
}

// The same for a dialog of the early units: the block alone, its own caption.
template <class Form>
bool RunEarly(Form*& global, const IoConfigCall& call) {
  if (!call.block) return false;
  auto form = std::make_unique<Form>();
  global = form.get();
  form->SetCode(call.block);
  const bool ok = form->exec() == QDialog::Accepted;
  form.reset();
  global = nullptr;
  return ok;
}

// Runs the dialog of the call's generation and tells whether it closed with
// OK; nothing when no dialog serves the generation.
std::optional<bool> RunDialog(const IoConfigCall& call) {
  switch (call.generation) {
    case 2:
      return RunEarly(FormIOConfigMA2, call);
    case 3:
      return RunEarly(FormIOConfigMA3, call);
    case 18:
      return RunEarly(FormIOConfigMC2, call);
    case 19:
      return RunEarly(FormIOConfigMC3, call);
    case 4:
      return RunLater(FormIOConfigMA4, call);
    case 20:
      return RunLater(FormIOConfigMC4, call);
    case 5:
      return RunLater(FormIOConfigMA5, call);
    case 10:
      return RunLater(FormIOConfigMA55, call);
    default:
      return std::nullopt;
  }
}

}  // namespace

bool IOConfig(unsigned char generation, unsigned char* block, unsigned char* block2, unsigned short* regs,
              const IoModuleList* modules, const IoModuleNames* moduleNames, const AnsiString& title) {
  const SYSAdTpDefInf2 names = BuildModuleSlots(moduleNames ? *moduleNames : IoModuleNames());
  const IoModuleList none;
  const IoConfigCall call{generation, block, block2, regs, modules ? *modules : none, names, title};
  return RunDialog(call).value_or(true);
}
