// The expansion-module list of a project and the register texts a user types
// into the module and input pages of the I/O configuration (TvIoCfg10).
//
// Input: a byte choosing the slot names (defaults, or renames taken from the
// input), then zero-terminated texts: the first four are typed register,
// average and filter texts, the rest the module list.
//
// Contracts: every register text that is accepted shows again as a text that
// reads back to the same address; the check never accepts what storing
// refuses; page rows stay within their limits, in list order, each start
// register the one its text names; the 5.5x list stays within 12 IR words
// and two temperature modules; analog settings outside their words are
// never written; typed numbers stay in their ranges; filter bytes change
// only their own bits.
#include <array>
#include <string>

#include "InOutRules.h"
#include "ModuleSort.h"
#include "support/Contract.h"
#include "support/FuzzInput.h"
#include "tviocfg/ModuleAddr.h"
#include "tviocfg/ModuleSlots.h"

namespace {

void CheckRegisterText(const std::string& text) {
  unsigned short addr = 0;
  if (EditThStrToAddr(text.c_str(), addr)) {
    AnsiString back;
    unsigned short again = 0;
    if (!EditThAddrToStr(addr, back) || !EditThStrToAddr(back.c_str(), again) || again != addr)
      fuzz::Fail("a stored table start does not show again", text);
  } else if (addr != 0xFFFF || EditThAddrChk(0, text.c_str())) {
    fuzz::Fail("a refused table start is stored or checked as valid", text);
  }
  if (EditADStrToAddr(text.c_str(), addr)) {
    AnsiString back;
    int channel = -1;
    if (!EditADAddrToStr(addr, back) || !EditADPosChk(addr, channel) || channel < 0 || channel > 63)
      fuzz::Fail("an IR register has no text or channel", text);
  }
}

void CheckTypedNumbers(const std::string& text, unsigned char old) {
  int samples = 0, time = 0;
  if (iocfg::ParseAverage(text.c_str(), samples) == iocfg::AverageText::Valid &&
      (samples < 1 || samples > 16))
    fuzz::Fail("an average count outside 1-16", text);
  if (iocfg::ParseFilterTime(text.c_str(), time) == iocfg::TimeText::Valid && (time < 1 || time > 15))
    fuzz::Fail("a filter time outside 1-15", text);
  for (int item = -1; item < 8; ++item) {
    if ((iocfg::FrequencyByte(old, item, item & 2) & 0x8F) != (old & 0x8F))
      fuzz::Fail("a frequency changed more than bits 4-6", text);
    if ((iocfg::FilterByte(old, item, item + 2) & 0x70) != (old & 0x70))
      fuzz::Fail("a filter time changed bits 4-6", text);
  }
}

void CheckRows(const std::vector<iocfg::SortedModule>& rows, size_t limit, size_t modules) {
  if (rows.size() > limit) fuzz::Fail("more page rows than the page has", std::to_string(rows.size()));
  int last = -1;
  for (const iocfg::SortedModule& m : rows) {
    if (m.entry <= last || size_t(m.entry) >= modules) fuzz::Fail("page rows out of list order", "");
    last = m.entry;
    unsigned short addr = 0;
    if (!m.listRegister.empty() && (!EditADStrToAddr(m.listRegister.c_str(), addr) || addr != m.start))
      fuzz::Fail("a row's register text names another register", m.listRegister);
    if (m.listRegister.empty() && m.start < 384) fuzz::Fail("a row inside the IR area has no register", "");
  }
}

void CheckSort(const IoModuleList& modules, const std::vector<AnsiString>& names, iocfg::ModuleSet set) {
  const iocfg::ModuleSort s = iocfg::SortModules(modules, names, set);
  const size_t none = size_t(-1);
  CheckRows(s.analog, none, modules.size());
  CheckRows(s.loadCells, iocfg::kLoadCellRows, modules.size());
  CheckRows(s.ssi, iocfg::kSsiRows, modules.size());
  if (s.thCount != int(s.temperature.size())) fuzz::Fail("the temperature count differs from its rows", "");
  if (set == iocfg::ModuleSet::Ma55) {
    int words = 0;
    for (const auto& m : s.analog) words += m.irWords;
    for (const auto& m : s.temperature) words += m.irWords;
    if (words > 12 || s.thCount > 2) fuzz::Fail("the 5.5x list passed its limits", std::to_string(words));
  }
  // Every analog channel a page row shows has its place, and nothing else changes.
  std::array<unsigned short, 128> regs{};
  for (const auto& m : s.analog) {
    int c0 = 0;
    if (!EditADPosChk(m.start, c0)) continue;
    for (int i = 0; i < 6; ++i) {
      iocfg::SetAdBit14(regs.data(), c0 + i, true);
      iocfg::SetAdAverage(regs.data(), c0 + i, 16);
    }
  }
  for (size_t w = 0; w < regs.size(); ++w)
    if (regs[w] && (w < 20 || w > 55))
      fuzz::Fail("an analog setting landed outside its words", std::to_string(w));
}

void Run(const uint8_t* data, size_t size) {
  fuzz::FuzzInput in(data, size);
  const uint8_t choice = in.U8();
  std::string typed[4];
  for (std::string& t : typed) t = in.TextToZero();
  IoModuleList modules;
  while (!in.Empty() && modules.size() < 200) modules.push_back(in.TextToZero());

  IoModuleNames renames;
  if (choice & 1) {
    // The module list's first names renamed to the typed texts.
    for (size_t i = 0; i < modules.size() && i < 4; ++i) renames.push_back({modules[i], typed[i]});
  }
  const SYSAdTpDefInf2 slots = BuildModuleSlots(renames);
  std::vector<AnsiString> full, ma55;
  for (int k = 0; k < 25; ++k) full.emplace_back(slots.Name[k], strnlen(slots.Name[k], 16));
  for (int k = 25; k < 28; ++k) ma55.emplace_back(slots.Name[k], strnlen(slots.Name[k], 16));

  for (const std::string& t : typed) {
    CheckRegisterText(t);
    CheckTypedNumbers(t, choice);
  }
  CheckSort(modules, full, iocfg::ModuleSet::Full);
  CheckSort(modules, ma55, iocfg::ModuleSet::Ma55);
  for (const AnsiString& m : modules) {
    const int channels = iocfg::AnalogChannels(m.c_str(), full, iocfg::ModuleSet::Full);
    if (channels != 0 && channels != 2 && channels != 4 && channels != 6) fuzz::Fail("odd channel count", m);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunInput(data, size, Run);
}
