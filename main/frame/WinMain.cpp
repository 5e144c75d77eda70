#include "frame/WinMain.h"

#include <QApplication>

#include "frame/PlainMessage.h"
#include "frame/StartupForms.h"
#include "frame/TQuillon.h"
#include "platform/Tick.h"
#include "tvutil/Reg.h"

namespace {

struct Termination {
  bool requested = false;
  int status = 0;
};

Termination& Ending() {
  static Termination t;
  return t;
}

// Frees the forms made at start-up, last made first.
void FreeStartupForms() {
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
      for (const TStartupForm& form : kStartupForms)
        if (form.Create) form.Create();
      if (Quillon->Naming.Oem.Active) Quillon->ApplyOemLook();
      Reg.SaveString("", "StartTime", Format("%ld ms", long(GetTickCount() - start)));
      Quillon->show();
      rc = ApplicationTerminated() ? Ending().status : QApplication::exec();
    }
  } catch (const Exception& e) {
    ShowPlainMessage(e.Message());
    rc = 0;
  }
  FreeStartupForms();
  delete Quillon;
  Quillon = nullptr;
  return rc;
}
