#pragma once
// TFormRegQ: the pop-up for one element's comment and description. The caller
// fills EditRef with the element's reference, the comment and description,
// shows Image1 when the comment is not kept in the program's comment area,
// places the form and runs it modally; after OK it stores the two texts.
// Borderless and on top; dragging its panel moves it. Created once into
// FormRegQ.
#include <QDialog>
#include <QPoint>

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TFormRegQ : public QDialog {
 public:
  explicit TFormRegQ(QWidget* owner = nullptr);

  QFrame* Panel;
  QLabel* LabelRef;
  QLineEdit* EditRef;
  QLabel* LabelComment;
  QLabel* Image1;
  QLineEdit* EditComment;
  QLabel* LabelDescription;
  QPlainTextEdit* MemoDescription;
  QPushButton* BitBtnOK;
  QPushButton* BitBtnCancel;

  // The comment fields can be changed (not while a RUN-mode edit is open).
  void SetCommentsEnabled(bool enabled);

  void PanelMouseDown(const QPoint& screen);
  void PanelMouseMove(const QPoint& screen);
  void PanelMouseUp();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool dragging_ = false;
  QPoint dragForm_, dragMouse_;
};

extern TFormRegQ* FormRegQ;

// Runs the pop-up for the element named by text (GBK), below the widget at
// anchor: only for the bit elements X, Y, M, S, T and C and the registers
// (T, C and 32-bit C values, R, D, F) whose reference prints back; after OK
// the comment and description are stored. False when nothing was shown or
// it was cancelled.
bool AskElementComment(const char* text, QWidget* anchor);
