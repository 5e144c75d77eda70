#pragma once
// Edit codes of the placement check: the edit-only codes a caller asks for and the
// reasons a placement is refused. They are returned as bare numbers, without texts.

namespace quillcore {

// Edit-only codes beside the NodeKind values of a plain edit.
enum EditRequest : unsigned {
  ekLineRun = 1,  // a horizontal line run through the empty cells around the cell
  ekLink = 11,    // a vertical link below the cell
  ekUnlink = 12,
  ekJoin = 13,  // a join of two stacked TO or FROM boxes
  ekUnjoin = 14,
};

enum EditRefusal : int {
  erUnavailable = -1,     // the instruction or element is not available for the model and OS
  erLineOnBox = 1,        // a line placed on a box cell
  erGroups = 301,         // the rows of a link or join belong to different editor groups
  erNoJoinPair = 309,     // no pair of stacked TO or FROM boxes to join, or column 0
  erNoUnjoinPair = 310,   // no joined pair to separate
  erLastColumn = 314,     // an element at column 21
  erOnBox = 320,          // an element on a box cell
  erNoRoom = 321,         // cells to the right, or the row, not empty
  erNoPort = 322,         // the cell left of a coil is a box cell without a port on this row
  erBoxColumn = 323,      // the box would start too far right
  erBranchBox = 324,      // a MC, SKP, JMP or CALL box (or a coil) the edit would join with
  erBoxRowStart = 325,    // a further box row starts with a single-row box of its own
  erBoxRowError = 326,    // a further box row carries rfError
  erWidths = 327,         // rows of different width
  erBelowStart = 328,     // the row below starts with a single-row box of its own
  erBelowBranch = 329,    // the row below has a MC, SKP, JMP or CALL box
  erBoxLink = 330,        // a box cell at the link, or a link at the box's entry column
  erSpan = 331,           // the network would span more than 16 rows (or more rows than handed in)
  erRowError = 332,       // the target row, or the row below, carries rfError
  erColumnZero = 333,     // a vertical link or join at column 0
  erOutputColumn = 334,   // an element or line at the output column (beyond column 9 in a narrow row)
  erNotColumnZero = 335,  // a box that stands at column 0 asked for elsewhere
  erNotFirstRow = 336,    // MC, SKP, JMP or CALL not on the network's first row
  erRailBelow = 342,      // the step rail already continues below the first row
  erNoRail = 344,         // no step rail to remove
  erRailBox = 345,        // the row after the step rail starts with a box
  erLabelsOff = 348,      // label instructions are not enabled (the older coding is in force)
};

}  // namespace quillcore
