#pragma once
// While a command waits for the controller (the link is busy), keyboard input
// and shortcuts are dropped for the whole application, so no second command
// starts inside the wait.
#include <QObject>
#include <functional>

class BusyKeyFilter final : public QObject {
 public:
  // busy: whether input is dropped now.
  BusyKeyFilter(std::function<bool()> busy, QObject* parent) : QObject(parent), busy_(std::move(busy)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<bool()> busy_;
};
