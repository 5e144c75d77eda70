/*
 * Shows Windows-style message boxes through QMessageBox and returns Windows result codes such as
 * IDOK. The public functions turn string table ids or GBK strings into QStrings and end in
 * ShowBox, which decodes the flags, builds the box and maps the pressed button back with ResultOf.
 * A hook set by SetMsgBoxAnswer can answer in place of the user; it is shared by all calls.
 */
#include "tvutil/MsgBox.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <array>
#include <iterator>

#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "tvutil/MsgBoxHook.h"

namespace {

// Pairs a Qt button with the result it stands for. The same Qt button can have different results
// in different sets, so a result is looked up only within its own set.
struct ButtonRow {
  QMessageBox::StandardButton button;
  int result;
};
struct ButtonSet {
  // Only the first `count` rows are real; the rest of the array is zero-filled and must not be
  // read as buttons.
  int count;
  std::array<ButtonRow, 3> rows;
};

using SB = QMessageBox;
// clang-format off
// Indexed by the flags' button type. Try Again and Continue borrow Qt's
// Retry and Ignore buttons.
constexpr ButtonSet kButtonSets[] = {
  {1, {{{SB::Ok, IDOK}}}},                                                      // MB_OK
  {2, {{{SB::Ok, IDOK}, {SB::Cancel, IDCANCEL}}}},                              // MB_OKCANCEL
  {3, {{{SB::Abort, IDABORT}, {SB::Retry, IDRETRY}, {SB::Ignore, IDIGNORE}}}},  // MB_ABORTRETRYIGNORE
  {3, {{{SB::Yes, IDYES}, {SB::No, IDNO}, {SB::Cancel, IDCANCEL}}}},            // MB_YESNOCANCEL
  {2, {{{SB::Yes, IDYES}, {SB::No, IDNO}}}},                                    // MB_YESNO
  {2, {{{SB::Retry, IDRETRY}, {SB::Cancel, IDCANCEL}}}},                        // MB_RETRYCANCEL
  {3, {{{SB::Cancel, IDCANCEL}, {SB::Retry, IDTRYAGAIN}, {SB::Ignore, IDCONTINUE}}}},  // MB_CANCELTRYCONTINUE
};
// Indexed by the flags' icon bits >> 4.
constexpr QMessageBox::Icon kIcons[] = {
  QMessageBox::NoIcon, QMessageBox::Critical, QMessageBox::Question, QMessageBox::Warning, QMessageBox::Information,
};
// clang-format on

TMsgBoxAnswer& Answer() {
  // Built on first use, so the hook can be set before other static objects of the program are
  // ready.
  static TMsgBoxAnswer answer;
  return answer;
}

QString Text(int id) {
  QString s = QString::fromStdString(LoadStrUtf8(id));
  s.replace("\r\n", "\n");
  return s;
}

// Room the title bar needs beside its text: the window's icon and buttons.
constexpr int kTitleBarExtra = 120;

// The title bar grows only with the box: a box of a short text keeps the
// width its caption needs instead of cutting it short.
void FitCaption(QMessageBox& box, const QString& caption) {
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (grid == nullptr || caption.isEmpty()) return;
  const int need = QFontMetrics(QApplication::font()).horizontalAdvance(caption) + kTitleBarExtra;
  // An invisible item of zero height in a new row across all columns: it forces a minimum width on
  // the grid without adding visible space.
  grid->addItem(new QSpacerItem(need, 0, QSizePolicy::Fixed, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                grid->columnCount());
}

// With no matching button, as when the box was closed without one, the result is IDCANCEL if the
// set offers it, else the only button's result. A set such as Yes/No has neither and gives 0.
int ResultOf(const ButtonSet& set, QMessageBox::StandardButton pressed) {
  for (int i = 0; i < set.count; ++i)
    if (set.rows[size_t(i)].button == pressed) return set.rows[size_t(i)].result;
  for (int i = 0; i < set.count; ++i)
    if (set.rows[size_t(i)].result == IDCANCEL) return IDCANCEL;
  return set.count == 1 ? set.rows[0].result : 0;
}

int ShowBox(const QString& text, const QString& caption, int flags) {
  // Widgets need a QApplication; without one, or with a plain QCoreApplication, no box is made and
  // the result is 0.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return 0;
  // Type, icon and default button each take four bits. MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2
  // is 0x124: type 4, icon 2 and default index 1, the No button. Values outside the tables fall
  // back to the OK set, no icon or the first button.
  size_t type = size_t(flags & 0x0F);
  const ButtonSet& set = kButtonSets[type < std::size(kButtonSets) ? type : 0];
  size_t icon = size_t((flags >> 4) & 0x0F);

  QMessageBox box(icon < std::size(kIcons) ? kIcons[icon] : QMessageBox::NoIcon, caption, text,
                  QMessageBox::NoButton, QApplication::activeWindow());
  box.setWindowModality(Qt::ApplicationModal);
  for (int i = 0; i < set.count; ++i) box.addButton(set.rows[size_t(i)].button);
  int def = (flags >> 8) & 0x0F;
  box.setDefaultButton(set.rows[size_t(def < set.count ? def : 0)].button);
  FitCaption(box, caption);

  QMessageBox::StandardButton pressed;
  if (Answer()) {
    // The hook gets the finished box and exec() is skipped, so its answer passes through the same
    // mapping as a real click.
    pressed = Answer()(box);
  } else {
    box.exec();
    pressed = box.standardButton(box.clickedButton());
  }
  return ResultOf(set, pressed);
}

}  // namespace

// Returns the previous hook, so a caller can put it back when done.
TMsgBoxAnswer SetMsgBoxAnswer(TMsgBoxAnswer answer) {
  TMsgBoxAnswer old = std::move(Answer());
  Answer() = std::move(answer);
  return old;
}

int MsgBox(int textId, int captionId, int flags) { return ShowBox(Text(textId), Text(captionId), flags); }

int MsgBoxCaption(int textId, const AnsiString& caption, int flags) {
  return ShowBox(Text(textId), FromGbk(caption), flags);
}

int MsgBoxStr(const AnsiString& text, int captionId, int flags) {
  QString s = FromGbk(text);
  s.replace("\r\n", "\n");
  return ShowBox(s, Text(captionId), flags);
}

int ErrorBox(int textId, int captionId) { return MsgBox(textId, captionId, MB_OK | MB_ICONSTOP); }

int WarningBox(int textId, int captionId) { return MsgBox(textId, captionId, MB_OK | MB_ICONEXCLAMATION); }

int InformationBox(int textId, int captionId) {
  return MsgBox(textId, captionId, MB_OK | MB_ICONINFORMATION);
}

int MsgBoxText(const AnsiString& text, const AnsiString& caption, int flags) {
  return ShowBox(FromGbk(text), FromGbk(caption), flags);
}
