/*
 * Lays out OK, Cancel and Help buttons around the centre of a panel, with a size grip in the
 * bottom right corner. A click runs the panel's handler first and only then closes the enclosing
 * QDialog, so the handler can keep the dialog open after OK. Showing or hiding a button, changing
 * the button width and resizing the panel all lead to AdjustBtnPosition, and the size hint is
 * worked out from the same offsets.
 */
#include "tvwin/BtnPanel.h"

#include <QDialog>
#include <QPushButton>
#include <QSizeGrip>
#include <QStyle>
#include <algorithm>
#include <vector>

#include "platform/QtGbk.h"

namespace {

constexpr int kButtonHeight = 25;
// The panel's designed size, which the dialogs were laid out around.
constexpr QSize kDesignSize(185, 41);
// Room kept between the row of buttons and each edge of the panel.
constexpr int kMargin = 8;

struct KindRow {
  const char* caption;
  QStyle::StandardPixmap icon;
};
// clang-format off
constexpr KindRow kKinds[] = {
  {"OK", QStyle::SP_DialogOkButton},
  {"Cancel", QStyle::SP_DialogCancelButton},
  {"&Help", QStyle::SP_DialogHelpButton},
};
// clang-format on

}  // namespace

TTvBtnPanel::TTvBtnPanel(QWidget* parent) : QWidget(parent) {
  resize(kDesignSize);
  ok_ = MakeButton(Kind::Ok);
  cancel_ = MakeButton(Kind::Cancel);
  help_ = MakeButton(Kind::Help);
  ok_->setDefault(true);
  grip_ = new QSizeGrip(this);
  grip_->setGeometry(GripRect());
  // A widget that isn't shown yet gets no resize event, so the first layout is done here, once all
  // three buttons exist.
  AdjustBtnPosition();
}

QPushButton* TTvBtnPanel::MakeButton(Kind kind) {
  // The kind is used as a row number, so the rows of kKinds must keep the order of the enum.
  const KindRow& row = kKinds[int(kind)];
  auto* b = new QPushButton(style()->standardIcon(row.icon), row.caption, this);
  b->resize(btnWidth_, kButtonHeight);
  connect(b, &QPushButton::clicked, this, [this, kind] { Clicked(kind); });
  return b;
}

void TTvBtnPanel::Clicked(Kind kind) {
  QPushButton* button = kind == Kind::Ok ? ok_ : kind == Kind::Cancel ? cancel_ : help_;
  const TNotifyEvent& handler = kind == Kind::Ok       ? OnOkClick
                                : kind == Kind::Cancel ? OnCancelClick
                                                       : OnHelpClick;
  auto* dialog = qobject_cast<QDialog*>(window());
  // Accepted is set before the handler runs; a handler that sets another result stops the accept
  // below and the dialog stays open.
  if (kind == Kind::Ok && dialog) dialog->setResult(QDialog::Accepted);
  if (handler) handler(button);
  // A handler may have closed the dialog itself, in which case the result it left stands.
  if (!dialog || !dialog->isVisible()) return;
  if (kind == Kind::Ok && dialog->result() == QDialog::Accepted) dialog->accept();
  if (kind == Kind::Cancel) dialog->reject();
}

void TTvBtnPanel::SetSizeGrip(bool on) {
  if (on == sizeGrip_) return;
  sizeGrip_ = on;
  grip_->setVisible(on);
  update();
}

// isHidden looks at the button's own flag, so a button counts as shown even while the panel is not
// on screen; isVisible would be false then.
bool TTvBtnPanel::OkBtn() const { return !ok_->isHidden(); }
bool TTvBtnPanel::CancelBtn() const { return !cancel_->isHidden(); }
bool TTvBtnPanel::HelpBtn() const { return !help_->isHidden(); }
void TTvBtnPanel::SetOkBtn(bool visible) { SetShown(ok_, visible); }
void TTvBtnPanel::SetCancelBtn(bool visible) { SetShown(cancel_, visible); }
void TTvBtnPanel::SetHelpBtn(bool visible) { SetShown(help_, visible); }

void TTvBtnPanel::SetShown(QPushButton* button, bool visible) {
  if (visible == !button->isHidden()) return;
  button->setVisible(visible);
  AdjustBtnPosition();
  // The size hint depends on which buttons are shown, so a surrounding layout has to ask for it
  // again.
  updateGeometry();
}

AnsiString TTvBtnPanel::OkCaption() const { return ToGbk(ok_->text()); }
AnsiString TTvBtnPanel::CancelCaption() const { return ToGbk(cancel_->text()); }
AnsiString TTvBtnPanel::HelpCaption() const { return ToGbk(help_->text()); }
void TTvBtnPanel::SetOkCaption(const AnsiString& caption) { ok_->setText(FromGbk(caption)); }
void TTvBtnPanel::SetCancelCaption(const AnsiString& caption) { cancel_->setText(FromGbk(caption)); }
void TTvBtnPanel::SetHelpCaption(const AnsiString& caption) { help_->setText(FromGbk(caption)); }

void TTvBtnPanel::SetBtnWidth(int width) {
  if (width == btnWidth_) return;
  btnWidth_ = width;
  AdjustBtnPosition();
  updateGeometry();
}

std::vector<QPushButton*> TTvBtnPanel::ShownButtons() const {
  std::vector<QPushButton*> shown;
  for (QPushButton* b : {ok_, cancel_, help_})
    if (!b->isHidden()) shown.push_back(b);
  return shown;
}

// Left edges relative to the panel's centre, with 4 pixels between buttons. For a width of 75, two
// buttons start at -77 and 2, and three at -116, -37 and 42.
std::vector<int> TTvBtnPanel::LeftsFromCentre(size_t count) const {
  const int w = btnWidth_;
  switch (count) {
    case 1:
      return {-(w / 2)};
    case 2:
      return {-w - 2, 2};
    case 3:
      return {-w - w / 2 - 4, -(w / 2), w / 2 + 5};
    default:
      return {};
  }
}

void TTvBtnPanel::AdjustBtnPosition() {
  // Hidden buttons stay at zero width; one that is shown again gets its width back because
  // SetShown calls this method.
  for (QPushButton* b : {ok_, cancel_, help_}) b->resize(0, b->height());
  const std::vector<QPushButton*> shown = ShownButtons();
  const std::vector<int> lefts = LeftsFromCentre(shown.size());
  const int cx = width() / 2, cy = height() / 2;
  const int top = cy - ok_->height() / 2;
  for (size_t i = 0; i < lefts.size(); ++i)
    shown[i]->setGeometry(cx + lefts[i], top, btnWidth_, shown[i]->height());
}

QSize TTvBtnPanel::sizeHint() const {
  // The buttons sit around the centre, so the wider side sets the width.
  int half = 0;
  // Three buttons of width 75 reach from -116 to 117, so half is 117 and the hint is 2 * (117 + 8)
  // = 250 wide. Two need only 170, and the design width of 185 wins.
  for (int left : LeftsFromCentre(ShownButtons().size())) half = std::max({half, -left, left + btnWidth_});
  return QSize(2 * (half + kMargin), kButtonHeight + 2 * kMargin).expandedTo(kDesignSize);
}

QSize TTvBtnPanel::minimumSizeHint() const { return sizeHint(); }

QRect TTvBtnPanel::GripRect() const {
  const int w = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  return QRect(width() - w, height() - w, w, w);
}

void TTvBtnPanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  update();
  grip_->setGeometry(GripRect());
  AdjustBtnPosition();
}
