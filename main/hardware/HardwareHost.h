#pragma once
// What the hardware forms ask of the main window: the model, the expansion
// modules and the product naming of the open project, and whether a link is
// open. The main window installs where it is found.
#include <vector>

#include "model/ModuleEntry.h"
#include "platform/AnsiString.h"

struct TNamingTable;

class HardwareHost {
 public:
  virtual ~HardwareHost() = default;
  // The naming table of the open project.
  virtual const TNamingTable& Naming() const = 0;
  // The model name of the open project; empty when none is chosen.
  virtual AnsiString ModelName() const = 0;
  // The project's expansion modules; null when it has none.
  virtual const std::vector<TModuleEntry>* IOModules() const = 0;
  // The main window has a link open (online or simulating).
  virtual bool LinkOpen() const = 0;
};

// The main window's host; null while there is no main window.
HardwareHost* HardwareForms();
// Installs where the host is found (a function that may answer null).
void SetHardwareHost(HardwareHost* (*find)());
