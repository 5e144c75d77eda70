// The print dialog's settings, fonts, format page and buttons.
#include <QCheckBox>
#include <QFontDialog>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QSpinBox>
#include <algorithm>

#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "print/GlobalPrinter.h"
#include "print/PrintHost.h"
#include "print/QtReportCanvas.h"
#include "print/TFormPreview.h"
#include "print/TFormPrintEx.h"
#include "print/TFormPrintHead.h"
#include "print/TTvReportEx.h"
#include "tvutil/MsgBox.h"
#include "tvutil/QtFont.h"
#include "tvutil/Reg.h"
#include "widgets/ModalHook.h"

namespace {

// The store path shared by the loads and saves below; changing it would cut users off from the
// settings they already have.
const char kSection[] = "\\Printer";
constexpr int kSelectItemsFirst = 5711;
constexpr int kCaptionPrintPreview = 5712;
constexpr int16_t kTableKind = 2;  // TPrintListItem::Kind of a data table

// The chosen jobs may be printed: a table's contents only with the data
// password given; the rest is free.
bool MayPrint(const std::vector<TPrintListItem*>& jobs) {
  // BuildJobs has to fill the job list before this check, because only the kinds found in it
  // decide whether the password matters.
  const bool tables =
      std::any_of(jobs.begin(), jobs.end(), [](const TPrintListItem* j) { return j->Kind == kTableKind; });
  PrintHost* host = PrintForms();
  // The order of the tests matters: the host is asked last, so a print without data tables brings
  // up no password question.
  return !tables || host == nullptr || host->UnlockTableData();
}

// The option boxes kept in the store, with their value names.
struct StoredBox {
  // The name is the key in the store, so renaming it loses the user's saved choice. LoadSettings
  // and SaveSettings both walk this table through the member pointer, so a new box needs just one
  // more row.
  const char* name;
  QCheckBox* TFormPrintEx::*box;
};
// clang-format off
constexpr StoredBox kStoredBoxes[] = {
  {"LadUnitQ",   &TFormPrintEx::CBLadUnitQ},
  {"LadNetQ",    &TFormPrintEx::CBLadNetQ},
  {"LadDeviceQ", &TFormPrintEx::CBLadDeviceQ},
  {"LadStepNum", &TFormPrintEx::CBLadStepNum},
  {"CommentD",   &TFormPrintEx::CBDescriptionQ},
  {"CommentV",   &TFormPrintEx::CBDataQ},
  {"TableData",  &TFormPrintEx::CBTableValue},
};

struct StoredMargin {
  const char* name;
  int TTvPrinter::*margin;
  // 1 is top, 2 bottom, 3 left and 4 right, the same numbering TabSheetSetupShow uses for its
  // boxes.
  int side;  // of GetMarginRange
  int fallback;
};
constexpr StoredMargin kStoredMargins[] = {
  {"TopMargin",    &TTvPrinter::MarginTop,    1, 20},
  {"BottomMargin", &TTvPrinter::MarginBottom, 2, 20},
  {"LeftMargin",   &TTvPrinter::MarginLeft,   3, 8},
  {"RightMargin",  &TTvPrinter::MarginRight,  4, 8},
};
// clang-format on

// A stored margin outside what the page allows gives the default.
int LoadedMargin(const TTvPrinter& p, const StoredMargin& m) {
  int value = m.fallback, min = 0, max = 0;
  Reg.LoadInteger(kSection, m.name, value);
  p.GetMarginRange(m.side, min, max);
  // A bad value is replaced, not moved to the nearest limit: with a range of 5 to 100, a stored
  // top margin of 3 gives 20, not 5.
  return value >= min && value <= max ? value : m.fallback;
}

// A stored page-number format is used only when it fits its type; anything
// else prints the type's plain format.
void GuardPageNumber(TPaintHeader& h) {
  // The type is settled first, because the format is then checked against it and the default text
  // is chosen by it.
  if (h.PageNumType != 1 && h.PageNumType != 2) h.PageNumType = 1;
  if (!PageNumFmtFits(h.PageNumFmt, h.PageNumType)) h.PageNumFmt = LoadStr(h.PageNumType == 2 ? 5721 : 5720);
}

}  // namespace

// Margins are checked against Report->Printer as it stands at the call, so the same stored margin
// may pass for one printer and fall back for another. The margin boxes are not filled here;
// TabSheetSetupShow does that from the printer's values.
void TFormPrintEx::LoadSettings() {
  for (const StoredBox& s : kStoredBoxes) {
    bool on = false;
    Reg.LoadBoolean(kSection, s.name, on);
    (this->*s.box)->setChecked(on);
  }
  bool statusRef = true;
  Reg.LoadBoolean(kSection, "StatusRef", statusRef);
  RBStatusRef->setChecked(statusRef);
  // One stored flag drives both radio buttons, so they are set as opposites.
  RBStatusComment->setChecked(!statusRef);
  TTvPrinter& p = *Report->Printer;
  for (const StoredMargin& m : kStoredMargins) p.*m.margin = LoadedMargin(p, m);
  // SetMargins takes left, top, right, bottom, which is not the order of the table above.
  p.SetMargins(p.MarginLeft, p.MarginTop, p.MarginRight, p.MarginBottom);
  TPaintHeader& h = Report->Header;
  int option = h.Option;
  // The store holds an int but Option has 16 bits, so higher bits are dropped: 0x10003 becomes
  // 0x0003.
  if (Reg.LoadInteger(kSection, "HeaderOption", option)) h.Option = uint16_t(option & 0xFFFF);
  Reg.LoadStringA(kSection, "HeaderCaption", h.Caption);
  Reg.LoadInteger(kSection, "HeaderPageNumIndex", h.PageNumIndex);
  Reg.LoadInteger(kSection, "HeaderPageNumType", h.PageNumType);
  Reg.LoadStringA(kSection, "HeaderPageNumFmt", h.PageNumFmt);
  Reg.LoadInteger(kSection, "HeaderPageNumLoc", h.PageNumLoc);
  // Runs after both the type and the format are read, since it judges them together.
  GuardPageNumber(h);
  for (size_t i = 0; i < Report->Fonts.size(); ++i) {
    TFont& font = Report->Fonts[i];
    // Starting from a fresh font clears whatever an earlier load or the font dialog left in this
    // slot before the stored font is read over the defaults.
    font = TFont();
    font.Name = "Lucida Console";
    font.SetSize(8);
    font.Color = 0x000000;
    // The slot number is part of the key, so reordering Fonts would give users' stored fonts to
    // other texts.
    Reg.LoadFont(kSection, Format("Font_%d", int(i)), &font);
  }
  Reg.LoadForm(this, 2);
}

// Mirrors LoadSettings name by name; a key changed in one must change in the other. Margins are
// taken from the printer, not from the boxes, because EditLimitChange has already passed the
// boxes' values on.
void TFormPrintEx::SaveSettings() {
  for (const StoredBox& s : kStoredBoxes) Reg.SaveBoolean(kSection, s.name, (this->*s.box)->isChecked());
  Reg.SaveBoolean(kSection, "StatusRef", RBStatusRef->isChecked());
  const TTvPrinter& p = *Report->Printer;
  for (const StoredMargin& m : kStoredMargins) Reg.SaveInteger(kSection, m.name, p.*m.margin);
  const TPaintHeader& h = Report->Header;
  Reg.SaveInteger(kSection, "HeaderOption", h.Option);
  Reg.SaveString(kSection, "HeaderCaption", h.Caption);
  Reg.SaveInteger(kSection, "HeaderPageNumIndex", h.PageNumIndex);
  Reg.SaveInteger(kSection, "HeaderPageNumType", h.PageNumType);
  Reg.SaveString(kSection, "HeaderPageNumFmt", h.PageNumFmt);
  Reg.SaveInteger(kSection, "HeaderPageNumLoc", h.PageNumLoc);
  for (size_t i = 0; i < Report->Fonts.size(); ++i)
    Reg.SaveFont(kSection, Format("Font_%d", int(i)), &Report->Fonts[i]);
  Reg.SaveForm(this, 2);
}

// Label i shows font slot i, so Fonts must have at least as many entries as FontTexts. The default
// font reads "[Lucida Console - 8]".
void TFormPrintEx::RefreshFontTexts() {
  for (size_t i = 0; i < FontTexts.size(); ++i) {
    const TFont& font = Report->Fonts[i];
    FontTexts[i]->setText(FromGbk(Format("[%s - %d]", font.Name.c_str(), font.Size())));
  }
}

// The index is a slot of Report->Fonts and is not checked here. The reference lets an accepted
// choice go straight into the report, while a cancelled dialog leaves the font and the labels as
// they were.
void TFormPrintEx::FontButtonClick(int index) {
  TFont& font = Report->Fonts[index];
  QFontDialog dialog(FontToQFont(font), this);
  dialog.setObjectName("FontDialog");
  if (ExecModal(dialog) != QDialog::Accepted) return;
  QFontToFont(dialog.currentFont(), font);
  RefreshFontTexts();
}

// The printer is bound first, because TabSheetSetupShow reads the paper text and margin ranges of
// the new device.
void TFormPrintEx::BindPrinter() {
  Report->Printer->SetPrinter(&GlobalPrinter());
  TabSheetSetupShow();
  PaintBox->update();
}

void TFormPrintEx::BitBtnPreviewClick() {
  if (!BuildJobs()) {
    InformationBox(kSelectItemsFirst, kCaptionPrintPreview);
    return;
  }
  if (!MayPrint(Report->Jobs)) return;
  // Built on first use and kept for later previews, so the report is handed over again on each
  // click.
  if (!FormPreview) FormPreview = new TFormPreview(this);
  FormPreview->SetReport(Report.get());
  if (QWidget* main = parentWidget() ? parentWidget()->window() : nullptr)
    FormPreview->setGeometry(main->geometry());
  ExecModal(*FormPreview);
}

void TFormPrintEx::BitBtnSetupClick() {
  if (RunPrinterSetup(this)) BindPrinter();
}

void TFormPrintEx::TvBtnPanelOkClick() {
  if (!BuildJobs()) {
    InformationBox(kSelectItemsFirst, kCaptionPrintPreview);
    setResult(QDialog::Rejected);  // the dialog stays open
    return;
  }
  if (!MayPrint(Report->Jobs)) {
    setResult(QDialog::Rejected);
    return;
  }
  // BindPrinter must come before Print: the setup may have changed the paper, and the pages are
  // laid out from the metrics taken at binding.
  if (RunPrinterSetup(this)) {
    BindPrinter();
    Report->Print();
  }
  accept();
}

// The header dialog edits copies of the header and of font slot 5, the one StartPage draws the
// caption in. Both are written back only on acceptance.
void TFormPrintEx::ButtonPageHeadClick() {
  if (!FormPrintHead) FormPrintHead = new TFormPrintHead(this);
  FormPrintHead->SetHeader(Report->Header);
  FormPrintHead->SetMemoFont(Report->Fonts[5]);
  if (ExecModal(*FormPrintHead) != QDialog::Accepted) return;
  FormPrintHead->GetHeader(Report->Header);
  Report->Fonts[5] = FormPrintHead->MemoFont();
}

void TFormPrintEx::TabSheetSetupShow() {
  const TTvPrinter& p = *Report->Printer;
  LabelPagesize->setText(FromGbk(p.GetPaperSizeText()));
  const std::pair<QSpinBox*, int> sides[] = {{EditLimitT, p.MarginTop},
                                             {EditLimitB, p.MarginBottom},
                                             {EditLimitL, p.MarginLeft},
                                             {EditLimitR, p.MarginRight}};
  for (int side = 1; side <= 4; ++side) {
    auto [edit, margin] = sides[side - 1];
    // Signals are held while some boxes still show old values: EditLimitChange writes all four
    // margins at once and would store a mixed set. It is called once after the loop instead.
    const QSignalBlocker block(edit);
    int min = 0, max = 0;
    p.GetMarginRange(side, min, max);
    // The range goes before the value, since a spin box clamps to its current range: with an old
    // maximum of 50, a margin of 60 would end up as 50.
    edit->setRange(min, max);
    edit->setValue(margin);
    edit->setToolTip(FromGbk(p.GetMarginRangeText(side)));
  }
  // Writes the boxes back to the printer, so a margin that was clamped to the new paper's range is
  // also the one used for printing.
  EditLimitChange();
}

void TFormPrintEx::EditLimitChange() {
  // A spin box always holds a number inside its range.
  Report->Printer->SetMargins(EditLimitL->value(), EditLimitT->value(), EditLimitR->value(),
                              EditLimitB->value());
  PaintBox->update();
}

void TFormPrintEx::PaintBoxPaint() {
  // Qt lets a painter open on a widget only during its paint event, so this must run from
  // PaintBox's own. The canvas borrows the painter and is declared after it, so it is gone first.
  QPainter painter(PaintBox);
  QtReportCanvas canvas(&painter);
  const TTvPrinter& p = *Report->Printer;
  DrawMarginSketch(canvas, p.Metrics(), {p.LeftPx, p.TopPx, p.WidthPx, p.HeightPx}, PaintBox->width(),
                   PaintBox->height());
}
