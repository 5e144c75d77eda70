/*
 * Forwards the ladder editors' questions to the PLC object, handing over a network as its start
 * and length.
 */
#include "frame/SimuEditorLink.h"

#include "model/TTvNet.h"
#include "model/TTvPLC.h"

bool SimuEditorLink::IsSimuFunctionSupported(uint8_t code) const {
  return plc_.IsSimuFunctionSupported(code);
}

bool SimuEditorLink::IsStepStopIn(const TTvNet& net) const {
  return plc_.IsStepStopIn(net.Start, net.Length);
}

bool SimuEditorLink::StopPosition(int& column, int& row) const {
  // Without a found cell, column and row keep the caller's values.
  if (!plc_.SimCellFound) return false;
  column = plc_.SimCellCol;
  row = plc_.SimCellRow;
  return true;
}

bool SimuEditorLink::IsBreakHitIn(const TTvNet& net) const {
  return plc_.SimStopped && plc_.IsBreakHitIn(net.Start, net.Length);
}

bool SimuEditorLink::FindDisabledBreakPoint(const TTvNet& net) const {
  // The lookup also reports a list index; the editors need just yes or no.
  int index = 0;
  return plc_.FindDisabledBreakPoint(net.Start, net.Length, index);
}

bool SimuEditorLink::FindBreakPoint(const TTvNet& net) const {
  int index = 0;
  return plc_.FindBreakPoint(net.Start, net.Length, index);
}
