#pragma once
// A program, a section editor on its first main unit and the recording host,
// for the tests of the editor's operations; snapshots of a unit and its image
// to prove that a refused edit changed nothing.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "editor/core/LadderRows.h"
#include "editor/core/TTvSectionEdit.h"
#include "support/EditorPrograms.h"
#include "support/EditorTestHost.h"
#include "tvplcdb/FunDB.h"

namespace editor_test {

// A unit's networks and the image, byte for byte.
struct Snapshot {
  std::vector<std::vector<uint8_t>> codes;
  std::vector<uint16_t> starts;
  std::vector<uint8_t> image;
  bool operator==(const Snapshot&) const = default;
};

inline Snapshot Take(const TTvPLC& plc) {
  Snapshot s;
  for (const auto& net : plc.MainSections.Objects(0)->Nets) {
    s.codes.push_back(CodeOf(*net));
    s.starts.push_back(net->Start);
  }
  s.image.assign(plc.ProjectMem->Image, plc.ProjectMem->Image + TPLCMem::kImageSize);
  return s;
}

class SectionFixture : public testing::Test {
 protected:
  void SetUp() override {
    plc = std::make_unique<TTvPLC>();
    plc->SetHost(host.Model());
    edit = std::make_unique<TTvSectionEdit>(host.Editor(), *plc, config);
    host.watchedKind = &plc->EditCommandKind;
  }

  TTvSection& Unit() const { return *plc->MainSections.Objects(0); }
  TTvNet& Net(int index) const { return *Unit().Nets[size_t(index)]; }

  // Opens the first main unit with the cursor on a cell of network index
  // (comments hidden, so the rows of the networks shown follow each other).
  // The instruction records follow the image's OS version, as the editor window makes
  // them when it opens (a box's rows and inputs differ by OS).
  TTvSection& Open(int index, int row = 0, int column = 0) {
    FunDB.ResetFunParaDef(plc->ProjectMem->OSVersion);
    TTvSection& unit = Unit();
    edit->SetSection(&unit);
    edit->UpdateViewSize();
    int line = 0;
    for (int i = 0; i < index; ++i)
      if (!IsNetDisplayLocked(*unit.Nets[size_t(i)])) line += unit.Nets[size_t(i)]->RowCount;
    edit->SetCursor(column, line + row);
    EXPECT_EQ(edit->NetIndex, index);
    EXPECT_EQ(edit->Row, row);
    return unit;
  }

  int RealNets() const {
    int n = 0;
    for (const auto& net : Unit().Nets) n += net->Length > 0;
    return n;
  }

  EditorTestHost host;
  TTvEditConfig config;
  std::unique_ptr<TTvPLC> plc;
  std::unique_ptr<TTvSectionEdit> edit;
};

}  // namespace editor_test
