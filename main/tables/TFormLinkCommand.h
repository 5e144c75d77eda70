#pragma once
// The editors of the link and high-speed link tables (TFormLinkCommand) and
// of the Modbus master table (TFormMBusCommand): the shared list editor over
// seven-word commands, with the instruction's result registers in its view.
#include <optional>

#include "tables/MotionListForm.h"
#include "tables/core/CommResults.h"
#include "tables/core/CommTables.h"

class TFormLinkCommand : public TMotionListOf<LinkCommandItem> {
 public:
  explicit TFormLinkCommand(QWidget* owner = nullptr);
  // A command with the kind's defaults in its dialog; the command on OK.
  std::optional<LinkCommandItem> NewItem();
  // The command's dialog on the record in place; true on OK.
  bool EditItem(LinkCommandItem& item);
  bool HighSpeed() const;

 protected:
  uint32_t TableType() const override;
  bool CanAdd(int n, uint16_t maxSize) const override { return CanAddLinkCommand(n, maxSize); }
  int BodyWords(int n) const override { return LinkTableWords(n); }
  std::vector<AnsiString> RowTexts(int index) const override {
    return LinkRowTexts(items_[size_t(index)], index, HighSpeed());
  }
  void LoadEntries(const TTableInf& table) override;
  void StoreEntries(TTableInf& table) const override { StoreLinkTable(table, items_); }
  bool NewEntryAt(int index) override;
  bool EditEntry(int index) override { return EditItem(items_[size_t(index)]); }
  bool RefreshMonitor(TMotionMonitorLink& link, std::vector<MotionMonitorRow>& rows) override;
};

class TFormMBusCommand : public TMotionListOf<LinkCommandItem> {
 public:
  explicit TFormMBusCommand(QWidget* owner = nullptr);
  std::optional<LinkCommandItem> NewItem();
  bool EditItem(LinkCommandItem& item);

 protected:
  uint32_t TableType() const override;
  bool CanAdd(int n, uint16_t maxSize) const override { return CanAddModbusCommand(n, maxSize); }
  int BodyWords(int n) const override { return ModbusTableWords(n); }
  std::vector<AnsiString> RowTexts(int index) const override {
    return ModbusRowTexts(items_[size_t(index)], index);
  }
  void LoadEntries(const TTableInf& table) override { items_ = LoadModbusTable(table); }
  void StoreEntries(TTableInf& table) const override { StoreModbusTable(table, items_); }
  bool NewEntryAt(int index) override;
  bool EditEntry(int index) override { return EditItem(items_[size_t(index)]); }
  bool RefreshMonitor(TMotionMonitorLink& link, std::vector<MotionMonitorRow>& rows) override;
};
