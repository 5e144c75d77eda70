// Entry point: sets the locale, makes the application and runs the program.
#include <QApplication>
#include <QFont>
#include <clocale>

#include "frame/QtTranslations.h"
#include "frame/WinMain.h"

int main(int argc, char* argv[]) {
  std::setlocale(LC_ALL, "");
  QApplication app(argc, argv);
  // Qt resets LC_NUMERIC to "C"; the program's own texts follow the user's locale.
  std::setlocale(LC_ALL, "");
  // The texts are Simplified Chinese: Han characters take the mainland forms
  // whatever the locale would pick as the fallback face.
  QFont font = QApplication::font();
  font.setFamilies({font.family(), "Noto Sans CJK SC"});
  QApplication::setFont(font);
  InstallQtTranslations();
  return WinMain();
}
