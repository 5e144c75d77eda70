/*
 * Turns hex text in an editor into bytes and shows their count, 8-bit sum and CRC16 while the user
 * types. Typing, New and Open all reach MemoCRC16Change through the editor's textChanged signal;
 * it parses the whole text again with Crc16Summary, colours it and fills the status labels. Files
 * and the parser get the text as GBK through a TStringList. The window's placement is loaded on
 * show and saved on hide.
 */
#include "link/TFormCRC16.h"

#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <exception>

#include "platform/QtGbk.h"
#include "platform/StringList.h"
#include "tvutil/Crc16.h"
#include "tvutil/HexText.h"
#include "tvutil/MsgBox.h"
#include "tvutil/Reg.h"
#include "widgets/FileFilters.h"
#include "widgets/ModalHook.h"

TFormCRC16* FormCRC16 = nullptr;

namespace {

constexpr unsigned short kPlacement = 3;  // position and size
constexpr int kOpenCaption = 4093;        // "开启档案"
constexpr int kNotRead = 4094;            // "档案格式有错误,无法开启档案!"
constexpr int kNoFile = 4362;             // "档案不存在!"
constexpr int kNotWritten = 4452;         // "档案无法写入!"
constexpr int kPanelWidths[] = {100, 160, 160};
constexpr char kTextFilter[] = "Text File [*.txt]|*.txt|All File [*.*]|*.*";
const QColor kGreen(0x00, 0x80, 0x00);
const QColor kRed(0xFF, 0x00, 0x00);

QAction* ToolAction(QToolBar* bar, const char* name, const char* caption) {
  QAction* a = bar->addAction(QString::fromUtf8(caption));
  a->setObjectName(name);
  return a;
}

}  // namespace

// The caller's buffer needs room for kMaxBytes. A negative count from TextToMem marks the text
// invalid, and the other results then keep their initial values.
TCrc16Summary Crc16Summary(TStrings& lines, uint8_t* bytes) {
  TCrc16Summary s;
  const int count = TextToMem(&lines, bytes, TCrc16Summary::kMaxBytes);
  if (count < 0) {
    s.Valid = false;
    return s;
  }
  s.Length = count;
  // The cast keeps the low eight bits: F0 plus 20 is 110 in hex, which leaves 10.
  for (int i = 0; i < count; ++i) s.Sum = uint8_t(s.Sum + bytes[i]);
  s.Crc = CRC16(bytes, static_cast<unsigned long>(count), 0xFFFF);
  return s;
}

TFormCRC16::TFormCRC16(QWidget* owner) : QDialog(owner) {
  setObjectName("FormCRC16");
  setWindowTitle(QString::fromUtf8("CRC16 计算机"));
  ToolBar1 = new QToolBar(this);
  ToolBar1->setObjectName("ToolBar1");
  TBNew = ToolAction(ToolBar1, "TBNew", "开新档案");
  TBOpen = ToolAction(ToolBar1, "TBOpen", "开启旧档");
  TBSave = ToolAction(ToolBar1, "TBSave", "储存档案");
  TBClose = ToolAction(ToolBar1, "TBClose", "关闭");
  MemoCRC16 = new QPlainTextEdit(this);
  MemoCRC16->setObjectName("MemoCRC16");
  MemoCRC16->setToolTip("01 03 00 00");
  // The dialog sees the editor's key presses first, so eventFilter can replace them.
  MemoCRC16->installEventFilter(this);
  auto* status = new QStatusBar(this);
  status->setObjectName("StatusBar1");
  status->setSizeGripEnabled(false);
  for (size_t i = 0; i < StatusBar1.size(); ++i) {
    StatusBar1[i] = new QLabel(status);
    // Widths go by label index, so kPanelWidths needs an entry for each label.
    StatusBar1[i]->setMinimumWidth(kPanelWidths[i]);
    status->addWidget(StatusBar1[i]);
  }
  OpenDialog1 = new QFileDialog(this);
  OpenDialog1->setObjectName("OpenDialog1");
  OpenDialog1->setFileMode(QFileDialog::ExistingFile);
  SaveDialog1 = new QFileDialog(this);
  SaveDialog1->setObjectName("SaveDialog1");
  SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
  SetFileDialogFilter(OpenDialog1, "txt", kTextFilter);
  SetFileDialogFilter(SaveDialog1, "txt", kTextFilter);

  auto* all = new QVBoxLayout(this);
  all->setContentsMargins(0, 0, 0, 0);
  all->setSpacing(0);
  all->addWidget(ToolBar1);
  all->addWidget(MemoCRC16, 1);
  all->addWidget(status);
  resize(480, 320);

  connect(MemoCRC16, &QPlainTextEdit::textChanged, this, [this] { MemoCRC16Change(); });
  connect(TBNew, &QAction::triggered, this, [this] { TBNewClick(); });
  connect(TBOpen, &QAction::triggered, this, [this] { TBOpenClick(); });
  connect(TBSave, &QAction::triggered, this, [this] { TBSaveClick(); });
  connect(TBClose, &QAction::triggered, this, [this] { TBCloseClick(); });
  // This follows resize() so that a stored placement can replace the default size.
  FormCreate();
  // No text has changed yet, so the labels are filled by a direct call; they must already exist.
  MemoCRC16Change();
}

TFormCRC16::~TFormCRC16() = default;

void TFormCRC16::FormCreate() { Reg.LoadForm(this, kPlacement); }

void TFormCRC16::FormDestroy() { Reg.SaveForm(this, kPlacement); }

void TFormCRC16::FormActivate() { MemoCRC16Change(); }

void TFormCRC16::showEvent(QShowEvent* event) {
  // The placement is read again at each show, which picks up what hideEvent saved before.
  FormCreate();
  QDialog::showEvent(event);
  FormActivate();
}

void TFormCRC16::hideEvent(QHideEvent* event) {
  FormDestroy();
  QDialog::hideEvent(event);
}

void TFormCRC16::MemoCRC16Change() {
  TStringList lines;
  lines.SetText(ToGbk(MemoCRC16->toPlainText()));
  const TCrc16Summary s = Crc16Summary(lines, Buffer.data());
  BufferLength = s.Length;
  QPalette p = MemoCRC16->palette();
  p.setColor(QPalette::Text, s.Valid ? kGreen : kRed);
  MemoCRC16->setPalette(p);
  StatusBar1[0]->setText(QString::asprintf("Len = %d BYTE", s.Length));
  StatusBar1[1]->setText(QString::asprintf("(BYTE) CheckSum = %02X", s.Sum));
  // The low byte comes first: a CRC of 0x1234 shows as 34 12.
  StatusBar1[2]->setText(QString::asprintf("CRC16 = %02X %02X", s.Crc & 0xFF, s.Crc >> 8));
}

bool TFormCRC16::eventFilter(QObject* watched, QEvent* event) {
  // Typed letters go in upper case.
  if (watched == MemoCRC16 && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    // Digits and control keys equal their own upper case and pass through, as do Ctrl shortcuts.
    // Pasted text doesn't come this way and keeps its case.
    if (!text.isEmpty() && text != text.toUpper() && !(key->modifiers() & Qt::ControlModifier)) {
      MemoCRC16->insertPlainText(text.toUpper());
      // The key is consumed here; otherwise the editor would insert the lower-case letter as well.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Clearing emits textChanged, which updates the results.
void TFormCRC16::TBNewClick() { MemoCRC16->clear(); }

void TFormCRC16::TBOpenClick() {
  if (ExecModal(*OpenDialog1) != QDialog::Accepted) return;
  // value(0) gives an empty string when the list is empty, where indexing would fail.
  const QString path = OpenDialog1->selectedFiles().value(0);
  if (path.isEmpty()) return;
  // A file that could not be read leaves the text as it is, and says so.
  if (!QFileInfo::exists(path)) {
    ErrorBox(kNoFile, kOpenCaption);
    return;
  }
  TStringList lines;
  // A file that exists can still fail to load, so this is caught apart from the check above.
  try {
    lines.LoadFromFile(ToGbk(path));
  } catch (const std::exception&) {
    WarningBox(kNotRead, kOpenCaption);
    return;
  }
  // Replacing the text emits textChanged, so no separate recalculation is needed.
  MemoCRC16->setPlainText(FromGbk(lines.GetText()));
}

void TFormCRC16::TBSaveClick() {
  if (ExecModal(*SaveDialog1) != QDialog::Accepted) return;
  const QString path = SaveDialog1->selectedFiles().value(0);
  if (path.isEmpty()) return;
  TStringList lines;
  lines.SetText(ToGbk(MemoCRC16->toPlainText()));
  try {
    lines.SaveToFile(ToGbk(path));
  } catch (const std::exception&) {
    // The previous file, if any, is left whole.
    MsgBoxCaption(kNotWritten, ToGbk(windowTitle()), MB_OK | MB_ICONSTOP);
    return;
  }
  MemoCRC16Change();
}

// reject() hides the dialog, and hideEvent then saves its placement.
void TFormCRC16::TBCloseClick() { reject(); }
