#pragma once
// The main form: menus, tool bars, docking panels and the command handlers.
#include <QMainWindow>

class TQuillon : public QMainWindow {
  Q_OBJECT
 public:
  explicit TQuillon(QWidget* parent = nullptr);
};

// The main form's global form variable.
extern TQuillon* Quillon;
