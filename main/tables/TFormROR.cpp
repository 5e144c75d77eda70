/*
 * Edits the project's read-only register area in a grid dialog, where a row stands for one index
 * shared by RORValues, RegValues, OldValues and RowFormat. Prepare must come first: it supplies
 * the image and RORCount, without which the grid stays empty. Showing the form then runs
 * FormActivate, which fills the arrays from the image and from the PLC object's element table, and
 * the model paints cells straight from those arrays. Value edits go into RORValues, then the
 * image, then the PLC, and end in Redraw, since the model does not notice array changes by itself.
 */
#include "tables/TFormROR.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "editor/dialogs/TFormInputName.h"
#include "editor/dialogs/TFormMemoEdit.h"
#include "model/FrameLink.h"
#include "model/OperandHelpers.h"
#include "model/TPLCMem.h"
#include "model/TTvPLC.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "tables/RorMemoPlace.h"
#include "tables/TableFormParts.h"
#include "tables/TablesHost.h"
#include "tables/core/RorWords.h"
#include "tvutil/HexText.h"
#include "tvutil/MsgBox.h"
#include "tvutil/OperandRef.h"
#include "tvutil/Reg.h"
#include "tvwin/BtnPanel.h"

TFormROR* FormROR = nullptr;

namespace {

constexpr unsigned short kSizeOnly = 2, kColumnWidths = 1;
// Header text ids in the order of the Column enum below: headerData looks them up by column
// number, so a column added or moved there needs the same change here.
constexpr int kHeaders[] = {4009, 4029, 4030, 4033, 4047, 4416};
enum Column { cNumber, cState, cData, cComment, cDescription, cCompare, kColumns };
constexpr int kCaptionROR = 4087, kPromptValue = 4034, kAskStop = 4048, kCaptionIOConfig = 4049;
constexpr int kCaptionComment = 4050, kPromptComment = 4033, kAskRestore = 4269;
constexpr int kReadFailed = 4271;  // "读回PLC缓存器失败!"
constexpr int kAskTables = 1181, kTablesBeyond = 1180, kCaptionTables = 1161;
constexpr int kValueArea = 51, kCommentArea = 52, kDescriptionArea = 255;
// Inclusive range of CPU types, 0x400 to 0x4FF, for which EditValue changes a value without asking
// to stop the controller first; for 1023 or 1280 it asks while the controller runs.
constexpr uint16_t kRunWriteCpuFirst = 1024, kRunWriteCpuLast = 1279;
// Must name the register at index 0, the one kRORFirstRegister numbers, because whole-area reads
// and writes start here while row labels and RefOf count from that constant.
constexpr char kFirstRef[] = "R5000";

QString Str(int id) { return QString::fromStdString(LoadStrUtf8(id)); }

QString WordText(uint16_t value, uint8_t format) {
  char text[64] = {};
  WordToFmtStr(text, value, format);
  return QString::fromLatin1(text);
}

}  // namespace

// The grid's cells, computed from the form's arrays as they are painted.
class TFormROR::Model final : public QAbstractTableModel {
 public:
  explicit Model(TFormROR& form) : QAbstractTableModel(&form), form_(form) {}
  // Reports the count last given to Refresh rather than the form's RORCount, so a Prepare that
  // changes RORCount cannot alter the rows behind the view's back.
  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : rows_; }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : kColumns; }
  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < kColumns)
      return Str(kHeaders[section]);
    return {};
  }
  QVariant data(const QModelIndex& index, int role) const override {
    const int i = index.row();
    if (!index.isValid() || i >= rows_) return {};
    if (role == Qt::BackgroundRole && index.column() == cNumber) return form_.palette().button();
    if (role != Qt::DisplayRole) return {};
    const uint8_t format = form_.RowFormat[size_t(i)];
    switch (index.column()) {
      case cNumber:
        return QString("R%1").arg(kRORFirstRegister + i);
      case cState: {
        AnsiString text;
        unsigned char type = 0;
        uint32_t number = 0;
        StrToType(form_.RefOf(i).c_str(), type, number);
        return PLC->GetRefStatusText(text, type, number, format) ? FromGbk(text) : QString();
      }
      case cData:
        return WordText(form_.RORValues[size_t(i)], format);
      case cComment:
      case cDescription: {
        const TvDocInf* doc = PLC->FindDoc(form_.RefOf(i));
        if (!doc) return QString();
        return FromGbk(index.column() == cComment ? doc->Comment : doc->Description);
      }
      case cCompare:
        // Blank where both values agree, so only differences stand out: 7 in the project and 5 in
        // the register shows 5 here, 7 and 7 shows nothing.
        if (form_.RegValues[size_t(i)] == form_.RORValues[size_t(i)]) return QString();
        return WordText(form_.RegValues[size_t(i)], format);
    }
    return {};
  }
  // Shows rows rows, repainting every cell.
  void Refresh(int rows) {
    // A new row count needs a model reset, which also drops the view's current cell. With the
    // count unchanged, dataChanged repaints the cells and the current row survives, so
    // CurrentIndex still finds it after an edit.
    if (rows != rows_) {
      beginResetModel();
      rows_ = rows;
      endResetModel();
      return;
    }
    if (rows_ > 0) emit dataChanged(index(0, 0), index(rows_ - 1, kColumns - 1));
  }

 private:
  TFormROR& form_;
  int rows_ = 0;
};

TFormROR::TFormROR(QWidget* owner) : QDialog(owner), model_(new Model(*this)) {
  setObjectName("FormROR");
  setWindowTitle(QString::fromUtf8("唯读记忆体"));
  ActionReadPLCROR = NewTableAction(this, "读回PLC缓存器", "ActionReadPLCROR");
  ActionRegToROR = NewTableAction(this, "ROR<-缓存器", "ActionRegToROR");
  ActionWritePLCReg = NewTableAction(this, "ROR->PLC缓存器", "ActionWritePLCReg");
  ActionRORBack = NewTableAction(this, "回复旧值", "ActionRORBack");
  ActionDec = NewTableAction(this, "十进制", "ActionDec");
  ActionBin = NewTableAction(this, "二进制", "ActionBin");
  ActionHex = NewTableAction(this, "十六进制", "ActionHex");
  ActionString = NewTableAction(this, "字符串", "ActionString");
  ActionDecUn = NewTableAction(this, "十进制(正数)", "ActionDecUn");
  ActionAllDec = NewTableAction(this, "全部十进制显示", "ActionAllDec");
  ActionAllBin = NewTableAction(this, "全部二进制显示", "ActionAllBin");
  ActionAllHex = NewTableAction(this, "全部十六进制显示", "ActionAllHex");
  ActionAllDecUn = NewTableAction(this, "全部十进制显示(正数)", "ActionAllDecUn");
  const std::pair<QAction*, void (TFormROR::*)()> commands[] = {
      {ActionReadPLCROR, &TFormROR::ActionReadPLCRORExecute},
      {ActionRegToROR, &TFormROR::ActionRegToRORExecute},
      {ActionWritePLCReg, &TFormROR::ActionWritePLCRegExecute},
      {ActionRORBack, &TFormROR::ActionRORBackExecute},
  };
  for (const auto& [action, handler] : commands)
    connect(action, &QAction::triggered, this, [this, handler = handler] { (this->*handler)(); });
  const std::pair<QAction*, char> rowFormats[] = {
      {ActionDec, 'd'}, {ActionBin, 'b'}, {ActionHex, 'h'}, {ActionString, 'A'}, {ActionDecUn, 'u'}};
  // CurrentIndex counts from 0 and SetRowFormat from 1, so the -1 for no current row becomes 0,
  // which SetRowFormat refuses.
  for (const auto& [action, letter] : rowFormats)
    connect(action, &QAction::triggered, this,
            [this, letter = letter] { SetRowFormat(CurrentIndex() + 1, letter); });
  const std::pair<QAction*, char> allFormats[] = {
      {ActionAllDec, 'd'}, {ActionAllBin, 'b'}, {ActionAllHex, 'h'}, {ActionAllDecUn, 'u'}};
  for (const auto& [action, letter] : allFormats)
    connect(action, &QAction::triggered, this, [this, letter = letter] { SetAllItemView(letter); });

  ToolBar = new QToolBar(this);
  ToolBar->setObjectName("ToolBar");
  ToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  auto* open = new QAction(QString::fromUtf8("汇入"), this);
  auto* save = new QAction(QString::fromUtf8("    汇出    "), this);
  connect(open, &QAction::triggered, this, [this] {
    if (main_) main_->ImportComments();
    Redraw();
  });
  connect(save, &QAction::triggered, this, [this] {
    if (main_) main_->ExportComments();
  });
  QToolButton** buttons[] = {&ToolButtonOpen,    &ToolButtonSave,     &ToolButtonBack,
                             &ToolButtonReadPLC, &ToolButtonRegToROR, &ToolButtonWritePLCReg};
  const char* names[] = {"ToolButtonOpen",    "ToolButtonSave",     "ToolButtonBack",
                         "ToolButtonReadPLC", "ToolButtonRegToROR", "ToolButtonWritePLCReg"};
  QAction* tools[] = {open, save, ActionRORBack, ActionReadPLCROR, ActionRegToROR, ActionWritePLCReg};
  for (size_t i = 0; i < std::size(tools); ++i) {
    ToolBar->addAction(tools[i]);
    *buttons[i] = qobject_cast<QToolButton*>(ToolBar->widgetForAction(tools[i]));
    (*buttons[i])->setObjectName(names[i]);
    (*buttons[i])->setAutoRaise(true);
  }

  GroupBox = new QGroupBox(this);
  TvStringGrid = new QTableView(GroupBox);
  TvStringGrid->setObjectName("TvStringGrid");
  TvStringGrid->setModel(model_);
  TvStringGrid->verticalHeader()->hide();
  TvStringGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  TvStringGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
  TvStringGrid->setContextMenuPolicy(Qt::CustomContextMenu);
  TvStringGrid->verticalHeader()->setDefaultSectionSize(20);
  TvStringGrid->horizontalHeader()->setStretchLastSection(true);
  const int widths[] = {60, 90, 100, 120, 160};
  for (int c = 0; c < int(std::size(widths)); ++c) TvStringGrid->setColumnWidth(c, widths[c]);
  (new QVBoxLayout(GroupBox))->addWidget(TvStringGrid);
  TvStringGrid->installEventFilter(this);
  // Only the column is passed on: the press that began the double click has already made this cell
  // current, and the editors get the row from CurrentIndex.
  connect(TvStringGrid, &QTableView::doubleClicked, this,
          [this](const QModelIndex& at) { EditCell(at.column()); });

  PopupMenu = new QMenu(this);
  PopupMenu->setObjectName("PopupMenu");
  PopupMenu->addAction(ActionRegToROR);
  PopupMenu->addSeparator();
  for (QAction* a : {ActionBin, ActionDec, ActionDecUn, ActionHex, ActionString}) PopupMenu->addAction(a);
  PopupMenu->addSeparator();
  for (QAction* a : {ActionAllBin, ActionAllDec, ActionAllDecUn, ActionAllHex}) PopupMenu->addAction(a);
  connect(PopupMenu, &QMenu::aboutToShow, this, [this] {
    for (QAction* a : {ActionBin, ActionDec, ActionHex}) a->setVisible(true);
    UpdateActions();
  });
  connect(TvStringGrid, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu->popup(TvStringGrid->viewport()->mapToGlobal(at)); });

  auto* all = new QVBoxLayout(this);
  all->addWidget(ToolBar);
  all->addWidget(GroupBox, 1);
  resize(720, 480);
  TableUse.assign(kRORMaxWords, false);
  FormCreate();
}

// The layout is saved here because the child widgets still exist; QWidget deletes them after this
// body. Destroying an instance other than the global one leaves the global alone.
TFormROR::~TFormROR() {
  FormDestroy();
  if (FormROR == this) FormROR = nullptr;
}

void TFormROR::FormCreate() {
  Reg.LoadForm(this, kSizeOnly);
  Reg.LoadControl(this, TvStringGrid, kColumnWidths);
}

void TFormROR::FormDestroy() {
  Reg.SaveForm(this, kSizeOnly);
  Reg.SaveControl(this, TvStringGrid, kColumnWidths);
}

// Keeps pointers to the main window and the image, so both must outlive the form's use of them,
// while the table marks are copied.
void TFormROR::Prepare(TablesHost& mainForm, TPLCMem& image, const std::vector<bool>& tableUse) {
  main_ = &mainForm;
  TableUse = tableUse;
  TableUse.resize(kRORMaxWords, false);
  RORImage = &image;
  // Capped at the size of the value arrays, since loops and copies over them run to RORCount.
  RORCount = uint16_t(std::min<int>(image.GetRORSize(), kRORMaxWords));
}

AnsiString TFormROR::RefOf(int index) const { return "R" + std::to_string(kRORFirstRegister + index); }

bool TFormROR::Connected() const { return PLC->Host().link && PLC->Host().link->Connected(); }

int TFormROR::CurrentIndex() const {
  const int row = TvStringGrid->currentIndex().row();
  return row >= 0 && row < RORCount ? row : -1;
}

void TFormROR::Redraw() { model_->Refresh(RORCount); }

void TFormROR::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  WarnTablesBeyondCount();
  FormActivate();
  UpdateActions();
}

void TFormROR::WarnTablesBeyondCount() {
  // A negative result means no table word lies past the count; otherwise it is an index, so 120 is
  // reported as register 5120.
  const int beyond = HighestTableUseBeyond(TableUse, RORCount);
  if (beyond < 0) return;
  MsgBoxStr(Format(LoadStr(kTablesBeyond).c_str(), kRORFirstRegister + beyond), kCaptionTables, MB_OK);
}

// Runs on each show and again after every edit dialog, accepted or cancelled. It reloads RORValues
// from the image and RegValues from the element table, so values fetched by
// ActionReadPLCRORExecute are replaced then, and it moves the restore point OldValues up to the
// image's present content.
void TFormROR::FormActivate() {
  if (!RORImage) return;
  const int n = RORCount;
  unsigned char type = 0;
  uint32_t number = 0;
  uint16_t addr = 0;
  const std::vector<uint16_t>& mirror = PLC->ElementStatusTable;
  // Registers past the end of the element table count as 0; if R5000 has no element address,
  // RegValues keeps its earlier content.
  if (StrToType(kFirstRef, type, number) && TypeToElementAddr(addr, type, number))
    for (int i = 0; i < n; ++i)
      RegValues[size_t(i)] = size_t(addr) + size_t(i) < mirror.size() ? mirror[addr + size_t(i)] : 0;
  // OldValues follows only a successful read, and before the table question, so it holds the
  // image's words whatever TakeTableValues does to the arrays.
  if (n > 0 && ReadRORWords(*RORImage, kFirstRef, RORValues.data(), n))
    std::copy_n(RORValues.begin(), n, OldValues.begin());
  if (RorTablesDiffer(TableUse, RORValues.data(), RegValues.data(), n) &&
      MsgBox(kAskTables, kCaptionTables, MB_YESNO | MB_ICONQUESTION) == IDYES)
    TakeTableValues(TableUse, RORValues.data(), RegValues.data(), n);
  Redraw();
}

void TFormROR::UpdateActions() {
  // The two commands that need the link call this again before they run, as the connection may
  // have dropped since the last update.
  const bool online = Connected();
  ActionReadPLCROR->setEnabled(online);
  ActionWritePLCReg->setEnabled(online);
}

// The row counts from 1, so 'h' on row 1 stores 2 in RowFormat[0]. An unknown letter or a row out
// of range returns false and changes nothing.
bool TFormROR::SetRowFormat(int row, char letter) {
  if (row < 1 || row > kRORMaxWords) return false;
  uint8_t format = 0;
  switch (letter) {
    case 'A':
      format = 3;
      break;
    case 'B':
    case 'b':
      format = 1;
      break;
    case 'D':
    case 'd':
      format = 0;
      break;
    case 'H':
    case 'h':
      format = 2;
      break;
    case 'U':
    case 'u':
      format = 4;
      break;
    default:
      return false;
  }
  RowFormat[size_t(row - 1)] = format;
  Redraw();
  return true;
}

void TFormROR::SetAllItemView(char letter) {
  for (int row = 1; row <= RORCount; ++row) SetRowFormat(row, letter);
}

// Writes n values into the working copy, the image and, when connected, the PLC's ROR area.
void TFormROR::StoreValues(const uint16_t* values) {
  const int n = RORCount;
  std::copy_n(values, n, RORValues.begin());
  if (RORImage) StoreRORWords(*RORImage, kFirstRef, RORValues.data(), n);
  // The outcome is not used: after a refused write the working copy and the image keep the new
  // values, and the project is still marked as modified.
  PLC->TellRefusedWrite([this, n] { return PLC->WriteRORValues(kFirstRef, RORValues.data(), n); });
  if (main_) main_->SetModified(kValueArea);
}

void TFormROR::ActionReadPLCRORExecute() {
  UpdateActions();
  if (!ActionReadPLCROR->isEnabled()) return;
  // A read that did not come back whole (refused, unanswered, or not sent
  // to an older controller that cannot take it) leaves the column as it
  // was: its zeros are no register values to be copied into the ROR.
  std::array<uint16_t, kRORMaxWords> read{};
  if (PLC->Host().link->ReadRegisters(kFirstRef, read.data(), RORCount))
    std::copy_n(read.begin(), RORCount, RegValues.begin());
  else
    MsgBox(kReadFailed, kCaptionROR, MB_OK | MB_ICONEXCLAMATION);
  Redraw();
}

// Copies the register column as last loaded, by FormActivate or by a read from the PLC, without
// fetching it again, so it also works with no connection.
void TFormROR::ActionRegToRORExecute() {
  const std::array<uint16_t, kRORMaxWords> regs = RegValues;
  StoreValues(regs.data());
  Redraw();
}

void TFormROR::ActionWritePLCRegExecute() {
  UpdateActions();
  if (!ActionWritePLCReg->isEnabled() || !main_) return;
  // RegValues serves as the write's source buffer and is overwritten before the outcome is known,
  // hence this copy to put back after a refusal.
  const std::array<uint16_t, kRORMaxWords> before = RegValues;
  std::copy_n(RORValues.begin(), RORCount, RegValues.begin());
  // Registers the controller did not take still show where they differ.
  if (!PLC->TellRefusedWrite(
          [this] { return main_->CommandLink().WriteRegisters(kFirstRef, RegValues.data(), RORCount); }))
    RegValues = before;
  Redraw();
}

// Goes back to the image as it was at the last FormActivate, not at the first opening. EditValue
// runs FormActivate before it stores, so with 10 changed to 20 and then to 30, OldValues holds 20
// and the restore gives 20.
void TFormROR::ActionRORBackExecute() {
  if (std::equal(RORValues.begin(), RORValues.begin() + RORCount, OldValues.begin())) return;
  if (MsgBox(kAskRestore, kCaptionROR, MB_YESNO | MB_ICONEXCLAMATION) == IDYES) {
    const std::array<uint16_t, kRORMaxWords> old = OldValues;
    StoreValues(old.data());
  }
  Redraw();
}

void TFormROR::EditCell(int column) {
  if (column == cData) EditValue();
  if (column == cComment) EditComment();
  if (column == cDescription) EditDescription();
}

void TFormROR::EditValue() {
  const int i = CurrentIndex();
  if (i < 0) return;
  TFormInputName dialog(this);
  dialog.setWindowTitle(Str(kCaptionROR));
  dialog.LabelName->setText(Str(kPromptValue));
  // Shown as signed, so a stored 65535 appears as -1 whatever the row's format.
  dialog.EditName->setText(QString::number(int16_t(RORValues[size_t(i)])));
  // setText moves the cursor to the end, so its place is saved and put back. It does not emit
  // textEdited, so the lambda is not called again.
  connect(dialog.EditName, &QLineEdit::textEdited, &dialog, [edit = dialog.EditName](const QString& text) {
    const int at = edit->cursorPosition();
    edit->setText(text.toUpper());
    edit->setCursorPosition(at);
  });
  const bool ok = dialog.exec() == QDialog::Accepted;
  // Done before the new value is stored, so that OldValues keeps what the image held before this
  // entry; it runs on Cancel too.
  FormActivate();
  if (!ok) return;
  unsigned char type = 0;
  uint32_t number = 0;
  // Only text that StrToType reads as type 0 goes on; other input ends the edit without a message.
  if (!StrToType(ToGbk(dialog.EditName->text().trimmed()).c_str(), type, number) || type != 0) return;
  ModelLink* link = PLC->Host().link;
  // Connected comes first because it checks link for null. Outside the CPU range the user is asked
  // to let a running controller be stopped before the value goes in; declining leaves the project
  // untouched as well.
  if (Connected() && (link->CPUType() < kRunWriteCpuFirst || link->CPUType() > kRunWriteCpuLast) &&
      link->IsRun()) {
    if (MsgBox(kAskStop, kCaptionIOConfig, MB_YESNO | MB_ICONEXCLAMATION) != IDYES) return;
    if (main_) {
      // A controller that did not stop takes no value (a STOP not taken is told).
      const bool stopped = PLC->TellRefusedWrite([this] { return main_->CommandLink().SetPLCRun(false); });
      main_->UpdateStatusImages();
      if (!stopped) return;
    }
  }
  // Keeps the low 16 bits, so a number of 0xFFFFFFFF is stored as 65535.
  const auto value = uint16_t(number);
  RORValues[size_t(i)] = value;
  // Writes this one word instead of calling StoreValues, which would send the whole area.
  if (RORImage) StoreRORWords(*RORImage, RefOf(i), &value, 1);
  PLC->TellRefusedWrite([i, value] { return PLC->WriteRORValue(i, value); });
  TvStringGrid->setFocus();
  if (main_) main_->SetModified(kValueArea);
  Redraw();
}

// The register's reference is the key for reading and storing the comment, and it is used again
// after the dialog instead of holding on to doc.
void TFormROR::EditComment() {
  const int i = CurrentIndex();
  if (i < 0) return;
  TFormInputName dialog(this);
  dialog.setWindowTitle(Str(kCaptionComment));
  dialog.LabelName->setText(Str(kPromptComment));
  const TvDocInf* doc = PLC->FindDoc(RefOf(i));
  dialog.EditName->setText(doc ? FromGbk(doc->Comment) : QString());
  const bool ok = dialog.exec() == QDialog::Accepted;
  FormActivate();
  if (!ok) return;
  PLC->SetDocText(RefOf(i), ToGbk(dialog.EditName->text()), true);
  TvStringGrid->setFocus();
  if (main_) main_->SetModified(kCommentArea);
  Redraw();
}

void TFormROR::EditDescription() {
  const int i = CurrentIndex();
  if (i < 0) return;
  TFormMemoEdit dialog(this);
  const TvDocInf* doc = PLC->FindDoc(RefOf(i));
  dialog.Memo->setPlainText(doc ? FromGbk(doc->Description) : QString());
  // visualRect is relative to the viewport, while MemoPlace gets the cell in global coordinates to
  // place the editor by it.
  const QRect cell = TvStringGrid->visualRect(TvStringGrid->currentIndex());
  const QRect onScreen(TvStringGrid->viewport()->mapToGlobal(cell.topLeft()), cell.size());
  const QRect screen = this->screen() ? this->screen()->geometry() : QRect(0, 0, 1024, 768);
  dialog.move(MemoPlace(onScreen, dialog.size(), screen.size()));
  const bool ok = dialog.exec() == QDialog::Accepted;
  FormActivate();
  if (!ok) return;
  PLC->SetDocDescription(RefOf(i), ToGbk(dialog.Memo->toPlainText()));
  TvStringGrid->setFocus();
  if (main_) main_->SetModified(kDescriptionArea);
  Redraw();
}

// Enter or Space on the description column opens its editor.
bool TFormROR::eventFilter(QObject* watched, QEvent* event) {
  if (watched == TvStringGrid && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool opens = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
    if (opens && TvStringGrid->currentIndex().column() == cDescription) {
      EditDescription();
      // Marks the key as handled, so the grid does not act on it too once the editor has closed.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}
