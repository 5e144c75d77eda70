#include "SeqAnswers.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>

#include "SeqInvariants.h"
#include "editor/dialogs/TFormPwd.h"
#include "frame/TFormProgress.h"
#include "link/TFormLink.h"
#include "link/TFormOnline.h"
#include "link/TFormPLCSysBack.h"
#include "link/TFormRunEditMode.h"
#include "model/TTvPLC.h"
#include "peer/FaultPlan.h"
#include "tvwin/BtnPanel.h"

namespace sequences {

// clang-format off
const std::vector<std::string> kTypedWords = {
  "X15", "Y3", "M100", "R100", "K5", "T5", "C7", "D10", "S2", "X1", "Y0", "R4000", "K100",
  "LB1", "STEP1", kUnitPassword, "abc", "1", "0", "99999", "", "X9999", "Q7", "M1999", "C250",
};
// clang-format on

namespace {

// How long a progress window may stand still before the user cancels it.
constexpr qint64 kStandingMs = 10000;
// Salt of the reading times' numbers, so that they are not the answers'.
constexpr uint32_t kReadingSalt = 0x7ead1e55;
// Salt of the numbers of the choices added since scripts were first kept
// (a dialog's radio choice, a password typed alike twice, giving up).
constexpr uint32_t kMoreSalt = 0x3a0e5a17;
// A dialog answered from the timer that stays after its answer gets Esc this
// long after it, and is closed twice as long after it.
constexpr qint64 kStaysMs = 600;

// The body of the request the link has out (station, checksum and frame
// marks left out).
std::string RequestOut() {
  const auto length = size_t(std::max(PLC->SendLen, 0));
  if (length < 6) return {};
  return std::string(reinterpret_cast<const char*>(PLC->SendBuf) + 3, length - 6);
}

// 4491: the protection field written was not taken; write again?
const QString kWriteAgain = QStringLiteral("Password/ID setting Error!");

// 4303 and 4304: the link asks whether to go on trying.
bool AsksToGoOn(const QString& text) {
  return text == QString::fromUtf8("联机发生错误,是否继续尝试联机?") ||
         text == QString::fromUtf8("联机发生错误*,是否继续尝试联机?");
}

// A button of the dialog whose object name or text says it is OK (or Cancel).
QAbstractButton* ButtonOf(QDialog& d, bool ok) {
  // The button panel has no meta-object of its own: found by its C++ type.
  for (QWidget* w : d.findChildren<QWidget*>())
    if (auto* panel = dynamic_cast<TTvBtnPanel*>(w)) {
      QPushButton* b = ok ? panel->OkButton() : panel->CancelButton();
      if (b != nullptr && b->isVisible() && b->isEnabled()) return b;
    }
  if (auto* box = d.findChild<QDialogButtonBox*>()) {
    QAbstractButton* b = box->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
    if (b != nullptr) return b;
  }
  const QStringList names = ok ? QStringList{"ok", "确定"} : QStringList{"cancel", "取消"};
  for (QPushButton* b : d.findChildren<QPushButton*>()) {
    if (!b->isVisible() || !b->isEnabled()) continue;
    for (const QString& n : names)
      if (b->objectName().contains(n, Qt::CaseInsensitive) || b->text().contains(n, Qt::CaseInsensitive))
        return b;
  }
  return nullptr;
}

QList<QLineEdit*> FieldsOf(QDialog& d) {
  QList<QLineEdit*> fields;
  for (QLineEdit* e : d.findChildren<QLineEdit*>())
    if (e->isVisible() && e->isEnabled() && !e->isReadOnly()) fields << e;
  return fields;
}

// The file patterns of a file dialog's filters ("工程 (*.qxl *.qxm)" -> *.qxl, *.qxm).
QStringList PatternsOf(const QFileDialog& d) {
  QStringList patterns;
  static const QRegularExpression inside(R"(\(([^)]*)\))");
  for (const QString& filter : d.nameFilters()) {
    const QRegularExpressionMatch m = inside.match(filter);
    patterns << (m.hasMatch() ? m.captured(1) : filter).split(' ', Qt::SkipEmptyParts);
  }
  if (patterns.isEmpty()) patterns << "*";
  return patterns;
}

bool Declines(QMessageBox::StandardButton button) {
  return button == QMessageBox::No || button == QMessageBox::Cancel || button == QMessageBox::Abort;
}

}  // namespace

namespace {

int& BoxDelay() {
  static int ms = [] {
    const QByteArray v = qgetenv("QUILLON_SEQ_BOX_MS");
    bool ok = false;
    const int n = v.toInt(&ok);
    return ok && n >= 0 ? n : 3000;
  }();
  return ms;
}

}  // namespace

int BoxDelayMs() { return BoxDelay(); }
void SetBoxDelayMs(int ms) { BoxDelay() = ms; }

Answers::Answers(QString workFolder)
    : folder_(std::move(workFolder)),
      rng_(std::make_unique<Rng>(0)),
      reading_(std::make_unique<Rng>(0)),
      more_(std::make_unique<Rng>(0)) {
  QObject::connect(&poll_, &QTimer::timeout, [this] { Poll(); });
  poll_.start(10);
}

Answers::~Answers() = default;

void Answers::StartStep(uint32_t seed) {
  rng_ = std::make_unique<Rng>(seed);
  reading_ = std::make_unique<Rng>(seed ^ kReadingSalt);
  more_ = std::make_unique<Rng>(seed ^ kMoreSalt);
  shown_.clear();
  closedAtUs_.clear();
  labelled_.clear();
  picks_.clear();
  overInput_.clear();
  filledBefore_.clear();
  filled_ = 0;
  dialogs_.clear();
  gaveUp_ = choseProjectFile_ = declined_ = false;
  typedWords_.clear();
  askedToGoOn_ = 0;
  chosen_.clear();
  stopped_.reset();
}

int Answers::ReadingMs() { return int(reading_->Below(size_t(BoxDelayMs()) + 1)); }

void Answers::NoteStop() {
  declined_ = true;
  if (!stopped_)
    stopped_ = StopMoment{peer::MonotonicUs(), PLC->AwaitingReply ? RequestOut() : std::string()};
}

std::string Answers::Word() {
  const std::string& w = rng_->Pick(kTypedWords);
  typedWords_.push_back(w);
  return w;
}

QMessageBox::StandardButton Answers::Decide(QMessageBox& box) {
  shown_ << box.text();
  auto* behind = qobject_cast<QDialog*>(QApplication::activeModalWidget());
  filledBefore_ << filled_;
  overInput_ << (behind != nullptr && qobject_cast<QMessageBox*>(behind) == nullptr &&
                 !running_.contains(behind));
  closedAtUs_.push_back(peer::MonotonicUs());
  std::vector<QMessageBox::StandardButton> buttons;
  for (QAbstractButton* b : box.buttons())
    if (box.standardButton(b) != QMessageBox::NoButton) buttons.push_back(box.standardButton(b));
  QMessageBox::StandardButton pick = QMessageBox::Ok;
  if (!buttons.empty()) pick = buttons.front();
  if (box.defaultButton() != nullptr) pick = box.standardButton(box.defaultButton());
  if (buttons.size() > 1 && rng_->Percent(40)) pick = rng_->Pick(buttons);
  // Where a user gives up more often: a protection field the controller did
  // not take, or the link failing while a RUN-mode edit block is open.
  const bool givesUpOften =
      box.text().startsWith(kWriteAgain) || (AsksToGoOn(box.text()) && PLC->IsRunEditOpen());
  if (givesUpOften && std::count(buttons.begin(), buttons.end(), QMessageBox::No) > 0 && more_->Percent(20))
    pick = QMessageBox::No;
  if (AsksToGoOn(box.text())) {
    ++askedToGoOn_;
    // No gives up the request the link has out; monitoring's own (its status
    // read, its program check) is no request of the step's command.
    if (pick == QMessageBox::No && !MonitoringRequest(RequestOut())) gaveUp_ = true;
  }
  if (Declines(pick) && buttons.size() > 1) declined_ = true;
  // A Yes to a new question (not to waiting on, nor to writing again) asks for new writing.
  const bool asksAnew = !AsksToGoOn(box.text()) && !box.text().startsWith(kWriteAgain);
  if (stopped_ && !stopped_->untilUs && asksAnew && !Declines(pick) && buttons.size() > 1)
    stopped_->untilUs = peer::MonotonicUs();
  picks_ << pick;
  return pick;
}

QMessageBox::StandardButton Answers::AnswerBox(QMessageBox& box) {
  const bool gaveUpBefore = gaveUp_;
  const QMessageBox::StandardButton pick = Decide(box);
  const bool givesUp = gaveUp_ && !gaveUpBefore;
  // Shown as the program shows it, in its own loop, and read a while.
  running_.insert(&box);
  QTimer::singleShot(ReadingMs(), &box, [this, &box, pick, givesUp] {
    if (givesUp) NoteStop();
    if (QAbstractButton* button = box.button(pick))
      button->click();
    else
      box.reject();
  });
  const size_t index = closedAtUs_.size() - 1;
  box.exec();
  closedAtUs_[index] = peer::MonotonicUs();
  running_.remove(&box);
  return pick;
}

int Answers::AnswerModal(QDialog& d) {
  dialogs_ << (d.objectName().isEmpty() ? QString(d.metaObject()->className()) : d.objectName());
  if (auto* online = dynamic_cast<TFormOnline*>(&d)) return RunProgress(d, *online->BitBtnCancel);
  if (auto* progress = dynamic_cast<TFormProgress*>(&d)) return RunProgress(d, *progress->BitBtnCancel);
  if (auto* sys = dynamic_cast<TFormPLCSysBack*>(&d)) return RunProgress(d, *sys->BitBtnCancel);
  QPointer<QDialog> alive(&d);
  QTest::qWait(ReadingMs());
  if (!alive) return int(QDialog::Rejected);
  if (auto* link = dynamic_cast<TFormLink*>(&d)) {
    const bool ok = rng_->Percent(90);
    if (!ok) declined_ = true;
    (ok ? link->BitBtnOK : link->BitBtnCancel)->click();
    return d.result();
  }
  // Any other dialog: Cancel, or its fields filled (some) and OK.
  if (rng_->Percent(20)) {
    declined_ = true;
    if (QAbstractButton* cancel = ButtonOf(d, false)) cancel->click();
    return int(QDialog::Rejected);
  }
  for (QLineEdit* field : FieldsOf(d)) {
    if (!rng_->Percent(50)) continue;
    field->selectAll();
    QTest::keyClicks(field, QString::fromStdString(Word()));
  }
  TypeVerifyAlike(d);
  for (QCheckBox* box : d.findChildren<QCheckBox*>())
    if (box->isVisible() && box->isEnabled() && rng_->Percent(15)) box->click();
  // One of its choices (a clear's kind, a RUN-mode edit's way) picked now and then.
  QList<QRadioButton*> choices;
  for (QRadioButton* r : d.findChildren<QRadioButton*>())
    if (r->isVisible() && r->isEnabled()) choices << r;
  if (!choices.isEmpty() && more_->Percent(60)) choices[int(more_->Below(size_t(choices.size())))]->click();
  // Asked how to edit a running controller, a user mostly edits it running.
  if (auto* mode = dynamic_cast<TFormRunEditMode*>(&d); mode != nullptr && more_->Percent(50))
    mode->RadioButtonRunEdit->click();
  ++filled_;
  QAbstractButton* ok = ButtonOf(d, true);
  if (ok == nullptr) return int(QDialog::Accepted);
  ok->click();
  // OK refused what was typed (its box answered): the user gives up.
  if (d.isVisible() && d.result() != QDialog::Accepted) {
    declined_ = true;
    return int(QDialog::Rejected);
  }
  return d.result();
}

int Answers::RunProgress(QDialog& d, QAbstractButton& cancel) {
  running_.insert(&d);
  const int cancelAfter = rng_->Percent(25) ? 1 + int(rng_->Below(12)) : -1;
  int moves = 0;
  uint32_t last = 0xFFFFFFFF;
  QElapsedTimer still;
  still.start();
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    for (QLabel* label : d.findChildren<QLabel*>())
      if (label->isVisible() && !label->text().isEmpty() && !labelled_.contains(label->text()))
        labelled_ << label->text();
    // A box over the window is what the user reads: the window behind it
    // takes no click, and its standing counts from the box's answer.
    if (QApplication::activeModalWidget() != &d) {
      still.restart();
      return;
    }
    const uint32_t now = uint32_t(PLC->StepCount) << 16 | PLC->BlockIndex;
    if (now != last) {
      last = now;
      ++moves;
      still.restart();
    }
    // 取消 from a posted call: what it opens runs its own loop there.
    const auto cancelNow = [this, &cancel] {
      NoteStop();
      cancel.click();
    };
    if (cancelAfter >= 0 && moves >= cancelAfter && cancel.isVisible() && cancel.isEnabled()) {
      watch.stop();
      QTimer::singleShot(0, &cancel, cancelNow);
    } else if (still.elapsed() > kStandingMs) {
      // A window that stands (a refused block waits for 取消) gets it, as a user gives it.
      watch.stop();
      QTimer::singleShot(0, &cancel, cancelNow);
    }
  });
  watch.start(5);
  d.hide();
  const int result = d.exec();
  running_.remove(&d);
  return result;
}

QString Answers::ChooseFile(QFileDialog& d) {
  QTest::qWait(ReadingMs());
  const QString chosen = ChooseFileOf(d);
  if (chosen.isEmpty())
    declined_ = true;
  else
    chosen_.push_back(chosen);
  if (d.objectName() == "OpenDialog" && !chosen.isEmpty()) choseProjectFile_ = true;
  return chosen;
}

QString Answers::ChooseFileOf(QFileDialog& d) {
  if (rng_->Percent(15)) return {};
  const QStringList patterns = PatternsOf(d);
  QDir folder(folder_);
  const QStringList existing = folder.entryList(patterns, QDir::Files, QDir::Name);
  if (d.acceptMode() == QFileDialog::AcceptOpen || (!existing.isEmpty() && rng_->Percent(30))) {
    if (existing.isEmpty()) return {};
    return folder.filePath(existing[int(rng_->Below(size_t(existing.size())))]);
  }
  QString suffix = patterns.front().section('.', -1);
  if (suffix.contains('*') || suffix.isEmpty()) suffix = "txt";
  return folder.filePath(QString("f%1.%2").arg(++fileCount_).arg(suffix));
}

void Answers::Poll() {
  // Answers run from a posted call, not from this timer: an answer that opens
  // another dialog runs its loop there, and Qt does not fire a timer again
  // while its own handler still runs.
  if (scheduled_) return;
  if (!menuStep_) {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      Schedule(menu, [this, menu] { AnswerPopup(*menu); });
      return;
    }
  }
  auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
  // Forms live on and come again: one seen closed is a new dialog next time.
  if (modal == nullptr || running_.contains(modal)) {
    answered_ = nullptr;
    return;
  }
  if (modal != answered_) {
    answered_ = modal;
    looks_ = 0;
    since_.start();
    readMs_ = ReadingMs();
  }
  // A dialog is read a while (and has come up and taken the focus by then);
  // one that stays after its answer gets Esc, then is closed.
  const qint64 shown = since_.elapsed();
  if (looks_ == 0 && shown >= readMs_) {
    looks_ = 1;
    if (qobject_cast<QMessageBox*>(modal) != nullptr)
      Schedule(modal, [this, modal] { AnswerShownBox(*static_cast<QMessageBox*>(modal)); });
    else
      Schedule(modal, [this, modal] { AnswerOwnLoop(*modal); });
  } else if (looks_ == 1 && shown >= readMs_ + kStaysMs) {
    looks_ = 2;
    Schedule(modal, [modal] { QTest::keyClick(modal, Qt::Key_Escape); });
  } else if (looks_ == 2 && shown >= readMs_ + 2 * kStaysMs) {
    looks_ = 3;
    Schedule(modal, [modal] { modal->reject(); });
  }
}

void Answers::Schedule(QObject* target, std::function<void()> answer) {
  scheduled_ = true;
  QTimer::singleShot(0, &poll_, [this, target = QPointer<QObject>(target), answer = std::move(answer)] {
    scheduled_ = false;
    if (!target) return;
    answer();
    // A form its answer closed may be shown again before the next look (the
    // same form object, for a letter typed on after the one that opened it):
    // that showing is a new dialog and gets answers of its own.
    if (answered_ != nullptr && target == answered_ && !answered_->isVisible()) answered_ = nullptr;
  });
}

void Answers::AnswerShownBox(QMessageBox& box) {
  const bool gaveUpBefore = gaveUp_;
  const QMessageBox::StandardButton pick = Decide(box);
  if (gaveUp_ && !gaveUpBefore) NoteStop();
  if (QAbstractButton* button = box.button(pick))
    button->click();
  else
    box.reject();
}

void Answers::AnswerOwnLoop(QDialog& d) {
  dialogs_ << (d.objectName().isEmpty() ? QString(d.metaObject()->className()) : d.objectName());
  if (rng_->Percent(20)) {
    declined_ = true;
    QTest::keyClick(d.focusWidget() != nullptr ? d.focusWidget() : &d, Qt::Key_Escape);
    return;
  }
  QList<QLineEdit*> fields = FieldsOf(d);
  auto* focus = qobject_cast<QLineEdit*>(d.focusWidget());
  for (QLineEdit* field : fields) {
    // The field with the focus gets typed into; the others sometimes.
    if (field != focus && !rng_->Percent(40)) continue;
    field->selectAll();
    QTest::keyClicks(field, QString::fromStdString(Word()));
  }
  TypeVerifyAlike(d);
  ++filled_;
  QPointer<QDialog> alive(&d);
  QAbstractButton* ok = ButtonOf(d, true);
  if (ok != nullptr && rng_->Percent(50))
    QTest::mouseClick(ok, Qt::LeftButton);
  else if (alive)
    QTest::keyClick(d.focusWidget() != nullptr ? d.focusWidget() : &d, Qt::Key_Return);
}

void Answers::TypeVerifyAlike(QDialog& d) {
  // A new password is mostly typed the same twice, as a user means to.
  auto* pwd = dynamic_cast<TFormPwd*>(&d);
  if (pwd == nullptr || !pwd->EditVerify->isVisible() || !more_->Percent(70)) return;
  pwd->EditVerify->selectAll();
  QTest::keyClicks(pwd->EditVerify, pwd->EditNewPwd->text());
}

void Answers::AnswerPopup(QMenu& menu) {
  QList<QAction*> items;
  for (QAction* a : menu.actions())
    if (a->isVisible() && a->isEnabled() && !a->isSeparator() && a->menu() == nullptr) items << a;
  if (items.isEmpty() || rng_->Percent(15)) {
    QTest::keyClick(&menu, Qt::Key_Escape);
    return;
  }
  QAction* item = items[int(rng_->Below(size_t(items.size())))];
  QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(item).center());
}

}  // namespace sequences
