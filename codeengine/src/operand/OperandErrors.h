#pragma once
// Result codes of operand reading and checking (their texts: OperandMessages.cpp).

namespace quillcore {

enum OperandError : int {
  kErrLabelLength = 600,    // label over 6 characters
  kErrTooManyDigits = 601,  // over 12 (text) or 15 characters
  kErrOver256 = 602,
  kErrBadCharacter = 603,
  kErrDigits = 604,      // bad digits or constant range
  kErrConstRange = 605,  // range of the wide constant kinds
  kErrClass = 606,       // the kind does not take this class of operand
  kErrHAlone = 607,
  kErrStep4 = 608,
  kErrGroupStep = 609,  // word group not a multiple of 8
  kErrNegative = 610,
  kErrLeading = 611,  // wrong letter after W, or a bad D number
  kErrNeedsV3 = 612,
  kErrRange = 613,
  kErrLastReg = 615,  // 32-bit operand on the last register of an area
  kErrBlock = 616,    // operand block leaves its area
  kErrNoIndex = 617,
  kErrIndexOwner = 618,  // V/Z after a non-R text
  kErrDestIndex = 619,
  kErrDecDigits = 620,  // too many decimal digits, or a bad float
  kErrHexDigits = 621,
  kErrSetPoint = 622,
  kErrSpecialRelay = 623,
  kErrRorEdge = 625,  // 32-bit operand across the read-only boundary
  kErrNoOperand = 627,
  kErrTooManyParams = 628,  // operand index beyond the box's operands
  kErrParamRow = 629,       // the box row of the operand does not hold it
  kErrParamColumn = 630,    // the cell is not a box's operand column
  kErrUpdateOS = 632,
  kErrNeedsMC = 633,
  kErrBell = 634,  // constant out of range for most kinds
  kErrNeedsV4 = 635,
};

}  // namespace quillcore
