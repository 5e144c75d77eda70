#include "frame/InstanceLock.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <memory>

#include "tvutil/IniStore.h"

namespace {

// The lock of this process and the path it was taken for; a new settings
// folder (tests switch it) asks for the lock there.
struct HeldLock {
  std::unique_ptr<QLockFile> lock;
  QString path;
  bool held = false;
};

HeldLock& Held() {
  static HeldLock held;
  return held;
}

QString LockPath() {
  QString store = QString::fromStdString(TIniStore::PathForBaseKey("Software\\Tovrin\\Quillon\\"));
  QFileInfo info(store);
  return info.dir().filePath(info.completeBaseName() + ".lock");
}

}  // namespace

bool HoldInstanceLock() {
  HeldLock& h = Held();
  QString path = LockPath();
  if (h.lock && h.path == path) return h.held;
  h.lock = std::make_unique<QLockFile>(path);
  h.path = path;
  QDir().mkpath(QFileInfo(path).absolutePath());
  // Only a dead owner makes a lock stale, however long it has been held.
  h.lock->setStaleLockTime(0);
  // Only a lock another instance holds counts; a folder where no lock can be
  // made must not keep this one from reopening the auto-saved project.
  h.held = h.lock->tryLock(0) || h.lock->error() != QLockFile::LockFailedError;
  return h.held;
}

void ReleaseInstanceLock() { Held() = HeldLock(); }
