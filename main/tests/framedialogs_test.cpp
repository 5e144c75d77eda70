// The small dialogs of the comment and table commands as the user sees them,
// and the text viewer's save.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "editor/TFormSetDocInLad.h"
#include "frame/TTabSelForm.h"
#include "support/TextFits.h"
#include "widgets/TFormDataView.h"

namespace {

// Waits for the window to be exposed, so that texts are measured on a form already laid out. A
// failed ASSERT returns from this helper but does not stop the calling test.
void Show(QWidget& form) {
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
}

TEST(FrameDialogs, EveryTextFits) {
  TTabSelForm choice;
  Show(choice);
  EXPECT_EQ(ClippedTexts(choice), std::vector<std::string>{});
  EXPECT_TRUE(choice.RadioButtonSelPLC->isChecked());

  TFormSetDocInLad range;
  Show(range);
  // Measured with this choice made, as it may bring up other texts than the initial state.
  range.RBDocPartInLad->click();
  EXPECT_EQ(ClippedTexts(range), std::vector<std::string>{});

  TFormDataView view;
  Show(view);
  EXPECT_EQ(ClippedTexts(view), std::vector<std::string>{});
}

TEST(FrameDialogs, TheViewerSavesItsLinesAsText) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  TFormDataView view;
  view.Memo->setPlainText(QString::fromUtf8("R0: 1 <> 2\n注解"));
  const QString path = dir.filePath("diff.txt");
  ASSERT_TRUE(view.SaveLines(path));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Lines end in CR LF, the last one included, and the two Chinese characters take two bytes each,
  // as in GBK, where UTF-8 would need three.
  EXPECT_EQ(f.readAll(), QByteArray("R0: 1 <> 2\r\n\xD7\xA2\xBD\xE2\r\n"));

  // A missing folder makes the save fail and is not created on the way.
  EXPECT_FALSE(view.SaveLines(dir.filePath("missing/diff.txt")));
  EXPECT_FALSE(QDir(dir.filePath("missing")).exists());
}

}  // namespace
