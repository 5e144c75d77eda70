// References typed into a diagnosis page of the real main form, whose link
// runs to a controller on 127.0.0.1: every piece that fails is told when it
// comes, and the pieces after it are still placed and read.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "editor/dialogs/TFormInputName.h"
#include "monitor/StatusGridModel.h"
#include "monitor/TFormDockSysCdMoniPage.h"
#include "support/CommandFixture.h"
#include "support/RegisterPeer.h"

namespace {

class DiagnosisEntry : public RegisterPeerTest {
 protected:
  QString Cell(int col, int row) const { return page().GridModel->Cell(col, row); }
  TFormDockSysCdMoniPage& page() const { return form->SysCdMoniPageForm(); }
};

TEST_F(DiagnosisEntry, EachFailingPieceIsToldAsItComes) {
  TFormDockSysCdMoniPage& w = page();
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  ASSERT_NE(w.AddPage("Entry"), nullptr);
  w.FormActivate();
  // What the first place shows when each message box comes up.
  QStringList firstPlaceAtBox;
  const TMsgBoxAnswer recording = SetMsgBoxAnswer([&](QMessageBox& box) {
    boxes.push_back(box.text());
    captions.push_back(box.windowTitle());
    firstPlaceAtBox << Cell(0, 1) + "|" + Cell(0, 2);
    return QMessageBox::Ok;
  });
  command_test::ModalSteps modal;
  int entryDialogs = 0;
  modal.Add([&](QDialog& d) {
    ++entryDialogs;
    auto& input = dynamic_cast<TFormInputName&>(d);
    QTest::qWait(0);  // the key that opened the dialog arrives
    input.EditName->selectAll();
    QTest::keyClicks(input.EditName, "R4041,1000,12R4,1002");
    input.accept();
  });
  w.StringGrid->setFocus();
  w.StringGrid->setCurrentIndex(w.GridModel->PageIndex(0, 1));
  size_t seen = peer->RequestCount();
  QTest::keyClicks(w.StringGrid, "R");
  SetMsgBoxAnswer(recording);

  EXPECT_EQ(entryDialogs, 1) << "the dialog is not shown again";
  const QString error = QString::fromUtf8("输入错误");
  EXPECT_EQ(boxes, (std::vector<QString>{error, error}));
  EXPECT_EQ(captions, (std::vector<QString>{QString::fromUtf8("状态监视"), QString::fromUtf8("状态监视")}));
  EXPECT_EQ(firstPlaceAtBox, (QStringList{"|", "1000|"})) << "told before the next piece is placed";
  EXPECT_EQ(Cell(0, 1), "1000");
  EXPECT_EQ(Cell(0, 2), "1002");
  // Both placed words were read from the controller.
  int reads = 0;
  for (const std::string& body : peer->BodiesSince(seen)) reads += body.rfind("01", 0) == 0;
  EXPECT_EQ(reads, 2);
}

}  // namespace
