// A road test as named steps on the real main form: a failing step names
// itself, and the steps that build on it do not run.
#pragma once

#include <gtest/gtest.h>

#include <QDialog>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "editor/TFormFun.h"
#include "editor/TFormFunTC.h"
#include "editor/TFormReplace.h"
#include "model/tests/support/ProgramImages.h"
#include "support/MainFormDriver.h"
#include "tvplcdb/FormFunSelect.h"
#include "tvwin/BtnPanel.h"

namespace main_form_test {

class RoadSteps {
 protected:
  // Runs one step of the road; false (after naming it) when it failed.
  static bool Step(const char* name, const std::function<void()>& work) {
    SCOPED_TRACE(std::string("step: ") + name);
    const int before = Failures();
    work();
    return Failures() == before;
  }
  // The next step of the road, run only while the steps before it passed.
  void Then(const char* name, const std::function<void()>& work) {
    if (ok_) ok_ = Step(name, work);
  }
  // A step the ones after it do not build on: its failure leaves them to run.
  void Beside(const char* name, const std::function<void()>& work) {
    if (ok_) Step(name, work);
  }
  static int Failures() {
    const testing::TestResult& r = *testing::UnitTest::GetInstance()->current_test_info()->result();
    int n = 0;
    for (int i = 0; i < r.total_part_count(); ++i) n += r.GetTestPartResult(i).failed();
    return n;
  }

  bool ok_ = true;
};

// What a unit holds, network by network: its code, its row count and its
// comment (each network's code behind its length, so that no two differ
// alike).
inline std::vector<std::vector<uint8_t>> Fingerprint(const TTvSection& unit) {
  std::vector<std::vector<uint8_t>> nets;
  for (const auto& net : unit.Nets) {
    std::vector<uint8_t> print = {uint8_t(net->Length >> 8), uint8_t(net->Length)};
    print.insert(print.end(), net->Code, net->Code + net->Length);
    print.push_back(uint8_t(net->RowCount));
    print.insert(print.end(), net->Comment.begin(), net->Comment.end());
    nets.push_back(print);
  }
  return nets;
}

// The main program's first empty networks given these codes (words as the
// controller holds them), one network each, the image laid out anew, the
// project saved with Ctrl+S and opened again with Ctrl+O, so that its networks
// are decoded as for any project that is opened: the index of the first of
// them, or -1 when the unit has no empty network.
inline int ReopenWithCodesInFirstEmptyNets(const std::vector<std::vector<uint16_t>>& codes) {
  TTvSection& unit = *PLC->MainSections.Objects(0);
  const int first = unit.GetFirstEmptyNet();
  if (first < 0) return first;
  for (size_t n = 0; n < codes.size(); ++n) {
    const std::vector<uint8_t> code = model_test::CodeBytes(codes[n]);
    EXPECT_TRUE(unit.Nets[size_t(first) + n]->SetCode(code.data(), 0, uint16_t(code.size())));
  }
  PLC->SectionsToImage();
  MainFormDriver::Key(Qt::Key_S, Qt::ControlModifier);
  MainFormDriver::Key(Qt::Key_O, Qt::ControlModifier);
  return first;
}

// A network's code as words, as the controller holds them.
inline std::vector<uint16_t> CodeWords(const TTvNet& net) {
  std::vector<uint16_t> words;
  for (int i = 0; i + 1 < net.Length; i += 2) words.push_back(uint16_t(net.Code[i] << 8 | net.Code[i + 1]));
  return words;
}

// A function picked by name ("F" key, then typed into the picker) at the
// cursor of the active ladder, its operands typed into the box's dialog.
inline void PickFunction(const char* name, std::vector<const char*> operands) {
  OnNextDialog([name, operands](QDialog& picker) {
    auto* select = dynamic_cast<TFormFunSelect*>(&picker);
    ASSERT_NE(select, nullptr);
    OnNextDialog([operands](QDialog&) {
      for (size_t i = 0; i < operands.size() && i < FormFun->Edits.size(); ++i)
        QTest::keyClicks(FormFun->Edits[i], operands[i]);
      QTest::mouseClick(FormFun->BitBtnOK, Qt::LeftButton);
    });
    QTest::keyClick(select->EditName, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(select->EditName, name);
    QTest::mouseClick(select->BitBtnOk, Qt::LeftButton);
  });
  MainFormDriver::Key(Qt::Key_F);
}
inline void PickFunction(const char* name, const char* operand) { PickFunction(name, std::vector{operand}); }

// A label (LBL) by Shift+L at the cursor of the active ladder, its name
// typed into the box's dialog.
inline void PlaceLabel(const char* name) {
  bool asked = false;
  OnNextDialog([&asked, name](QDialog& d) {
    asked = &d == FormFun;
    ASSERT_FALSE(FormFun->Edits.empty());
    QTest::keyClicks(FormFun->Edits[0], name);
    QTest::mouseClick(FormFun->BitBtnOK, Qt::LeftButton);
  });
  MainFormDriver::Key(Qt::Key_L, Qt::ShiftModifier);
  ASSERT_TRUE(asked) << "the LBL dialog asked for the name";
}

// A timer by Shift+T at the cursor of the active ladder, its number and
// preset typed into its dialog; false when no timer dialog asked.
inline bool PlaceTimer(const char* number, const char* preset) {
  bool asked = false;
  OnNextDialog([&asked, number, preset](QDialog& d) {
    asked = &d == FormFunTC;
    QCoreApplication::sendPostedEvents(FormFunTC->Edit1);
    QTest::keyClicks(FormFunTC->Edit1, number);
    QTest::keyClick(FormFunTC->Edit1, Qt::Key_Down);
    QTest::keyClicks(FormFunTC->Edit2, preset);
    QTest::mouseClick(FormFunTC->BitBtnOK, Qt::LeftButton);
  });
  MainFormDriver::Key(Qt::Key_T, Qt::ShiftModifier);
  return asked;
}

// The replace dialog (Ctrl+R) filled with find, replace and length as typed,
// then OK clicked.
inline void FillReplaceDialog(const char* find, const char* replace, int length) {
  for (const auto& [edit, text] : {std::pair{FormReplace->EditFind, QString(find)},
                                   std::pair{FormReplace->EditReplace, QString(replace)},
                                   std::pair{FormReplace->EditLen, QString::number(length)}}) {
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
  }
  QTest::mouseClick(FormReplace->TvBtnPanel->OkButton(), Qt::LeftButton);
}

}  // namespace main_form_test
