/*
 * Edits a text table in a memo and previews the result below it. The memo holds the working copy:
 * each change sends its stored form through CheckTextTable, whose words go to words_ and their
 * count to the table's DataLen, whose state colours the text and whose lines fill the preview.
 * SetTable loads the memo from the table, and OK writes the text and words_ back together once
 * they fit. The caret's position is also kept in the table, so GetEditPos has to run before
 * UpdateStatus for the status bar to show it.
 */
#include "tables/TFormASCIITab.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <iterator>

#include "editor/EditorFileDialogs.h"
#include "editor/dialogs/DialogPanels.h"
#include "platform/AtomicFile.h"
#include "platform/QtGbk.h"
#include "platform/StringList.h"
#include "tables/TFormASCIIPOut.h"
#include "tables/TableCalculator.h"
#include "tables/TableCaptionPanels.h"
#include "tables/TableFormParts.h"
#include "tables/core/TTableInf.h"
#include "tables/core/TableUI.h"
#include "tables/core/TextTableContent.h"
#include "tvutil/MsgBox.h"
#include "tvutil/Reg.h"
#include "tvwin/BtnPanel.h"
#include "tvwin/SysColors.h"
#include "widgets/ModalHook.h"

namespace {

constexpr int kCaption = 7050;           // "表格编辑"
constexpr int kTooLong = 7097;           // "资料容量超出范围!"
constexpr int kFileNotRead = 4094;       // "档案格式有错误,无法开启档案!"
constexpr int kFileNotWritten = 4452;    // "档案无法写入!"
constexpr unsigned short kSizeOnly = 2;  // the form keeps its size, not its place
constexpr int kPanelWidths[] = {170, 150, 160, 160};
constexpr char kTextFilter[] = "Text File [*.txt]|*.txt|All File [*.*]|*.*";

// Used when the check calls the text neither valid nor invalid.
constexpr TColor kColourRaw = clBlack;
constexpr TColor kColourValid = 0x008000;
constexpr TColor kColourInvalid = 0x0000FF;

QPlainTextEdit* NewMemo(QWidget* parent, const char* name) {
  auto* memo = new QPlainTextEdit(parent);
  memo->setObjectName(name);
  // Without wrapping, one line on the screen is one line of the text.
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  return memo;
}

void SetPaletteColour(QWidget* w, QPalette::ColorRole role, TColor colour) {
  QPalette palette = w->palette();
  palette.setColor(role, ColorToQColor(colour));
  w->setPalette(palette);
}

// The memo's text as the table keeps it: GBK, line breaks as CR LF.
AnsiString StoredForm(const QString& memoText) {
  // toPlainText separates lines with a bare LF, so no CR is doubled here. "A\nB", three
  // characters, becomes four bytes.
  QString text = memoText;
  text.replace('\n', "\r\n");
  return ToGbk(text);
}

// A text as the memo shows it: every CR LF, CR or LF a line break. A file's
// final line break ends its last line; a stored text keeps it.
QString MemoForm(const AnsiString& text, bool keepFinalBreak) {
  TStringList lines;
  lines.SetText(text);
  QStringList shown;
  for (int i = 0; i < lines.Count(); ++i) shown << FromGbk(lines[i]);
  // SetText does not count a final break as another line: "A\r\nB\r\n" gives A and B, joined as
  // "A\nB". Adding an empty string restores the break as "A\nB\n", so StoredForm gives back the
  // bytes that were loaded.
  if (keepFinalBreak && !text.empty() && (text.back() == '\n' || text.back() == '\r')) shown << QString();
  return shown.join('\n');
}

}  // namespace

TFormASCIITab::TFormASCIITab(QWidget* owner) : QDialog(owner) {
  setObjectName("FormASCIITab");

  ActionImport = NewTableAction(this, "汇入文字(&I)", "ActionImport");
  ActionExport = NewTableAction(this, "汇出文字(&E)", "ActionExport");
  ActionCalculator = NewTableAction(this, "计算器(&C)", "ActionCalculator");
  ActionSetup = NewTableAction(this, "设定(&S)", "ActionSetup");
  ActionPrevOut = NewTableAction(this, "输出预览", "ActionPrevOut");
  connect(ActionImport, &QAction::triggered, this, [this] { ActionImportExecute(); });
  connect(ActionExport, &QAction::triggered, this, [this] { ActionExportExecute(); });
  connect(ActionCalculator, &QAction::triggered, this, [this] { ActionCalculatorExecute(); });
  connect(ActionSetup, &QAction::triggered, this, [this] { ActionSetupExecute(); });
  connect(ActionPrevOut, &QAction::triggered, this, [this] { ActionPrevOutExecute(); });

  ToolBar = new QToolBar(this);
  ToolBar->setObjectName("ToolBar");
  ToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  AddToolButtons(ToolBar, {{TBImport, "TBImport", ActionImport},
                           {TBExport, "TBExport", ActionExport},
                           {TBCalculator, "TBCalculator", ActionCalculator},
                           {TBSetup, "TBSetup", ActionSetup},
                           {TBPrevOut, "TBPrevOut", ActionPrevOut}});

  SplitterTop = new QSplitter(Qt::Vertical, this);
  SplitterTop->setObjectName("SplitterTop");
  SplitterTop->setChildrenCollapsible(false);
  GroupBoxEdit = new QGroupBox(QString::fromUtf8("文字表格编辑"), SplitterTop);
  GroupBoxEdit->setObjectName("GroupBoxEdit");
  MemoEdit = NewMemo(GroupBoxEdit, "MemoEdit");
  StatusBar = new QStatusBar(GroupBoxEdit);
  StatusBar->setObjectName("StatusBar");
  StatusBar->setSizeGripEnabled(false);
  for (size_t i = 0; i < std::size(Panels); ++i) {
    Panels[i] = new QLabel(StatusBar);
    Panels[i]->setObjectName(QString("Panel%1").arg(i));
    // The last panel takes the rest of the bar: the caret's text is the longest.
    const bool last = i + 1 == std::size(Panels);
    if (last)
      Panels[i]->setMinimumWidth(kPanelWidths[i]);
    else
      Panels[i]->setFixedWidth(kPanelWidths[i]);
    StatusBar->addWidget(Panels[i], last ? 1 : 0);
  }
  auto* edit = new QVBoxLayout(GroupBoxEdit);
  edit->addWidget(MemoEdit, 1);
  edit->addWidget(StatusBar);

  GroupBox = new QGroupBox(QString::fromUtf8("输出预览"), SplitterTop);
  GroupBox->setObjectName("GroupBox");
  MemoView = NewMemo(GroupBox, "MemoView");
  MemoView->setReadOnly(true);
  SetPaletteColour(MemoView, QPalette::Base, clBtnFace);
  (new QVBoxLayout(GroupBox))->addWidget(MemoView);
  SplitterTop->addWidget(GroupBoxEdit);
  SplitterTop->addWidget(GroupBox);

  TvBtnPanel = NewOkCancelPanel(this);
  TvBtnPanel->OnOkClick = [this](QObject*) { TvBtnPanelOkClick(); };
  OpenDialog = NewTextFileDialog(this, "OpenDialog", false, "txt", kTextFilter);
  SaveDialog = NewTextFileDialog(this, "SaveDialog", true, "txt", kTextFilter);
  OpenDialog->setWindowTitle(ActionImport->text());
  SaveDialog->setWindowTitle(ActionExport->text());

  auto* all = new QVBoxLayout(this);
  all->setContentsMargins(8, 4, 8, 0);
  all->addWidget(ToolBar);
  all->addWidget(SplitterTop, 1);
  all->addWidget(TvBtnPanel);
  resize(760, 540);  // wide enough for the four status panels

  connect(MemoEdit, &QPlainTextEdit::textChanged, this, [this] { MemoEditChange(); });
  // Key events arrive at the memo itself but mouse events at its viewport, so the filter is needed
  // on both.
  MemoEdit->installEventFilter(this);
  MemoEdit->viewport()->installEventFilter(this);
  // Comes after resize, so a stored size replaces the default one.
  FormCreate();
}

TFormASCIITab::~TFormASCIITab() { FormDestroy(); }

void TFormASCIITab::FormCreate() {
  Reg.LoadForm(this, kSizeOnly);
  // Keeps the clearing from running a check through textChanged.
  const QSignalBlocker quiet(MemoEdit);
  MemoEdit->clear();
  MemoView->clear();
  words_.clear();
  UpdateActions();
}

void TFormASCIITab::FormDestroy() { Reg.SaveForm(this, kSizeOnly); }

void TFormASCIITab::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormActivate();
}

void TFormASCIITab::FormActivate() {
  // The preview format is shared by the text table editors and may have changed since this form
  // was last shown, so the text is checked again on showing.
  MemoEditChange();
  MemoEdit->setFocus();
  UpdateStatus();
}

// Follows caret moves that do not change the text; typing is covered by textChanged. It acts on
// key release because the caret has moved by then. Left, Up, Right and Down are consecutive key
// codes, so the range covers these four. The base class's answer is returned as it is, so no event
// is swallowed.
bool TFormASCIITab::eventFilter(QObject* watched, QEvent* event) {
  const bool arrowUp = watched == MemoEdit && event->type() == QEvent::KeyRelease &&
                       (static_cast<QKeyEvent*>(event)->key() >= Qt::Key_Left &&
                        static_cast<QKeyEvent*>(event)->key() <= Qt::Key_Down);
  const bool mouseUp = watched == MemoEdit->viewport() && event->type() == QEvent::MouseButtonRelease;
  const bool handled = QDialog::eventFilter(watched, event);
  if (arrowUp || mouseUp) {
    GetEditPos();
    UpdateStatus();
  }
  return handled;
}

void TFormASCIITab::SetTable(TTableInf* table) {
  table_ = table;
  if (!table_) return;
  {
    // setPlainText would otherwise run the check through textChanged; UpdateItems below does it
    // once, after the actions are set.
    const QSignalBlocker quiet(MemoEdit);
    MemoView->clear();
    MemoEdit->setPlainText(MemoForm(TextTableEditText(*table_), true));
  }
  UpdateActions();
  UpdateItems();
  UpdateStatus();
}

AnsiString TFormASCIITab::EditText() const { return StoredForm(MemoEdit->toPlainText()); }

void TFormASCIITab::UpdateItems() {
  if (!table_) return;
  // Comes before the early return below, so the caret is up to date for an empty text too.
  GetEditPos();
  const TextPreviewFormat format = CurrentTextPreviewFormat();
  const AnsiString text = EditText();
  // With no preview format chosen, an empty text still goes through CheckTextTable.
  if (format != pfNone && text.empty()) {
    // The last preview and colour stay; the table is empty.
    words_.clear();
    table_->DataLen = 0;
    return;
  }
  // Set only past the early return, so each override cursor meets its restore at the end.
  if (format != pfNone) QApplication::setOverrideCursor(Qt::WaitCursor);
  TextTableCheck check = CheckTextTable(format, text, table_->OSVersion);
  // Only the words are moved out; state and lines of the result are still read below.
  words_ = std::move(check.words);
  table_->DataLen = uint16_t(words_.size());
  const TColor colour = check.state == TextTableState::Valid     ? kColourValid
                        : check.state == TextTableState::Invalid ? kColourInvalid
                                                                 : kColourRaw;
  // The whole text takes one colour; the faulty place is not marked here.
  SetPaletteColour(MemoEdit, QPalette::Text, colour);
  AnsiString preview;
  for (size_t i = 0; i < check.lines.size(); ++i) preview += (i ? "\n" : "") + check.lines[i];
  MemoView->setPlainText(FromGbk(preview));
  if (format != pfNone) QApplication::restoreOverrideCursor();
}

void TFormASCIITab::UpdateStatus() {
  if (!table_) return;
  TableCaptionPanels view(*this, Panels, int(std::size(Panels)));
  table_->ShowCaption(view);
}

// The cursor counts characters, while the table's caret counts bytes of the stored text. The text
// before the caret is therefore converted and its length taken. For "中\nA" with the caret before
// A, position 2 becomes 4: two GBK bytes for the character and two for CR LF.
void TFormASCIITab::GetEditPos() {
  if (!table_) return;
  const QString shown = MemoEdit->toPlainText();
  const AnsiString before = StoredForm(shown.left(MemoEdit->textCursor().position()));
  const TextCaret caret = TextCaretAt(StoredForm(shown), before.size());
  table_->CaretPos = caret.pos;
  table_->CaretChar = caret.ch;
  table_->NextChar = caret.next;
}

void TFormASCIITab::MemoEditChange() {
  UpdateItems();
  UpdateStatus();
}

void TFormASCIITab::TvBtnPanelOkClick() {
  if (!table_) return;
  const AnsiString text = EditText();
  // Written as it stands, a longer text would run into the registers after the table.
  if (!TextTableFits(*table_, text.size(), table_->DataLen)) {
    MsgBox(kTooLong, kCaption, MB_OK | MB_ICONEXCLAMATION);
    // Zero is QDialog::Rejected, so this OK does not count as an acceptance, and the memo keeps
    // the text for shortening.
    setResult(0);
    return;
  }
  // words_ belongs to this same text, because each change of the memo runs UpdateItems. Code that
  // fills the memo with signals blocked must call it too, as SetTable does.
  StoreTextTable(*table_, text, words_);
}

void TFormASCIITab::ActionImportExecute() {
  if (ExecModal(*OpenDialog) != QDialog::Accepted || OpenDialog->selectedFiles().isEmpty()) return;
  QFile file(OpenDialog->selectedFiles().first());
  if (!file.open(QIODevice::ReadOnly)) {
    MsgBoxCaption(kFileNotRead, ToGbk(ActionImport->text()), MB_OK | MB_ICONSTOP);
    return;
  }
  const QByteArray bytes = file.readAll();
  // Signals stay on here, unlike in SetTable, so this one call also brings the check, the preview
  // and the status up to date. The bytes are taken as GBK, and the file's last line break is
  // dropped.
  MemoEdit->setPlainText(MemoForm(AnsiString(bytes.constData(), size_t(bytes.size())), false));
}

void TFormASCIITab::ActionExportExecute() {
  if (ExecModal(*SaveDialog) != QDialog::Accepted || SaveDialog->selectedFiles().isEmpty()) return;
  // Each line ends in CR LF, the last one too.
  TStringList lines;
  // Splitting and joining again adds the closing break: "A\nB" in the memo is written as six
  // bytes. Import drops that break, so a text without a final one comes back unchanged.
  lines.SetText(EditText());
  const AnsiString bytes = lines.GetText();
  if (!WriteFileAtomic(LocalFilePath(SaveDialog->selectedFiles().first()), bytes.data(), bytes.size()))
    MsgBoxCaption(kFileNotWritten, ToGbk(ActionExport->text()), MB_OK | MB_ICONSTOP);
}

void TFormASCIITab::ActionCalculatorExecute() { RunTableCalculator(); }

void TFormASCIITab::ActionSetupExecute() {
  // The header dialog may have reloaded the content from the PLC or the ROR area.
  if (table_ && table_->EditHeader()) SetTable(table_);
}

// Does nothing while the shared format dialog does not exist or when it is cancelled. The format
// decides the words as well as the preview, so the text is checked again, which may change DataLen
// and the colour. Other open editors take up the new format at their next check.
void TFormASCIITab::ActionPrevOutExecute() {
  if (!FormASCIIPOut || ExecModal(*FormASCIIPOut) != QDialog::Accepted) return;
  UpdateItems();
  UpdateStatus();
}

void TFormASCIITab::UpdateActions() {
  // Setup and preview need a table that has a name; with no table both are off.
  const bool named = table_ && !table_->Name.empty();
  ActionSetup->setEnabled(named);
  ActionPrevOut->setEnabled(named);
}
