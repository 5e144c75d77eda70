#pragma once
// TFormPreview: the print preview. It shows the preview pages of a report
// scaled into a scroll view, one page at a time, with page and zoom actions;
// it can print the report and change the printer.
#include <QDialog>
#include <QTimer>

#include "print/core/PrintDialogRules.h"

class QAction;
class QComboBox;
class QLabel;
class QMenuBar;
class QPainter;
class QScrollArea;
class QToolBar;
class TTvReportEx;

class TFormPreview : public QDialog {
 public:
  explicit TFormPreview(QWidget* owner);
  ~TFormPreview() override;

  // Runs the report's preview and shows page 1; null is ignored.
  void SetReport(TTvReportEx* report);
  // Shows page when it is one of the report's pages; other values are ignored.
  void GoToPage(int page);
  long double GetZoom() const;
  int CurrentPage() const { return page_; }
  int PageCount() const;
  // The layout of the current page in the view as it stands.
  PreviewLayout Layout() const;
  // Pages drawn so far (each draw of the page into the view counts).
  int DrawCount() const { return drawCount_; }
  // The text of status panel index.
  QString PanelText(int index) const;

  void FormActivate();
  void cbxScaleChange();
  // A paint request: restarts the timer that draws the page.
  void pbxViewPaint();
  void tmrPaintTimer();
  void UpdateActions();
  // Draws the current page framed at its place in the view with painter.
  void DrawPage(QPainter& painter);

  QMenuBar* mmMain;
  QToolBar* tlbMain;
  QComboBox* cbxScale;
  QScrollArea* sbxView;
  QWidget* pbxView;
  QTimer tmrPaint;
  QAction *actPrint, *actFirst, *actPrior, *actNext, *actLast, *actZoomIn, *actZoomOut, *actClose,
      *actPrintSetup;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void actPrintExecute();
  void actPrintSetupExecute();
  void StepZoom(int step);
  DeviceMetrics Metrics() const;

  TTvReportEx* report_ = nullptr;  // not owned
  int page_ = 0;
  int drawCount_ = 0;
  bool drawing_ = false;
  QLabel* panels_[6] = {};
};

// Made by the print dialog on first use, kept with it as owner.
extern TFormPreview* FormPreview;
