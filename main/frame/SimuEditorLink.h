#pragma once
// What the ladder editors ask of the simulator bridge: which functions the
// library implements, and where a simulated scan stopped or would stop.
#include "editor/core/EditorHost.h"

class TTvPLC;

class SimuEditorLink final : public EditorSimulator {
 public:
  explicit SimuEditorLink(TTvPLC& plc) : plc_(plc) {}
  bool IsSimuFunctionSupported(uint8_t code) const override;
  bool IsStepStopIn(const TTvNet& net) const override;
  bool StopPosition(int& column, int& row) const override;
  bool IsBreakHitIn(const TTvNet& net) const override;
  bool FindDisabledBreakPoint(const TTvNet& net) const override;
  bool FindBreakPoint(const TTvNet& net) const override;

 private:
  TTvPLC& plc_;
};
