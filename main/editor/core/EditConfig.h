#pragma once
// TTvEditConfig: how the ladder looks on screen: the two fonts, the colours,
// the cell metrics derived from the fonts, and the switches that show comments
// and register values. One global instance, EditConfig.
//
// The fonts are measured through a TTvMeasureCanvas; the Qt side installs one
// that measures real fonts (LadderFonts.h). Until then every text measures 0
// and the metrics take their minimums.
#include <cstdint>
#include <memory>

#include "platform/AnsiString.h"

// A colour as the ladder stores it: 0x00BBGGRR, or 0x80000000 plus a system
// colour index (resolved onto the palette by the Qt side, LadderColors.h).
using TColor = int32_t;

// System colours the ladder uses.
inline constexpr TColor clActiveCaption = TColor(0x80000002u);
inline constexpr TColor clInfoBk = TColor(0x80000018u);

// One font of the ladder drawing: face name, size in points and text colour.
struct TLadderFont {
  AnsiString Name;
  int Size = 0;
  TColor Color = 0;
};

// What CalcMetrics measures with: a font is selected, then texts are measured
// in pixels with it.
class TTvMeasureCanvas {
 public:
  virtual ~TTvMeasureCanvas() = default;
  virtual void SelectFont(const TLadderFont& font) = 0;
  virtual int TextWidth(const AnsiString& text) = 0;
  virtual int TextHeight(const AnsiString& text) = 0;
};

class TTvEditConfig {
 public:
  static constexpr const char* kDefaultFontName = "Lucida Console";
  // The font size until the program applies the screen's icon font size.
  static constexpr int kDefaultFontSize = 9;

  TTvEditConfig();
  ~TTvEditConfig();
  TTvEditConfig(const TTvEditConfig&) = delete;
  TTvEditConfig& operator=(const TTvEditConfig&) = delete;

  std::unique_ptr<TTvMeasureCanvas> MeasureBitmap;  // owned; null until installed
  TTvMeasureCanvas* MeasureCanvas = nullptr;
  int LeftMargin = 0;  // band left of column 0: CellWidth * 2 / 3
  int MarkSize = 0;    // arrow heads, coil arcs, forced marks: TextHeight / 8
  TLadderFont LadderFont;
  TLadderFont CommentFont;
  TColor LineColor = 0;
  TColor BackColor = 0;
  TColor SelTextColor = 0;
  TColor SelBackColor = 0;
  TColor RunEditLineColor = 0;
  TColor RunEditBackColor = 0;
  TColor SpareLineColor = 0;
  TColor SpareBackColor = 0;
  TColor BreakLineColor = 0;
  TColor BreakBackColor = 0;
  TColor HeaderPenColor = 0;
  TColor InPinColor = 0;
  TColor OutPinColor = 0;
  int TextWidth = 0;      // "XXXXX" in LadderFont, at least 30
  int TextHeight = 0;     // twice "W" in LadderFont, at least 20
  int CommentWidth = 0;   // "XXXXXXXXX" in CommentFont, at least 30
  int CommentHeight = 0;  // twice "W" in CommentFont, at least 20
  int CellWidth = 0;
  int CellHeight = 0;
  uint8_t ViewDeviceQ = 0;   // element comments under operands
  uint8_t ViewNetQ = 0;      // network comment blocks
  uint8_t ViewSectionQ = 0;  // the program-unit comment block
  uint8_t ViewRegData = 0;   // register values under operands
  uint8_t RunEditMode = 0;   // the RUN-mode edit option is on
  uint8_t SimuPause = 0;     // simulation scanning is paused
  uint8_t CommentInLad = 0;  // element comments are stored in the program
  float LineUnit = 1.0f;

  // Default fonts and colours, view switches off, metrics recomputed.
  void Init();
  // Recomputes every metric measuring with canvas (null: every text measures 0).
  // The canvas keeps CommentFont selected.
  void CalcMetrics(TTvMeasureCanvas* canvas);
  // Each sets its flag and recomputes the metrics only when the value changes.
  void SetViewDeviceComment(bool on);
  void SetViewNetComment(bool on);
  void SetViewSectionComment(bool on);
  void SetViewRegData(bool on);
  void SetRunEditMode(bool on);
  void SetRunMode(bool paused);
  // LadderFont to size points, CommentFont one point smaller; always recomputes.
  void SetFontSize(int size);
  // Takes over the canvas the fonts are measured with and recomputes the metrics.
  void SetMeasureCanvas(std::unique_ptr<TTvMeasureCanvas> canvas);

 private:
  void SetFlag(uint8_t& flag, bool on);
};

// The display configuration of the whole program.
extern TTvEditConfig EditConfig;
