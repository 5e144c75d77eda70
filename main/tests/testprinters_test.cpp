// Qt texts in a failure's message read as the texts themselves, in a test
// file that asks for no printer of its own.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <vector>

namespace {

TEST(TestPrinters, QtTextsReadAsTextInEveryTestFile) {
  const QString close = QString::fromUtf8("关闭档案");
  EXPECT_EQ(::testing::PrintToString(close), "\"关闭档案\"");
  EXPECT_EQ(::testing::PrintToString(QStringList{close, "Exit"}), "{\"关闭档案\", \"Exit\"}");
  EXPECT_EQ(::testing::PrintToString(QList<QString>{}), "{}");
  EXPECT_EQ(::testing::PrintToString(std::vector<QString>{close}), "{ \"关闭档案\" }");
}

}  // namespace
