#pragma once
// TFormPrintEx: the print dialog. Five selection lists show the print list by
// kind, a sixth holds the chosen items in print order; tab pages hold the
// options, the report fonts, the margins and the margin sketch. OK prints
// the chosen items, the preview button shows them. The dialog owns the report
// context and keeps the print settings in the settings store.
#include <QDialog>
#include <array>
#include <memory>

#include "print/core/PrintDialogRules.h"

class QAction;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TTvBtnPanel;
class TTvReportEx;
struct TPrintListItem;

class TFormPrintEx : public QDialog {
 public:
  // Roles of a list entry's data: its print-list item and its image index.
  static constexpr int kItemRole = Qt::UserRole;
  static constexpr int kImageRole = Qt::UserRole + 1;

  explicit TFormPrintEx(QWidget* owner);
  ~TFormPrintEx() override;

  std::unique_ptr<TTvReportEx> Report;

  bool FillItemLists();
  bool BuildJobs();
  void SelectAll(QTreeWidget* list, bool focus);
  void AddSelected(QTreeWidget* list);
  // The selection list of a kind (0-4); null for another kind.
  QTreeWidget* SelectionList(int kind) const;
  static TPrintListItem* ItemOf(const QTreeWidgetItem* entry);
  // Difference of the two entries' positions in the print list.
  int ListViewCompare(const QTreeWidgetItem* a, const QTreeWidgetItem* b) const;

  void UpdateActions();
  void ItemRemove();
  void MoveSelected(int step);
  void FontButtonClick(int index);
  void RefreshFontTexts();
  void BitBtnPreviewClick();
  void BitBtnSetupClick();
  void TvBtnPanelOkClick();
  void ButtonPageHeadClick();
  void TabSheetSetupShow();
  void EditLimitChange();
  void PaintBoxPaint();

  QTabWidget* PageControl;
  QTreeWidget* ListViewPrintItem;
  std::array<QTreeWidget*, 5> SelectionLists{};  // ListViewLad ... ListViewOther
  QAction *ActionItemSelectAll, *ActionItemRemove, *ActionMoveUp, *ActionMoveDown;
  std::array<QAction*, 5> SelectAllActions{}, AddActions{};  // by kind
  QCheckBox *CheckBoxPrtLad, *CheckBoxPrtNmne, *CBLadUnitQ, *CBLadNetQ, *CBLadDeviceQ, *CBLadStepNum;
  QRadioButton *RadioButtonCol1, *RadioButtonCol2, *RadioButtonCol3;
  QCheckBox *CBDescriptionQ, *CBDataQ, *CBTableValue;
  QRadioButton *RBStatusRef, *RBStatusComment;
  std::array<QPushButton*, 5> FontButtons{};  // SBLadFont ... SBOtherFont
  std::array<QLabel*, 5> FontTexts{};         // STLadFont ... STOtherFont
  QWidget* TabSheetSetup;
  QSpinBox *EditLimitT, *EditLimitB, *EditLimitL, *EditLimitR;
  QLabel* LabelPagesize;
  QWidget* PaintBox;
  QPushButton* ButtonPageHead;
  QPushButton *BitBtnPreview, *BitBtnSetup;
  TTvBtnPanel* TvBtnPanel;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildLists();
  void BuildOptionPages();
  void BuildFormatPage();
  void BuildButtons();
  QWidget* SelectionPage(int kind, QWidget* options);
  void LoadSettings();
  void SaveSettings();
  PrintChoices Choices() const;
  QTreeWidgetItem* NewEntry(TPrintListItem* item) const;
  void InsertSorted(QTreeWidget* list, QTreeWidgetItem* entry) const;
  void BindPrinter();
};

extern TFormPrintEx* FormPrintEx;
