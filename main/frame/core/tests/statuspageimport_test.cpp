// Which element types an imported status page writes into the controller,
// and how.
#include "frame/core/StatusPageImport.h"

#include <gtest/gtest.h>

#include "tvutil/OperandRef.h"

namespace {

using W = StatusValueWrite;

TEST(StatusValueWriteOf, EveryElementTypeHasItsWrite) {
  struct Row {
    uint8_t type;
    W want;
  };
  // clang-format off
  const Row rows[] = {
    {otX, W::Bit},   {otY, W::Bit},   {otM, W::Bit},   {otM2, W::Bit},  {otS, W::Bit},
    {otTC, W::Word}, {otCC, W::Word}, {otWX, W::Word}, {otWS, W::Word},
    {otTV, W::Word}, {otCV, W::Word}, {otR, W::Word},  {otR5000, W::Word}, {otD, W::Word}, {otF, W::Word},
    {otDWX, W::DoubleWord}, {otDWS, W::DoubleWord}, {otC32, W::DoubleWord}, {otDR, W::DoubleWord},
    {otDD, W::DoubleWord},  {otDF, W::DoubleWord},
    {otTR, W::None}, {otSO, W::None}, {otFO, W::None}, {otRV, W::None}, {otRZ, W::None},
    {otTW, W::None}, {otConst, W::None}, {100, W::None}, {101, W::None}, {106, W::None},
  };
  // clang-format on
  for (const Row& r : rows) EXPECT_EQ(StatusValueWriteOf(r.type), r.want) << int(r.type);
}

class Recorder final : public StatusValueWriter {
 public:
  std::vector<std::string> calls;
  void SetBit(const AnsiString& ref, bool on) override { calls.push_back(ref + (on ? " on" : " off")); }
  void WriteWord(const AnsiString& ref, uint16_t v) override {
    calls.push_back(ref + " " + std::to_string(v));
  }
  void WriteDoubleWord(const AnsiString& ref, uint32_t v) override {
    calls.push_back(ref + " " + std::to_string(v) + "L");
  }
};

TEST(CopyStatusPage, ItemsAreCopiedIntoTheirCellsWithoutWriterNothingIsWritten) {
  TTvStatusPage from, to;
  from.AddItem("X0", 0, 1)->ValueText = "1";
  from.AddItem("D3", 3, 1)->ValueText = "65537";
  from.AddItem("DR4", 3, 2)->ValueText = "-1";
  to.AddItem("Y7", 0, 1);  // the cell's item is replaced
  EXPECT_EQ(CopyStatusPage(from, to, nullptr), 3);
  ASSERT_EQ(to.Count(), 3);
  EXPECT_EQ(to.FindItem(0, 1)->RefText, "X0");
  EXPECT_EQ(to.FindItem(0, 1)->ValueText, "0") << "values come from the controller, not the file";

  Recorder rec;
  TTvStatusPage again;
  CopyStatusPage(from, again, &rec);
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"X0 on", "D3 1", "DR4 4294967295L"}));
}

}  // namespace
