#pragma once
// Translation and drawing error numbers: the results of decoding a network into
// rows (validation and placement) and of compiling rows into code. 0 is none.
// Numbers below 110 are also indexes of the translation message list.

namespace quillcore {

enum TranslationError : int {
  teNone = 0,

  // Sequence validation of a decoded network (and the placement, where marked).
  teNoOrg = 1,            // no ORG (or LD/AND...) before; also a class that cannot be placed
  teAfterFunction = 2,    // the instruction may not follow a function box or counter
  teAfterOutput = 3,      // ... an OUT or a timer
  teAfterOutTr = 4,       // ... an OUT TR
  teAfterLdTr = 5,        // ... an LD TR
  teFoWithoutBox = 6,     // LD FO with no box before it
  teFoRange = 7,          // FO number not below the box's output count
  teFoTwice = 8,          // the same FO twice after one box
  teFoTwoOutputs = 9,     // two OUTs after one LD FO
  teOutWithoutFo = 10,    // an OUT after a box with outputs, without LD FO
  teAfterBranchBox = 11,  // anything after MC, SKP, JMP, CALL
  teTrTwice = 12,         // OUT TR of a number already set
  teTrUnset = 13,         // LD TR of a number no OUT TR set
  teTooManyBlocks = 14,   // more than 16 open LD blocks
  teUnpairedLd = 15,      // placement: an LD block nothing closes
  teTrPairing = 16,       // placement: LD TR closed by ANDLD (or a TR number past the table)
  teOrLdUnpaired = 17,    // ORLD without an open LD
  teAndLdUnpaired = 18,   // ANDLD without an open LD
  teBlockOpen = 19,       // an LD block is still open; placement: TR inside a block right of the rail
  teBoxInputs = 20,       // too few LD blocks for the box's inputs

  // Placement of a validated network.
  teRows = 21,           // the drawing needs more than 16 rows
  teContactColumn = 22,  // a contact would stand in the coil column
  teBoxColumn = 23,      // a box or output box would start right of column 18
  teIncomplete = 24,     // an instruction runs past the end of the code handed in
  teInputPath = 26,      // an input path of a multi-input box touches another path
  teBoxEdge = 27,        // a vertical line touches the edge of a box or output
  teJoinAtTr = 28,       // an OR or ORLD joins at an OUT TR point
  teJoinColumn = 29,     // an OR or ORLD cannot be drawn
  teTrBackwards = 30,    // LD TR would draw backwards
  teCrossing = 31,       // a branch, TR or FROM line would cross an element
  // The drawing would not say what the code does: a compile would write words
  // that run otherwise than the code holds (runs/CompareRuns.h), or whose run
  // cannot be decided, or the code stands where the compiler never writes it.
  teWrittenOtherwise = 32,
  // A word the decoder cannot read (DecodedInstr's icUnreadable): a high byte 0x20-0x3F,
  // a function code of the other OS generation, an extension word of no instruction.
  teUnreadable = 33,
  teNetworkLength = 36,  // network longer than 128 (256 from OS 0x400) words
  teStepOutput = 50,     // an output in a step network before its STP
  teToPlace = 54,        // TO after an instruction it may not follow
  teOccupied = 313,      // a cell needed for an element or box is taken

  // Drawing checks before compiling.
  teInputMarks = 100,       // a box's input marks not on its first input rows
  teOperandSlot = 101,      // an operand slot beyond the instruction's operand count
  teOutputMarks = 102,      // a box's output marks not on its first output rows
  teBoxRight = 103,         // a compare box out of order, or a wrong cell right of a box
  teLinks = 110,            // vertical links disagree, or paths the walk cannot follow
  teBoxLinks = 111,         // a vertical link where it may not stand (first row, box cells)
  teBoxPlace = 112,         // a box neither in column 0 nor in the box column
  teBoxStack = 115,         // a box link between boxes that are not alike
  teColumnZero = 120,       // something in column 0 that may not stand there
  teCoilAfterBranch = 121,  // a coil after a row with MC, SKP, BREAK, JMP or CALL
  teSpecialAfterBranch = 122,
  teFunctionAfterBranch = 123,

  // Compiling.
  teNesting = 307,        // more than 15 nested LD blocks
  teCodeLength = 308,     // more than 64 code words (OS below 0x400)
  teStepStack = 311,      // an element beside stacked step boxes
  teSpan = 331,           // the network spans more than 16 rows
  teJumpInSteps = 338,    // MC, SKP or JMP in a step network
  teStepColumns = 339,    // columns 0-2 of a step network hold what they may not
  teStpBelow = 340,       // an STP below the network's first row
  teStepOutputs = 341,    // an output other than a step box after the transition
  teStepLineEnd = 343,    // a branch joins the row where the step line ends
  teStepOrder = 345,      // STP after STP or FROM, or FROM after STP, in column 0
  teStepBoxAbove = 346,   // a step box above the end of the step line
  teLooseStepBox = 347,   // step boxes in a network without STP or FROM
  teCodeLength400 = 350,  // more than 128 code words (from OS 0x400)

  // The compile's own check of what it wrote: rows are refused rather than changed.
  teUndecodable = 351,       // the code compiled from the rows would not decode
  teRedrawnOtherwise = 352,  // it would decode to other cells, operands, links or texts
  teRowFields = 353,         // a row's network number, start word or text length out of range
};

}  // namespace quillcore
