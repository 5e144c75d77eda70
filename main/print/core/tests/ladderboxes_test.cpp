// Function boxes of ladder cells, one per drawing kind, with the records of
// the real instruction database, on a recording canvas with fixed measures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "print/core/LadderCells.h"
#include "print/core/RecordingCanvas.h"
#include "tvplcdb/FunDB.h"

namespace {

using quillcore::NodeCell;

// s 2, W 80, H 60, T 40, Tc 30, Wc 60; the box at (100, 200): F 202, first
// pin line 232, frame top 212.
LadderMetrics Measures() { return {2, 80, 60, 40, 30, 60, 5, 53}; }

CanvasFont Font() {
  CanvasFont f;
  // At 96 pixels per inch this is (960 + 36) / 72 = 13 pixels, thus 6 per byte on the recording
  // canvas.
  f.Size = 10;
  return f;
}

// Outcome of one DrawCell call; texts is filled once from the canvas so that Has need not filter
// the operations each time.
struct Drawn {
  bool result = false;
  RecordingCanvas canvas;
  std::vector<AnsiString> texts;
  bool Has(const AnsiString& t) const { return std::find(texts.begin(), texts.end(), t) != texts.end(); }
  int Count(RecordedOp::Kind kind) const {
    return int(
        std::count_if(canvas.Ops().begin(), canvas.Ops().end(), [&](auto& op) { return op.kind == kind; }));
  }
  // Looks at the first text equal to t. The -1 for a text that was never drawn is no 0x00BBGGRR
  // value, so comparing with a colour also fails when the text is missing.
  TColor ColourOf(const AnsiString& t) const {
    for (const RecordedOp& op : canvas.TextOps())
      if (op.text == t) return op.fontColour;
    return -1;
  }
};

// The box of data at column 0 of a one-row network; its parameter cell holds
// number 5, number byte 7 and the operand word.
Drawn DrawBox(const TFunData& data, uint16_t operand, uint8_t paramFlags = 0, const TTvNet* given = nullptr) {
  TTvNet net;
  // A given network keeps its lock state, password and cell attributes; only the cell fields
  // assigned below are overwritten. The timer and text box tests rely on this.
  if (given) net = *given;
  if (net.Rows.empty()) net.Rows.assign(1, quillcore::NetNodeRow{});
  NodeCell& box = net.Rows[0].cells[0];
  // Records are looked up by code together with a basic flag, so bit 0x02 has to agree with
  // ffBasic for the code to lead back to data.
  box.flags = uint8_t(0x01 | ((data.flags & ffBasic) ? 0x02 : 0));
  box.kind = data.funcNo;
  NodeCell& param = net.Rows[0].cells[1];
  param.flags = uint8_t(0x01 | paramFlags);
  // Marks cell 1 as covered by the box in cell 0.
  param.boxPos = 0x10;
  // The kind and slotB values differ so that the tests can tell them apart: 7 is expected as "07"
  // in BREAK, 5 as "C5" and "T5".
  param.kind = 7;
  param.slotB = 5;
  param.slotA = int16_t(operand);
  Drawn d;
  LadderCellPainter painter(Measures(), Font(), false, {});
  // The painter draws through this pointer and ends with the function, so handing d back by value
  // leaves no painter aimed at the old canvas.
  painter.canvas = &d.canvas;
  d.result = painter.DrawCell(100, 200, net, 11, 0, 0);
  d.texts = d.canvas.Texts();
  return d;
}

AnsiString Mnemonic(const TFunData& d) {
  // The length is bounded by the array because a mnemonic that fills it has no terminating zero.
  return AnsiString(d.mnemonic, strnlen(d.mnemonic, sizeof d.mnemonic));
}

TEST(LadderBoxes, EachDrawingKindDrawsItsFrameAndTexts) {
  struct Case {
    const char* name;
    int kind;
    RecordedOp::Kind frame;
    int frames;
    std::vector<AnsiString> texts;  // beside the mnemonic or caption checks below
  } const cases[] = {
      {"MC", 0, RecordedOp::Rectangle, 1, {}},
      {"MOV", 1, RecordedOp::Rectangle, 1, {}},
      {"CMP", 1, RecordedOp::Rectangle, 1, {}},
      {"SET", 5, RecordedOp::Rectangle, 1, {"Y0"}},
      {"C16", 7, RecordedOp::Rectangle, 1, {"C5", "PV:"}},
      {"END", 8, RecordedOp::Rectangle, 1, {}},
      {"BREAK", 9, RecordedOp::Rectangle, 1, {"07"}},
      {"FROM", 2, RecordedOp::Polyline, 1, {"?"}},
      {"TO", 3, RecordedOp::Polyline, 1, {}},
      {"STPEND", 4, RecordedOp::Rectangle, 1, {}},
      {"STPI", 10, RecordedOp::Rectangle, 2, {}},
      {"STP", 11, RecordedOp::Rectangle, 1, {}},
      {"TXTDF", 14, RecordedOp::RoundRect, 1, {"?"}},
      {"=", 15, RecordedOp::Polyline, 2, {}},
  };
  for (const Case& c : cases) {
    const TFunData* data = FunDB.GetFunDataByName(c.name);
    ASSERT_NE(data, nullptr) << c.name;
    // Guards the table above: its expectations hold only while the record still has this drawing
    // kind.
    ASSERT_EQ(data->captionKind, c.kind) << c.name;
    // Kind 5 needs a real operand for its expected "Y0"; the others get a word without reference,
    // which FROM and TXTDF show as "?".
    const uint16_t operand = c.kind == 5 ? 256 : 0xFFFF;  // Y0, or no reference
    const Drawn d = DrawBox(*data, operand);
    EXPECT_TRUE(d.result) << c.name;
    // The count is exact, so a doubled frame fails as well: STPI must give two rectangles and "="
    // two polylines.
    EXPECT_EQ(d.Count(c.frame), c.frames) << c.name;
    for (const AnsiString& t : c.texts) EXPECT_TRUE(d.Has(t)) << c.name << ": " << t;
    const AnsiString caption = FunDB.GetFunCaptionByDB(data, false, false);
    if (c.kind == 15) {
      // Only the part through the first dot is looked for: a caption "AB.C" is checked as "AB.".
      EXPECT_TRUE(d.Has(caption.substr(0, caption.find('.') + 1))) << c.name;
    } else if ((c.kind == 0 || c.kind == 1 || c.kind == 5 || c.kind == 14) && !caption.empty()) {
      EXPECT_TRUE(d.Has(caption)) << c.name << ": " << caption;
    } else if (c.kind != 7) {
      // Kinds with an empty caption also end up here and must show the mnemonic. Kind 7 is left
      // out; its texts are listed in its case.
      EXPECT_TRUE(d.Has(Mnemonic(*data))) << c.name;
    }
    // Pin labels: inputs red, outputs purple (text boxes show lock marks).
    for (int j = 0; j < data->inputCount && c.kind != 14; ++j) {
      const AnsiString label = FunDB.GetFunInTagStr(data, j);
      if (!label.empty()) {
        EXPECT_EQ(d.ColourOf(label), kLadderRed) << c.name << j;
      }
    }
    for (int j = 0; j < data->outputCount; ++j) {
      const AnsiString label = FunDB.GetFunOutTagStr(data, j);
      if (!label.empty()) {
        EXPECT_EQ(d.ColourOf(label), kLadderPurple) << c.name << j;
      }
    }
    // Parameter labels are checked for kind 1 only, and for presence rather than colour.
    for (int j = 0; c.kind == 1 && j < data->paramCount; ++j) {
      const AnsiString label = FunDB.GetFunParaTagStr(data, j);
      if (!label.empty()) {
        EXPECT_TRUE(d.Has(label)) << c.name << j;
      }
    }
  }
}

TEST(LadderBoxes, FrameOfAPinnedBoxAndTheDAndPMarks) {
  const TFunData* mov = FunDB.GetFunDataByName("MOV");
  ASSERT_NE(mov, nullptr);
  const Drawn d = DrawBox(*mov, 0, 0x04 | 0x08);
  // boxSize packs the columns in bits 4 and 5 and the rows in the low four bits: 0x23 is 2 columns
  // by 3 rows.
  const int width = (mov->boxSize >> 4) & 3, height = mov->boxSize & 0x0F;
  // Right and bottom edge of the box, each with the line size 2 added. A box of 2 by 3 cells gives
  // 262 and 382, so the frame expected below is 140, 212, 222, 374.
  const int Xg = 100 + width * 80 + 2, Ye = 200 + height * 60 + 2;
  bool found = false;
  for (const RecordedOp& op : d.canvas.Ops())
    if (op.kind == RecordedOp::Rectangle) {
      EXPECT_EQ(op.coords, (std::vector<int>{140, 212, Xg - 40, Ye - 8}));
      // Without this flag the test would pass when no rectangle is drawn at all.
      found = true;
    }
  EXPECT_TRUE(found);
  EXPECT_TRUE(d.Has(FunDB.GetFunCaptionByDB(mov, true, true)));
}

TEST(LadderBoxes, TimerShowsNumberAndPreset) {
  const TFunData* timer = nullptr;
  // Finds a timer by its drawing kind instead of a name. The outer loop stops at the first code
  // that has one; if both sets hold a timer there, the basic one is used.
  for (int code = 0; code < 256 && !timer; ++code)
    for (bool basic : {false, true})
      if (TFunData* d = FunDB.GetFunDataByNodeCode(basic, uint8_t(code)); d && d->captionKind == 6) timer = d;
  ASSERT_NE(timer, nullptr);
  const Drawn constant = DrawBox(*timer, 100, 0);
  EXPECT_TRUE(constant.Has("T5"));
  TTvNet net;
  net.Rows.assign(1, quillcore::NetNodeRow{});
  // DrawBox does not assign attrs, so this bit survives into the drawn network, and operand 100 is
  // expected as the number itself.
  net.Rows[0].cells[1].attrs = 0x80;  // the preset is a constant
  const Drawn preset = DrawBox(*timer, 100, 0, &net);
  EXPECT_TRUE(preset.Has("100"));
  EXPECT_TRUE(preset.Has(Mnemonic(*timer)));
}

TEST(LadderBoxes, TextBoxShowsLockMarksAndClosingLine) {
  const TFunData* txt = FunDB.GetFunDataByName("TXTDF");
  ASSERT_NE(txt, nullptr);
  // The marks take the place of input labels, so a record without inputs would have nowhere to
  // show them.
  ASSERT_GT(txt->inputCount, 0);
  struct Case {
    bool locked;
    const char* password;
    const char* marks;
  } const cases[] = {{true, "", "C"}, {false, "CLOSE-A", "CC"}, {true, "abc", "CP"}};
  for (const Case& c : cases) {
    TTvNet net;
    net.Rows.assign(1, quillcore::NetNodeRow{});
    net.Locked = c.locked;
    net.BlockPassword = c.password;
    const Drawn d = DrawBox(*txt, 0, 0, &net);
    EXPECT_EQ(d.ColourOf(c.marks), kLadderRed) << c.marks;
    // A vertical line at the right end of the 11-column band, x = 100 + 880 - 2 = 978, as tall as
    // the box: 200 to 262 for one row. It has to be the last operation recorded.
    const std::vector<int> closing{100 + 11 * 80 - 2, 200, 100 + 11 * 80 - 2,
                                   200 + (txt->boxSize & 0x0F) * 60 + 2};
    EXPECT_EQ(d.canvas.Ops().back().coords, closing);
  }
}

TEST(LadderBoxes, NodeCodeWithoutRecordLeavesTheCellBlank) {
  int unused = -1;
  // Searches downwards for a code without a record in the non-basic set; -1 remains if all 256 are
  // taken, which the assertion below catches.
  for (int code = 255; code >= 0 && unused < 0; --code)
    if (!FunDB.GetFunDataByNodeCode(false, uint8_t(code))) unused = code;
  ASSERT_GE(unused, 0);
  TTvNet net;
  net.Rows.assign(1, quillcore::NetNodeRow{});
  net.Rows[0].cells[0].flags = 0x01;
  net.Rows[0].cells[0].kind = uint8_t(unused);
  RecordingCanvas canvas;
  LadderCellPainter painter(Measures(), Font(), false, {});
  painter.canvas = &canvas;
  EXPECT_FALSE(painter.DrawCell(100, 200, net, 11, 0, 0));
  EXPECT_TRUE(canvas.Ops().empty());
  // A covered cell of a box honours only its down link.
  net.Rows[0].cells[1].flags = 0x01;
  net.Rows[0].cells[1].boxPos = 0x10;
  net.Rows[0].cells[1].links = 0x02;
  // Column 1 starts at x = 180, and the link runs one cell height down from the pin line, 232 to
  // 292. The canvas was still empty, so the single operation belongs to this call.
  EXPECT_TRUE(painter.DrawCell(180, 200, net, 11, 1, 0));
  ASSERT_EQ(canvas.Ops().size(), 1u);
  EXPECT_EQ(canvas.Ops()[0].coords, (std::vector<int>{180, 232, 180, 292}));
}

}  // namespace
