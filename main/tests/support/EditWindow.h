#pragma once
// A ladder editor window on the program of the global PLC object (the
// dialogs read it), driven as a user drives it: keys and mouse events sent to
// its paint panel, dialogs answered once they run modally. Message boxes are
// recorded and answered by the test host; boxes of the dialogs by the
// message-box hook.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "editor/LadderFonts.h"
#include "editor/TFormDiscrete.h"
#include "editor/TFormEditSectionQ.h"
#include "editor/TFormFun.h"
#include "editor/TFormFunTC.h"
#include "editor/TFormLadderEdit.h"
#include "editor/TFormRegQ.h"
#include "editor/core/LadderRows.h"
#include "editor/core/TTvSectionEdit.h"
#include "editor/core/tests/support/EditorPrograms.h"
#include "editor/core/tests/support/EditorTestHost.h"
#include "editor/dialogs/TFormMemoEdit.h"
#include "platform/QtGbk.h"
#include "testing/TestScope.h"
#include "tvutil/MsgBoxHook.h"
#include "tvwin/PaintPanel.h"

namespace edit_window_test {

using editor_test::Words;

// Runs work on the next dialog that runs modally; a dialog work leaves open
// is closed after five seconds so that the test fails instead of hanging.
// Both waits end with the test.
inline void OnNextDialog(std::function<void(QDialog&)> work) {
  auto* poll = new QTimer(quillon_test::TestScope());
  auto started = std::make_shared<QElapsedTimer>();
  started->start();
  QObject::connect(poll, &QTimer::timeout, [poll, started, work] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) {
      if (started->elapsed() > 5000) {
        ADD_FAILURE() << "no dialog ran";
        poll->deleteLater();
        poll->stop();
      }
      return;
    }
    // A modal dialog runs before its window is activated; the step may give it the focus,
    // which a window not yet active does not take. Give it a moment to become active.
    if (QApplication::activeWindow() != dialog && started->elapsed() < 2000) return;
    poll->stop();
    poll->deleteLater();
    work(*dialog);
    if (dialog->isVisible()) {
      QTimer::singleShot(5000, quillon_test::TestScope(), [dialog = QPointer<QDialog>(dialog)] {
        if (!dialog || !dialog->isVisible()) return;
        ADD_FAILURE() << "the dialog stayed open";
        dialog->reject();
      });
    }
  });
  poll->start(5);
}

// With QUILLON_SHOT_DIR set, a form is saved there as name.png to be looked at.
inline void Shot(QWidget& form, const char* name) {
  if (const char* dir = std::getenv("QUILLON_SHOT_DIR"))
    form.grab().save(QString("%1/%2.png").arg(dir, name));
}

// The dialogs made on first use go after each test.
template <class Form>
void Free(Form*& form) {
  delete form;
  form = nullptr;
}

class EditWindowTest : public testing::Test {
 protected:
  static constexpr int kCell = 38, kRow = 28, kMargin = 25;

  void SetUp() override {
    PLC->SetHost(host.Model());
    previous_ = SetMsgBoxAnswer([this](QMessageBox& box) {
      dialogBoxes << box.text();
      return QMessageBox::Ok;
    });
    AttachQtMeasureCanvas(config);
    config.SetFontSize(9);
    config.TextWidth = config.CommentWidth = 30;
    config.TextHeight = config.CommentHeight = 20;
    config.CellWidth = kCell;
    config.CellHeight = kRow;
    config.LeftMargin = kMargin;
  }
  void TearDown() override {
    SetMsgBoxAnswer(previous_);
    form.reset();
    Free(FormDiscrete);
    Free(FormFun);
    Free(FormFunTC);
    Free(FormRegQ);
    Free(FormEditSectionQ);
    Free(FormMemoEdit);
    PLC->ClearProgram();
    PLC->SetHost({});
  }

  // The window on the main unit of a program of these networks, with the
  // cursor on a cell of network index.
  TFormLadderEdit& Open(const std::vector<Words>& nets, int index = 0, int row = 0, int column = 0,
                        uint16_t os = 0x400) {
    EXPECT_TRUE(editor_test::BuildProgram(*PLC, os, nets));
    form = std::make_unique<TFormLadderEdit>(nullptr, host.Editor(), *PLC, config);
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->resize(900, 500);
    form->layout()->activate();
    form->OpenSection(PLC->MainSections.Objects(0));
    form->CurEdit->SetCursor(column, LineOf(index) + row);
    return *form;
  }

  TTvSection& Unit() const { return *PLC->MainSections.Objects(0); }
  TTvNet& Net(int index) const { return *Unit().Nets[size_t(index)]; }
  TTvSectionEdit& Edit() const { return *form->CurEdit; }
  int LineOf(int index) const {
    int line = 0;
    for (int i = 0; i < index; ++i) line += Net(i).RowCount;
    return line;
  }

  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(form->TvPaintPanel, Qt::Key(key), modifiers);
  }

  // A point of the panel's face: the middle of a cell, or a pixel offset from it.
  QPoint CellPoint(int column, int line, QPoint offset = {}) const {
    return form->TvPaintPanel->contentsRect().topLeft() +
           QPoint(kMargin + column * kCell + kCell / 2, line * kRow + kRow / 2) + offset;
  }
  void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* panel = form->TvPaintPanel;
    QMouseEvent event(type, at, panel->mapToGlobal(at), button, buttons, modifiers);
    QCoreApplication::sendEvent(panel, &event);
  }
  void Press(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, modifiers);
  }
  void DragTo(QPoint at) { Mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton); }
  void Release(QPoint at) { Mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton); }

  std::vector<int> SelectedNets() const {
    std::vector<int> selected;
    for (size_t i = 0; i < Unit().Nets.size(); ++i)
      if (Unit().Nets[i]->EditFlags[efSelected]) selected.push_back(int(i));
    return selected;
  }

  editor_test::EditorTestHost host;
  TTvEditConfig config;
  std::unique_ptr<TFormLadderEdit> form;
  QStringList dialogBoxes;  // message boxes the dialogs showed

 private:
  TMsgBoxAnswer previous_;
};

}  // namespace edit_window_test
