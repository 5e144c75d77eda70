/*
 * Checks the rules behind the OK button of a table header dialog. ValidateTableHeader tests the
 * entered fields in a fixed order and returns the first message with the field it belongs to,
 * asking for confirmation through TableHeaderQuestions where a choice may lose something; it never
 * writes to the table. ApplyTableHeader is the separate step that writes the fields. The fixture
 * supplies a table list with two entries and a new table outside it, and the last tests cover the
 * offered kinds and the reference check.
 */
#include "tables/core/TableHeader.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "tables/core/TTableInfs.h"

namespace {

using F = TableHeaderField;

// Answers each question OK unless its message is in refuse; records them.
class Answers : public TableHeaderQuestions {
 public:
  std::set<int> refuse;
  std::vector<int> asked;
  bool Confirm(int id) override {
    // The question is recorded before it is answered, so refused ones appear in the list too.
    asked.push_back(id);
    return !refuse.count(id);
  }
};

// Everything the dialog may change, to see a refused OK leave it alone.
struct Snapshot {
  uint32_t type;
  uint16_t flags, fixed, max;
  AnsiString name, ref, comment, monitor;
  uint8_t changed;
  bool operator==(const Snapshot&) const = default;
};
Snapshot Take(const TTableInf& t) {
  return {t.Type, t.Flags, t.FixedSize, t.MaxSize, t.Name, t.Ref, t.Comment, t.MonitorRef, t.HeaderChanged};
}

class TableHeader : public testing::Test {
 protected:
  void SetUp() override {
    // With 200 words the ROR area runs from R5000 to R5199, which the length limits in the cases
    // below rely on.
    tables.RORSize = 200;
    other = tables.NewTable(tfNoDialog, ttUReg, "Other", "D0");
    old = tables.NewTable(tfNoDialog, ttUReg, "Old", "R100");
    // Mode 1 marks an existing table. Its own name is then no conflict, and its 10 words of
    // content must fit at a new reference.
    old->SetHeaderMode(1);
    old->DataLen = 10;
    fresh = std::make_unique<TTableInf>(&tables);
    fresh->Type = ttUReg | ttMotionP;
  }
  // A set of entries that passes every check, so that each case can spoil just one thing. R100 is
  // also the reference of "Old": two tables may share one.
  TableHeaderFields NewFields() const {
    TableHeaderFields f;
    f.kind = ttUReg;
    f.name = "New";
    f.ref = "R100";
    return f;
  }
  TableHeaderFields OldFields() const {
    TableHeaderFields f = NewFields();
    f.name = "Old";
    f.lengthText = "10";
    return f;
  }

  TTableInfs tables;
  TTableInf *other = nullptr, *old = nullptr;
  // Declared after the list it points to, so it is destroyed first.
  std::unique_ptr<TTableInf> fresh;
};

// One press of OK: change alters fields that would otherwise pass, refuse lists the questions
// answered with no, and want is the first check to stop, or empty when all pass. The third value
// in want is true when a refused question was the cause. Lengths count from the reference: 41
// words from R3800 would reach R3840, one past R3839, while 10 words from R5190 end exactly at
// R5199. Servo parameters need 24 words, so R3816 is the last reference that fits, unless a
// shorter fixed length is given.
struct StepCase {
  const char* name;
  bool existing;
  std::function<void(TableHeaderFields&)> change;
  std::set<int> refuse;
  TableHeaderCheck want;
};

// clang-format off
const StepCase kSteps[] = {
  {"no kind",                  false, [](auto& f) { f.kind = 0; },                                 {},     {7080, F::Type}},
  {"no name",                  false, [](auto& f) { f.name = ""; },                                {},     {7081, F::Name}},
  {"name taken, other case",   false, [](auto& f) { f.name = "OTHER"; },                           {},     {7088, F::Name}},
  {"another table's name",     true,  [](auto& f) { f.name = "other"; },                           {},     {7088, F::Name}},
  {"no reference",             false, [](auto& f) { f.ref = ""; },                                 {},     {7082, F::Ref}},
  {"a relay",                  false, [](auto& f) { f.ref = "M100"; },                             {},     {7083, F::Ref}},
  {"a special register",       false, [](auto& f) { f.ref = "R3840"; },                            {},     {7083, F::Ref}},
  {"fixed without a length",   false, [](auto& f) { f.fixed = true; },                             {},     {7084, F::Fix}},
  {"fixed, negative",          false, [](auto& f) { f.fixed = true; f.fixedText = "-1"; },         {},     {7085, F::Fix}},
  {"fixed, not a number",      false, [](auto& f) { f.fixed = true; f.fixedText = "1O"; },         {},     {7085, F::Fix}},
  {"fixed beyond R3839",       false, [](auto& f) { f.ref = "R3800"; f.fixed = true; f.fixedText = "41"; }, {}, {7086, F::Fix}},
  {"fixed, huge",              false, [](auto& f) { f.fixed = true; f.fixedText = "99999999999"; }, {},    {7086, F::Fix}},
  {"fixed beyond the ROR",     false, [](auto& f) { f.ref = "R5190"; f.fixed = true; f.fixedText = "11"; }, {}, {7086, F::Fix}},
  {"content beyond R3839",     true,  [](auto& f) { f.ref = "R3835"; },                            {},     {7092, F::Ref}},
  {"fixed below the content",  true,  [](auto& f) { f.fixed = true; f.fixedText = "5"; },          {7091}, {7091, F::Fix, true}},
  {"servo parameters at R3830",false, [](auto& f) { f.kind = ttMotionP; f.ref = "R3830"; },        {},     {7087, F::Ref}},
  {"load from the PLC",        false, [](auto& f) { f.loadPLC = true; },                           {7090}, {7090, F::None, true}},
  {"load from the ROR",        false, [](auto& f) { f.ref = "R5000"; f.loadROR = true; },          {7079}, {7079, F::None, true}},
  // Passing.
  {"fixed length 0",           false, [](auto& f) { f.fixed = true; f.fixedText = "0"; },          {},     {}},
  {"own name in other case",   true,  [](auto& f) { f.name = "OLD"; },                             {},     {}},
  {"fixed below, answered OK", true,  [](auto& f) { f.fixed = true; f.fixedText = "5"; },          {},     {}},
  {"servo parameters at R3816",false, [](auto& f) { f.kind = ttMotionP; f.ref = "R3816"; },        {},     {}},
  {"servo parameters, fixed",  false, [](auto& f) { f.kind = ttMotionP; f.ref = "R3830"; f.fixed = true; f.fixedText = "10"; }, {}, {}},
  {"ROR to its end",           false, [](auto& f) { f.ref = "R5190"; f.fixed = true; f.fixedText = "10"; }, {}, {}},
};
// clang-format on

TEST_F(TableHeader, EachCheckOfTheOkInItsOrderLeavesTheTableAlone) {
  for (const StepCase& c : kSteps) {
    SCOPED_TRACE(c.name);
    TTableInf& table = c.existing ? *old : *fresh;
    TableHeaderFields f = c.existing ? OldFields() : NewFields();
    c.change(f);
    Answers answers;
    answers.refuse = c.refuse;
    const Snapshot before = Take(table);
    EXPECT_EQ(ValidateTableHeader(table, f, answers), c.want);
    // Holds for the passing cases as well: validation alone never changes the table.
    EXPECT_EQ(Take(table), before);
  }
}

TEST_F(TableHeader, AnExistingTableOf100WordsCannotMoveToR3800) {
  old->DataLen = 100;
  TableHeaderFields f = OldFields();
  f.ref = "R3800";
  f.lengthText = "100";
  Answers answers;
  // From R3800 to R3839 there are just 40 words.
  EXPECT_EQ(ValidateTableHeader(*old, f, answers), (TableHeaderCheck{7092, F::Ref}));
  f.lengthText = "";  // no number: 0 words always fit
  // DataLen is still 100 here, so the content length is taken from the field's text and not from
  // the table.
  EXPECT_EQ(ValidateTableHeader(*old, f, answers).message, 0);
}

TEST_F(TableHeader, QuestionsComeInTheirOrderAndOnlyWhenAsked) {
  TableHeaderFields f = OldFields();
  f.fixed = true;
  f.fixedText = "3";
  f.loadPLC = true;
  // The reference is still R100, outside the ROR area. Validation asks about the load all the same
  // and does not check whether it is possible.
  f.loadROR = true;
  Answers answers;
  EXPECT_EQ(ValidateTableHeader(*old, f, answers).message, 0);
  // The fixed length 3 is below the 10 words of content, which brings 7091 first; the PLC and ROR
  // loads follow.
  EXPECT_EQ(answers.asked, (std::vector<int>{7091, 7090, 7079}));

  // A new table has no content to lose.
  answers.asked.clear();
  EXPECT_EQ(ValidateTableHeader(*fresh, NewFields(), answers).message, 0);
  EXPECT_TRUE(answers.asked.empty());
}

TEST_F(TableHeader, AHeaderModeOtherThanNewOrExistingRefusesEveryName) {
  fresh->SetHeaderMode(2);
  Answers answers;
  // "New" is taken by no table, so the refusal comes from the mode alone.
  EXPECT_EQ(ValidateTableHeader(*fresh, NewFields(), answers), (TableHeaderCheck{7088, F::Name}));
}

TEST_F(TableHeader, OkWritesTheHeader) {
  old->MonitorRef = "D10";
  old->Flags |= tfFromPLC | tfFromROR;
  TableHeaderFields f = OldFields();
  f.kind = ttUReg;
  f.name = "Renamed";
  f.comment = "pump";
  ApplyTableHeader(*old, f);
  EXPECT_EQ(old->Name, "Renamed");
  EXPECT_EQ(old->Comment, "pump");
  EXPECT_EQ(old->MonitorRef, "D10") << "the reference text is the same";
  // With neither load chosen, both load flags are cleared and the Source is marked valid.
  EXPECT_EQ(old->Flags & (tfFromPLC | tfSourceValid | tfFromROR), tfSourceValid);
  EXPECT_EQ(old->HeaderMode(), 1) << "the dialog keeps the mode";
  EXPECT_EQ(old->HeaderChanged, 1);
  // A dynamic table may grow to the end of its area: 3840 - 100 = 3740 words.
  EXPECT_EQ(old->MaxSize, 3740);

  f.ref = "R5010";
  f.fixed = true;
  f.fixedText = "0";
  f.loadPLC = true;
  f.loadROR = true;
  ApplyTableHeader(*old, f);
  // A changed reference makes the old monitor reference meaningless for this table, so it is
  // emptied.
  EXPECT_EQ(old->MonitorRef, "");
  EXPECT_EQ(old->Ref, "R5010");
  EXPECT_EQ(old->FixedSize, 0) << "fixed length 0 is dynamic";
  // In the ROR area the limit is its allocated size: 5200 - 5010 = 190 words.
  EXPECT_EQ(old->MaxSize, 190);
  // Choosing a load sets its flag and takes the valid mark off the Source.
  EXPECT_EQ(old->Flags & (tfFromPLC | tfSourceValid | tfFromROR), tfFromPLC | tfFromROR);

  f.fixedText = "12";
  f.ref = "p5";  // normalised
  f.kind = ttMotionP;
  ApplyTableHeader(*old, f);
  EXPECT_EQ(old->Type, ttMotionP);
  EXPECT_EQ(old->Ref, "P5");
  EXPECT_EQ(old->FixedSize, 12);
  // A fixed length other than 0 is also the maximum, whatever room the area has.
  EXPECT_EQ(old->MaxSize, 12);
}

TEST(TableHeaderKinds, OfferedInTheDialogsOrderMultiAxisFromOS400) {
  using K = std::vector<uint32_t>;
  EXPECT_EQ(OfferedTableKinds(0x20000006, 0x400), (K{ttLinkTable, ttHSLinkTable}));
  EXPECT_EQ(OfferedTableKinds(ttASCII, 0x300), K{ttASCII});
  // The same mask gives one kind below 0x400 and two from 0x400 on, because ttMotionM needs the
  // newer system.
  EXPECT_EQ(OfferedTableKinds(0x20000110, 0x3F0), K{ttMotionC});
  EXPECT_EQ(OfferedTableKinds(0x20000110, 0x400), (K{ttMotionC, ttMotionM}));
  EXPECT_EQ(OfferedTableKinds(0xFFFFFFFF, 0x500).size(), 9u);
  EXPECT_TRUE(OfferedTableKinds(0x30000000, 0x500).empty()) << "class bits alone offer nothing";
}

// A reference can be valid without being loadable from the ROR. Loading needs a word inside the
// allocated area and no connection: with 200 words R5199 is the last one, and R5200 is still valid
// but not loadable. With a size of 0 not even R5000 can be loaded.
TEST(TableHeaderKinds, TheReferenceCheck) {
  struct Case {
    const char* ref;
    bool connected;
    uint16_t ror;
    bool valid, loadable;
  };
  // clang-format off
  const Case kCases[] = {
    {"R100",  false, 200, true,  false},
    {"R3839", false, 200, true,  false},
    {"D4095", false, 200, true,  false},
    {"R3840", false, 200, false, false},
    {"M100",  false, 200, false, false},
    {"100",   false, 200, false, false},
    {"",      false, 200, false, false},
    {"R5100", false, 200, true,  true},
    {"R5199", false, 200, true,  true},
    {"R5200", false, 200, true,  false},
    {"R5300", false, 200, true,  false},
    {"R5100", true,  200, true,  false},
    {"R5000", false, 0,   true,  false},
  };
  // clang-format on
  for (const Case& c : kCases) {
    const TableRefCheck r = CheckTableHeaderRef(c.ref, c.connected, c.ror);
    EXPECT_EQ(r.valid, c.valid) << c.ref;
    EXPECT_EQ(r.rorLoadable, c.loadable) << c.ref << " connected " << c.connected << " ror " << c.ror;
  }
}

}  // namespace
