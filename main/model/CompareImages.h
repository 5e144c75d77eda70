#pragma once
// The comparison of the project's program image with the controller's copy
// (SpareMem): networks aligned into difference records, every other
// differing byte counted by the area of program memory it lies in, the
// read-only registers word by word and the element comments entry by entry.
// Pure: the caller reads the controller, asks for passwords and shows the
// outcome.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/TPLCMem.h"

namespace plc_compare {

// One network of a flat list: its first code byte and its length in bytes.
struct NetSpan {
  uint16_t address = 0;
  uint16_t length = 0;
};

// One aligned difference: address 0 on a side means the network is missing there.
struct NetDiffRecord {
  uint16_t projectAddress = 0;
  uint16_t plcAddress = 0;
  uint16_t projectIndex = 0;
  uint16_t plcIndex = 0;
};

inline constexpr int kMaxNetDiffs = 100;
inline constexpr size_t kRorBits = 3072, kCommentBits = 25024;

struct CompareResult {
  int32_t sysArch = 0;     // system-block bytes not counted elsewhere
  int32_t sysSet = 0;      // syntax, model and station
  int32_t sysUser = 0;     // I/O configuration and allocation
  int32_t rorWords = 0;    // bits of the ROR bitmap (the report counts them)
  int32_t mainNets = 0;    // records of the main program
  int32_t subNets = 0;     // records of the sub-programs
  int32_t otherArea = 0;   // between the program end and the end of the program area
  int32_t comments = 0;    // elements whose comments differ
  int32_t lblVectors = 0;  // label-vector area
  int32_t intVectors = 0;  // interrupt vector addresses
  bool subProtected = false;
  uint8_t rorBitmap[kRorBits / 8] = {};
  uint8_t commentBitmap[kCommentBits / 8] = {};
};

inline bool TestBit(const uint8_t* map, size_t n) { return (map[n / 8] >> (n % 8) & 1) != 0; }

// The code of an empty network: 5F EB.
bool IsEmptyNetCode(uint16_t length, const uint8_t* code);

// The networks from an address until the engine finds no more (an end mark,
// the image's end); end is where the walk stopped.
std::vector<NetSpan> BuildNetList(const TPLCMem& image, uint32_t from, uint32_t& end);

// Aligns the project's list P with the controller's list Q into at most
// kMaxNetDiffs records; their count.
int AlignNetworks(const TPLCMem& project, const std::vector<NetSpan>& p, const TPLCMem& plc,
                  const std::vector<NetSpan>& q, NetDiffRecord* records);

// Counts a differing byte at address a by the project image's layout.
void ClassifyByteDiff(CompareResult& result, const TPLCMem& project, uint16_t cpuType, uint32_t a);

// One comment entry of an image: its DocRef and where its text lies.
struct CommentEntry {
  uint16_t docRef = 0;
  uint32_t text = 0;
  uint32_t length = 0;
};
// The entries of an image's comment area, read inside that area only.
std::vector<CommentEntry> ParseComments(const TPLCMem& image);
// The first entry with that DocRef; null when there is none.
const CommentEntry* FindComment(const std::vector<CommentEntry>& entries, uint16_t docRef);
// The text of an entry, at most 16 bytes of it (empty for none).
std::string CommentText(const TPLCMem& image, const CommentEntry* entry);
// Marks the elements whose comments differ; their count.
int CompareComments(CompareResult& result, const TPLCMem& project, const TPLCMem& plc);

struct CompareInput {
  const TPLCMem& project;
  const TPLCMem& plc;  // the controller's program in an image of its own
  uint16_t cpuType = 0;
  uint32_t start = 0, length = 0;  // the range read from the controller
  bool subProtected = false;       // either side's sub-programs are password protected
  // Each differing byte that the byte comparison looks at (debug trace).
  std::function<void(uint16_t address, uint8_t project, uint8_t plc)> onByte;
};

struct CompareOutcome {
  CompareResult result;
  NetDiffRecord mainRecords[kMaxNetDiffs] = {};
  NetDiffRecord subRecords[kMaxNetDiffs] = {};
  // The project's flat lists, for naming networks in the report.
  std::vector<NetSpan> projectMain, projectSub;
  bool different = false;
};

void CompareImages(const CompareInput& in, CompareOutcome& out);

}  // namespace plc_compare
