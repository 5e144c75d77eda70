// One reference unit drawn as a user sees it (default metrics, comments and
// monitored states shown, the controller in RUN) compared with the image kept
// in tests/data: every element kind, a timer, a counter, MOV, the step boxes
// STPI, STP, FROM, TO and STPEND, a comparison contact, a one-operand box, a
// text definition and END.
#include <QDir>
#include <cstdlib>

#include "support/ReferenceUnit.h"

namespace {

using namespace ladder_test;

const char* const kGolden = QUILLON_TEST_DATA "/ladder_reference.png";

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
