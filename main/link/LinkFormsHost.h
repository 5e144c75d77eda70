#pragma once
// What the link's forms ask of the main window: the window that owns them,
// its serial port, its link clock, its progress gauge and the product naming
// of the open project. The main window installs where it is found; while
// there is none, the forms stand alone.
#include "platform/AnsiString.h"

class QProgressBar;
class QWidget;
class TComm;
struct TNamingTable;

class LinkFormsHost {
 public:
  virtual ~LinkFormsHost() = default;
  // The main window, the owner of the link's forms.
  virtual QWidget& Owner() const = 0;
  // The serial port the main window talks through; null when there is none.
  virtual TComm* Comm() const = 0;
  // The link clock ticks every ms milliseconds (when it runs at all).
  virtual void SetClockInterval(int ms) = 0;
  // The status bar's progress gauge; null when there is none.
  virtual QProgressBar* Gauge() const = 0;
  // The naming table of the open project.
  virtual const TNamingTable& Naming() const = 0;
  // The model name of the open project; empty when none is chosen.
  virtual AnsiString ModelName() const = 0;
};

// The main window's host; null while there is no main window.
LinkFormsHost* LinkForms();
// Installs where the host is found (a function that may answer null).
void SetLinkFormsHost(LinkFormsHost* (*find)());
// The main window as the owner of a form; null when there is none.
QWidget* LinkFormsOwner();
