/*
 * Carries the program from the making of its forms through the message loop to their release. A
 * request to end is recorded here as well as passed to Qt, because an exit() made before exec()
 * has no loop to stop. WinMain clears the record on entry and tests it after the main form is made
 * and again just before the loop. A normal end, an early end and a caught exception all pass
 * through the same release code.
 */
#include "frame/WinMain.h"

#include <QApplication>
#include <QDir>
#include <QThread>

#include "frame/StartupForms.h"
#include "frame/TFormSplash.h"
#include "frame/TQuillon.h"
#include "platform/Paths.h"
#include "platform/QtGbk.h"
#include "platform/Tick.h"
#include "tvutil/Reg.h"
#include "widgets/PlainMessage.h"

namespace {

struct Termination {
  bool requested = false;
  int status = 0;
};

Termination& Ending() {
  static Termination t;
  return t;
}

// The splash while the forms are made: the OEM's picture when its
// configuration asks for it.
void ShowSplash(const TOemNaming& oem) {
  FormSplash = new TFormSplash();
  if (oem.SplashDisplay)
    FormSplash->LoadPictureFile(
        QDir(QString::fromLocal8Bit(ProgramDir().c_str())).filePath(FromGbk(oem.SplashJpg)));
  FormSplash->show();
  FormSplash->repaint();
}

void FreeSplash() {
  delete FormSplash;
  FormSplash = nullptr;
}

// Frees the forms made at start-up, last made first.
void FreeStartupForms() {
  // Counts down without letting the unsigned index wrap. Free must cope with a form never made,
  // since an early end comes here too.
  for (size_t i = kStartupFormCount; i-- > 0;)
    if (kStartupForms[i].Create && kStartupForms[i].Free) kStartupForms[i].Free();
}

}  // namespace

void TerminateApplication(int status) {
  Ending() = {true, status};
  QCoreApplication::exit(status);
}

bool ApplicationTerminated() { return Ending().requested; }

int WinMain() {
  uint32_t start = GetTickCount();
  Ending() = {};
  int rc = 0;
  try {
    Reg.BaseKey = "Software\\Tovrin\\Quillon\\";
    Quillon = new TQuillon();
    if (ApplicationTerminated()) {
      rc = Ending().status;
    } else {
      const TOemNaming& oem = Quillon->Naming.Oem;
      ShowSplash(oem);
      for (const TStartupForm& form : kStartupForms)
        if (form.Create) form.Create();
      if (oem.SplashDisplay && oem.SleepTime > 0) QThread::msleep(unsigned(oem.SleepTime));
      FreeSplash();
      if (oem.Active) Quillon->ApplyOemLook();
      // The time includes the splash's configured wait.
      Reg.SaveString("", "StartTime", Format("%ld ms", long(GetTickCount() - start)));
      Quillon->show();
      rc = ApplicationTerminated() ? Ending().status : QApplication::exec();
    }
  } catch (const Exception& e) {
    ShowPlainMessage(e.Message());
    rc = 0;
  }
  // Reached with a splash only after an exception; otherwise the pointer is already null.
  FreeSplash();
  FreeStartupForms();
  delete Quillon;
  Quillon = nullptr;
  return rc;
}
