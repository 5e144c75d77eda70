// Values written from the status and diagnosis pages of the real main form
// over its link to a controller on 127.0.0.1, and to the simulated
// controller: a program word reaches the project only when it was taken,
// and a value the controller refused is told.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "editor/dialogs/TFormInputName.h"
#include "model/TTvPLC.h"
#include "monitor/StatusGridModel.h"
#include "monitor/TFormDockStatusPage.h"
#include "monitor/TFormDockSysCdMoniPage.h"
#include "support/CommandFixture.h"
#include "support/MainFormDriver.h"
#include "support/RegisterPeer.h"

namespace {

const QString kNotTaken = QString::fromUtf8("PLC未接受写入的数值!");

// Answers the value dialog a key opened with text.
void NextValue(command_test::ModalSteps& modal, const char* text) {
  modal.Add([text](QDialog& d) {
    auto& input = dynamic_cast<TFormInputName&>(d);
    QTest::qWait(0);  // the key that opened the dialog arrives
    input.EditName->selectAll();
    QTest::keyClicks(input.EditName, text);
    input.accept();
  });
}

class PageValues : public RegisterPeerTest {
 protected:
  void SetUp() override {
    RegisterPeerTest::SetUp();
    retry_ = PLC->Retry;
    PLC->Retry = 2;  // a silent controller costs 2 s
    answer = QMessageBox::No;
  }
  void TearDown() override {
    PLC->Retry = retry_;
    RegisterPeerTest::TearDown();
  }
  // The window shown on a new page with one item at the first place.
  template <class Window>
  void Show(Window& w, const char* ref) {
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_NE(w.AddPage("Values"), nullptr);
    ASSERT_NE(w.CurrentPage->AddItem(ref, 0, 1), nullptr);
    w.FormActivate();
  }
  // text typed into the value cell of the first place, starting with key.
  template <class Window>
  void TypeValue(Window& w, const char* key, const char* text) {
    NextValue(modal, text);
    w.StringGrid->setFocus();
    w.StringGrid->setCurrentIndex(w.GridModel->PageIndex(2, 1));
    QTest::keyClicks(w.StringGrid, key);
  }
  void Refuse(const std::string& prefix, int digit) {
    std::lock_guard<std::mutex> lock(registers->mutex);
    registers->faultPrefix = digit != 0 ? prefix : "";
    registers->faultDigit = digit;
    registers->silentPrefix = digit == 0 ? prefix : "";
    registers->silentLeft = digit == 0 ? 1000 : 0;
  }
  uint16_t ImageWord(uint16_t at) const {
    const uint8_t* image = PLC->ProjectMem->Image;
    return uint16_t(image[at] | image[at + 1] << 8);
  }

  command_test::ModalSteps modal;

 private:
  int32_t retry_ = 5;
};

// A word written to a program-memory address of a diagnosis page goes into
// the project image only when the controller took it; offline the project
// is all there is and takes it as before. A word that lands marks the
// project changed, so closing asks to save it.
TEST_F(PageValues, AProgramWordReachesTheProjectOnlyWhenTaken) {
  struct Row {
    const char* name;
    int digit;  // the controller's error digit; 0: no answer at all; -1: it takes the word
    bool online;
    bool stored;
    QStringList boxes;
  };
  const Row rows[] = {
      {"taken", -1, true, true, {}},
      {"refused", 1, true, false, {kNotTaken}},
      {"an invalid value", 2, true, false, {QString::fromUtf8("不合法数值")}},
      {"no answer",
       0,
       true,
       false,
       {QString::fromUtf8("联机发生错误*,是否继续尝试联机?"),
        QString::fromUtf8("联机发生错误或取消联机动作!")}},
      {"offline", -1, false, true, {}},
  };
  TFormDockSysCdMoniPage& page = form->SysCdMoniPageForm();
  ASSERT_NO_FATAL_FAILURE(Show(page, "1234"));
  // The page marks the project of the program's main window.
  Quillon = form.get();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    if (!r.online) {
      PLC->CloseLink();
      PLC->SetConnected(false);
    }
    PLC->ProjectMem->Image[0x1234] = PLC->ProjectMem->Image[0x1235] = 0;
    form->SetModified(false, kNoArea);
    Refuse("03", r.digit < 0 ? -1 : r.digit);
    boxes.clear();
    TypeValue(page, "4", "43981");  // 0xABCD
    Refuse("", 0);
    QStringList shown;
    for (const QString& b : boxes)
      shown << (b.contains(QString::fromUtf8("是否继续尝试联机"))
                    ? QString::fromUtf8("联机发生错误*,是否继续尝试联机?")
                    : b);
    EXPECT_EQ(shown, r.boxes);
    EXPECT_EQ(ImageWord(0x1234), r.stored ? 0xABCD : 0);
    EXPECT_EQ(form->Modified, r.stored);
    if (r.online && r.digit != 0) ASSERT_TRUE(PLC->Connected());
    if (r.digit == 0) ASSERT_NO_FATAL_FAILURE(Connect(1100, 3));
  }
  Quillon = nullptr;
}

// A value the controller refused with error digit 1 is told from the value
// entries of both pages, as from the program's other value writes.
TEST_F(PageValues, ARefusedValueIsToldFromEveryPage) {
  struct Row {
    const char* name;
    bool diagnosis;
    const char* ref;
    const char* key;
    const char* value;
  };
  const Row rows[] = {
      {"a status page register", false, "R100", "7", "77"},
      {"a status page relay", false, "M10", "1", "1"},
      {"the diagnosis register", true, "R4042", "5", "5"},
      {"a diagnosis address in R", true, "1234R", "6", "6"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TFormDockStatusPage& status = form->StatusPageForm();
    TFormDockSysCdMoniPage& diagnosis = form->SysCdMoniPageForm();
    status.DeletePage("Values");
    diagnosis.DeletePage("Values");
    if (r.diagnosis) {
      ASSERT_NO_FATAL_FAILURE(Show(diagnosis, r.ref));
    } else {
      ASSERT_NO_FATAL_FAILURE(Show(status, r.ref));
    }
    const auto type = [&] {
      if (r.diagnosis)
        TypeValue(diagnosis, r.key, r.value);
      else
        TypeValue(status, r.key, r.value);
    };
    // Taken: nothing to tell. The entry's first request is its write.
    boxes.clear();
    size_t seen = peer->RequestCount();
    type();
    const std::vector<std::string> sent = peer->BodiesSince(seen);
    ASSERT_FALSE(sent.empty());
    const std::string write = sent.front().substr(0, 2);
    EXPECT_TRUE(boxes.empty()) << boxes.front().toStdString();

    // Refused: told once, under the link's caption.
    Refuse(write, 1);
    captions.clear();
    type();
    Refuse("", 0);
    EXPECT_EQ(boxes, std::vector<QString>{kNotTaken}) << "the write begins " << write;
    if (!captions.empty()) EXPECT_EQ(captions[0], QString::fromUtf8("通讯指令"));
  }
}

// A value typed on a status page for a register inside the project's
// read-only area goes into the project only when the controller's program
// memory took it, and then marks the project changed: saving writes that
// area. A write refused, unanswered or held back by the RUN guard leaves
// the project as it was and unmarked.
TEST_F(PageValues, AReadOnlyRegisterValueStaysInTheProjectOnlyWhenTaken) {
  const QString kNoAnswer = QString::fromUtf8("联机发生错误*,是否继续尝试联机?");
  const QString kLinkFailed = QString::fromUtf8("联机发生错误或取消联机动作!");
  struct Row {
    const char* name;
    uint16_t cpu;
    bool running;
    const char* refused;  // the request the controller refuses or leaves unanswered
    int digit;            // its error digit; 0: no answer at all (answered No)
    QStringList boxes;
    bool kept;  // the project holds the value, marked changed
  };
  const Row rows[] = {
      {"taken", 1100, false, "", -1, {}, true},
      {"program memory refused", 1100, false, "0F", 1, {kNotTaken}, false},
      {"program memory, an invalid value", 1100, false, "0F", 2, {QString::fromUtf8("不合法数值")}, false},
      {"program memory unanswered", 1100, false, "0F", 0, {kNoAnswer, kLinkFailed}, false},
      // The controller holds it in its read-only area: the project keeps it.
      {"only the live register refused", 1100, false, "17", 1, {kNotTaken}, true},
      // Answered No: nothing more to tell.
      {"an older controller running, not stopped",
       0x300,
       true,
       "",
       -1,
       {QString::fromUtf8("PLC运转中,无法进行程序编辑!\n是否停止PLC并继续编辑?")},
       false},
  };
  TFormDockStatusPage& page = form->StatusPageForm();
  ASSERT_NO_FATAL_FAILURE(Show(page, "R5000"));
  Quillon = form.get();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    controller->running = r.running;
    ASSERT_NO_FATAL_FAILURE(Connect(r.cpu, 3));
    ASSERT_TRUE(PLC->PollStatus());
    TPLCMem& m = *PLC->ProjectMem;
    m.SetRORSize(10);
    const uint16_t at = uint16_t(m.GetRORHead());
    m.Image[at] = m.Image[at + 1] = 0;
    m.UpdateChecksums(false);
    const std::vector<uint8_t> before(m.Image, m.Image + TPLCMem::kImageSize);
    form->SetModified(false, kNoArea);
    Refuse(r.refused, r.digit < 0 ? -1 : r.digit);
    boxes.clear();
    TypeValue(page, "1", "1234");
    Refuse("", 0);
    QStringList shown;
    for (const QString& b : boxes)
      shown << (b.contains(QString::fromUtf8("是否继续尝试联机")) ? kNoAnswer : b);
    EXPECT_EQ(shown, r.boxes);
    EXPECT_EQ(ImageWord(at), r.kept ? 1234 : 0);
    EXPECT_EQ(form->Modified, r.kept);
    if (!r.kept) EXPECT_TRUE(std::equal(before.begin(), before.end(), m.Image)) << "the image as it was";
    EXPECT_EQ(PLC->Connected(), r.digit != 0) << "the link stays unless given up";
  }
  Quillon = nullptr;
}

// While the program is simulated the word reaches the project when the
// simulator took it.
class PageValuesSimulated : public main_form_test::MainFormDriver {};

TEST_F(PageValuesSimulated, AProgramWordTheSimulatorTookReachesTheProject) {
  ASSERT_NO_FATAL_FAILURE(OpenRoadProject());
  ASSERT_NO_FATAL_FAILURE(SimulateAndRun());
  TFormDockSysCdMoniPage& page = Form().SysCdMoniPageForm();
  page.show();
  ASSERT_NE(page.AddPage("Values"), nullptr);
  ASSERT_NE(page.CurrentPage->AddItem("1234", 0, 1), nullptr);
  PLC->ProjectMem->Image[0x1234] = PLC->ProjectMem->Image[0x1235] = 0;
  OnModal = [](QDialog& d) {
    auto* input = dynamic_cast<TFormInputName*>(&d);
    if (input == nullptr) return int(QDialog::Rejected);
    QTest::qWait(0);
    input->EditName->selectAll();
    QTest::keyClicks(input->EditName, "258");  // 0x0102
    return int(QDialog::Accepted);
  };
  page.StringGrid->setFocus();
  page.StringGrid->setCurrentIndex(page.GridModel->PageIndex(2, 1));
  QTest::keyClicks(page.StringGrid, "2");
  OnModal = nullptr;
  EXPECT_EQ(PLC->ProjectMem->Image[0x1234], 0x02);
  EXPECT_EQ(PLC->ProjectMem->Image[0x1235], 0x01);
  EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join("|").toStdString();
}

}  // namespace
