#pragma once
// What the user typed before a dialog was ready for it: the key that opened
// the dialog, and every key typed on after it quicker than the dialog came
// up, go into the dialog in order, as key presses, so that its fields' own
// key handling takes them (a kind letter, Enter).
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

class QWidget;

// A key's character, or the text an input method committed, posted to field
// as a key press: it lands once the dialog runs and typing goes on after it.
void PostTypedKey(QWidget* field, const QString& typed);

// Without it a window system hands the keys typed meanwhile to the window
// the typing went to, which the dialog then blocks, and they are lost.
class TTypedAhead : public QObject {
  class THeldWindowKeys;
  class TKeysAfterCommand;

 public:
  // Made just before the dialog of field runs, for as long as it runs. typed
  // is what opened it (empty: nothing typed did), posted to field first. The
  // keys already waiting for the window the user typed into are taken now,
  // before the dialog blocks it, and those that come after until the dialog's
  // window is active as they come. Once it is, they follow (after what the
  // dialog's showing typed itself), each to the control the dialog has
  // focused then, for as long as the dialog is open. Those typed after the
  // key that closed the dialog go back to the window typed into once the
  // command that opened the dialog is done. Input to another box that comes
  // up meanwhile (a timer's, a link reply's) reaches it.
  TTypedAhead(QWidget* field, const QString& typed);
  ~TTypedAhead() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct TKey {
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
  };
  // The event went to the window the user typed into (its platform window or a widget of it).
  bool ToSource(QObject* watched) const;
  // The event went to a modal box that is neither that window nor the dialog.
  bool ToOtherBox(QObject* watched) const;
  // The keys taken go to the dialog.
  void Deliver();

  QPointer<QWidget> field_;
  QPointer<QWidget> source_;  // the window the typing went to; null: nothing to take
  bool taking_ = true;
  bool flushing_ = false;  // the input already waiting is being taken
  std::vector<TKey> taken_;
  // The keys the window system hands the blocked window while the dialog comes up.
  std::unique_ptr<THeldWindowKeys> windowKeys_;
  // Takes what is left once the dialog has closed; gone when the command is done.
  QPointer<TKeysAfterCommand> after_;
};
