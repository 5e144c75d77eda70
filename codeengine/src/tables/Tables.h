#pragma once
// The working instruction tables (patched copies of the stored tables) and their lookups.
// Every lookup takes the special flag and the instruction number (function number 0-220,
// or special kind 0-12 with the flag); operand indexes are in code order unless named
// display positions. The stored per-operand data (kind rows, the per-operand bits of
// flags 2-4 and of the 16-bit widths, block lengths, name rows) lists the operands as the
// box shows them; the lookups find an operand there through the function's order row.

#include <cstdint>

#include "instr/DecodedInstr.h"
#include "instr/Numbers.h"
#include "tables/TableTypes.h"

namespace quillcore {

struct InstructionTables {
  std::array<AttrRow, 256> attr;
  std::array<FunctionRow, kFunctionCount> functions;
  std::array<SpecialRow, kSpecialCount> specials;
  std::array<KindRow, kFunctionCount> kinds;
  std::array<NameRow, kNameRowCount> names;
  std::array<OrderRow, kOrderRowCount> orders;

  bool operator==(const InstructionTables&) const = default;
};

// The tables as last patched; the stored values until the first patch.
extern InstructionTables gTables;

struct BoxShape {
  int rows;
  int inputs;
  int outputs;
};

// The function row of a number, or nullptr for a number without an instruction.
const FunctionRow* FindFunction(int number);
const SpecialRow* FindSpecial(int kind);

BoxShape GetBoxShape(bool special, int number);
int GetOperandCount(bool special, int number);
bool HasEndMark(bool special, int number);
bool IsPulseAllowed(bool special, int number);
uint16_t GetMinOS(bool special, int number);
uint16_t GetMaxOS(bool special, int number);
// OS range of a drawing element by NodeKind.
uint16_t GetElementMinOS(int nodeKind);
uint16_t GetElementMaxOS(int nodeKind);
// OperandKind of a drawing element's operand, -1 when it has none.
int GetElementOperandKind(int nodeKind);
// Code byte of the 16-bit or 32-bit form; kNone16 when that form does not exist.
uint16_t GetCodeByte(bool special, int number, bool d32);
// OperandKind of operand index, -1 when there is none.
int GetOperandKind(bool special, int number, int index);
// Name index (into kOperandNames) of a display position, kNone8 when none.
int GetOperandName(int number, int position);
// Display order: code position of the operand shown at display position, -1 beyond the last;
// nullptr when the function is not reordered.
const OrderRow* GetOrderRow(bool special, int number);

bool IsTwoWordOperand(bool special, bool d32, int number, int index);
bool IsDoubleOperand(bool special, bool d32, int number, int index);
bool IsIndexable(bool special, int number, int index);
bool IsFloatOperand(bool special, int number, int index);
// The communication instructions, whose operands carry a mode word.
bool IsModeOperandFunction(int number);
// Operand kinds that name registers (the only ones with block lengths).
bool IsRegisterKind(int kind);

// Length in words of one operand (the GetFunPaLen export).
int GetFunPaLen(bool isFunction, bool isSpecial, bool isD32, int number, int paramIndex, int mode);

// The attribute row of the extension code byte as a floating-point, compare or other
// extension instruction (the text definition among them) reads and writes it.
AttrRow ScratchEntryFloat(int number);
AttrRow ScratchEntryCompare(bool d32);
AttrRow ResetScratchEntry();
// The attribute row an instruction of code byte `code` uses: the table's row, or for
// the extension code the row of the instruction behind it.
AttrRow AttrOf(uint8_t code, int number, bool d32);

// How the operands of function `number` stand in its code words on the engine's OS.
const LayoutRow& GetLayoutRow(int number);

// What an operand names, by OperandKind.
enum class OperandRole : uint8_t { None, Register, Constant, Bit };

struct OperandInfo {
  int kind;
  bool omitted;
  bool constant;
  bool twoWords;
  OperandRole cls;
};

// Operand n (code order) of a decoded function or special instruction.
OperandInfo GetOperandInfo(const DecodedInstr& d, int n);
// The decoded instruction has an omitted operand (by the rules of functions 81 and 86).
bool HasOmittedOperands(const DecodedInstr& d);
// A value that an operand kind of 40 or below treats as a constant.
bool IsSmallConstant(int kind, uint16_t value);

}  // namespace quillcore
