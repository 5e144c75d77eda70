#pragma once
// TFormPLCRegInf "单点及缓存器之配置": the read-only dialog listing every
// element area of the project's controller with its range and count. The
// list is rebuilt from the project image and the connection each time the
// dialog is activated; closing it changes nothing.
#include <QDialog>

class QTreeWidget;
class TTvBtnPanel;
class TTvPLC;

class TFormPLCRegInf : public QDialog {
 public:
  // FormCreate: placement and column widths from the settings.
  explicit TFormPLCRegInf(QWidget* parent = nullptr);
  // FormDestroy: placement and column widths into the settings.
  ~TFormPLCRegInf() override;

  QTreeWidget* ListView = nullptr;
  TTvBtnPanel* TvBtnPanel = nullptr;

  // FormActivate: the rows of the central PLC object's project image.
  void FormActivate();

 protected:
  bool event(QEvent* e) override;
  void showEvent(QShowEvent* e) override;
};

extern TFormPLCRegInf* FormPLCRegInf;
