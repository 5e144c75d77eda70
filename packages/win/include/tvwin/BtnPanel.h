#pragma once
// TTvBtnPanel: the borderless panel at the foot of a dialog holding its OK,
// Cancel and Help buttons centred in a row, with a size grip in the lower
// right corner.
//
// In a QDialog the buttons act by their kind: OK sets the dialog's result to
// Accepted, runs OnOkClick and then accepts the dialog unless the handler
// changed the result (setResult(0) keeps the dialog open, as setting the
// modal result to none does); Cancel runs OnCancelClick and rejects the
// dialog; Help only runs OnHelpClick.
#include <QWidget>
#include <vector>

#include "platform/AnsiString.h"
#include "tvwin/NotifyEvent.h"

class QPushButton;
class QSizeGrip;

class TTvBtnPanel : public QWidget {
 public:
  // 185 x 41, size grip on, buttons 75 wide and 25 high, all three visible.
  explicit TTvBtnPanel(QWidget* parent = nullptr);

  bool SizeGrip() const { return sizeGrip_; }
  void SetSizeGrip(bool on);
  // Visibility of the buttons; a change re-arranges them.
  bool OkBtn() const;
  void SetOkBtn(bool visible);
  bool CancelBtn() const;
  void SetCancelBtn(bool visible);
  bool HelpBtn() const;
  void SetHelpBtn(bool visible);
  // Button captions (GBK).
  AnsiString OkCaption() const;
  void SetOkCaption(const AnsiString& caption);
  AnsiString CancelCaption() const;
  void SetCancelCaption(const AnsiString& caption);
  AnsiString HelpCaption() const;
  void SetHelpCaption(const AnsiString& caption);
  // Width of each visible button; a change re-arranges them.
  int BtnWidth() const { return btnWidth_; }
  void SetBtnWidth(int width);

  // Click handlers, called with the button as Sender.
  TNotifyEvent OnOkClick;
  TNotifyEvent OnCancelClick;
  TNotifyEvent OnHelpClick;

  // Centres the visible buttons (hidden ones get width 0).
  void AdjustBtnPosition();
  // Room for the visible buttons, their gaps and a margin round them, and
  // never less than the panel's designed 185 x 41; a layout gives no less.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  // The grip's square in the bottom-right corner (a scroll arrow's size).
  QRect GripRect() const;

  QPushButton* OkButton() const { return ok_; }
  QPushButton* CancelButton() const { return cancel_; }
  QPushButton* HelpButton() const { return help_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  enum class Kind { Ok, Cancel, Help };
  QPushButton* MakeButton(Kind kind);
  void Clicked(Kind kind);
  void SetShown(QPushButton* button, bool visible);
  std::vector<QPushButton*> ShownButtons() const;
  // Left edge of each of count shown buttons, from the panel's centre.
  std::vector<int> LeftsFromCentre(size_t count) const;

  bool sizeGrip_ = true;
  int btnWidth_ = 75;
  QPushButton* ok_;
  QPushButton* cancel_;
  QPushButton* help_;
  QSizeGrip* grip_;
};
