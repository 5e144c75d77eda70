#pragma once
// Whether two codes of one network run the same: the words read and the words a compile
// wrote for their drawing, each followed through the controller's scan from any state
// the network may be entered in (its bits, edge images, forced flags, power stack, result
// bits, history, DIFD memory; running, in a skipped block or in a master-control block
// that is off; with or without M1919), and compared exactly: every bit either writes,
// with its edge bits, and the result bits, the run state, the DIFD memory and the
// history at each box call and at the end, and the power a box is called with. The TR
// bits are the compile's scratch: compared only where either code names one otherwise
// than as an OUT TR/LD TR pair. Registers are what the boxes write; a box called alike
// in both writes them alike.
//
// Premises: a TR bit carries power only within its network and is never forced; bits
// 4066-4091 stay on; a network is entered at an instruction that is neither a coil nor a
// load of the result bits (so a box's skipped outputs end with the previous network);
// what follows the network reads only the power stack's bit 0 and no bit the network
// pushed.

#include <cstdint>

#include "frame/Buffers.h"
#include "runs/ScanModel.h"

namespace quillcore {

enum class RunVerdictKind : uint8_t {
  Same,
  Differs,      // a scan that differs exists; `witness` is one
  Undecidable,  // the rules cannot say (see Undecided)
};

enum class Undecided : uint8_t {
  None,
  Layout,            // the controller would step through the words otherwise than as whole instructions
  NotImplemented,    // a code the controller's rules give no length: where it goes on is open
  BoxOtherwise,      // a box of other words, or boxes in another order
  PowerAcrossRange,  // a TR bit carries power across a box whose range is known only at run time
  AnyEffect,         // it differs where a box whose effect the rules do not give was called
  TooLarge,          // the diagrams outgrew their space
};

// One unknown of a witness with its value; for a history bit, the word (from the
// network's start) whose bit it is in each code (-1: the word before the network).
struct WitnessFact {
  UnknownMeaning meaning;
  bool value;
  int16_t wordA;
  int16_t wordB;
};

inline constexpr int kMaxWitness = 512;

struct RunVerdict {
  RunVerdictKind kind = RunVerdictKind::Same;
  Undecided why = Undecided::None;
  int index = 0;  // the instruction of the first code's network whose effect first differs
  int witnessCount = 0;
  WitnessFact witness[kMaxWitness];
};

// The comparison's own storage: the diagrams, the unknowns and the two runs.
struct RunComparison {
  DecisionSpace space;
  Unknowns unknowns{space};
  RunShared shared;
  CodeLayout layout[2];
  CodeRun run[2];
  uint8_t values[kMaxUnknowns];
};

// Compares the network at words [start, end) of image a (decoded as `aNet`) with the one
// at [start, end) of image b (decoded as `bNet`).
void CompareRuns(RunComparison& c, const CodeImage& a, int32_t aStart, int32_t aEnd,
                 const DecodedNetwork& aNet, const CodeImage& b, int32_t bStart, int32_t bEnd,
                 const DecodedNetwork& bNet, RunVerdict& verdict);

}  // namespace quillcore
