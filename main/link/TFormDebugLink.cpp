/*
 * Gathers hex dump text in a memo from two sources: frames handed in live and the stored trace
 * ring of PLC. The formatting is done by link_trace, and the results pass through AppendLines into
 * the memo. The live side is a switch that others query through LinkTicked; listing the ring turns
 * it off. Clearing the memo and clearing the ring are independent, and saving takes the memo's
 * text.
 */
#include "link/TFormDebugLink.h"

#include <QAction>
#include <QDateTime>
#include <QFileDialog>
#include <QFontDatabase>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "editor/EditorFileDialogs.h"
#include "model/LinkTraceListing.h"
#include "model/TTvPLC.h"
#include "platform/AtomicFile.h"
#include "widgets/ModalHook.h"

TFormDebugLink* FormDebugLink = nullptr;

namespace {

constexpr char kSaveFilter[] = "Text File [*.txt]|*.txt|All Files [*.*]|*.*";

// The column heading above the dump: offset, the 16 byte columns, the characters.
QString DumpCaption() {
  // Starts as blanks of the dump's line width; the replacements below swap equal lengths, so the
  // columns stay put.
  std::string head(link_trace::kDumpLineWidth, ' ');
  head.replace(0, 7, "Address");
  // Room for two hex digits and the terminator.
  char col[4];
  for (int i = 0; i < 16; ++i) {
    std::snprintf(col, sizeof col, "%02X", i);
    // Each byte takes three columns starting at 11: column 00 stands at 11, 01 at 14 and 0F at 11
    // + 45 = 56.
    head.replace(size_t(11 + 3 * i), 2, col);
  }
  head.replace(60, 16, "0123456789ABCDEF");
  return QString::fromLatin1(head.c_str());
}

// A date-time stamp in the user's short date and a full time of day.
std::string LocalDateText(double days) {
  // A stamp from a damaged ring gets the plain text's verdict.
  if (!std::isfinite(days) || days < 0 || days > 2958466.0) return link_trace::DefaultDateText(days);
  // Day 0 is 30 December 1899 and the fraction is the time of day, so 1.5 gives 31 December 1899,
  // 12:00:00.
  const QDateTime base(QDate(1899, 12, 30), QTime(0, 0));
  // One day is 86400000 ms. Adding 0.5 before the cast rounds to the nearest millisecond, which
  // works because negative stamps have already been turned away.
  const QDateTime at = base.addMSecs(qint64(days * 86400000.0 + 0.5));
  const QLocale locale;
  return (locale.toString(at.date(), QLocale::ShortFormat) + " " + at.time().toString("HH:mm:ss"))
      .toStdString();
}

}  // namespace

TFormDebugLink::TFormDebugLink(QWidget* owner) : QDialog(owner) {
  setObjectName("FormDebugLink");
  setWindowTitle("DebugLink");
  resize(620, 480);
  MainMenu = new QMenuBar(this);
  MMMonitor = MainMenu->addMenu("Monitor");
  MMMonitor->setObjectName("MMMonitor");
  // Each entry gets an object name and a member function as its handler, so a new menu item needs
  // one line here.
  auto item = [this](const char* text, const char* name, void (TFormDebugLink::*handler)()) {
    QAction* a = MMMonitor->addAction(text);
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, handler);
    return a;
  };
  MMClear = item("Clear", "MMClear", &TFormDebugLink::MMClearClick);
  MMLink = item("Link", "MMLink", &TFormDebugLink::MMLinkClick);
  MMCmd = item("Record", "MMCmd", &TFormDebugLink::MMCmdClick);
  ClrRecord = item("ClrRecord", "ClrRecord", &TFormDebugLink::ClrRecordClick);
  MMSave = item("Save", "MMSave", &TFormDebugLink::MMSaveClick);
  MMLink->setCheckable(true);

  const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  MemoCaption = new QLabel(DumpCaption(), this);
  MemoCaption->setObjectName("MemoCaption");
  MemoCaption->setFont(fixed);
  Memo = new QPlainTextEdit(this);
  Memo->setObjectName("Memo");
  Memo->setFont(fixed);
  Memo->setReadOnly(true);
  Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  // The heading's columns stand over the memo's text.
  MemoCaption->setContentsMargins(Memo->frameWidth() + int(Memo->document()->documentMargin()), 0, 0, 0);
  auto* all = new QVBoxLayout(this);
  all->setContentsMargins(2, 2, 2, 2);
  all->setSpacing(0);
  // A QDialog has no menu bar area of its own, so the layout places the bar above the widgets.
  all->setMenuBar(MainMenu);
  all->addWidget(MemoCaption);
  all->addWidget(Memo, 1);
}

void TFormDebugLink::AppendLines(const std::vector<std::string>& lines) {
  // Appending an empty text would still add a blank paragraph to the memo.
  if (lines.empty()) return;
  QString text;
  for (const std::string& line : lines) {
    if (!text.isEmpty()) text += '\n';
    // Latin-1 turns each byte into exactly one character, which keeps the dump's columns aligned
    // whatever the bytes are.
    text += QString::fromLatin1(line.data(), qsizetype(line.size()));
  }
  // appendPlainText begins a new paragraph itself, so the joined text carries no line end of its
  // own.
  Memo->appendPlainText(text);
}

void TFormDebugLink::DumpFrame(const uint8_t* bytes, int length) {
  std::vector<std::string> lines;
  link_trace::AppendDump(lines, bytes, length);
  // The memo stays hidden from repainting while it grows.
  Memo->setUpdatesEnabled(false);
  AppendLines(lines);
  Memo->setUpdatesEnabled(true);
}

void TFormDebugLink::AddLine(const QString& line) { Memo->appendPlainText(line); }

bool TFormDebugLink::LinkTicked() const { return MMLink->isChecked(); }

void TFormDebugLink::MMClearClick() { Memo->clear(); }

// The action toggles its own check mark before it triggers.
void TFormDebugLink::MMLinkClick() {}

void TFormDebugLink::MMCmdClick() {
  // The live dump goes off first, so that its frames do not follow into the listing for anyone who
  // asks LinkTicked.
  MMLink->setChecked(false);
  std::vector<std::string> lines;
  // LocalDateText is passed as the formatter, which gives the record stamps the user's date
  // format.
  link_trace::AppendListing(lines, PLC->TraceRing.data(), PLC->TraceRing.size(), PLC->TracePos,
                            LocalDateText);
  Memo->setUpdatesEnabled(false);
  AppendLines(lines);
  Memo->setUpdatesEnabled(true);
}

void TFormDebugLink::ClrRecordClick() {
  // The bytes are overwritten in place and the ring keeps its size. Position and sequence number
  // are reset with them, so that recording restarts at the first record position.
  std::fill(PLC->TraceRing.begin(), PLC->TraceRing.end(), uint8_t(0));
  PLC->TracePos = kTraceFirstRecordPos;
  PLC->SeqNo = 0;
}

void TFormDebugLink::MMSaveClick() {
  QFileDialog* dialog = NewTextFileDialog(this, "SaveDialog", true, "txt", kSaveFilter);
  const bool chosen = ExecModal(*dialog) == QDialog::Accepted && !dialog->selectedFiles().isEmpty();
  // The path is copied out before the dialog is deleted; Cancel and an empty selection both leave
  // it empty.
  const QString path = chosen ? dialog->selectedFiles().first() : QString();
  delete dialog;
  if (path.isEmpty()) return;
  QByteArray text = Memo->toPlainText().toLocal8Bit();
  // The memo's text has no line end after its last line; an empty memo stays an empty file.
  if (!text.isEmpty()) text += '\n';
  WriteFileAtomic(LocalFilePath(path), text.constData(), size_t(text.size()));
}
