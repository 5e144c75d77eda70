// One reference unit drawn as a user sees it (default metrics, comments and
// monitored states shown, the controller in RUN) compared with the image kept
// in tests/data: every element kind, a timer, a counter, MOV, the step boxes
// STPI, STP, FROM, TO and STPEND, a comparison contact, a one-operand box, a
// text definition and END.
#include <QDir>
#include <cstdlib>

#include "support/LadderFixture.h"

namespace {

using namespace ladder_test;

const char* const kGolden = QUILLON_TEST_DATA "/ladder_reference.png";

std::vector<Words> ReferenceUnit() {
  return {
      {0x4000, 0x9001, 0xE000, 0x8002, 0xE000, 0x9003, 0xC100},  // contacts of four kinds, coil
      {0x4004, 0xEA00, 0xE800, 0xEC00, 0xD101},                  // edge and inverting lines, negated coil
      {0x4005, 0x1102, 0x0103},                                  // set and reset coils
      {0x4006, 0xFD81, 0x0064, 0x039A, 0x6FFC, 0xC104},          // timer T5 with its coil
      {0x4007, 0x6008, 0xF940, 0x0005, 1424},                    // counter C0
      {0x4009, 0xF5AC, 100, RegisterWord("R100")},               // MOV K100 R100
      {0xF67F, 0x0015, RegisterWord("D0"), 100, 0xC105},         // comparison contact D0 = 100
      {0xFC84, 1064, 0x9FE9, 0xFC87, 1064, 0x6428, 0x8000, 0xFC86, 1065},  // STPI S0 ... TO S1
      {0xFC87, 1065, 0x6429, 0xFC87, 1066, 0x642A, 0x8000, 0xFC86, 1067},  // FROM S1, FROM S2
      {0xFCF1, 1065, 0x9FE9, 0xFC87, 1065, 0x6428, 0x8001, 0xFC86, 1066},  // STP S1
      {0xFC85},                                                            // STPEND
      {0x400A, 0xF0F6, 0x0100},                                            // DIFU Y0
      TextDefinition("PUMP STATION 2: FILL, HOLD AND DRAIN"),
      {0xFCFE},  // END
  };
}

// Share of pixels whose colour differs by more than a font's smoothing may.
double DifferingShare(const QImage& a, const QImage& b) {
  long differing = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
      const int d = std::max(
          {std::abs(p.red() - q.red()), std::abs(p.green() - q.green()), std::abs(p.blue() - q.blue())});
      differing += d > 48;
    }
  return double(differing) / (double(a.width()) * a.height());
}

class GoldenTest : public LadderTest {};

TEST_F(GoldenTest, ReferenceUnitLooksAsKept) {
  // The program's own metrics of a 9-point ladder font.
  config.SetFontSize(9);
  config.SetViewSectionComment(true);
  config.SetViewNetComment(true);
  config.SetViewDeviceComment(true);
  Build(ReferenceUnit());
  MainUnit()->SetComment("Reference unit\r\nevery element and box kind");
  Net(3).SetComment("Timer T5: 10 s after X6");
  for (const char* ref : {"X0", "Y0", "T5", "R100"})
    ASSERT_TRUE(plc->SetDocText(ref, std::string("DOC ") + ref, false));
  Connect(true);
  SetStatus(0, 1);     // X0 ON
  SetStatus(1, 0x10);  // X1 forced
  SetStatus(256, 1);   // Y0 ON
  SetStatus(1064, 1);  // S0 ON

  TFormLadderEdit& form = Open({900, 1660});
  const QImage image = Paint(form).convertToFormat(QImage::Format_RGB32);
  const QImage kept(kGolden);
  const QString actual = QDir(QUILLON_BIN_DIR).filePath("ladder_reference_actual.png");
  if (kept.isNull() || kept.size() != image.size() || DifferingShare(image, kept) > 0.002) {
    image.save(actual);
    FAIL() << "the drawing differs from " << kGolden << "; this run's image: " << actual.toStdString();
  }
}

}  // namespace
