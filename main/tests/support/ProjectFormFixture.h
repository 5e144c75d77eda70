#pragma once
// A main form with its project tree, a module database of its own beside
// the program, and answers for the modal dialogs (the project dialog and the
// open and save dialogs).
#include <QCheckBox>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "frame/TFormDockProjView.h"
#include "frame/TFormProject.h"
#include "frame/TQuillon.h"
#include "monitor/TFormDockStatusPage.h"
#include "support/FilePick.h"
#include "support/FrameFixture.h"
#include "tvwin/BtnPanel.h"
#include "widgets/ModalHook.h"

class ProjectFormTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    WriteModules();
    Form = std::make_unique<TQuillon>();
    Quillon = Form.get();
    FormDockProjView = new TFormDockProjView();
    previousModal_ = SetModalAnswer([this](QDialog& d) {
      Dialogs << d.objectName();
      if (auto* file = qobject_cast<QFileDialog*>(&d)) {
        if (FilePath.isEmpty()) return int(QDialog::Rejected);
        PickFile(*file, FilePath);
        return int(QDialog::Accepted);
      }
      if (auto* project = qobject_cast<TFormProject*>(&d)) {
        if (!ProjectAccepted) return int(QDialog::Rejected);
        project->EditName->setText(NewName);
        project->TvBtnPanel->OkButton()->click();
        return project->result();
      }
      return int(QDialog::Rejected);
    });
  }
  void TearDown() override {
    SetModalAnswer(previousModal_);
    delete FormDockProjView;
    delete FormDockStatusPage;
    FormDockStatusPage = nullptr;
    Form.reset();
    Quillon = nullptr;
    FrameTest::TearDown();
  }

  // Main units of two series (Vks from OS 0x400, Vke from 0x300), two Vks
  // expansion modules and a board.
  void WriteModules() {
    QFile f(ProgramDir() + "/Modules.ini");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(
        "[ModuleType]\nI0000=PLC_Vke\nI0001=PLC_Vks\nI0002=IO_Vks\nI0003=IOB_Vks\n"
        "[PLC_Vke]\nType=PLC\nDefault=Vke-20MA\nI0000=Vke-20MA\nI0001=Vke-20MC\n"
        "[PLC_Vks]\nType=PLC\nDefault=Vks-20MA\nI0000=Vks-20MA\nI0001=Vks-20MC\n"
        "[Vke-20MA]\nDescription=Vke MA\nMinOSVer=48\nMaxOSVer=63\nDI=12\nDO=8\nAuxType=A\n"
        "[Vke-20MC]\nDescription=Vke MC\nMinOSVer=48\nMaxOSVer=63\nDI=12\nDO=8\nAuxType=C\n"
        "[Vks-20MA]\nDescription=Vks MA, 12 DI / 8 DO\nMinOSVer=64\nMaxOSVer=79\nDI=12\nDO=8\nAuxType=A\n"
        "[Vks-20MC]\nDescription=Vks MC\nMinOSVer=64\nMaxOSVer=79\nDI=12\nDO=8\nAuxType=C\n"
        "[IO_Vks]\nType=I/O\nI0000=Vks-16EX\nI0001=Vks-6AD\n[IOB_Vks]\nType=I/OB\nI0000=Vks-B2DA\n"
        "[Vks-16EX]\nMinOSVer=64\nMaxOSVer=79\nDI=8\nDO=8\nAuxChMap=1\n"
        "[Vks-6AD]\nMinOSVer=64\nMaxOSVer=79\nAI=6\nAuxChMap=2\n"
        "[Vks-B2DA]\nMinOSVer=64\nMaxOSVer=79\nAO=2\nAuxChMap=3\n");
  }

  // A new project through the project dialog, with the model preselected.
  void NewProject(const QString& name, const char* model = "Vks-20MA") {
    Form->NewProjectModel = model;
    NewName = name;
    ASSERT_TRUE(Form->NewProject());
  }

  QString TempPath(const QString& name) const { return dir_.path() + "/" + name; }
  static AnsiString Local(const QString& path) { return path.toLocal8Bit().toStdString(); }

  std::unique_ptr<TQuillon> Form;
  QStringList Dialogs;     // object names of the dialogs answered
  QString FilePath;        // the file the open and save dialogs choose; empty: Cancel
  QString NewName = "P1";  // the name typed into the project dialog
  bool ProjectAccepted = true;

 private:
  TModalAnswer previousModal_;
  QTemporaryDir dir_;
};
