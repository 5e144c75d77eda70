#pragma once
// The dialog of one link or Modbus master command: station, command, data
// length, master element and slave element, each checked as it is typed
// (green valid, red not); OK warns at the first field that fails and keeps the
// dialog open. The kinds differ in their texts and checks only.
#include <QDialog>

#include "tables/core/CommTables.h"

class QComboBox;
class QLabel;
class QLineEdit;
class TTvBtnPanel;

class TFormCommItem : public QDialog {
 public:
  QLabel* LabelStation;
  QLineEdit* EditStation;
  QLabel* LabelCommand;
  QComboBox* ComboBoxCommand;
  QLabel* LabelDataLen;
  QLineEdit* EditLen;
  QLabel* LabelMStart;
  QLineEdit* EditMaster;
  QLabel* LabelSStart;
  QLineEdit* EditServant;
  TTvBtnPanel* TvBtnPanel;

  // Binds the record (not owned) and fills the dialog; OK writes into it.
  void SetItem(LinkCommandItem* item);
  void TvBtnPanelOkClick();
  // The fields as the checks read them.
  LinkItemTexts Texts() const;

 protected:
  TFormCommItem(const char* name, QWidget* owner);
  ~TFormCommItem() override;

  virtual void Fill(const LinkCommandItem& item) = 0;
  virtual ItemFault Check(const LinkItemTexts& texts) const = 0;
  virtual void Apply(const LinkItemTexts& texts, LinkCommandItem& item) const = 0;
  virtual void EditStationChange() = 0;
  virtual void EditLenChange() = 0;
  virtual void EditMasterChange(QLineEdit* edit) = 0;
  virtual void ComboBoxCommandChange() {}
  // Fills the four edits; each runs its check.
  void FillTexts(const LinkItemTexts& texts);
  void SetCommandEntries(std::initializer_list<int> textIds, int selected);

  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* FieldOf(ItemField field) const;
  LinkCommandItem* item_ = nullptr;
};

// A link or high-speed link table's command.
class TFormLinkItem : public TFormCommItem {
 public:
  explicit TFormLinkItem(QWidget* owner = nullptr);
  // The table's kind; told before SetItem.
  void SetHighSpeed(bool highSpeed) { highSpeed_ = highSpeed; }

 protected:
  void Fill(const LinkCommandItem& item) override;
  ItemFault Check(const LinkItemTexts& texts) const override { return CheckLinkItem(texts, highSpeed_); }
  void Apply(const LinkItemTexts& texts, LinkCommandItem& item) const override {
    ApplyLinkItem(texts, highSpeed_, item);
  }
  void EditStationChange() override;
  void EditLenChange() override;
  void EditMasterChange(QLineEdit* edit) override;

 private:
  bool highSpeed_ = false;
};

// A Modbus master table's command.
class TFormMBusItem : public TFormCommItem {
 public:
  explicit TFormMBusItem(QWidget* owner = nullptr);

 protected:
  void Fill(const LinkCommandItem& item) override;
  ItemFault Check(const LinkItemTexts& texts) const override { return CheckModbusItem(texts); }
  void Apply(const LinkItemTexts& texts, LinkCommandItem& item) const override {
    ApplyModbusItem(texts, item);
  }
  void EditStationChange() override;
  void EditLenChange() override;
  void EditMasterChange(QLineEdit* edit) override;
  void ComboBoxCommandChange() override;
};
