#pragma once
// Every message box, dialog and popup menu that opens during a step is
// answered from the step's own random numbers, as a user might: a button of
// the box, OK or Cancel of a dialog with words typed into its fields, an item
// of a popup menu or Esc. A box or dialog is answered after the user has read
// it a while (a delay drawn from 0 to BoxDelayMs(), with events running: the
// link's clock, its replies and its chains go on meanwhile). Progress windows
// run in their own loop and may get 取消 once their transfer has moved a
// chosen number of blocks, and get it when they stand still for a while.
// Boxes are answered through the message-box hook (shown, in their own loop,
// as the program shows them), the dialogs the main window runs through the
// modal hook, the others (they run their own loop) from a timer. The moment of
// a 取消 or of a No that gives up the step's request is kept (on
// CLOCK_MONOTONIC, the controller's clock too) with the request out then.
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "SeqRandom.h"
#include "SeqStepDone.h"

class QAbstractButton;
class QDialog;
class QFileDialog;
class QMenu;

namespace sequences {

// The words typed into a dialog's fields: operands valid and not, names, numbers.
extern const std::vector<std::string> kTypedWords;
// The password of the fixtures' locked units (one of the typed words).
inline constexpr const char* kUnitPassword = "SUB22";

// The longest a user reads a box or dialog before answering: what a script
// says (SetBoxDelayMs), else QUILLON_SEQ_BOX_MS, else 3000 ms.
int BoxDelayMs();
void SetBoxDelayMs(int ms);

class Answers {
 public:
  explicit Answers(QString workFolder);
  ~Answers();
  Answers(const Answers&) = delete;
  Answers& operator=(const Answers&) = delete;

  // The answers of the next step come from seed.
  void StartStep(uint32_t seed);
  // Popup menus are left to the step while it opens menus itself.
  void SetMenuStep(bool opening) { menuStep_ = opening; }

  // The message-box hook's answer.
  QMessageBox::StandardButton AnswerBox(QMessageBox& box);
  // The modal hook's answer to a dialog; a progress window runs here.
  int AnswerModal(QDialog& dialog);
  // The file a file dialog chooses (empty: Cancel).
  QString ChooseFile(QFileDialog& dialog);

  // What the step showed: the boxes' texts, in order, and the button each got.
  const QStringList& Shown() const { return shown_; }
  // When each was closed, on the controller's clock (CLOCK_MONOTONIC, us).
  const std::vector<int64_t>& ClosedAtUs() const { return closedAtUs_; }
  const QList<QMessageBox::StandardButton>& Picks() const { return picks_; }
  // Whether each stood over a dialog the user fills in (its OK checked the fields).
  const QList<bool>& OverInput() const { return overInput_; }
  // For each box, how many dialogs the user had filled in and confirmed in
  // the step before it came.
  const QList<int>& FilledBefore() const { return filledBefore_; }
  // The texts the labels of the step's progress windows showed while they
  // stood (a refusal a window tells until 取消), each once, in order.
  const QStringList& Labelled() const { return labelled_; }
  // The dialogs it answered (their classes), for the log.
  const QStringList& Dialogs() const { return dialogs_; }
  // A 4303/4304 box was answered No in the step.
  bool GaveUp() const { return gaveUp_; }
  // How many 4303/4304 boxes the step has shown so far.
  int AskedToGoOn() const { return askedToGoOn_; }
  // The words the step typed into dialogs' fields (a password among them,
  // where a step earlier set one of these words as a password).
  const std::vector<std::string>& TypedWords() const { return typedWords_; }
  // The first 取消 or give-up of the step, if any.
  const std::optional<StopMoment>& Stopped() const { return stopped_; }
  // The user declined something in the step: a dialog cancelled or escaped, a
  // file dialog cancelled, a question answered No or Cancel, a 取消.
  bool Declined() const { return declined_; }
  // Every file the step's file dialogs chose, in order.
  const QStringList& ChosenFiles() const { return chosen_; }
  // The main window's open dialog gave a project file in the step: whatever
  // key or button started it, a project may have been opened from the file.
  bool ChoseProjectFile() const { return choseProjectFile_; }

 private:
  void Poll();
  // Runs answer from a posted call (not once target is gone).
  void Schedule(QObject* target, std::function<void()> answer);
  void AnswerOwnLoop(QDialog& dialog);
  // A box shown without the hook, in its own loop.
  void AnswerShownBox(QMessageBox& box);
  void AnswerPopup(QMenu& menu);
  // A password dialog's confirmation typed as its new password, mostly.
  void TypeVerifyAlike(QDialog& dialog);
  int RunProgress(QDialog& dialog, QAbstractButton& cancel);
  std::string Word();
  QString ChooseFileOf(QFileDialog& dialog);
  // The button a box gets, told in what the step showed.
  QMessageBox::StandardButton Decide(QMessageBox& box);
  // The time the user reads the next box or dialog, in ms.
  int ReadingMs();
  // The moment the user stops the step's command, kept when it is the first.
  void NoteStop();

  QString folder_;
  std::unique_ptr<Rng> rng_;
  // The reading times come from numbers of their own, so that the answers
  // themselves are those the step's seed gave before they were drawn.
  std::unique_ptr<Rng> reading_;
  // The numbers of the choices added later, so that a kept script's answers
  // are those it was kept with.
  std::unique_ptr<Rng> more_;
  std::optional<StopMoment> stopped_;
  bool declined_ = false;
  QTimer poll_;
  bool menuStep_ = false;
  bool scheduled_ = false;  // an answer is posted and has not run yet
  QStringList shown_;
  std::vector<int64_t> closedAtUs_;
  QStringList labelled_;
  QList<QMessageBox::StandardButton> picks_;
  QList<bool> overInput_;
  QList<int> filledBefore_;
  int filled_ = 0;
  QStringList dialogs_;
  bool gaveUp_ = false, choseProjectFile_ = false;
  std::vector<std::string> typedWords_;
  int askedToGoOn_ = 0;
  QStringList chosen_;
  // Dialogs this object runs (progress windows): never answered from the timer.
  QSet<QDialog*> running_;
  // Dialogs answered from the timer: the one in front, since when, and how
  // long the user reads it before answering.
  QPointer<QDialog> answered_;
  int looks_ = 0;
  QElapsedTimer since_;
  int readMs_ = 0;
  int fileCount_ = 0;
};

}  // namespace sequences
