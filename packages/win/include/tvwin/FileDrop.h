#pragma once
// TTvFileDrop: lets a control accept files dropped on it (Qt drag and drop)
// and reports their names. The names are file-system bytes, as they open.
#include <QObject>
#include <QPoint>

#include "platform/StringList.h"
#include "tvwin/NotifyEvent.h"

class QDropEvent;
class QWidget;

class TTvFileDrop : public QObject {
 public:
  explicit TTvFileDrop(QObject* owner = nullptr);
  ~TTvFileDrop() override;

  // The names of the last drop, in the order they were dropped.
  TStringList Files;
  int FileCount() const { return fileCount_; }
  // Where the last drop landed, in the control's coordinates.
  QPoint DropPoint() const { return dropPoint_; }

  // Drops are accepted while Enabled and a drop control are both set.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool Accepting() const { return accepting_; }
  // The control that takes drops; null releases it and switches Enabled
  // off. A destroyed control is released the same way.
  QWidget* DropControl() const { return control_; }
  void SetParentControl(QWidget* control);

  // Called with the component as Sender after each drop.
  TNotifyEvent OnDrop;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Unhook();
  void DropFiles(QDropEvent* event);

  int fileCount_ = 0;
  bool enabled_ = false;
  bool accepting_ = false;
  QPoint dropPoint_;
  QWidget* control_ = nullptr;
  bool oldAcceptDrops_ = false;  // the control's setting before it was hooked
  QMetaObject::Connection destroyed_;
};
