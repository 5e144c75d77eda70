#pragma once
// Ladder editor windows on programs decoded by the real code engine and built
// by the real program model, with a host whose link, controller and simulator
// state the test sets. The drawing uses the smallest metrics: cells 38 x 28
// (48 high while comments or values are shown), band 25, text height 20.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLayout>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <memory>
#include <vector>

#include "editor/LadderFonts.h"
#include "editor/TFormLadderEdit.h"
#include "editor/core/LadderRows.h"
#include "editor/core/TTvSectionEdit.h"
#include "editor/core/tests/support/EditorPrograms.h"
#include "editor/core/tests/support/EditorTestHost.h"
#include "quillcore/Quillcore18.h"
#include "tvutil/RefCodes.h"

namespace ladder_test {

using editor_test::Words;

// Code words of a network holding a text definition of text.
inline Words TextDefinition(const std::string& text) {
  const size_t words = (text.size() + 1) / 2;
  Words w = {0xF07F, uint16_t((words << 8) | 0x2D)};
  for (size_t i = 0; i < words; ++i) {
    const uint8_t hi = uint8_t(text[2 * i]);
    const uint8_t lo = 2 * i + 1 < text.size() ? uint8_t(text[2 * i + 1]) : 0;
    w.push_back(uint16_t((hi << 8) | lo));
  }
  return w;
}

// The word of a register operand.
inline uint16_t RegisterWord(const char* text) {
  unsigned short word = 0;
  EXPECT_TRUE(StrToRRef(text, word)) << text;
  return word;
}

class LadderTest : public testing::Test {
 protected:
  static constexpr int kCell = 38, kRow = 28, kTallRow = 48, kMargin = 25;

  void SetUp() override {
    plc = std::make_unique<TTvPLC>();
    plc->SetHost(host.Model());
    AttachQtMeasureCanvas(config);
    config.SetFontSize(9);
    SmallMetrics();
  }
  void TearDown() override { forms.clear(); }

  // The smallest metrics, also after a view switch recomputed them.
  void SmallMetrics() {
    config.TextWidth = config.CommentWidth = 30;
    config.TextHeight = config.CommentHeight = 20;
    config.CellWidth = kCell;
    config.CellHeight = (config.ViewDeviceQ || config.ViewRegData) ? kTallRow : kRow;
    config.LeftMargin = kMargin;
    config.MarkSize = 2;
  }
  void ViewRegData(bool on) {
    config.SetViewRegData(on);
    SmallMetrics();
  }

  // A program of these main-program networks (OS 0x471: text definitions exist).
  void Build(const std::vector<Words>& mainNets) {
    ASSERT_TRUE(editor_test::BuildProgram(*plc, 0x471, mainNets));
  }
  TTvSection* MainUnit() const { return plc->MainSections.Objects(0); }
  TTvSection* SubUnit() const { return plc->SubSections.Objects(0); }
  TTvNet& Net(int index) const { return *MainUnit()->Nets[size_t(index)]; }

  // A window of that size showing unit (the main unit by default).
  TFormLadderEdit& Open(QSize size = {900, 500}, TTvSection* unit = nullptr) {
    auto form = std::make_unique<TFormLadderEdit>(nullptr, host.Editor(), *plc, config);
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->resize(size);
    form->layout()->activate();  // the panel takes its size without the window being shown
    form->OpenSection(unit != nullptr ? unit : MainUnit());
    forms.push_back(std::move(form));
    return *forms.back();
  }
  TFormLadderEdit& Form() { return *forms.front(); }

  // Shows the window and makes it the active one.
  void Activate(TFormLadderEdit& form) {
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  }

  const QImage& Paint(TFormLadderEdit& form) {
    form.PaintView(true);
    return form.PaintBitmap;
  }
  const QImage& Paint() { return Paint(Form()); }

  void Connect(bool running = false) {
    host.connected = true;
    host.running = running;
  }
  void SetStatus(uint16_t address, uint16_t value) { plc->ElementStatusTable[address] = value; }

  editor_test::EditorTestHost host;
  std::unique_ptr<TTvPLC> plc;
  TTvEditConfig config;
  std::vector<std::unique_ptr<TFormLadderEdit>> forms;
};

inline QColor At(const QImage& image, int x, int y) { return image.pixelColor(x, y); }
inline const QColor kBlack(0, 0, 0), kWhite(255, 255, 255), kRed(255, 0, 0), kYellow(255, 255, 0);

}  // namespace ladder_test
