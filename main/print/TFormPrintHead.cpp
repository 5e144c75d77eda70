/*
 * Builds the widgets in code and moves the header's settings between a TPaintHeader record and
 * those widgets. A caller fills the form with SetHeader and SetMemoFont, runs it, then collects
 * the result with GetHeader and MemoFont; the font travels apart from the record. Showing the form
 * replaces an empty list selection with the first entry, so the fields should be set before it is
 * shown. Form state goes through Reg in the constructor and destructor, and the destructor also
 * clears the global pointer.
 */
#include "print/TFormPrintHead.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "print/core/PrintDialogRules.h"
#include "tvutil/QtFont.h"
#include "tvutil/Reg.h"
#include "tvwin/BtnPanel.h"
#include "widgets/ModalHook.h"
#include "widgets/NamedControls.h"

TFormPrintHead* FormPrintHead = nullptr;

namespace {

QCheckBox* NewCheck(QWidget* owner, const char* name, const char* caption) {
  auto* box = new QCheckBox(QString::fromUtf8(caption), owner);
  box->setObjectName(name);
  return box;
}

QComboBox* NewList(QWidget* owner, const char* name, std::initializer_list<const char*> items) {
  auto* combo = new QComboBox(owner);
  combo->setObjectName(name);
  for (const char* item : items) combo->addItem(QString::fromUtf8(item));
  return combo;
}

}  // namespace

TFormPrintHead::TFormPrintHead(QWidget* owner) : QDialog(owner) {
  using named_controls::NewButton;
  using named_controls::NewLabel;
  setObjectName("FormPrintHead");
  setWindowTitle(QString::fromUtf8("页首/页尾设定"));
  cbxCaptions = NewCheck(this, "cbxCaptions", "打印标题");
  MemoCaption = new QPlainTextEdit(this);
  MemoCaption->setObjectName("MemoCaption");
  MemoCaption->setLineWrapMode(QPlainTextEdit::NoWrap);
  MemoCaption->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  MemoCaption->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  BtnFontSetup = NewButton(this, "BtnFontSetup", "字型设定");
  cbxFileName = NewCheck(this, "cbxFileName", "打印文件名称");
  cbxPrintDate = NewCheck(this, "cbxPrintDate", "打印日期");
  cbxPageNum = NewCheck(this, "cbxPageNum", "打印页码");
  cbxLoc = NewList(this, "cbxLoc", {"靠左", "置中", "靠右"});
  cbxFormat = NewList(this, "cbxFormat", {"#", "#/$", "第#页", "第#页/共有$页"});
  TvBtnPanel = new TTvBtnPanel(this);
  TvBtnPanel->setObjectName("TvBtnPanel");
  TvBtnPanel->SetHelpBtn(false);
  TvBtnPanel->SetOkCaption(ToGbk(QString::fromUtf8("确定")));
  TvBtnPanel->SetCancelCaption(ToGbk(QString::fromUtf8("取消")));
  // Freezes the panel at its present height; the head group, added with stretch 1, then takes the
  // extra space when the dialog grows.
  TvBtnPanel->setFixedHeight(TvBtnPanel->height());

  auto* head = new QGroupBox(QString::fromUtf8("页首"), this);
  auto* headLayout = new QGridLayout(head);
  headLayout->addWidget(cbxCaptions, 0, 0);
  headLayout->addWidget(BtnFontSetup, 0, 1);
  headLayout->addWidget(MemoCaption, 1, 0, 1, 2);
  headLayout->addWidget(cbxFileName, 2, 0);
  headLayout->addWidget(cbxPrintDate, 2, 1);
  auto* foot = new QGroupBox(QString::fromUtf8("页尾"), this);
  auto* footLayout = new QGridLayout(foot);
  footLayout->addWidget(cbxPageNum, 0, 0, 1, 2);
  footLayout->addWidget(NewLabel(this, "LabelLoc", "对齐方式:"), 1, 0);
  footLayout->addWidget(cbxLoc, 1, 1);
  footLayout->addWidget(NewLabel(this, "LabelFormat", "页码格式:"), 2, 0);
  footLayout->addWidget(cbxFormat, 2, 1);
  footLayout->addWidget(NewLabel(this, "LabelNote", "格式说明: '#'目前页数, '$'总页数"), 3, 0, 1, 2);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(head, 1);
  layout->addWidget(foot);
  layout->addWidget(TvBtnPanel);
  resize(360, 400);
  connect(BtnFontSetup, &QPushButton::clicked, this, [this] { BtnFontSetupClick(); });
  // Comes after resize() so that the default size can't overwrite what this call sets. The
  // destructor passes the same 2 to SaveForm, and the two must stay equal.
  Reg.LoadForm(this, 2);
}

TFormPrintHead::~TFormPrintHead() {
  Reg.SaveForm(this, 2);
  // The owner may delete the dialog, which would leave the global dangling. The test keeps another
  // instance's pointer intact.
  if (FormPrintHead == this) FormPrintHead = nullptr;
}

void TFormPrintHead::SetHeader(const TPaintHeader& h) {
  cbxCaptions->setChecked(h.Option & kHeaderCaption);
  cbxPageNum->setChecked(h.Option & kHeaderPageNumber);
  cbxFileName->setChecked(h.Option & kHeaderFileName);
  cbxPrintDate->setChecked(h.Option & kHeaderPrintDate);
  QString caption = FromGbk(h.Caption);
  // The record breaks lines with CR LF and the memo with LF alone; GetHeader makes the reverse
  // change.
  MemoCaption->setPlainText(caption.replace("\r\n", "\n"));
  // The four formats allow 0 to 3. A stored 4 or -2 becomes -1, no selection, which FormActivate
  // turns into 0 when the dialog is shown.
  cbxFormat->setCurrentIndex(h.PageNumIndex >= 0 && h.PageNumIndex < cbxFormat->count() ? h.PageNumIndex
                                                                                        : -1);
  cbxLoc->setCurrentIndex(PageNumLocItem(h.PageNumLoc));
}

void TFormPrintHead::GetHeader(TPaintHeader& h) const {
  // Option is rebuilt from the four boxes alone, so other bits the record held before are lost.
  h.Option = uint16_t(
      (cbxCaptions->isChecked() ? kHeaderCaption : 0) | (cbxPageNum->isChecked() ? kHeaderPageNumber : 0) |
      (cbxFileName->isChecked() ? kHeaderFileName : 0) | (cbxPrintDate->isChecked() ? kHeaderPrintDate : 0));
  h.Caption = ToGbk(MemoCaption->toPlainText().replace("\n", "\r\n"));
  h.PageNumIndex = cbxFormat->currentIndex();
  // The list position selects both the number type and a string id. The stored format text comes
  // from the string table, not from the combo's caption, so the list order and PageNumChoiceOf
  // must agree.
  const PageNumChoice choice = PageNumChoiceOf(h.PageNumIndex);
  h.PageNumType = choice.Type;
  h.PageNumFmt = LoadStr(choice.FormatId);
  h.PageNumLoc = PageNumLocOf(cbxLoc->currentIndex());
}

// Keeps the TFont beside the widget's QFont, so MemoFont() returns the report font itself and not
// one converted back from Qt.
void TFormPrintHead::SetMemoFont(const TFont& font) {
  memoFont_ = font;
  MemoCaption->setFont(FontToQFont(font));
}

void TFormPrintHead::FormActivate() {
  if (cbxLoc->currentIndex() < 0) cbxLoc->setCurrentIndex(0);
  if (cbxFormat->currentIndex() < 0) cbxFormat->setCurrentIndex(0);
}

// Runs at each showing, after the base class has handled the event.
void TFormPrintHead::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormActivate();
}

void TFormPrintHead::BtnFontSetupClick() {
  QFontDialog dialog(FontToQFont(memoFont_), this);
  dialog.setObjectName("FontDialog");
  if (ExecModal(dialog) != QDialog::Accepted) return;
  // Starts from the current font, so a field that QFontToFont leaves alone keeps its value. A
  // cancelled dialog has returned above and changes nothing.
  TFont font = memoFont_;
  QFontToFont(dialog.currentFont(), font);
  SetMemoFont(font);
}
