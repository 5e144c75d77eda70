#pragma once
// What the tests of the main window's editing, unit, syntax-check and search
// commands share: the command fixture's form and link, a controller link that
// records the program words written to it, and the program's units opened in
// real editor windows of the form's window list.
#include <QApplication>
#include <QMdiArea>
#include <QPushButton>
#include <QtTest/QTest>

#include "editor/TFormDockMessage.h"
#include "editor/TFormLadderEdit.h"
#include "editor/TTvSectionList.h"
#include "editor/core/TTvSectionEdit.h"
#include "model/ImageLayout.h"
#include "support/CommandFixture.h"
#include "support/ProgramNets.h"

namespace edit_test {

// The controller as far as the program model writes to it: program words
// (with image byte 19 as it was when each word went), RUN state.
class WordLink final : public DetachedLink {
 public:
  bool connected = false, running = false;
  std::vector<uint16_t> words;
  std::vector<uint8_t> byte19;
  bool Connected() const override { return connected; }
  bool IsRun() const override { return connected && running; }
  uint8_t StatusByte(int index) const override { return index == 0 && running ? 1 : 0; }
  // Every change request is accepted.
  RequestResult SendAndWait(const AnsiString&, bool, bool) override { return RequestResult::Taken(); }
  void WriteProgramWord(uint16_t offset) override {
    words.push_back(offset);
    byte19.push_back(PLC->ProjectMem->Image[19]);
  }
};

class EditCommandTest : public command_test::CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    ModelHost host;
    host.link = &words;
    host.statusBar = &link;
    PLC->SetHost(host);
    form->resize(1000, 700);
    form->show();
  }
  void TearDown() override {
    form->SectionList().CloseAll();
    // The message window lives in the form's panel once docked there.
    delete FormDockMessage;
    FormDockMessage = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CommandTest::TearDown();
  }

  // The unit shown in an editor window that has the focus, the cursor on network index.
  TFormLadderEdit& OpenUnit(TTvSection* unit, int index = 0) {
    TTvSectionList& list = form->SectionList();
    list.ShowSection(unit);
    TFormLadderEdit* window = list.Windows.front();
    window->IsActiveEditor = true;
    QApplication::setActiveWindow(form.get());
    form->MdiArea->setActiveSubWindow(form->MdiArea->subWindowList().front());
    window->GotoNet(index, 0, 0);
    return *window;
  }
  TTvSection& Main(int i = 0) const { return *PLC->MainSections.Objects(i); }
  TTvSection& Sub(int i = 0) const { return *PLC->SubSections.Objects(i); }
  // The networks with code of a unit.
  static int CodeNets(const TTvSection& unit) {
    int n = 0;
    for (const auto& net : unit.Nets) n += net->Length > 0;
    return n;
  }
  // A new-layout project with these networks.
  void Program(const std::vector<frame_test::NetCode>& main, const std::vector<frame_test::NetCode>& sub = {},
               uint16_t os = 0x400) {
    NewProject(os);
    ASSERT_TRUE(frame_test::LayNets(main, sub));
    PLC->SectionsToImage();  // the image as the model lays it, with its sums
  }

  WordLink words;
};

}  // namespace edit_test
