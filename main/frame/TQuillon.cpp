#include "frame/TQuillon.h"

TQuillon* Quillon = nullptr;

TQuillon::TQuillon(QWidget* parent) : QMainWindow(parent) {
  setObjectName("Quillon");
  setWindowTitle("Quillon");
  resize(1024, 720);
}
