// The print list and the report driver: one pass over the jobs draws their
// pages and collects their text lines for Report.txt.
#include <iterator>

#include "model/TTvPLC.h"
#include "platform/AtomicFile.h"
#include "platform/Paths.h"
#include "platform/StringTable.h"
#include "print/TTvReportEx.h"
#include "tvutil/MsgBox.h"

namespace {

constexpr uint16_t kLadderPages = 0x1000;
constexpr uint16_t kMnemonics = 0x2000;
constexpr int kCaptionPrintPreview = 5712;
constexpr int kTitleTooLarge = 5701;
constexpr int kPrinterRefused = 5702;

}  // namespace

TTvReportEx::TTvReportEx() : Printer(std::make_unique<TTvPrinter>(false)) {
  Header.PageNumFmt = LoadStr(5720);
  for (TFont& font : Fonts) {
    font.Name = "Lucida Console";
    font.SetSize(8);
    font.Color = 0x000000;
  }
}

TTvReportEx::~TTvReportEx() { ClearItems(); }

int TTvReportEx::AddItem(int16_t kind, uint16_t code, int16_t param, uint16_t options,
                         const AnsiString& caption) {
  auto item = std::make_unique<TPrintListItem>();
  item->Kind = kind;
  item->Code = code;
  item->Param = param;
  item->Options = options;
  item->Caption = caption;
  Items.push_back(std::move(item));
  return 1;
}

bool TTvReportEx::ClearItems() {
  Items.clear();
  return true;
}

TPLCMem* TTvReportEx::ProjectImage() const {
  if (Image) return Image;
  return PLC ? PLC->ProjectMem.get() : nullptr;
}

// The text listings by item code. Codes without a row print nothing.
TTvReportEx::Listing TTvReportEx::ListingOf(uint16_t code) {
  struct Row {
    uint16_t code;
    Listing listing;
  };
  // clang-format off
  static constexpr Row kListings[] = {
    {0x1000, &TTvReportEx::ListUnitComments},
    {0x1001, &TTvReportEx::ListNetComments},
    {0x1002, &TTvReportEx::ListElementComments},
    {0x2000, &TTvReportEx::ListTextTable},
    {0x2001, &TTvReportEx::ListLinkTable},
    {0x2002, &TTvReportEx::ListLinkTable},
    {0x2003, &TTvReportEx::ListServoParamTable},
    {0x2004, &TTvReportEx::ListServoCmdTable},
    {0x2005, &TTvReportEx::ListGeneralCommTable},
    {0x2006, &TTvReportEx::ListRegisterTable},
    {0x2007, &TTvReportEx::ListModbusTable},
    {0x2008, &TTvReportEx::ListMultiAxisTable},
    {0x3000, &TTvReportEx::ListStatusPage},
    {0x4000, &TTvReportEx::ListIOConfig},
    {0x4001, &TTvReportEx::ListMemoryAllocation},
    {0x4002, &TTvReportEx::ListROR},
    {0x4003, &TTvReportEx::ListCrossReference},
  };
  // clang-format on
  for (const Row& row : kListings)
    if (row.code == code) return row.listing;
  return nullptr;
}

void TTvReportEx::RunLadderJob(TPrintListItem* item, bool& newPage) {
  if (item->Options & kLadderPages) {
    CalcCellMetrics(item->Options);
    PrintLadder(item);
    newPage = true;
  }
  if (item->Options & kMnemonics) {
    if (newPage) {
      Printer->NewPage();
      StartPage();
    }
    CalcCellMetrics(item->Options);
    PrintMnemonic(item);
    newPage = true;
  }
}

bool TTvReportEx::Execute() {
  if (Jobs.empty()) return true;
  TTvPrinter& p = *Printer;
  if (!p.BeginDoc()) {
    // The printer would not open a document (one not ready, or an output file
    // that cannot be written): nothing went out, and the user hears of it.
    WarningBox(kPrinterRefused, kCaptionPrintPreview);
    return false;
  }
  if (!StartPage()) {
    p.EndDoc();
    WarningBox(kTitleTooLarge, kCaptionPrintPreview);
    return false;
  }
  TStringList itemLines, reportLines;
  bool newPage = false;
  for (TPrintListItem* job : Jobs) {
    ItemOptions = job->Options;
    if (newPage) {
      p.NewPage();
      StartPage();
      newPage = false;
    }
    if (job->Code <= 2) {
      RunLadderJob(job, newPage);
    } else if (Listing listing = ListingOf(job->Code)) {
      newPage = (this->*listing)(job, &itemLines, true);
    }
    for (int i = 0; i < itemLines.Count(); ++i) reportLines.Add(itemLines[i]);
    itemLines.Clear();
  }
  p.EndDoc();
  if (reportLines.Count() > 0) SaveReport(reportLines);
  if (p.Preview) TotalPages = int(p.Pages.size());
  return true;
}

AnsiString TTvReportEx::ReportPath() { return ProgramDir() + "/Report.txt"; }

void TTvReportEx::SaveReport(const TStringList& lines) const {
  const AnsiString text = lines.GetText();
  const AnsiString path = ReportPath();
  if (!WriteFileAtomic(path, text.data(), text.size()))
    MsgBoxStr("Cannot create file " + path, kCaptionPrintPreview, MB_OK | MB_ICONEXCLAMATION);
}

void TTvReportEx::Preview() {
  Printer->Preview = true;
  Printer->Measuring = true;
  Execute();
  Printer->Measuring = false;
  Execute();
}

bool TTvReportEx::Print() {
  Printer->Preview = true;
  Printer->Measuring = true;
  const bool counted = Execute();
  Printer->Measuring = false;
  Printer->Preview = false;
  // A first page that can't be started fails the printer's pass alike: the
  // user has had the warning once, and the printer gets no empty job.
  if (!counted) return false;
  return Execute();
}
