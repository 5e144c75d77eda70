#pragma once
// The ladder fonts on Qt: the face a font names when it is installed, else
// kFallbackLadderFace, else the desktop's fixed font, and the canvas that
// measures them for EditConfig.
#include <QFont>

#include "editor/core/EditConfig.h"

// The monospace face of a ladder or comment font whose face is not installed
// (the fonts-dejavu-core package). Chinese texts take a CJK face by Qt's fallback.
inline constexpr const char* kFallbackLadderFace = "DejaVu Sans Mono";

// The desktop's general font size in points, standing in for the screen's icon
// font; 9 when the desktop gives none.
int ScreenIconFontSize();

// font as a QFont of its size (at least 1 point).
QFont LadderQFont(const TLadderFont& font);

// Measures texts with the font metrics of the selected ladder font.
class TQtMeasureCanvas final : public TTvMeasureCanvas {
 public:
  void SelectFont(const TLadderFont& font) override;
  int TextWidth(const AnsiString& text) override;
  int TextHeight(const AnsiString& text) override;

 private:
  QFont font_;
};

// Gives config the Qt canvas and the screen's font size. The program calls it
// once the application exists, before the stored font size is applied.
void AttachQtMeasureCanvas(TTvEditConfig& config);
