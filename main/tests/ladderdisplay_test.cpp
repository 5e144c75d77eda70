// The ladder display on Qt: colours and system colours onto the palette, the
// fonts with their monospace fallback measured for the cell metrics, and the
// section editor's refusals shown as the program's message boxes.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QMessageBox>
#include <QRawFont>
#include <QTextLayout>
#include <cstring>
#include <memory>

#include "editor/LadderColors.h"
#include "editor/LadderFonts.h"
#include "editor/MsgBoxNotices.h"
#include "editor/core/TTvSectionEdit.h"
#include "editor/core/tests/support/EditorPrograms.h"
#include "platform/QtGbk.h"
#include "tvutil/MsgBoxHook.h"
#include "tvwin/SysColors.h"

namespace {

// Checks the Qt side of the ladder display without opening an editor window. The colour test feeds
// TColor values and a palette to LadderQColor, and the font tests go from a name and size to a
// QFont and from there to the cell metrics held in the config. The last test runs a real edit
// transaction on a small program and catches the message box that its notices object raises. Each
// test builds its own objects; the message box answer is shared by the program, so it is put back
// afterwards.
TEST(LadderColors, RgbAndSystemColours) {
  QPalette palette;
  palette.setColor(QPalette::Active, QPalette::Highlight, QColor(1, 2, 3));
  palette.setColor(QPalette::Active, QPalette::Button, QColor(4, 5, 6));
  palette.setColor(QPalette::Active, QPalette::ToolTipBase, QColor(7, 8, 9));
  struct Case {
    TColor color;
    QColor want;
  };
  const Case cases[] = {
      {0x4080FF, QColor(0xFF, 0x80, 0x40)},  // header pen: orange
      {0xFF0000, QColor(0, 0, 0xFF)},        // ladder font: blue
      {0x000000, QColor(0, 0, 0)},
      {clActiveCaption, QColor(1, 2, 3)},  // the selection fill
      {clBtnFace, QColor(4, 5, 6)},
      {clInfoBk, QColor(7, 8, 9)},               // network header
      {TColor(0x80000063u), QColor(Qt::black)},  // no role stands for it
  };
  for (const Case& c : cases) EXPECT_EQ(LadderQColor(c.color, palette), c.want) << std::hex << c.color;
}

TEST(LadderFonts, AMissingFaceFallsBackToDejaVuSansMono) {
  ASSERT_FALSE(QFontDatabase::families().contains("Lucida Console"))
      << "the tests see only the fonts scripts/deps.sh installs";
  const QFont font = LadderQFont({TTvEditConfig::kDefaultFontName, 10, 0});
  EXPECT_EQ(QFontInfo(font).family(), "DejaVu Sans Mono");
  const QFontMetrics metrics(font);
  // Equal advances for the narrowest and widest letters show that the fallback is monospaced.
  EXPECT_EQ(metrics.horizontalAdvance("i"), metrics.horizontalAdvance("W"));
  EXPECT_EQ(font.pointSize(), 10);

  // A GBK comment still draws its Chinese in a CJK face, not as empty boxes.
  QTextLayout layout(QString::fromUtf8("启动按钮"), font);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  const QList<QGlyphRun> runs = layout.glyphRuns();
  // Without a run the loop below would check nothing and pass.
  ASSERT_FALSE(runs.isEmpty());
  for (const QGlyphRun& run : runs) {
    EXPECT_TRUE(run.rawFont().familyName().contains("CJK")) << run.rawFont().familyName().toStdString();
    // Glyph index 0 is the font's missing-character glyph.
    for (quint32 glyph : run.glyphIndexes()) EXPECT_NE(glyph, 0u) << "a missing glyph";
  }

  // value(0) gives an empty string when no family is installed, which the next line catches.
  const QString installed = QFontDatabase::families().value(0);
  ASSERT_FALSE(installed.isEmpty());
  EXPECT_EQ(LadderQFont({ToGbk(installed), 10, 0}).family(), installed);
  // The comment font is one point smaller than the ladder font, so ladder size 1 asks for 0 here
  // and must still give a usable size of 1.
  EXPECT_EQ(LadderQFont({ToGbk(installed), 0, 0}).pointSize(), 1) << "the comment font of a 1-point size";
}

TEST(LadderFonts, CellsAreMeasuredWithTheRealFonts) {
  TTvEditConfig config;
  AttachQtMeasureCanvas(config);
  EXPECT_EQ(config.LadderFont.Size, ScreenIconFontSize());
  EXPECT_EQ(config.CommentFont.Size, ScreenIconFontSize() - 1);

  config.SetFontSize(2);
  EXPECT_EQ(config.CellWidth, 38);
  EXPECT_EQ(config.CellHeight, 28);

  // The expected metrics come from the same font the config names: five X wide and two lines high.
  config.SetFontSize(24);
  const QFontMetrics ladder(LadderQFont(config.LadderFont));
  EXPECT_GT(config.TextWidth, 30);
  EXPECT_EQ(config.TextWidth, ladder.horizontalAdvance("XXXXX"));
  EXPECT_EQ(config.TextHeight, 2 * ladder.height());
  EXPECT_GT(config.CellHeight, 28);
}

TEST(SectionEditNotices, ARefusedEditShowsTheProgramsWarning) {
  TTvPLC plc;
  ASSERT_TRUE(editor_test::BuildProgram(plc, 0x400, {{0x4000, 0xC100}}));
  TMsgBoxNotices notices;
  TTvEditConfig config;
  TTvSectionEdit edit({&notices, nullptr}, plc, config);
  edit.SetSection(plc.MainSections.Objects(0));
  edit.UpdateViewSize();
  edit.SetCursor(0, 0);

  QString text, caption;
  // NoIcon and the empty strings stay as they are if no box appears, so the checks at the end then
  // fail.
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  TMsgBoxAnswer previous = SetMsgBoxAnswer([&](QMessageBox& box) {
    text = box.text();
    caption = box.windowTitle();
    icon = box.icon();
    return QMessageBox::Ok;
  });
  // The callback returns true, so the false result comes from Transact refusing the changed row,
  // not from the callback giving up.
  EXPECT_FALSE(edit.Transact([&](TLabelShift&) {
    edit.RowBuf[0].cells[3].links |= quillcore::lkDown;  // a link down out of the last row
    return true;
  }));
  // The answer captures this test's locals by reference and must not outlive them.
  SetMsgBoxAnswer(previous);
  EXPECT_EQ(text, QString::fromUtf8("编译发生错误!"));
  EXPECT_EQ(caption, QString::fromUtf8("网络编译"));
  EXPECT_EQ(icon, QMessageBox::Warning);
}

}  // namespace
