#pragma once
// Every message box, dialog and popup menu that opens during a step is
// answered from the step's own random numbers, as a user might: a button of
// the box, OK or Cancel of a dialog with words typed into its fields, an item
// of a popup menu or Esc. Progress windows run in their own loop and may get
// 取消 once their transfer has moved a chosen number of blocks, and get it
// when they stand still for a while. Boxes are
// answered through the message-box hook, the dialogs the main window runs
// through the modal hook, the others (they run their own loop) from a timer.
#include <QMessageBox>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

#include "SeqRandom.h"

class QAbstractButton;
class QDialog;
class QFileDialog;
class QMenu;

namespace sequences {

// The words typed into a dialog's fields: operands valid and not, names, numbers.
extern const std::vector<std::string> kTypedWords;
// The password of the fixtures' locked units (one of the typed words).
inline constexpr const char* kUnitPassword = "SUB22";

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

  // What the step showed: the boxes' texts, in order.
  const QStringList& Shown() const { return shown_; }
  // A 4303/4304 box was answered No in the step.
  bool GaveUp() const { return gaveUp_; }
  // How many 4303/4304 boxes the step has shown so far.
  int AskedToGoOn() const { return askedToGoOn_; }
  // The step typed the units' password.
  bool TypedPassword() const { return typedPassword_; }
  // The file the step's last file dialog chose ("" for none).
  const QString& ChosenFile() const { return chosen_; }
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
  int RunProgress(QDialog& dialog, QAbstractButton& cancel);
  std::string Word();
  QString ChooseFileOf(QFileDialog& dialog);

  QString folder_;
  std::unique_ptr<Rng> rng_;
  QTimer poll_;
  bool menuStep_ = false;
  bool scheduled_ = false;  // an answer is posted and has not run yet
  QStringList shown_;
  bool gaveUp_ = false, typedPassword_ = false, choseProjectFile_ = false;
  int askedToGoOn_ = 0;
  QString chosen_;
  // Dialogs this object runs (progress windows): never answered from the timer.
  QSet<QDialog*> running_;
  // Dialogs answered from the timer, and how often they were looked at since.
  QPointer<QDialog> answered_;
  int looks_ = 0;
  int fileCount_ = 0;
};

}  // namespace sequences
