/*
 * Checks that a project written as a file of tagged records comes back the same, and that damaged,
 * cut or older input is refused or read as intended. Small helpers split a finished file into its
 * records or put one together by hand, so a test can look at single payloads and check words or
 * hand the parser a body no save would write. The fixture's Build writes the stores out; its Load
 * empties them, parses, starts from the header, applies the records and rebuilds the units from
 * the image, in that order. The program memory is reached through the global PLC, so tests copy
 * what they want to compare before a load replaces it.
 */
#include "frame/core/ProjectFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <random>

#include "frame/core/ImageRecords.h"
#include "model/ByteCursor.h"
#include "model/tests/support/TempDir.h"
#include "support/ProjectStoresFixture.h"
#include "tables/core/TableRecords.h"
#include "tvutil/LadderMask.h"

namespace {

using frame_test::FullProject;
using frame_test::FullProjectShape;
using frame_test::NewProject;
using frame_test::ProjectStoresHolder;
using Bytes = std::vector<uint8_t>;

// A copy of one record, independent of the file buffer it was read from. check is empty where the
// record has no check word, which is not the same as a check word of 0.
struct Record {
  uint16_t tag;
  Bytes payload;
  std::optional<uint16_t> check;
};

// The end record is added by hand with an empty payload, as the reader reports it by its result.
// Any result besides Record and End stops the walk and returns what was read so far, so a damaged
// file shows up as a shorter list.
std::vector<Record> Records(const Bytes& file) {
  std::vector<Record> out;
  TTagRecordReader reader(file.data(), file.size());
  TTagRecordReader::View v;
  for (;;) {
    TTagRecordReader::Result r = reader.Next(v);
    if (r == TTagRecordReader::Result::End) {
      out.push_back({rtEnd, {}, v.Check});
      break;
    }
    if (r != TTagRecordReader::Result::Record) break;
    out.push_back({v.Tag, Bytes(v.Payload, v.Payload + v.PayloadSize), v.Check});
  }
  return out;
}

std::vector<uint16_t> Tags(const Bytes& file) {
  std::vector<uint16_t> tags;
  for (const Record& r : Records(file)) tags.push_back(r.tag);
  return tags;
}

// The image a file's split records unmask to.
Bytes SplitImage(const Bytes& file) {
  // The pieces are joined in file order, which puts the first piece in front only if the file
  // holds them that way round.
  Bytes buffer;
  for (const Record& r : Records(file))
    if (IsSplitImageFirst(r.tag) || IsSplitImageSecond(r.tag))
      buffer.insert(buffer.end(), r.payload.begin(), r.payload.end());
  // 40960 bytes of the first piece and 24832 of the second make 65792. Any other total returns an
  // empty image, which then fails the caller's comparison.
  if (buffer.size() != kSplitBufferSize) return {};
  // Unmasking needs the whole buffer with its pad, so the pad may be cut off only afterwards.
  UnmaskImage64(buffer.data());
  buffer.resize(kProjectImageSize);
  return buffer;
}

// An optional holding 0 asks for a check word, an empty one leaves it out; the first image piece
// 0x180A is built the second way.
Bytes Rec(uint16_t tag, const Bytes& payload, bool check = true) {
  Bytes out;
  TTagRecord r{tag, payload, check ? std::optional<uint16_t>(0) : std::nullopt};
  AppendTagRecord(out, r);
  return out;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A header with the default title for files put together by hand; the tests vary the body behind
// it.
Bytes Header() {
  TTagFileHeaderFields f;
  f.Title = frame_test::DefaultNaming().ProjectFileTitle.Get();
  f.ModelName = "Vks-20MA";
  f.ModelClass = 16;
  f.OSVersion = 0x400;
  f.FileVersion = 325;
  TTagFileHeader h = MakeTagFileHeader(f);
  return Bytes(h.begin(), h.end());
}

Bytes EndRecord() {
  Bytes out;
  AppendEndRecord(out);
  return out;
}

// Gives each test new stores and the default naming, since the test framework builds the fixture
// anew for every test.
class ProjectFile : public testing::Test {
 protected:
  // Empty when the project cannot be put into records, for instance because one would grow too
  // long.
  std::optional<Bytes> Build() { return BuildProjectFile(naming_, holder_.Stores()); }

  // Parses and applies a file into emptied stores and rebuilds the model.
  bool Load(const Bytes& file) {
    // Emptying first makes sure that whatever a test finds after the load came from the file and
    // was not left over from building it.
    holder_.Clear();
    TProjectFileContents contents;
    // Parsing fills only contents; a refused file returns here, before any record is applied to
    // the stores.
    if (!ParseProjectRecords(file.data(), file.size(), contents)) return false;
    std::optional<TProjectHeader> header = ReadProjectHeader(file.data(), file.size());
    if (!header) return false;
    // The header sets the model and OS version and resets the flag and config tables, so it has to
    // come before the records that fill them again.
    StartProjectLoad(*header, "p1.qxl", naming_, holder_.Stores());
    ApplyProjectContents(contents, holder_.Stores());
    // Comes last because it rebuilds the units from the image just applied, taking the parsed
    // section records and network comments along.
    return PLC->ImageToSections(&contents.Sections, &contents.NetComments);
  }

  TNamingTable naming_ = frame_test::DefaultNaming();
  ProjectStoresHolder holder_;
};

TEST_F(ProjectFile, NewProjectHoldsItsRecordsInOrder) {
  NewProject(holder_, "P1", "Vks-20MA", 16, 0x400);
  std::optional<Bytes> file = Build();
  ASSERT_TRUE(file);
  // Documentation, pages and tables leave no record when there are none, whereas the module list
  // is written even with an empty payload, as the size 0 below shows.
  const std::vector<uint16_t> want = {rtProjectInfo, rtImage40A,  rtImage40B, rtSection, rtSection,
                                      rtDocFlags,    rtIOModules, rtConfig2,  rtEnd};
  EXPECT_EQ(Tags(*file), want);
  std::vector<Record> records = Records(*file);
  EXPECT_FALSE(records[1].check);  // 0x180A has no check word
  EXPECT_EQ(records[1].payload.size(), 40960u);
  EXPECT_EQ(records[2].payload.size(), 24832u);
  // The first piece has no check word of its own, so the sum in the second covers both, taken over
  // the masked bytes as they lie in the file.
  Bytes stored = records[1].payload;
  stored.insert(stored.end(), records[2].payload.begin(), records[2].payload.end());
  EXPECT_EQ(records[2].check, ImageSum(stored.data(), stored.size()));
  EXPECT_EQ(records[6].payload.size(), 0u);
  EXPECT_EQ(records[5].payload.size(), 32528u);
  EXPECT_EQ(records[7].payload.size(), 188u);

  // The header and the info record.
  std::optional<TProjectHeader> h = ReadProjectHeader(file->data(), file->size());
  ASSERT_TRUE(h);
  EXPECT_TRUE(CheckFileTitle(file->data(), file->size(), naming_));
  EXPECT_EQ(h->ModelName, "Vks-20MA");
  EXPECT_EQ(h->ModelClass, 16);
  // The header keeps the OS version without its lowest four bits: 0x400 is stored as 0x40.
  EXPECT_EQ(h->OSByte, 0x40);
  EXPECT_EQ(h->Version, 325);
  EXPECT_EQ(AnsiString(reinterpret_cast<const char*>(file->data()) + 128), "VK-PLC");
  EXPECT_EQ(AnsiString(reinterpret_cast<const char*>(file->data()) + 144), "Quillon");
  std::optional<TProjectInfoRecord> info =
      ReadProjectInfoRecord(records[0].payload.data(), records[0].payload.size());
  ASSERT_TRUE(info);
  EXPECT_EQ(info->Name, "P1");

  // The fresh image comes back unmasked; a second save draws new pads.
  EXPECT_EQ(SplitImage(*file), Bytes(PLC->ProjectMem->Image, PLC->ProjectMem->Image + kProjectImageSize));
  std::optional<Bytes> again = Build();
  ASSERT_TRUE(again);
  // The second piece differs between two saves of the same project, so saved files cannot be
  // compared byte by byte; the unmasked images can.
  EXPECT_NE(Records(*again)[2].payload, records[2].payload);
  EXPECT_EQ(SplitImage(*again), SplitImage(*file));
}

TEST_F(ProjectFile, ImageRecordsFollowTheOSFamily) {
  struct Case {
    uint8_t modelClass;
    uint16_t os;
    std::vector<uint16_t> tags;
  };
  // The tags go by range and not by exact version: 0x4F0 still uses the 0x400 pair, and 0x3F0
  // stores one unsplit image.
  const Case kCases[] = {
      {64, 0x3F0, {rtProgramImage}},
      {16, 0x4F0, {rtImage40A, rtImage40B}},
      {16, 0x500, {rtImage50A, rtImage50B}},
      {16, 0x550, {rtImage55A, rtImage55B}},
  };
  for (const Case& c : kCases) {
    NewProject(holder_, "P", "M", c.modelClass, c.os);
    std::optional<Bytes> file = Build();
    ASSERT_TRUE(file);
    std::vector<Record> records = Records(*file);
    std::vector<uint16_t> images;
    for (const Record& r : records)
      if (r.tag >= rtProgramImage && r.tag <= rtImage55B) images.push_back(r.tag);
    EXPECT_EQ(images, c.tags) << std::hex << c.os;
    // records[0] is the project information, so the image starts at index 1. The older layout is
    // one record of 32768 bytes with the sum over just those bytes.
    if (c.os < 0x400) {
      EXPECT_EQ(records[1].payload.size(), 32768u);
      EXPECT_EQ(records[1].check, ImageSum(records[1].payload.data(), records[1].payload.size()));
    } else if (c.os >= 0x500) {
      EXPECT_EQ(records[1].check, records[2].check) << "both pieces carry the sum of all bytes";
    }
    // Compared before Load, which replaces the very memory the file is checked against.
    EXPECT_EQ(CheckProjectImage(file->data(), file->size(), PLC->ProjectMem->Image), TImageCheck::Same);
    ASSERT_TRUE(Load(*file));
    EXPECT_EQ(PLC->ProjectMem->OSVersion, c.os);
    EXPECT_EQ(PLC->ProjectMem->ModelClass, c.modelClass);
  }
}

TEST_F(ProjectFile, FullProjectRoundTrips) {
  FullProject(holder_);
  std::optional<Bytes> file = Build();
  ASSERT_TRUE(file);
  // Bound once and used again after Load, so the load has to refill this object and must not put
  // another in its place.
  TTvPLC& plc = *PLC;
  const Bytes image(plc.ProjectMem->Image, plc.ProjectMem->Image + kProjectImageSize);
  struct UnitText {
    AnsiString name, comment;
    uint16_t start;
    std::vector<AnsiString> netComments;
  };
  // Collects the texts and starts by value, main units first and then the others. Pointers into
  // the units would not do, because Load builds them again.
  auto units = [&plc] {
    std::vector<UnitText> out;
    for (const SectionList* list : {&plc.MainSections, &plc.SubSections})
      for (int i = 0; i < list->Count(); ++i) {
        const TTvSection& s = *list->Objects(i);
        UnitText u{s.Name, s.Comment, s.Start, {}};
        for (const auto& net : s.Nets) u.netComments.push_back(net->Comment);
        out.push_back(u);
      }
    return out;
  };
  const std::vector<UnitText> before = units();
  ASSERT_EQ(before.size(), 5u);
  EXPECT_EQ(before[0].comment, "0");
  // Copied, as Load empties the lists this is later compared with.
  const auto docsBefore = plc.DocList;
  const std::vector<uint16_t> flagsBefore = plc.DocFlagTable;

  // Record order: comments in the program before those in the project, every
  // table as 0x1015, the six older kinds also as 0x1005, the kept record last.
  std::vector<Record> records = Records(*file);
  std::vector<uint16_t> tags = Tags(*file);
  auto count = [&tags](uint16_t tag) { return std::count(tags.begin(), tags.end(), tag); };
  EXPECT_EQ(count(rtDocInProgram), 15);
  EXPECT_EQ(count(rtDoc), 15);
  EXPECT_EQ(count(rtTable), 9);
  EXPECT_EQ(count(rtTableOld), 6);
  EXPECT_EQ(count(rtStatusPage), 2);
  EXPECT_EQ(count(rtStatusPageOld), 2);
  EXPECT_EQ(count(rtConfig1) + count(rtConfig2) + count(rtConfig4), 3);
  EXPECT_EQ(count(rtConfig3), 0);
  ASSERT_GE(tags.size(), 3u);
  EXPECT_EQ(tags[tags.size() - 2], rtNet);
  EXPECT_EQ(tags[tags.size() - 3], rtConfig4);
  // The word of a kept record is written back as it was and not worked out anew: its payload 1, 2,
  // 3, 4 would add up to 10.
  EXPECT_EQ(records[records.size() - 2].check, 0xBEEF);
  // Runs of the same tag shrink to one entry, so this checks the order of the groups whatever
  // their size. A tag that turned up again further back would add an entry and fail the
  // comparison.
  std::vector<uint16_t> order;
  for (uint16_t t : tags)
    if (order.empty() || order.back() != t) order.push_back(t);
  const std::vector<uint16_t> want = {
      rtProjectInfo,  rtImage40A, rtImage40B,   rtSection,       rtNetComment, rtDocFlags,
      rtDocInProgram, rtDoc,      rtStatusPage, rtStatusPageOld, rtTable,      rtTableOld,
      rtIOModules,    rtConfig1,  rtConfig2,    rtConfig4,       rtNet,        rtEnd};
  EXPECT_EQ(order, want);
  for (const Record& r : records)
    if (r.tag == rtDocInProgram) {
      std::optional<TDocRecord> d = ReadDocRecord(r.payload.data(), r.payload.size());
      ASSERT_TRUE(d);
      EXPECT_EQ(d->Reference[0], 'M');
    }

  ASSERT_TRUE(Load(*file));
  EXPECT_EQ(holder_.ProjectName, "Plant");
  EXPECT_EQ(holder_.ModelName, "Vks-20MA");
  EXPECT_EQ(holder_.Description, "line 1\r\nline 2");
  EXPECT_TRUE(holder_.Calendar);
  EXPECT_EQ(Bytes(plc.ProjectMem->Image, plc.ProjectMem->Image + kProjectImageSize), image);
  const std::vector<UnitText> after = units();
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i].name, before[i].name);
    EXPECT_EQ(after[i].comment, before[i].comment);
    EXPECT_EQ(after[i].start, before[i].start);
    EXPECT_EQ(after[i].netComments, before[i].netComments);
  }
  EXPECT_EQ(plc.DocFlagTable, flagsBefore);
  // Comments kept in the project come back from their records; those kept in
  // the program come from the image's comment area, their records bring the
  // description.
  for (const auto& [ref, doc] : docsBefore) {
    // What must be found depends on the reference: those starting with R need comment and
    // description, the others need an entry only if they had a description.
    auto it = plc.DocList.find(ref);
    if (ref[0] == 'R') {
      ASSERT_NE(it, plc.DocList.end()) << ref;
      EXPECT_EQ(it->second.Comment, doc.Comment);
      EXPECT_EQ(it->second.Description, doc.Description);
    } else if (!doc.Description.empty()) {
      ASSERT_NE(it, plc.DocList.end()) << ref;
      EXPECT_EQ(it->second.Description, doc.Description);
    }
  }

  EXPECT_TRUE(holder_.ViewComment);
  ASSERT_EQ(holder_.Pages.Count(), 2);
  EXPECT_EQ(holder_.Pages.Name(0), "Watch");
  const TTvStatusPage& page = *holder_.Pages.Page(0);
  ASSERT_EQ(page.Count(), 3);
  EXPECT_EQ(page.Item(1)->RefText, "V");
  EXPECT_EQ(page.Item(2)->Col, 6);
  EXPECT_EQ(page.Item(2)->Row, 23);
  EXPECT_EQ(page.Item(2)->Format, 2);

  ASSERT_EQ(holder_.Tables.Count(), 9);
  for (int i = 0; i < 9; ++i) {
    const TTableInf& t = *holder_.Tables.Items(i);
    EXPECT_EQ(t.Name, Format("Tab%02d", i));
    EXPECT_EQ(t.Type, frame_test::kAllTableTypes[i]);
    EXPECT_EQ(t.Comment, Format("table %d", i));
    EXPECT_EQ(RecordWords(t.Data).size(), 20u);
    // The first source word is the table's own index, so two tables that swapped their contents
    // would be noticed.
    EXPECT_EQ(RecordWords(t.Source), (std::vector<uint16_t>{uint16_t(i), 7}));
  }
  ASSERT_EQ(holder_.IOModules.size(), 2u);
  EXPECT_EQ(ModuleEntryText(holder_.IOModules[1]), "Vks-16EYR");
  const TPLCMem& m = *plc.ProjectMem;
  EXPECT_EQ(m.ConfigRecords[0].Count, 16);
  EXPECT_EQ(m.ConfigRecords[0].Words[187], 188);
  EXPECT_EQ(m.ConfigRecords[1].Ref, -1);
  EXPECT_EQ(m.ConfigRecords[2].Words[6], 0x1234);
  ASSERT_EQ(holder_.Kept.size(), 1u);
  EXPECT_EQ(holder_.Kept[0].Payload, (Bytes{1, 2, 3, 4}));

  // Written again, the records are the same but for the comments kept in the
  // program, which come from the image's comment area.
  std::optional<Bytes> again = Build();
  ASSERT_TRUE(again);
  auto withoutProgramDocs = [](std::vector<uint16_t> t) {
    t.erase(std::remove(t.begin(), t.end(), uint16_t(rtDocInProgram)), t.end());
    return t;
  };
  EXPECT_EQ(withoutProgramDocs(Tags(*again)), withoutProgramDocs(tags));
}

// Both attempts go past 65535 bytes in one record: a description of 70000 characters, then 33000
// words, which take 66000 bytes. Build has to give up as a whole and may not leave the record out
// or shorten it.
TEST_F(ProjectFile, RecordTooLongFailsTheWholeFile) {
  NewProject(holder_, "P", "Vks-20MA", 16, 0x400);
  holder_.Description.assign(70000, 'x');
  EXPECT_FALSE(Build());
  // Cleared so that the second failure can come from the table alone.
  holder_.Description.clear();
  TTableInf* t = holder_.Tables.NewTable(tfNoDialog, ttUReg, "Big", "R0");
  StoreRecordWords(t->Data, std::vector<uint16_t>(33000, 1));
  EXPECT_FALSE(Build());
}

TEST_F(ProjectFile, DamagedFilesAreRefused) {
  // Eight fixed bytes, then the texts. The 1 in the third byte is the length of the single 'P';
  // the case that puts 5 there promises four characters more than the payload holds.
  const Bytes info = Rec(rtProjectInfo, {0, 0, 1, 0, 0, 0, 0, 0, 'P'});
  // Together the two pieces fill the split buffer exactly. The case with 40961 bytes in the first
  // goes one byte over and must be refused.
  const Bytes a = Rec(rtImage40A, Bytes(40960, 0), false);
  const Bytes b = Rec(rtImage40B, Bytes(24832, 0));
  struct Case {
    const char* name;
    Bytes body;
    bool ok;
  };
  // The size cases lie one byte past the limit: 32528 for the flags, 188 for configs 2 and 3, 192
  // for config 1, 32768 for the old image. Shorter flags are fine, and so is a missing end record.
  // In "doc cut" the reference "X0" is whole, but the comment claims 3 characters and has one.
  const Case kCases[] = {
      {"whole", Cat({info, a, b, EndRecord()}), true},
      {"no end record", Cat({info, a, b}), true},
      {"B without A", Cat({info, b, EndRecord()}), false},
      {"pieces past the pad", Cat({Rec(rtImage40A, Bytes(40961, 0), false), b}), false},
      {"doc flags too long", Rec(rtDocFlags, Bytes(32529, 0)), false},
      {"doc flags shorter", Rec(rtDocFlags, Bytes(100, 1)), true},
      {"config 2 too long", Rec(rtConfig2, Bytes(189, 0)), false},
      {"config 1 too long", Rec(rtConfig1, Bytes(193, 0)), false},
      {"config 3 too long", Rec(rtConfig3, Bytes(189, 0)), false},
      {"old image too long", Rec(rtProgramImage, Bytes(32769, 0)), false},
      {"info texts past its length", Rec(rtProjectInfo, {0, 0, 5, 0, 0, 0, 0, 0, 'P'}), false},
      {"section texts past its length", Rec(rtSection, {0, 2, 9, 0, 0, 0, 'M'}), false},
      {"doc cut", Rec(rtDoc, {2, 0, 'X', '0', 3, 0, 'a'}), false},
      {"table cut", Rec(rtTable, {5, 0, 'T'}), false},
      {"end inside the check word", Cat({info, Bytes{0xFF}}), false},
  };
  for (const Case& c : kCases) {
    TProjectFileContents contents;
    Bytes file = Cat({Header(), c.body});
    EXPECT_EQ(ParseProjectRecords(file.data(), file.size(), contents), c.ok) << c.name;
  }
}

// Where each record of a file lies: its tag, the offset of its payload and
// of its check word (0 without one).
struct RecordPlace {
  // 0 can stand for no check word because that offset lies in the file header, where no record can
  // be.
  uint16_t tag;
  size_t payload, length, check;
};
// The view's payload points into the file's own bytes, so subtracting the start gives the offset;
// the check word follows directly behind the payload.
std::vector<RecordPlace> Places(const Bytes& file) {
  std::vector<RecordPlace> out;
  TTagRecordReader reader(file.data(), file.size());
  TTagRecordReader::View v;
  while (reader.Next(v) == TTagRecordReader::Result::Record) {
    const size_t payload = size_t(v.Payload - file.data());
    out.push_back({v.Tag, payload, v.PayloadSize, v.Check ? payload + v.PayloadSize : 0});
  }
  return out;
}

// The program image's check words are compared with the sum of the bytes
// stored (a split image: of both pieces); a damaged image still reads as it
// is stored, and no other record's check word is looked at.
TEST_F(ProjectFile, ImageCheckWordsAreComparedWithTheStoredBytes) {
  for (const uint16_t os : {uint16_t(0x3F0), uint16_t(0x400), uint16_t(0x500), uint16_t(0x550)}) {
    SCOPED_TRACE(testing::Message() << std::hex << os);
    NewProject(holder_, "P", "M", os < 0x400 ? 64 : 16, os);
    const std::optional<Bytes> built = Build();
    ASSERT_TRUE(built);
    const std::vector<RecordPlace> places = Places(*built);
    // Index 0 is the project information and index 1 the image or its first piece; the assertion
    // below guards this before offsets are taken from it.
    const RecordPlace& first = places[1];
    ASSERT_TRUE(first.tag == rtProgramImage || IsSplitImageFirst(first.tag));
    struct Case {
      const char* name;
      size_t at;  // the byte changed; 0: none
      bool flagged;
    };
    std::vector<Case> cases = {
        {"intact", 0, false},
        {"an image byte", first.payload + 100, true},
        {"the project information's check word", places[0].check, false},
    };
    // Adds to the three fixed cases one for each image check word present: two from 0x500 on,
    // which makes 5, and one below that, which makes 4.
    for (const RecordPlace& p : places)
      if (p.check && (p.tag == rtProgramImage || IsSplitImageFirst(p.tag) || IsSplitImageSecond(p.tag)))
        cases.push_back({"an image check word", p.check, true});
    // One whole image, or two pieces of which 0x180A alone has no check word.
    ASSERT_EQ(cases.size(), os >= 0x500 ? 5u : 4u);
    Bytes intact;
    for (const Case& c : cases) {
      Bytes file = *built;
      // Adding one changes the byte whatever it held, since 0xFF wraps to 0. The sum then moves by
      // 1 or by -255, so it cannot happen to match.
      if (c.at) ++file[c.at];
      TProjectFileContents contents;
      ASSERT_TRUE(ParseProjectRecords(file.data(), file.size(), contents)) << c.name;
      EXPECT_EQ(contents.ImageCheckFailed, c.flagged) << c.name;
      // A split image arrives as one joined entry, not as two pieces.
      ASSERT_EQ(contents.Images.size(), 1u) << c.name;
      // The intact case has to stay first in the list, because the later ones are compared with
      // the bytes remembered here.
      if (!c.at) intact = contents.Images[0].Bytes;
      // Changing a check word leaves the image bytes alone; just the changed image byte may show
      // in what was read.
      const bool imageByte = c.at == first.payload + 100;
      EXPECT_EQ(contents.Images[0].Bytes != intact, imageByte) << c.name << ": read as stored";
    }
  }
}

TEST_F(ProjectFile, ACutAnywhereInsideARecordIsRefused) {
  NewProject(holder_, "P1", "Vks-20MA", 16, 0x400);
  std::optional<Bytes> file = Build();
  ASSERT_TRUE(file);
  // Record boundaries: after the header and after each record.
  std::vector<size_t> bounds = {kTagFileHeaderSize};
  // Position() after a record is where the next one begins. The loop stops at the end record, so
  // the file's full length is not in the list.
  TTagRecordReader reader(file->data(), file->size());
  TTagRecordReader::View v;
  while (reader.Next(v) == TTagRecordReader::Result::Record) bounds.push_back(reader.Position());
  // Cuts are taken every 97 bytes to keep the test short. One that happens to fall on a boundary
  // must parse, as the first does right behind the header; the others must fail.
  for (size_t cut = kTagFileHeaderSize; cut < file->size() - 6; cut += 97) {
    TProjectFileContents contents;
    const bool boundary = std::find(bounds.begin(), bounds.end(), cut) != bounds.end();
    EXPECT_EQ(ParseProjectRecords(file->data(), cut, contents), boundary) << cut;
  }
  // The steps of 97 bytes pass over most boundaries, so these are tried one by one.
  for (size_t cut : bounds) {
    TProjectFileContents contents;
    EXPECT_TRUE(ParseProjectRecords(file->data(), cut, contents)) << cut;
  }
}

TEST_F(ProjectFile, UnknownAndKeptTags) {
  struct Case {
    uint16_t tag;
    bool unknown;
  };
  // The tag decides the flag and nothing else: known or not, the record is kept with its tag and
  // payload, so that a later save can write it back.
  const Case kCases[] = {{0x2000, true},      {0x1020, true},  {0x1801, true}, {rtNet, false},
                         {rtBlockNet, false}, {0x1025, false}, {0xFFF0, false}};
  for (const Case& c : kCases) {
    Bytes file = Cat({Header(), Rec(c.tag, {9, 8}), EndRecord()});
    TProjectFileContents contents;
    ASSERT_TRUE(ParseProjectRecords(file.data(), file.size(), contents));
    EXPECT_EQ(contents.UnknownTag, c.unknown) << std::hex << c.tag;
    ASSERT_EQ(contents.Kept.size(), 1u);
    EXPECT_EQ(contents.Kept[0].Tag, c.tag);
    EXPECT_EQ(contents.Kept[0].Payload, (Bytes{9, 8}));
  }
}

TEST_F(ProjectFile, FirstPageAndFirstTableOfANameWin) {
  ProjectStoresHolder from;
  TTvStatusPage* one = from.Pages.AddPage("P");
  one->AddItem("X1", 0, 1);
  TTvStatusPage two;
  // Stands outside the page store, as its record is written under "p", a name that counts as the
  // same as "P" when the file is applied.
  two.AddItem("Y2", 3, 4);
  RecordPayload p1, p2, t15, t05;
  // The view flag is off in the first record and on in the second. The items come from the first
  // page of a name, but the flag from the last record, so the two can be told apart below.
  ASSERT_TRUE(BuildStatusPageRecordOld("P", false, *one, p1));
  ASSERT_TRUE(BuildStatusPageRecordOld("p", true, two, p2));
  TTableInf* text = from.Tables.NewTable(tfNoDialog, ttASCII, "Text", "R10");
  StoreRecordWords(text->Data, {1, 2});
  text->Comment = "new form";
  ASSERT_TRUE(BuildTableRecord(*text, t15));
  // The same table is written twice with a different comment, which shows afterwards which of the
  // two records was taken.
  text->Comment = "old form";
  ASSERT_TRUE(BuildTableRecordOld(*text, t05));
  // The new form stands before the old one, the order Build uses as well; with the first of a name
  // winning, that makes the new form the one that counts.
  Bytes file = Cat({Header(), Rec(rtStatusPageOld, p1.Bytes), Rec(rtStatusPageOld, p2.Bytes),
                    Rec(rtTable, t15.Bytes), Rec(rtTableOld, t05.Bytes), EndRecord()});
  TProjectFileContents contents;
  ASSERT_TRUE(ParseProjectRecords(file.data(), file.size(), contents));
  ApplyProjectContents(contents, holder_.Stores());
  ASSERT_EQ(holder_.Pages.Count(), 1);
  ASSERT_EQ(holder_.Pages.Page(0)->Count(), 1);
  EXPECT_EQ(holder_.Pages.Page(0)->Item(0)->RefText, "X1");
  EXPECT_TRUE(holder_.ViewComment) << "the last page's view flag";
  ASSERT_EQ(holder_.Tables.Count(), 1);
  EXPECT_EQ(holder_.Tables.Items(0)->Comment, "new form");
}

TEST_F(ProjectFile, HeaderStartsTheLoad) {
  struct Case {
    const char* model;
    uint8_t modelClass, osByte;
    uint16_t version;
    const char* wantModel;
    uint8_t wantClass;
    uint16_t wantOS, wantVersion;
    uint8_t hMark;
  };
  // If model class or OS byte is zero, the defaults replace model, class, OS and version together,
  // so 300 turns into 325. Otherwise the version stays, as 330 and 400 do. 0xFF gives 0xFF0; taken
  // as a signed byte it would end up as 0xFFF0.
  const Case kCases[] = {
      {"Vks-20MA", 16, 0x40, 330, "Vks-20MA", 16, 0x400, 330, 0},
      {"", 0, 0, 300, "Vke-20MC", 64, 0x3F0, 325, 0},           // no model bytes
      {"Vks-20MA", 16, 0, 325, "Vke-20MC", 64, 0x3F0, 325, 0},  // one of them zero
      {"Jq-20M", 16, 0xFF, 400, "Jq-20M", 16, 0xFF0, 400, 0},   // byte 177 is unsigned
      {"H-20M", 16, 0x55, 325, "H-20M", 16, 0x550, 325, 1},
  };
  for (const Case& c : kCases) {
    TTagFileHeaderFields f;
    f.ModelName = c.model;
    f.ModelClass = c.modelClass;
    f.OSVersion = uint16_t(c.osByte << 4);
    f.FileVersion = c.version;
    TTagFileHeader raw = MakeTagFileHeader(f);
    std::optional<TProjectHeader> h = ReadProjectHeader(raw.data(), raw.size());
    ASSERT_TRUE(h);
    // Both are set to something else beforehand, so the 0 and -1 found afterwards prove that
    // starting a load resets them.
    PLC->DocFlagTable[5] = 1;
    PLC->ProjectMem->ConfigRecords[1].Ref = 3;
    StartProjectLoad(*h, "name.qxl", naming_, holder_.Stores());
    const TPLCMem& m = *PLC->ProjectMem;
    // The file name serves as project name until the information record brings the real one, as
    // "Plant" does in the round trip.
    EXPECT_EQ(holder_.ProjectName, "name.qxl");
    EXPECT_EQ(holder_.ModelName, c.wantModel) << c.model;
    EXPECT_EQ(m.ModelClass, c.wantClass) << c.model;
    EXPECT_EQ(m.OSVersion, c.wantOS) << c.model;
    EXPECT_EQ(m.ProjectFileVersion, c.wantVersion) << c.model;
    EXPECT_EQ(m.HModelMark, c.hMark) << c.model;
    EXPECT_EQ(PLC->DocFlagTable[5], 0);
    EXPECT_EQ(m.ConfigRecords[1].Ref, -1);
  }
  // One byte short of a whole header gives no result.
  EXPECT_FALSE(ReadProjectHeader(Header().data(), 255));
}

TEST_F(ProjectFile, TitleIsComparedOverItsOwnLength) {
  // Puts the title at the start of 256 zero bytes; the copy is capped so that a longer title could
  // not run past the buffer.
  auto titled = [](const AnsiString& title) {
    Bytes h(256, 0);
    std::memcpy(h.data(), title.data(), std::min<size_t>(title.size(), 256));
    return h;
  };
  const AnsiString project = naming_.ProjectFileTitle.Get(), resource = naming_.ResourceFileTitle.Get();
  struct Case {
    const char* name;
    Bytes header;
    bool ok;
  };
  Bytes withTail = titled(project);
  const Bytes full = titled(project);
  // Ten bytes are fewer than the title has, so the size must be looked at before the comparison.
  const Bytes cut(full.begin(), full.begin() + 10);
  // Lies three bytes behind the title's end, where a comparison over a fixed field would notice
  // it.
  withTail[project.size() + 3] = 'z';
  const Case kCases[] = {
      {"project", titled(project), true},
      {"resource", titled(resource), true},
      {"anything after the title", withTail, true},
      {"other", titled("Some other file"), false},
      {"title cut", cut, false},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(CheckFileTitle(c.header.data(), c.header.size(), naming_), c.ok) << c.name;
}

TEST_F(ProjectFile, LegacyImageMarks) {
  struct Case {
    uint8_t mark, flags;
    bool ok;
    uint16_t os, start;
    uint8_t modelClass;
    const char* model;
  };
  // Bit 0 of the flags picks class 64 over 16. With mark 0xFF, bit 2 must be set as well: 0x05 and
  // 0x04 are taken as 0x2F0, while 0x01 is refused. The program starts at 256 for 'T' and at 10240
  // in the other accepted rows.
  const Case kCases[] = {
      {'T', 0x01, true, 0x3F0, 256, 64, "Vke-20MC"},
      {'S', 0x00, true, 0x3F0, 10240, 16, "Vke-20MA"},
      {0xFF, 0x05, true, 0x2F0, 10240, 64, "VK-20MC"},
      {0xFF, 0x04, true, 0x2F0, 10240, 16, "VK-20MA"},
      {0xFF, 0x01, false, 0, 0, 0, ""},  // first OS generation
  };
  for (const Case& c : kCases) {
    // The filler differs from the 0xFF of unused memory, so copied and untouched areas can be told
    // apart.
    Bytes image(32768, 0xA5);
    image[0x67A7] = c.mark;
    image[0x67FA] = c.flags;
    // Starts from 0x400, a version none of the accepted rows yields; finding it again after a
    // refusal shows that nothing was changed.
    PLC->ProjectMem->Init(16, 0x400);
    holder_.ModelName.clear();
    EXPECT_EQ(ApplyLegacyImage(image.data(), naming_, holder_.Stores()), c.ok) << int(c.mark);
    const TPLCMem& m = *PLC->ProjectMem;
    if (!c.ok) {
      EXPECT_EQ(m.OSVersion, 0x400) << "nothing stored";
      continue;
    }
    EXPECT_EQ(m.OSVersion, c.os);
    EXPECT_EQ(m.ProgramStart, c.start);
    EXPECT_EQ(m.ModelClass, c.modelClass);
    EXPECT_EQ(holder_.ModelName, c.model);
    EXPECT_EQ(m.ProjectFileVersion, 325);
    EXPECT_EQ(m.Image[100], 0xA5);
    // 0x9000 is 36864 and lies behind the 32768 bytes of the old image, so it has to keep its
    // blank value.
    EXPECT_EQ(m.Image[0x9000], 0xFF);
  }
}

TEST_F(ProjectFile, ReadBackCheck) {
  NewProject(holder_, "P1", "Vks-20MA", 16, 0x400);
  std::optional<Bytes> file = Build();
  ASSERT_TRUE(file);
  const uint8_t* image = PLC->ProjectMem->Image;
  EXPECT_EQ(CheckProjectImage(file->data(), file->size(), image), TImageCheck::Same);
  Bytes changed(image, image + kProjectImageSize);
  // A single changed bit is enough for the result to be Differs.
  changed[600] ^= 1;
  EXPECT_EQ(CheckProjectImage(file->data(), file->size(), changed.data()), TImageCheck::Differs);
  const Bytes info = Rec(rtProjectInfo, {0, 0, 0, 0, 0, 0, 0, 0});
  struct Case {
    const char* name;
    Bytes body;
    TImageCheck want;
  };
  // The first piece must be followed directly by the second, or there is no image. A file that
  // ends behind its header is Unreadable here, although ParseProjectRecords accepts it. The code
  // image stores 3000 bytes and is compared over just these.
  const Case kCases[] = {
      {"no image", Cat({info, Rec(rtSection, {0, 2, 0, 0, 0, 0}), EndRecord()}), TImageCheck::NoImage},
      {"end first", Cat({info, EndRecord()}), TImageCheck::NoImage},
      {"A then another tag", Cat({Rec(rtImage40A, Bytes(10, 0), false), info}), TImageCheck::NoImage},
      {"cut", Cat({info, Bytes{0x00}}), TImageCheck::Unreadable},
      {"empty", Bytes(), TImageCheck::Unreadable},
      {"code image", Cat({Rec(rtCodeImage, Bytes(image, image + 3000)), EndRecord()}), TImageCheck::Same},
  };
  for (const Case& c : kCases) {
    Bytes f = Cat({Header(), c.body});
    EXPECT_EQ(CheckProjectImage(f.data(), f.size(), image), c.want) << c.name;
  }
}

TEST_F(ProjectFile, AFailedWriteLeavesTheOldFileWhole) {
  TempDir dir;
  const std::string path = dir.File("plant.qxl");
  NewProject(holder_, "Old", "Vks-20MA", 16, 0x400);
  ASSERT_TRUE(WriteProjectFileAtomic(path, naming_, holder_.Stores()));
  const Bytes old = ReadBytes(path);
  // Puts a different project into the stores, so a write that got through would change the file.
  FullProject(holder_);
  // A child process whose files may not grow past 20,000 bytes: the write
  // fails however privileged the process is.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // By default this signal ends the process when a write crosses the limit; ignored, it lets the
    // write return an error that the code under test has to handle.
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{20000, 20000};
    setrlimit(RLIMIT_FSIZE, &limit);
    // Turned round on purpose: 0 means the write was refused as expected. _exit skips destructors
    // and exit handlers, so the child does not remove the directory the parent still needs.
    _exit(WriteProjectFileAtomic(path, naming_, holder_.Stores()) ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // A child ended by a signal has no exit code to read, so this must hold before the next check.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the write reported success";
  EXPECT_EQ(ReadBytes(path), old);
  size_t files = 0;
  // The project file alone makes 1; anything left from the failed attempt would raise the count.
  for (const auto& e : std::filesystem::directory_iterator(dir.Path())) files += e.is_regular_file();
  EXPECT_EQ(files, 1u) << "a temporary was left behind";
  // Without the limit the same project is written.
  ASSERT_TRUE(WriteProjectFileAtomic(path, naming_, holder_.Stores()));
  EXPECT_GT(ReadBytes(path).size(), 20000u);
}

// A network without code has the start of the code after it, and is not built
// again when the file is read: its comment is not written, so that it does not
// land on that code's network (the next one, or the next unit's first).
TEST_F(ProjectFile, ANetworkWithoutCodeTakesItsCommentAlong) {
  FullProject(holder_, {6, 2, 2, 0, 0, 0});
  TTvPLC& plc = *PLC;
  TTvSection& unit = *plc.MainSections.Objects(0);
  // The pointers belong to the unit's networks and hold only until the next load, after which they
  // have to be collected again.
  const auto withCode = [](const TTvSection& s) {
    std::vector<TTvNet*> nets;
    for (const auto& net : s.Nets)
      if (net->Length > 0) nets.push_back(net.get());
    return nets;
  };
  // Counted before a network is emptied; the numbers expected further down build on it.
  const size_t coded = withCode(unit).size();
  ASSERT_GE(coded, 3u);
  for (size_t i = 0; i < unit.Nets.size(); ++i) unit.Nets[i]->SetComment(Format("net %d", int(i)));
  plc.MainSections.Objects(1)->Nets[0]->SetComment("next unit");
  // The starts are worked out again by SectionsToImage, so the emptied network gets the same start
  // as the one behind it. That shared start is what could put its comment on the wrong network.
  unit.Nets[1]->Length = 0;  // emptied between two with code
  plc.SectionsToImage();
  ASSERT_EQ(unit.Nets[1]->Start, unit.Nets[2]->Start);
  ASSERT_EQ(unit.Nets.back()->Start, plc.MainSections.Objects(1)->Start) << "a placeholder at the unit's end";

  std::optional<Bytes> file = Build();
  ASSERT_TRUE(file);
  const std::vector<uint16_t> tags = Tags(*file);
  // The first unit loses the emptied network's comment, and the next unit's first network adds
  // one.
  EXPECT_EQ(size_t(std::count(tags.begin(), tags.end(), rtNetComment)), coded - 1 + 1)
      << "only networks with code";
  ASSERT_TRUE(Load(*file));
  // "net 2" is expected at index 1, as the networks behind the emptied one move up by one.
  const std::vector<TTvNet*> nets = withCode(*plc.MainSections.Objects(0));
  ASSERT_EQ(nets.size(), coded - 1) << "the emptied network is gone";
  EXPECT_EQ(nets[0]->Comment, "net 0");
  EXPECT_EQ(nets[1]->Comment, "net 2");
  EXPECT_EQ(plc.MainSections.Objects(1)->Nets[0]->Comment, "next unit");
}

TEST_F(ProjectFile, RandomlyDamagedFilesAreReadInsideTheirBytes) {
  FullProject(holder_, {30, 6, 3, 10, 20, 9});
  std::optional<Bytes> file = Build();
  ASSERT_TRUE(file);
  // The fixed seed repeats the same damage on each run with the same library, so a failure can be
  // reproduced.
  std::mt19937 rng(3519);
  auto pick = [&rng](size_t from, size_t to) { return std::uniform_int_distribution<size_t>(from, to)(rng); };
  int parsed = 0;
  for (int round = 0; round < 300; ++round) {
    Bytes damaged = *file;
    // One to six bytes behind the header are overwritten, so the damage hits tags, lengths,
    // payloads and check words but not the header.
    for (size_t n = pick(1, 6); n > 0; --n)
      damaged[pick(kTagFileHeaderSize, damaged.size() - 1)] = uint8_t(pick(0, 255));
    // Every third round also cuts the file, down to nothing at the extreme, so the header can be
    // missing too.
    if (round % 3 == 0) damaged.resize(pick(0, damaged.size()));
    TProjectFileContents contents;
    // The answer does not matter here; the call only has to come back without leaving the buffer.
    CheckProjectImage(damaged.data(), damaged.size(), PLC->ProjectMem->Image);
    if (!ParseProjectRecords(damaged.data(), damaged.size(), contents)) continue;
    ++parsed;
    // New stores for each round, so that one damaged file cannot influence how the next is
    // applied.
    ProjectStoresHolder into;
    into.Clear();
    if (std::optional<TProjectHeader> h = ReadProjectHeader(damaged.data(), damaged.size()))
      StartProjectLoad(*h, "x.qxl", naming_, into.Stores());
    ApplyProjectContents(contents, into.Stores());
    PLC->ImageToSections(&contents.Sections, &contents.NetComments);
  }
  // Without at least one file that parses, the applying half of the loop would have gone untested.
  EXPECT_GT(parsed, 0);
}

TEST(ProposeFileName, CountsTheVersionOnWithinItsDigits) {
  struct Case {
    const char* version;
    const char* want;
    uint32_t counter;
  };
  // The number may not outgrow the digits of the version: "99" would need three and starts again
  // at 1, while "123" goes on to 124. A leading zero counts as a digit but is not written, so "07"
  // gives 8. An empty version adds no number.
  const Case kCases[] = {{"07", "MOTOR-8", 8}, {"99", "MOTOR-1", 1},  {"9", "MOTOR-1", 1},
                         {"5", "MOTOR-6", 6},  {"999", "MOTOR-1", 1}, {"123", "MOTOR-124", 124},
                         {"", "MOTOR", 77}};
  for (const Case& c : kCases) {
    // 77 is a value none of the counted rows yields, so the last row shows that the counter is
    // left alone when there is no version.
    uint32_t counter = 77;
    EXPECT_EQ(ProposeFileName("MOTOR", c.version, counter), c.want) << c.version;
    EXPECT_EQ(counter, c.counter) << c.version;
  }
}

}  // namespace
