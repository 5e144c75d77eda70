#pragma once
// The editors of the servo command table (TFormMotionC) and of the
// multi-axis command table (TFormMotionM), both the shared list editor over
// their own entries and dialog.
#include <optional>

#include "tables/MotionListForm.h"

class TFormMotionC : public TMotionListOf<ServoCommandInf> {
 public:
  explicit TFormMotionC(QWidget* owner = nullptr);
  // The default command in the command dialog; the command on OK, else none.
  std::optional<ServoCommandInf> NewItem();
  // The command dialog on the entry in place; true on OK.
  bool EditItem(ServoCommandInf& command);

 protected:
  uint32_t TableType() const override;
  bool CanAdd(int n, uint16_t maxSize) const override { return CanAddServoCommand(n, maxSize); }
  int BodyWords(int n) const override { return ServoBodyWords(n); }
  MotionRowTexts Render(int index) const override { return RenderServoCommand(items_[size_t(index)], index); }
  void LoadEntries(const TTableInf& table) override { items_ = LoadServoBody(table); }
  void StoreEntries(TTableInf& table) const override { StoreServoBody(table, items_); }
  bool NewEntryAt(int index) override;
  bool EditEntry(int index) override { return EditItem(items_[size_t(index)]); }
};

class TFormMotionM : public TMotionListOf<MultiAxisCommandInf> {
 public:
  explicit TFormMotionM(QWidget* owner = nullptr);
  std::optional<MultiAxisCommandInf> NewItem();
  bool EditItem(MultiAxisCommandInf& step);

 protected:
  uint32_t TableType() const override;
  bool CanAdd(int n, uint16_t maxSize) const override { return CanAddMultiAxisStep(n, maxSize); }
  int BodyWords(int n) const override { return MultiAxisBodyWords(n); }
  MotionRowTexts Render(int index) const override {
    return RenderMultiAxisStep(items_[size_t(index)], index);
  }
  void LoadEntries(const TTableInf& table) override { items_ = LoadMultiAxisBody(table); }
  void StoreEntries(TTableInf& table) const override { StoreMultiAxisBody(table, items_); }
  bool NewEntryAt(int index) override;
  bool EditEntry(int index) override { return EditItem(items_[size_t(index)]); }
};
