// An OEM build: the two enciphered configuration files beside the program
// change the names, extensions, menus and icons of the real main window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QTreeWidget>

#include "frame/TFormAbout.h"
#include "frame/TFormDockProjView.h"
#include "frame/TFormSplash.h"
#include "frame/TQuillon.h"
#include "frame/WinMain.h"
#include "hardware/TFormSelModelIO.h"
#include "model/CryptLib.h"
#include "support/FrameFixture.h"
#include "support/MainFormShown.h"
#include "testing/TestScope.h"
#include "widgets/FrameIcons.h"

namespace {

// Enciphers configuration texts into the program folder, starts the program and checks what the
// main form made of them. The tag in quillon.ciy picks the second file, so tag 7 leads to
// quillon7.ciy, and that file must carry the same tag or the defaults stay. Some tests run WinMain
// and check inside a WhenMainFormShows callback, which closes the form so that WinMain can return;
// others construct TQuillon directly. The looked flag proves that the callback ran, since its
// checks would otherwise be skipped in silence.
const char* const kOemModules =
    "[OEMNo]\r\nTag=7\r\n"
    "[WinTitle]\r\nProgStr=ACME Ladder\r\n"
    "[OEMFile]\r\nFileExtQXL=abc\r\nFileExtQXLFilter=ACME project [*.abc]|*.abc\r\nFilePLCName=AC-PLC\r\n"
    "[OEMSer]\r\nVke=NONE\r\nOEMSeriesTMsg=Line:\r\n"
    "[OEMDefModule]\r\nOEMDefNew=AC-20MA\r\n"
    "[OEMModules]\r\nI0000=Vks-6AD\r\nJ0000=AC-6AD\r\n"
    "[OEMHelpDef]\r\nFunHelpEn=0\r\n";

class OemLook : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    ShipModules();
  }
  // Enciphers text into the program folder as the OEM build ships it.
  void Ship(const char* name, const std::string& text) {
    // The cipher reads from one file and writes to another, so the text first goes into a
    // temporary plain file. It must be closed before EncryptFile so that all its bytes are on
    // disk, and it is removed afterwards because a test compares the folder's full listing.
    AnsiString plain = ProgramFile("plain.tmp");
    QFile f(QString::fromStdString(plain));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.data(), qint64(text.size()));
    f.close();
    TCryptLib cipher("602958", 9271, 8294, true);
    cipher.Infile = plain;
    cipher.Outfile = ProgramFile(name);
    cipher.EncryptFile();
    QFile::remove(QString::fromStdString(plain));
  }
  QStringList ProgramFolder() const { return QDir(ProgramDir()).entryList(QDir::Files, QDir::Name); }
};

TEST_F(OemLook, PairWithOneTagStylesTheMainWindow) {
  Ship("quillon.ciy", "[OEMNo]\r\nTag=7\r\n");
  Ship("quillon7.ciy", kOemModules);
  bool looked = false;
  main_form_test::WhenMainFormShows([&] {
    looked = true;
    TQuillon& form = *Quillon;
    EXPECT_TRUE(form.Naming.Oem.Active);
    EXPECT_EQ(form.Naming.Oem.Number, 7);
    EXPECT_EQ(form.windowTitle(), "ACME Ladder");
    EXPECT_EQ(form.Naming.ProgramTitle.Get(), "ACME Ladder");
    EXPECT_EQ(form.Naming.PlcName.Get(), "AC-PLC");
    EXPECT_EQ(form.Naming.ProjectExt.Get(), ".abc");
    // The module file names a project extension but none for backups, so this one keeps its
    // default.
    EXPECT_EQ(form.Naming.BackupExt.Get(), ".jsb");
    EXPECT_EQ(form.OpenDialog->defaultSuffix(), "abc");
    EXPECT_EQ(form.SaveDialog->defaultSuffix(), "abc");
    // The module file separates the shown text from the pattern with a bar; the dialog gets the
    // pattern in parentheses, as Qt expects.
    EXPECT_EQ(form.SaveDialog->nameFilters(), QStringList{"ACME project [*.abc] (*.abc)"});
    EXPECT_EQ(form.OpenDialogJSB->defaultSuffix(), "jsb");
    // Without a filter of the OEM's own, both backup dialogs take the backup's.
    for (const QFileDialog* d : {form.OpenDialogJSB, form.SaveDialogJSB})
      EXPECT_EQ(d->nameFilters(), (QStringList{"System File [*.jsb] (*.jsb)", "All Files [*.*] (*.*)"}));
    // Follows from Vke=NONE in the module file. With Vke=Vke, in the test of the About picture,
    // the same menu stays visible.
    EXPECT_FALSE(form.MMCodeSize->menuAction()->isVisible());
    EXPECT_FALSE(form.N8K13K1->isVisible());
    EXPECT_FALSE(form.N13K8K1->isVisible());
    EXPECT_FALSE(form.N13K20K1->isVisible());
    EXPECT_TRUE(form.MMProject->menuAction()->isEnabled());  // the project's lists stay
    EXPECT_TRUE(form.MMRegHelp->isVisible());                // no "RegHelpEn": kept
    EXPECT_FALSE(form.MMFunHelp->isVisible());
    EXPECT_EQ(form.NewProjectModel, "AC-20MA");
    // Equal cache keys mean the two share the same icon data, which is stricter than looking
    // alike.
    EXPECT_EQ(form.ImageListMain[2].cacheKey(), form.windowIcon().cacheKey());
    EXPECT_FALSE(form.ImageListStatus[5].isNull());
    EXPECT_FALSE(form.ImageListStatus[6].isNull());
    // The tree a project shows later carries the OEM's picture at its root.
    form.ShowProjectRoot();
    QTreeWidgetItem* root = FormDockProjView->TreeView->topLevelItem(0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->icon(0).cacheKey(), form.windowIcon().cacheKey());
    ASSERT_EQ(form.SpecialModuleNames->size(), 24u);
    // I0000 gives the built-in name and J0000 the name shown in its place; the shared number pairs
    // them.
    EXPECT_EQ(ModuleEntryText((*form.SpecialModuleNames)[0], kShownNameOffset), "AC-6AD");
    EXPECT_EQ(form.Naming.SpecialModules[smVks6AD].Get(), "AC-6AD");
    EXPECT_EQ(Modules.OemTag, "7");
    // The model choice was made after the database and carries the OEM's label.
    ASSERT_NE(FormSelModelIO, nullptr);
    EXPECT_EQ(FormSelModelIO->LabelSeriesTMsg->text(), "Line:");
    // The file sets a text for the series label alone, so the points label keeps its default.
    EXPECT_EQ(FormSelModelIO->LabelPointsTMsg->text(), QString::fromUtf8("点数:"));
    EXPECT_GT(FormSelModelIO->ComboBox0->count(), 0);
    form.close();
  });
  EXPECT_EQ(WinMain(), 0);
  EXPECT_TRUE(looked);
  EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join("|").toStdString();
  // No plain copy of either file was left beside the program.
  EXPECT_EQ(ProgramFolder(), (QStringList{"Modules.ini", "quillon.ciy", "quillon.cmf", "quillon7.ciy"}));
}

TEST_F(OemLook, TagsThatDifferLeaveTheDefaults) {
  Ship("quillon.ciy", "[OEMNo]\r\nTag=7\r\n");
  Ship("quillon7.ciy", "[OEMNo]\r\nTag=8\r\n[WinTitle]\r\nProgStr=ACME Ladder\r\n");
  TQuillon form;
  EXPECT_FALSE(form.Naming.Oem.Active);
  EXPECT_EQ(form.windowTitle(), "Quillon");
  EXPECT_EQ(form.Naming.ProjectExt.Get(), ".qxl");
  EXPECT_TRUE(form.MMCodeSize->menuAction()->isVisible());
  EXPECT_FALSE(Modules.OemLoaded);
  // Refusing the OEM pair does not stop the ordinary module database from loading.
  EXPECT_FALSE(Modules.Types.empty());
  EXPECT_TRUE(Boxes.isEmpty());
}

TEST_F(OemLook, MissingAboutPictureIsReported) {
  Ship("quillon.ciy", "[OEMNo]\r\nTag=12\r\n");
  Ship("quillon12.ciy", "[OEMNo]\r\nTag=12\r\n[WinHelp]\r\nAboutJpg=about.jpg\r\n[OEMSer]\r\nVke=Vke\r\n");
  TQuillon form;
  ASSERT_TRUE(form.Naming.Oem.Active);
  // WinMain does not run here, so the test applies the look itself. The missing picture yields one
  // box, and the rest of the look is still checked below.
  form.ApplyOemLook();
  EXPECT_EQ(Boxes, QStringList{"cannot open " + ProgramDir() + "/about.jpg"});
  EXPECT_TRUE(form.MMCodeSize->menuAction()->isVisible());
  EXPECT_EQ(form.windowTitle(), "Quillon");  // no OEM title given
  EXPECT_EQ(form.OpenDialog->defaultSuffix(), "qxl");
  EXPECT_EQ(form.OpenDialog->nameFilters(),
            (QStringList{"Quillon for Win [*.qxl] (*.qxl)", "All file [*.*] (*.*)"}));
}

// Configurations 2 and 6 refuse a controller model their module file does
// not rename; the others, and a build without OEM files, take every model.
TEST_F(OemLook, OnlyRenamedModelsPassUnderSomeConfigurations) {
  struct Case {
    const char* tag;
    bool acme, original;  // unknown: the renamed model, a model the file does not name
  };
  // J0000 in the module file names AC-6AD, so no tag makes it unknown. Vks-20MA is not named
  // there, so tags 6 and 2 refuse it while 3 and 7 let it pass.
  const Case cases[] = {{"6", false, true}, {"2", false, true}, {"3", false, false}, {"7", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    std::string modules = kOemModules;
    // Replaces the five characters of "Tag=7", so that both files carry the case's tag and the
    // pair is accepted.
    modules.replace(modules.find("Tag=7"), 5, std::string("Tag=") + c.tag);
    Ship("quillon.ciy", std::string("[OEMNo]\r\nTag=") + c.tag + "\r\n");
    Ship((std::string("quillon") + c.tag + ".ciy").c_str(), modules);
    bool looked = false;
    main_form_test::WhenMainFormShows([&] {
      looked = true;
      const ModelLinkForms& forms = *PLC->Host().linkForms;
      EXPECT_EQ(forms.IsUnknownOemModule("AC-6AD"), c.acme);
      EXPECT_EQ(forms.IsUnknownOemModule("Vks-20MA"), c.original);
      Quillon->close();
    });
    EXPECT_EQ(WinMain(), 0);
    EXPECT_TRUE(looked);
    // The next case uses another tag and so another file name; without this the old module file
    // would stay in the folder. quillon.ciy is simply written again.
    QFile::remove(QString::fromStdString(ProgramFile((std::string("quillon") + c.tag + ".ciy").c_str())));
  }
}

TEST_F(OemLook, WithoutOemFilesEveryModelIsKnown) {
  bool looked = false;
  main_form_test::WhenMainFormShows([&] {
    looked = true;
    EXPECT_FALSE(PLC->Host().linkForms->IsUnknownOemModule("Vks-20MA"));
    // Even a name that belongs to no model passes, so without OEM files nothing is looked up
    // against a list of names.
    EXPECT_FALSE(PLC->Host().linkForms->IsUnknownOemModule("nobody"));
    Quillon->close();
  });
  EXPECT_EQ(WinMain(), 0);
  EXPECT_TRUE(looked);
}

// Records the splash as it shows: its picture's size and whether the About
// box, one of the forms made after it, existed yet.
class SplashWatch : public QObject {
 public:
  // The filter sits on the application because the splash does not exist yet when the watch is
  // made; there it sees the events of all objects in the main thread.
  SplashWatch() { qApp->installEventFilter(this); }
  ~SplashWatch() override { qApp->removeEventFilter(this); }
  QSize picture;
  // Starts as true so that a splash that never shows fails the test instead of passing it.
  bool formsMade = true;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Show && object == FormSplash) {
      picture = FormSplash->Image->pixmap().size();
      formsMade = FormAbout != nullptr;
    }
    // Returning false lets the event go on to its object, so watching does not change how the
    // splash shows.
    return false;
  }
};

TEST_F(OemLook, SplashShowsWhileTheFormsAreMade) {
  const struct {
    bool oem;
    QSize picture;
  } cases[] = {{false, {300, 200}}, {true, {160, 100}}};
  // The plain case must come first, because the OEM files shipped by the second stay in the
  // folder.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.oem);
    if (c.oem) {
      Ship("quillon.ciy", "[OEMNo]\r\nTag=7\r\n");
      Ship("quillon7.ciy",
           std::string(kOemModules) +
               "[OEMSplash]\r\nSplashDsip=1\r\nSplashJpg=acme splash.jpg\r\nSleepTime=20\r\n");
      // QFile::copy does not overwrite, so a file left at the target would make the copy fail.
      QFile::remove(ProgramDir() + "/acme splash.jpg");
      ASSERT_TRUE(QFile::copy(QUILLON_TEST_DATA "/../../frame/core/tests/data/oem_splash.jpg",
                              ProgramDir() + "/acme splash.jpg"));
    }
    SplashWatch watch;
    bool gone = false;
    main_form_test::WhenMainFormShows([&] {
      gone = FormSplash == nullptr;
      Quillon->close();
    });
    EXPECT_EQ(WinMain(), 0);
    // Expects 300 by 200 for the built-in picture and 160 by 100 for the OEM's, so the size tells
    // which one was shown.
    EXPECT_EQ(watch.picture, c.picture);
    EXPECT_FALSE(watch.formsMade) << "shown before the forms are made";
    EXPECT_TRUE(gone) << "and freed before the main form shows";
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join("|").toStdString();
  }
}

}  // namespace
