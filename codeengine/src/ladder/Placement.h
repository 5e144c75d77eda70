#pragma once
// The placement of a validated network's instructions into node rows
// (the worker behind the code-to-ladder exports).

#include <cstdint>

#include "instr/DecodedInstr.h"
#include "instr/Numbers.h"
#include "ladder/Validate.h"
#include "quillcore/NodeRow.h"

namespace quillcore {

struct GridPos {
  int row = 0;
  int col = 0;
};

class Placer {
 public:
  // Places the records of network into rows and cells by the pairing list the
  // validation built.
  Placer(const DecodedNetwork& network, const PairingList& pairing, RowBuffer& rows, CellAddrTable& cells)
      : net_(network), pairing_(pairing), rows_(rows), cells_(cells) {}
  // 0 or a translation error number, with the index of the instruction being placed
  // in failIndex.
  int Run(int& failIndex);
  bool Wide() const { return wide_; }

 private:
  static constexpr int kMaxDepth = 16;
  static constexpr int kTrCount = kTrTableSize;
  static constexpr int kJunctionColumns = 23;
  // Junction map bits.
  static constexpr uint8_t kTrMark = 0x40;   // byte 0: belongs to an OUT TR
  static constexpr uint8_t kGapMark = 0x80;  // byte 0: left empty by an OPEN run
  static constexpr uint8_t kTrBelow = 0x40;  // byte 1: continuation below a TR point

  int Last() const { return wide_ ? 21 : 10; }
  int BoxStartColumn() const { return wide_ ? 18 : 7; }

  NodeCell& At(int row, int col);
  NodeCell& At(GridPos p) { return At(p.row, p.col); }
  uint8_t& Junction(int row, int col, int byte);
  bool Gap(int row, int col) { return Junction(row, col, 0) & kGapMark; }
  void SetAddress(int row, int col);
  int Offset() const;
  const DecodedInstr& Current() const;

  int PlaceInstruction(const DecodedInstr& d);
  int PlaceContact(const DecodedInstr& d);
  int PlaceLdTr(const DecodedInstr& d);
  int PlaceOutTr(const DecodedInstr& d);
  int PlaceCoil(const DecodedInstr& d);
  int PlaceLayout(const DecodedInstr& d);

  // Lines and branches.
  int PlaceElement(const DecodedInstr& d);
  void HLine(int row, int fromCol, int toCol);
  // A vertical line at col from fromRow down to toRow; teCrossing where it would step into
  // an element, a box or a gap, and with linesBlock into a line.
  int VLine(int col, int fromRow, int toRow, bool linesBlock = false);
  int OpenBranch();
  int BranchFromOutputAnchor();
  int Join();
  // The column an ORLD joins at: the block's end, its own column, and behind a tap never
  // at or ahead of the tap.
  int OrLdJoinColumn(int ownColumn) const;
  // Opens the lower branch of an OR from the block start of the current depth.
  int OpenParallelBranch();
  void ExtendBranch(int row, int fromCol, int toCol);
  void MoveDownPastLinks();
  // Saves the cursor as the end of an upper branch; behindTap marks the row that a chain
  // goes on in from an output's tap.
  int Push(bool behindTap = false);
  // Opens a block ORed in right after an output (row: the ORLD's row, 0 for none).
  int OpenBlockBehindTap(int row);
  void WidenCheck(int limit);
  void Widen();
  PairEntry NextPair();
  int OpenBlockFromPair(PairEntry p);

  // Boxes.
  int PlaceBox(const DecodedInstr& d);
  int PlaceFunctionBox(const DecodedInstr& d);
  int PlaceCompareBox(const DecodedInstr& d);
  int PlaceOutputBox(const DecodedInstr& d, bool labelStyle);
  int PlaceSpecialOutput(const DecodedInstr& d);
  int PlaceCounter(const DecodedInstr& d);
  int PlaceTo(const DecodedInstr& d);
  int PlaceFrom(const DecodedInstr& d);
  int PlaceStepMerge(const DecodedInstr& d);
  // Step boxes of kind at the cursor, one below the other for each directly following
  // one, joined on the given box column.
  int StackStepBoxes(int kind, int linkColumn);
  int PlaceLeftBox(const DecodedInstr& d);
  int RouteInputs(bool skipFirstStep, int inputs, int outputs, bool forBox);
  int RouteBoxInput(PairEntry p);
  int WriteBox(const DecodedInstr& d, int top, int left, int rows, int width);
  void WriteOperands(const DecodedInstr& d, int top, int left);
  void WriteStepBox(const DecodedInstr& d, int row, int left);
  int LineToBoxColumn(bool edgeTest);

  const DecodedNetwork& net_;
  const PairingList& pairing_;
  RowBuffer& rows_;
  CellAddrTable& cells_;
  GridPos cur_;
  GridPos target_;
  bool wide_ = false;
  GridPos blockStart_[kMaxDepth];
  int depth_ = 0;
  GridPos stack_[kMaxDepth];
  bool behindTap_[kMaxDepth] = {};
  int sp_ = 0;
  int pairRead_ = 0;
  GridPos outAnchor_;
  GridPos boxAnchor_;
  int inputRow_ = 0;
  int inputColumn_ = 0;
  GridPos tr_[kTrCount];
  uint8_t junction_[kMaxRows][kJunctionColumns][2] = {};
  bool foPending_ = false;
  bool trDrawing_ = false;
  bool stpSeen_ = false;
  int stepNumber_ = -1;
  int index_ = 0;
  bool outOfGrid_ = false;
  NodeCell scratch_{};         // what a cell access outside the grid reaches
  uint8_t spareJunction_ = 0;  // the same for the junction map
};

}  // namespace quillcore
