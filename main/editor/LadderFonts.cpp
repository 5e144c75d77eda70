#include "editor/LadderFonts.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>
#include <algorithm>
#include <memory>

#include "platform/QtGbk.h"

int ScreenIconFontSize() {
  const int size = QFontDatabase::systemFont(QFontDatabase::GeneralFont).pointSize();
  return size > 0 ? size : TTvEditConfig::kDefaultFontSize;
}

QFont LadderQFont(const TLadderFont& font) {
  // A stored face this machine lacks becomes one known face rather than whatever the
  // desktop's fixed font is, so that the cells measure the same on every machine.
  const QStringList installed = QFontDatabase::families();
  const QString name = FromGbk(font.Name);
  QFont f;
  if (installed.contains(name, Qt::CaseInsensitive))
    f = QFont(name);
  else if (installed.contains(kFallbackLadderFace, Qt::CaseInsensitive))
    f = QFont(kFallbackLadderFace);
  else
    f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  f.setStyleHint(QFont::TypeWriter);
  f.setPointSize(std::max(font.Size, 1));
  return f;
}

void TQtMeasureCanvas::SelectFont(const TLadderFont& font) { font_ = LadderQFont(font); }

int TQtMeasureCanvas::TextWidth(const AnsiString& text) {
  return QFontMetrics(font_).horizontalAdvance(FromGbk(text));
}

int TQtMeasureCanvas::TextHeight(const AnsiString&) { return QFontMetrics(font_).height(); }

void AttachQtMeasureCanvas(TTvEditConfig& config) {
  config.SetMeasureCanvas(std::make_unique<TQtMeasureCanvas>());
  config.SetFontSize(ScreenIconFontSize());
}
