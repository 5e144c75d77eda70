// The module tables of the temperature, load-cell and SSI pages read from a
// project's register words and table starts, and the register ranges and
// range check of the start texts a user types (TvIoCfg10).
//
// Input: six bytes of table starts (SSI, load cell, temperature, low byte
// first), a byte of row kinds, 128 register words (high byte first), then
// zero-terminated texts: the eight start edits (temperature table, read,
// work; load-cell table, read, work; SSI table, read).
//
// Contracts: a loaded page selects only items its boxes have; storing a
// loaded page writes only its table's words and start bytes, and loading
// what was stored gives the same page again; the ranges count their
// registers as the rows give them and show texts that read back; the check
// names a fault of the page it found it on, and passes pages without tables.
#include <array>
#include <cstring>
#include <string>

#include "ModuleRanges.h"
#include "ModuleTables.h"
#include "support/Contract.h"
#include "support/FuzzInput.h"
#include "tviocfg/ModuleAddr.h"

namespace {

using Regs = std::array<unsigned short, 128>;
using Block2 = std::array<unsigned char, 256>;

bool Within(int index, int items) { return index >= -1 && index < items; }

// Only the words [first, end) and the two start bytes at ref may differ.
void CheckOnlyItsWords(const Regs& a, const Regs& b, int first, int end, const Block2& x, const Block2& y,
                       int ref, const char* page) {
  for (int w = 0; w < 128; ++w)
    if ((w < first || w >= end) && a[size_t(w)] != b[size_t(w)])
      fuzz::Fail("a page wrote another's word", page);
  for (int i = 0; i < 256; ++i)
    if (i != ref && i != ref + 1 && x[size_t(i)] != y[size_t(i)])
      fuzz::Fail("a page wrote another start", page);
}

void CheckTemperature(const Regs& regs, const Block2& block2, uint8_t kinds) {
  iocfg::ThPage page;
  page.moduleCount = kinds & 0x0F;
  for (size_t i = 0; i < page.kind.size(); ++i) page.kind[i] = int((kinds + i * 5) % 10) - 1;
  iocfg::LoadThPage(regs.data(), block2.data(), page);
  if (!Within(page.unit, 2) || !Within(page.average, 4) || !Within(page.rate, 2))
    fuzz::Fail("a temperature selector past its items", "");
  for (size_t i = 0; i < page.sensor.size(); ++i) {
    const iocfg::SensorList list = iocfg::ThSensorList(page.kind[i]);
    const int items = list == iocfg::SensorList::Thermocouple ? 8 : list == iocfg::SensorList::Rtd ? 4 : 0;
    if (!Within(page.sensor[i], items)) fuzz::Fail("a sensor past its list", std::to_string(i));
  }
  Regs stored = regs;
  Block2 starts = block2;
  iocfg::StoreThPage(page, stored.data(), starts.data());
  CheckOnlyItsWords(regs, stored, 0, 14, block2, starts, 254, "temperature");
  iocfg::ThPage again = page;
  iocfg::LoadThPage(stored.data(), starts.data(), again);
  if (again.table != page.table || again.read != page.read || again.work != page.work ||
      again.sensor != page.sensor || (!page.table.empty() && again.unit != page.unit))
    fuzz::Fail("a stored temperature page loads otherwise", page.table);
}

void CheckLoadCells(const Regs& regs, const Block2& block2, uint8_t kinds) {
  iocfg::LcPage page;
  page.count = kinds >> 3;
  for (size_t i = 0; i < page.kind.size(); ++i) page.kind[i] = iocfg::LcKind((kinds + i) % 3);
  iocfg::LoadLcPage(regs.data(), block2.data(), page);
  for (size_t i = 0; i < page.row.size(); ++i) {
    const iocfg::LcRow& r = page.row[i];
    const int rates = page.kind[i] == iocfg::LcKind::OneChannel ? 6 : 4;
    if (!Within(r.span0, 4) || !Within(r.span1, 4) || !Within(r.rate, rates) || !Within(r.average, 4))
      fuzz::Fail("a load-cell selector past its items", std::to_string(i));
  }
  Regs stored = regs;
  Block2 starts = block2;
  iocfg::StoreLcPage(page, stored.data(), starts.data());
  CheckOnlyItsWords(regs, stored, 64, 84, block2, starts, 252, "load cell");
  iocfg::LcPage again = page;
  iocfg::LoadLcPage(stored.data(), starts.data(), again);
  if (again.table != page.table || again.read != page.read || again.work != page.work)
    fuzz::Fail("a stored load-cell page loads otherwise", page.table);
}

void CheckSsi(const Regs& regs, const Block2& block2, uint8_t kinds) {
  iocfg::SiPage page;
  page.count = kinds & 7;
  iocfg::LoadSiPage(regs.data(), block2.data(), page);
  for (const iocfg::SiRow& r : page.row)
    if (!Within(r.bits, 21) || !Within(r.code, 2) || !Within(r.sign, 2))
      fuzz::Fail("an SSI selector past its items", "");
  Regs stored = regs;
  Block2 starts = block2;
  iocfg::StoreSiPage(page, stored.data(), starts.data());
  CheckOnlyItsWords(regs, stored, 96, 103, block2, starts, 250, "SSI");
  iocfg::SiPage again = page;
  iocfg::LoadSiPage(stored.data(), starts.data(), again);
  for (size_t i = 0; i < page.row.size(); ++i)
    if (!page.table.empty() && int(i) < page.count &&
        again.row[i].bits != (page.row[i].bits < 0 ? 0 : page.row[i].bits))
      fuzz::Fail("a stored SSI row loads otherwise", page.table);
}

void CheckLabel(const AnsiString& label) {
  if (label.empty() || label == "()") return;
  const size_t tilde = label.find('~');
  if (label.front() != '(' || label.back() != ')' || tilde == AnsiString::npos)
    fuzz::Fail("a malformed range", label);
  unsigned short a = 0, b = 0;
  if (!EditThStrToAddr(label.substr(1, tilde - 1).c_str(), a) ||
      !EditThStrToAddr(label.substr(tilde + 1, label.size() - tilde - 2).c_str(), b))
    fuzz::Fail("a range text that does not read back", label);
}

void CheckRanges(const std::array<std::string, 8>& t, uint8_t kinds) {
  std::vector<int> channels;
  for (int i = 0; i < (kinds & 0x0F) && i < 8; ++i) channels.push_back(iocfg::ThChannels(i % 9));
  std::vector<bool> two;
  for (int i = 0; i < (kinds >> 4); ++i) two.push_back((kinds >> (i % 8)) & 1);
  const int ssi = kinds & 3;
  const iocfg::PageRanges th = iocfg::ThRanges(t[0].c_str(), t[1].c_str(), t[2].c_str(), channels);
  const iocfg::PageRanges lc = iocfg::LcRanges(t[3].c_str(), t[4].c_str(), t[5].c_str(), two);
  const iocfg::PageRanges si = iocfg::SiRanges(t[6].c_str(), t[7].c_str(), ssi);
  for (const iocfg::PageRanges* r : {&th, &lc, &si}) {
    CheckLabel(r->tableLabel);
    CheckLabel(r->readLabel);
    CheckLabel(r->workLabel);
  }
  int read = 0;
  for (int c : channels) read += c;
  if (th.readLen != read || th.rowLabels.size() != channels.size())
    fuzz::Fail("temperature reads miscounted", t[1]);
  int lcRead = 0;
  for (bool b : two) lcRead += b ? 32 : 16;
  if (lc.readLen != lcRead || si.readLen != 6 * ssi) fuzz::Fail("load-cell or SSI reads miscounted", t[4]);

  const iocfg::RangeFault f =
      iocfg::CheckThLabSAddr({t[0].c_str(), t[1].c_str(), t[2].c_str(), th.tableLen, th.readLen, th.workLen},
                             {t[3].c_str(), t[4].c_str(), t[5].c_str(), lc.tableLen, lc.readLen, lc.workLen},
                             {t[6].c_str(), t[7].c_str(), "", si.tableLen, si.readLen, 0});
  unsigned short addr = 0;
  const bool tables[] = {EditThStrToAddr(t[0].c_str(), addr), EditThStrToAddr(t[3].c_str(), addr),
                         EditThStrToAddr(t[6].c_str(), addr)};
  if (f.edit == iocfg::StartEdit::None) return;
  const int page = int(f.page) - 1;
  if (page < 0 || page > 2 || !tables[page] || f.captionId != 9100 + 10 * page || f.textId <= f.captionId ||
      f.textId > f.captionId + 5)
    fuzz::Fail("a fault on a page without a table or with another page's text", std::to_string(f.textId));
}

void Run(const uint8_t* data, size_t size) {
  fuzz::FuzzInput in(data, size);
  Block2 block2{};
  in.CopyTo(block2.data() + 250, 6, 6);
  const uint8_t kinds = in.U8();
  Regs regs{};
  for (unsigned short& w : regs) w = in.U16();
  std::array<std::string, 8> texts;
  for (std::string& t : texts) t = in.TextToZero();

  CheckTemperature(regs, block2, kinds);
  CheckLoadCells(regs, block2, kinds);
  CheckSsi(regs, block2, kinds);
  CheckRanges(texts, kinds);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunInput(data, size, Run);
}
