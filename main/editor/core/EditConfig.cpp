/*
 * Sets the default look of the ladder and derives the cell sizes from measured text. The
 * constructor runs Init, so the global instance has usable sizes before a canvas is installed.
 * Later changes of font size, canvas or a switch all lead back to CalcMetrics, which recomputes
 * every size from the current fonts and flags.
 */
#include "editor/core/EditConfig.h"

#include <algorithm>

TTvEditConfig EditConfig;

namespace {

constexpr int kMinTextWidth = 30;
constexpr int kMinTextHeight = 20;
constexpr int kCellPadding = 8;

}  // namespace

TTvEditConfig::TTvEditConfig() { Init(); }

TTvEditConfig::~TTvEditConfig() = default;

void TTvEditConfig::Init() {
  MeasureCanvas = MeasureBitmap.get();
  LadderFont = {kDefaultFontName, kDefaultFontSize, 0xFF0000};
  CommentFont = {kDefaultFontName, kDefaultFontSize - 1, 0x800080};
  LineColor = 0x000000;
  BackColor = 0xFFFFFF;
  SelTextColor = 0xC0FFC0;
  SelBackColor = clActiveCaption;
  RunEditLineColor = 0x000000;
  RunEditBackColor = 0x00FFFF;
  SpareLineColor = 0x000000;
  SpareBackColor = 0xFFFFFF;
  BreakLineColor = 0x000000;
  BreakBackColor = 0xFFFF00;
  HeaderPenColor = 0x4080FF;
  InPinColor = 0x0000FF;
  OutPinColor = 0x800080;
  // Cleared before CalcMetrics, because the cell height depends on two of these switches.
  // RunEditMode, SimuPause and CommentInLad keep their values.
  ViewDeviceQ = ViewNetQ = ViewSectionQ = ViewRegData = 0;
  CalcMetrics(MeasureCanvas);
}

void TTvEditConfig::CalcMetrics(TTvMeasureCanvas* canvas) {
  auto width = [canvas](const char* text) { return canvas ? canvas->TextWidth(text) : 0; };
  auto height = [canvas](const char* text) { return canvas ? canvas->TextHeight(text) : 0; };
  if (canvas) canvas->SelectFont(LadderFont);
  TextWidth = width("XXXXX");
  TextHeight = 2 * height("W");
  // Texts are measured in the font selected last, so the operand sizes must be taken before this
  // switch.
  if (canvas) canvas->SelectFont(CommentFont);
  CommentWidth = width("XXXXXXXXX");
  CommentHeight = 2 * height("W");

  TextWidth = std::max(TextWidth, kMinTextWidth);
  CommentWidth = std::max(CommentWidth, kMinTextWidth);
  TextHeight = std::max(TextHeight, kMinTextHeight);
  CommentHeight = std::max(CommentHeight, kMinTextHeight);

  // Without a canvas the minimums give a width of 30 + 8 = 38 and a height of 20 + 8 = 28, or 48
  // with a comment or value line. LeftMargin is then 25 and MarkSize 2.
  CellWidth = (TextWidth > CommentWidth ? TextWidth : CommentWidth) + kCellPadding;
  CellHeight =
      (ViewDeviceQ || ViewRegData) ? TextHeight + CommentHeight + kCellPadding : TextHeight + kCellPadding;
  LeftMargin = CellWidth * 2 / 3;
  MarkSize = TextHeight / 8;
  LineUnit = 1.0f;
}

void TTvEditConfig::SetFlag(uint8_t& flag, bool on) {
  if (bool(flag) == on) return;
  flag = on ? 1 : 0;
  CalcMetrics(MeasureCanvas);
}

void TTvEditConfig::SetViewDeviceComment(bool on) { SetFlag(ViewDeviceQ, on); }
void TTvEditConfig::SetViewNetComment(bool on) { SetFlag(ViewNetQ, on); }
void TTvEditConfig::SetViewSectionComment(bool on) { SetFlag(ViewSectionQ, on); }
void TTvEditConfig::SetViewRegData(bool on) { SetFlag(ViewRegData, on); }
void TTvEditConfig::SetRunEditMode(bool on) { SetFlag(RunEditMode, on); }
void TTvEditConfig::SetRunMode(bool paused) { SetFlag(SimuPause, paused); }

void TTvEditConfig::SetFontSize(int size) {
  LadderFont.Size = size;
  CommentFont.Size = size - 1;
  CalcMetrics(MeasureCanvas);
}

void TTvEditConfig::SetMeasureCanvas(std::unique_ptr<TTvMeasureCanvas> canvas) {
  // The assignment destroys the previous canvas, so MeasureCanvas must be set again before
  // anything measures.
  MeasureBitmap = std::move(canvas);
  MeasureCanvas = MeasureBitmap.get();
  CalcMetrics(MeasureCanvas);
}
