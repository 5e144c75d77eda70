#pragma once
// Reads a dialog shows as the controller's: the word counts only when the
// controller gave all of it, and one not given is told once.
#include <cstdint>

#include "model/TTvPLC.h"

// What the link has counted or told of reads not given, from the moment it
// was made.
struct ReadTellMark {
  uint32_t refused = PLC->SilentRefusals, lost = PLC->LostRequests;
  bool monitorErrorShown = PLC->MonitorErrorShown;
  // Since the mark a read was refused with digit 1 or lost (which a watch
  // tells with 4101), or a short reply had the link's monitoring error box,
  // which it shows once in an online session.
  bool Told() const {
    return PLC->SilentRefusals != refused || PLC->LostRequests != lost ||
           PLC->MonitorErrorShown != monitorErrorShown;
  }
};

// Runs read (true when every word asked for was given) and tells once why it
// was not: a refusal with digit 1, a request never sent or given up, and a
// reply short of the words asked for beyond the first of a session with
// "联机发生错误或取消联机动作!"; a warning digit had its own box. True when
// every word was given.
template <class Read>
bool TellReadNotGiven(Read&& read) {
  const ReadTellMark mark;
  if (PLC->TellUnansweredRead(read)) return true;
  if (!mark.Told() && PLC->ErrorDigit == 0) PLC->ReportLinkFailure();
  return false;
}
