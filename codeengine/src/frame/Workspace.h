#pragma once
// Everything one export works on, in one place: the images, the node rows, the
// decoded and emitted instructions and the state of the program checks. The
// exports own the one workspace (EngineWorkspace) and hand it to the workers;
// workers take what they need of it as parameters and keep no state of their own.
//
// Between calls the engine keeps only its parameters (EngineParams.h), the
// instruction tables as last patched (tables/Tables.h) and what the last call
// left here.

#include "check/Findings.h"
#include "frame/Buffers.h"
#include "image/ImageHeader.h"
#include "ladder/FormList.h"
#include "runs/CompareRuns.h"
#include "search/SearchState.h"
#include "usemap/UseMaps.h"
#include "vocab/Vocabulary.h"

namespace quillcore {

// A decode's own buffers: where the compile draws the code it wrote, to compare.
struct DecodeScratch {
  CodeImage image;
  DecodedNetwork network;
  RowBuffer rows;
  CellAddrTable cells;
};

// How the last check of a drawing decided.
enum class WriteBackPath : uint8_t {
  Words,            // the compile wrote the words read
  Comparison,       // other words: the comparison of what both run
  Foreign,          // the compile refused the drawing; code it never writes where it stands
  EachInstruction,  // the compile refused the drawing; each instruction written by itself
  Split,            // the compile wrote other than one network
};

// The check that a drawing writes back as its code: the rows as decoded, the code the
// compile wrote and its instructions, both instruction lists as compared instruction by
// instruction, and the comparison of what both run with its verdict.
struct WriteBackCheck {
  RowBuffer drawn;
  CodeImage image;
  DecodedNetwork network;
  FormList original;
  FormList compiled;
  RunComparison runs;
  RunVerdict verdict;
  WriteBackPath path = WriteBackPath::Words;
};

struct Workspace {
  CodeImage image;         // the working image
  CodeImage refImage;      // the caller's image as given, while a check or conversion changes `image`
  RowBuffer rows;          // the node rows going in and out
  CellAddrTable cells;     // code byte address of the element in each cell, -1 for none
  DecodedNetwork network;  // the network decoded last
  EmittedCode emitted;     // the code compiled last
  CheckState check;        // findings of the program checks
  ProgramInfo program;     // what the header check read
  ImageFactsState facts;   // configuration block copy, required OS versions
  SearchState search;      // the search mask and the pattern of the last search text
  UseMaps useMaps;         // how the program of the last used-element check uses each element
  DecodeScratch redraw;    // the compile's check of its own code
  WriteBackCheck guard;    // the check that a drawing offered for editing writes back
};

// The workspace of the exports. Workers never call this: they are given it.
Workspace& EngineWorkspace();

}  // namespace quillcore
