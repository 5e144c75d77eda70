/*
 * Checks how main-unit names are taken apart, offered as lists and put together again under three
 * naming schemes, chosen by the OEM number. The scheme goes into every split, build and list call,
 * because the same text after the series prefix reads as points and type in one and as a code in
 * another. The last tests cover the step before: gathering names and series from the database
 * types, with or without an OEM configuration, and finding an entry in those lists.
 */
#include "hardware/core/ModelCatalogue.h"

#include <gtest/gtest.h>

namespace {

using Names = std::vector<AnsiString>;

TEST(ModelCatalogue, KindFollowsTheOemNumber) {
  EXPECT_EQ(CatalogueKindOf(""), CatalogueKind::Plain);
  EXPECT_EQ(CatalogueKindOf("7"), CatalogueKind::Plain);
  EXPECT_EQ(CatalogueKindOf("00"), CatalogueKind::Plain);
  // The first three characters decide, so "005" and "00512" give the same kind, while "1006"
  // doesn't count because its 006 isn't at the start.
  EXPECT_EQ(CatalogueKindOf("005"), CatalogueKind::Coded);
  EXPECT_EQ(CatalogueKindOf("00512"), CatalogueKind::Coded);
  EXPECT_EQ(CatalogueKindOf("006A"), CatalogueKind::ThreeDigit);
  EXPECT_EQ(CatalogueKindOf("1006"), CatalogueKind::Plain);
}

// One row per case of the lists a series and a points text offer.
struct ListCase {
  // Becomes part of the test's name through the generator at the end of the instantiation, so it
  // must be unique and free of spaces and dashes.
  const char* name;
  CatalogueKind kind;
  Names catalogue;
  // The points text filters the types in the plain and three-digit schemes; the coded scheme
  // ignores it.
  AnsiString series, points;
  Names wantPoints, wantTypes;
};

class PartListsTest : public testing::TestWithParam<ListCase> {};

TEST_P(PartListsTest, Offers) {
  const ListCase& c = GetParam();
  // Both lists come from one call, in the order of first appearance and without repeats.
  PartLists lists = RebuildPartLists(c.kind, c.catalogue, c.series, c.points);
  EXPECT_EQ(lists.Points, c.wantPoints);
  EXPECT_EQ(lists.Types, c.wantTypes);
}

// The repeated Vks-24MC must not repeat an entry in the lists, and Vks-20MCT has a type longer
// than the two characters a plain list offers.
const Names kPlain = {"Vks-24MC", "Vks-24MA", "Vks-20MCT", "Vke-14MA", "Vks-24MC"};
// Under Vks-, 803 gives 20 points and type 8, 010 gives 44 and 0, and 903 adds type 9 but no new
// points; 777 is the unknown code.
const Names kCoded = {"Vks-QX731-803", "Vks-QX731-010", "Vks-QX731-903", "Vks-QX731-777", "Jq-QX731-908"};

INSTANTIATE_TEST_SUITE_P(
    Catalogue, PartListsTest,
    testing::Values(
        ListCase{
            "PlainTypesOfThePoints", CatalogueKind::Plain, kPlain, "Vks-", "24", {"24", "20"}, {"MC", "MA"}},
        ListCase{"PlainPointsWithoutName", CatalogueKind::Plain, kPlain, "Vks-", "14", {"24", "20"}, {}},
        ListCase{
            "PlainTypeIsTwoCharacters", CatalogueKind::Plain, kPlain, "Vks-", "20", {"24", "20"}, {"MC"}},
        ListCase{"PlainOtherSeries", CatalogueKind::Plain, kPlain, "Vke-", "14", {"14"}, {"MA"}},
        ListCase{"ThreeDigitRestIsType",
                 CatalogueKind::ThreeDigit,
                 {"Vks-128MCR", "Vks-128MA", "Vks-064MC"},
                 "Vks-",
                 "128",
                 {"128", "064"},
                 {"MCR", "MA"}},
        // Decoded whatever the points hold; an unknown code adds nothing.
        ListCase{"CodedUnderVks", CatalogueKind::Coded, kCoded, "Vks-", "", {"20", "44"}, {"8", "0", "9"}},
        ListCase{"CodedUnderJq", CatalogueKind::Coded, kCoded, "Jq-", "24", {"40"}, {"9"}}),
    [](const testing::TestParamInfo<ListCase>& info) { return info.param.name; });

TEST(ModelCatalogue, PlainNamesSplitAndBuild) {
  ModelParts p = SplitModelName(CatalogueKind::Plain, "Vks-", "Vks-20MCT");
  EXPECT_EQ(p.Points, "20");
  EXPECT_EQ(p.Type, "MCT");  // the rest of the name, which no list offers
  EXPECT_EQ(BuildModelName(CatalogueKind::Plain, "Vks-", "20", "MC"), "Vks-20MC");
  p = SplitModelName(CatalogueKind::ThreeDigit, "Vks-", "Vks-128MCR");
  EXPECT_EQ(p.Points, "128");
  EXPECT_EQ(p.Type, "MCR");
  EXPECT_EQ(BuildModelName(CatalogueKind::ThreeDigit, "Vks-", "128", "MCR"), "Vks-128MCR");
  // A name that ends inside the points gives what there is and an empty type.
  p = SplitModelName(CatalogueKind::Plain, "Vks-", "Vks-2");
  EXPECT_EQ(p.Points, "2");
  EXPECT_EQ(p.Type, "");
}

TEST(ModelCatalogue, CodesPerSeries) {
  struct Row {
    AnsiString series, code, points, type;
  };
  // clang-format off
  const Row rows[] = {
    {"Vks-", "803", "20", "8"}, {"Vks-", "010", "44", "0"}, {"Vks-", "910", "60", "9"},
    {"Jqz-", "908", "40", "9"}, {"Jq-",  "901", "10", "9"},
  };
  // clang-format on
  for (const Row& r : rows) {
    // Filled beforehand, so the comparisons below prove that decoding overwrites both texts.
    AnsiString points = "x", type = "x";
    EXPECT_TRUE(DecodeModelCode(r.series, r.code, points, type)) << r.series << r.code;
    EXPECT_EQ(points, r.points);
    EXPECT_EQ(type, r.type);
    // Encoding must lead back to the same code, or a name split and rebuilt would change.
    EXPECT_EQ(EncodeModelCode(r.series, r.points, r.type), r.code);
  }
  // The Jq rows end at 40 points, unlike the Vks rows; no family, no codes.
  AnsiString points = "x", type = "x";
  EXPECT_FALSE(DecodeModelCode("Jq-", "910", points, type));
  // A failed decode empties both outputs, so nothing of an earlier result stays behind.
  EXPECT_EQ(points + type, "");
  // Jqz- shares the codes of Jq-, which have no type 8.
  EXPECT_FALSE(DecodeModelCode("Jqz-", "801", points, type));
  EXPECT_EQ(EncodeModelCode("Jqz-", "60", "9"), "");
  EXPECT_EQ(EncodeModelCode("Vke-", "20", "8"), "");
  EXPECT_FALSE(DecodeModelCode("J-", "901", points, type));

  ModelParts p = SplitModelName(CatalogueKind::Coded, "Vks-", "Vks-QX731-803");
  EXPECT_EQ(p.Points, "20");
  EXPECT_EQ(p.Type, "8");
  EXPECT_EQ(BuildModelName(CatalogueKind::Coded, "Vks-", "44", "0"), "Vks-QX731-010");
  // 44 points with type 9 has no code, so the name stops after its last dash; callers get an
  // incomplete name, not an empty one.
  EXPECT_EQ(BuildModelName(CatalogueKind::Coded, "Vks-", "44", "9"), "Vks-QX731-");
  p = SplitModelName(CatalogueKind::Coded, "Vks-", "Vks-QX731-777");
  EXPECT_EQ(p.Points + p.Type, "");
}

TEST(ModelCatalogue, SeriesOfTheCatalogue) {
  std::vector<CatalogueType> types = {
      {false, {{"Jq-20M"}, {"Jq-32M"}}},
      {false, {{"Vks-20MA"}, {"Vke-20MA"}, {"NoDash"}, {"Jqz-20M"}}},
  };
  // The types are taken in order but each is walked backwards: Jq- comes from the first type, then
  // Jqz-, Vke- and Vks- from the second. NoDash stays in the names but yields no series.
  Catalogue c = BuildCatalogue(types);
  EXPECT_EQ(c.Names, (Names{"Jq-20M", "Jq-32M", "Vks-20MA", "Vke-20MA", "NoDash", "Jqz-20M"}));
  // Each type's names walked from the last one.
  EXPECT_EQ(c.Series, (Names{"Jq-", "Jqz-", "Vke-", "Vks-"}));
  EXPECT_EQ(FindSeries(c.Series, "Vks-20MA"), 3);
  // The dash belongs to the series, which keeps Jqz-20M from matching the Jq- at index 0.
  EXPECT_EQ(FindSeries(c.Series, "Jqz-20M"), 1);
  EXPECT_EQ(FindSeries(c.Series, "Ab-20M"), -1);
}

TEST(ModelCatalogue, AnOemConfigurationDropsTheMakersUnitsItDoesNotKeep) {
  std::vector<CatalogueType> types = {
      {true, {{"AC-20MA", true, false}, {"Vks-20MC", false, false}, {"Vks-32MC", false, true}}},
      {true, {{"Vke-20MA", false, false}}},
  };
  // Either flag keeps a unit: the first one AC-20MA, the second one Vks-32MC. Units with neither
  // are dropped, and a series left without units goes with them.
  Catalogue c = BuildCatalogue(types);
  EXPECT_EQ(c.Names, (Names{"AC-20MA", "Vks-32MC"}));
  EXPECT_EQ(c.Series, (Names{"Vks-", "AC-"}));  // no Vke- left
  // Without an OEM configuration every unit stays.
  types[1].OemLoaded = false;
  // The flag is held per type, so both must be cleared to get all 3 + 1 names back.
  types[0].OemLoaded = false;
  EXPECT_EQ(BuildCatalogue(types).Names.size(), 4u);
}

TEST(ModelCatalogue, IndexOfTextComparesExactly) {
  const Names items = {"MC", "MA", "MC"};
  // With duplicates the first position is returned.
  EXPECT_EQ(IndexOfText(items, "MC"), 0);
  EXPECT_EQ(IndexOfText(items, "MA"), 1);
  EXPECT_EQ(IndexOfText(items, "mc"), -1);
  EXPECT_EQ(IndexOfText(items, "M"), -1);
}

}  // namespace
