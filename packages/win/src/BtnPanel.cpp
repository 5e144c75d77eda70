#include "tvwin/BtnPanel.h"

#include <QDialog>
#include <QPushButton>
#include <QSizeGrip>
#include <QStyle>
#include <vector>

#include "platform/QtGbk.h"

namespace {

constexpr int kButtonHeight = 25;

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
  resize(185, 41);
  ok_ = MakeButton(Kind::Ok);
  cancel_ = MakeButton(Kind::Cancel);
  help_ = MakeButton(Kind::Help);
  ok_->setDefault(true);
  grip_ = new QSizeGrip(this);
  grip_->setGeometry(GripRect());
  AdjustBtnPosition();
}

QPushButton* TTvBtnPanel::MakeButton(Kind kind) {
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
  if (kind == Kind::Ok && dialog) dialog->setResult(QDialog::Accepted);
  if (handler) handler(button);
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
}

void TTvBtnPanel::AdjustBtnPosition() {
  std::vector<QPushButton*> shown;
  for (QPushButton* b : {ok_, cancel_, help_}) {
    if (!b->isHidden()) shown.push_back(b);
    b->resize(0, b->height());
  }
  const int cx = width() / 2, cy = height() / 2;
  const int top = cy - ok_->height() / 2;
  const int w = btnWidth_;
  auto place = [top, w](QPushButton* b, int left) { b->setGeometry(left, top, w, b->height()); };
  switch (shown.size()) {
    case 1:
      place(shown[0], cx - w / 2);
      break;
    case 2:
      place(shown[0], cx - w - 2);
      place(shown[1], cx + 2);
      break;
    case 3:
      place(shown[1], cx - w / 2);
      place(shown[0], cx - w - w / 2 - 4);
      place(shown[2], cx + w / 2 + 5);
      break;
    default:
      break;
  }
}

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
