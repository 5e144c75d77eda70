#pragma once
// Pieces that undo and the RUN-mode edit block share: saving a network into a
// record, the image bytes both keep, and a copy of the labels and vector slots
// (with the unit's networks, where a command replaces them) to go back to when
// putting networks back fails halfway.
#include <cstdint>
#include <map>
#include <vector>

#include "model/TTvPLC.h"

// The network's start, comment, code, rows and marks into slot.
void SaveNet(const TTvNet& net, TRunEditNet& slot);

// Image bytes 296..303 (MPARA table words) and 258, 492, 493 (system bytes).
void SaveSystemBytes(const TPLCMem& m, uint8_t mpara[8], uint8_t system[3]);
void RestoreSystemBytes(TPLCMem& m, const uint8_t mpara[8], const uint8_t system[3]);

// The vector slot of the network's first BREAK (the code word after it); 0 when none.
uint16_t FirstBreakSlot(const TTvNet& net);
// The label the network begins with; empty when none.
AnsiString LabelOf(const TTvNet& net);
// The first row holds a step box or a label in its first column, or the
// network is a step or label network as the project tree finds them: the
// tree shows a node for such networks.
bool ShownInTree(const TTvNet& net);

// The central object's labels, vectors, slot records, pending change and image.
class TLabelState {
 public:
  explicit TLabelState(const TTvPLC& plc);
  void RestoreInto(TTvPLC& plc) const;

 private:
  std::map<AnsiString, TvVectorInf> systemVectors_, labels_;
  std::vector<TvVectorInf> slots_;
  TRunEditChange change_;
  uint8_t changeKind_;
  std::vector<uint8_t> image_;
};

// A unit's networks and the central object's labels as they stand: what a
// command that replaces networks goes back to when neither its own steps nor
// its undo can put the unit back (the networks return as new objects).
class TUnitState {
 public:
  TUnitState(const TTvSection& unit, const TTvPLC& plc);
  void RestoreInto(TTvSection& unit, TTvPLC& plc) const;

 private:
  std::vector<TTvNet> nets_;
  TLabelState labels_;
};
