// Entry point: sets the locale, starts the application and shows the main form.
#include <clocale>

#include <QApplication>

#include "frame/TQuillon.h"

int main(int argc, char* argv[]) {
  std::setlocale(LC_ALL, "");
  QApplication app(argc, argv);
  // Qt resets LC_NUMERIC to "C"; the program's own texts follow the user's locale.
  std::setlocale(LC_ALL, "");
  Quillon = new TQuillon();
  Quillon->show();
  int rc = app.exec();
  delete Quillon;
  Quillon = nullptr;
  return rc;
}
