/*
 * Installs one translator as a named child of the application object; that name lets a later call
 * find it and load nothing twice.
 */
#include "frame/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool InstallQtTranslations() {
  static const char* kName = "qtbase_zh_CN";
  auto* app = QCoreApplication::instance();
  if (app == nullptr) return false;
  if (app->findChild<QTranslator*>(kName) != nullptr) return true;
  auto* translator = new QTranslator(app);
  translator->setObjectName(kName);
  if (!translator->load(kName, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    // Removes the child too, so a later call retries.
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}
