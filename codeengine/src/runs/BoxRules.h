#pragma once
// What the controller does with each function code (the byte after the head's 0xF_
// byte): its length, how its handler treats the enable input and a refused operand,
// which result bits a run may set, and what each operand word is to it. The comparison
// of two codes reads boxes only through this table.

#include <array>
#include <cstdint>

namespace quillcore {

// How a handler goes about its work; the plain family covers every box that looks at its
// enable input first, the others are modelled one by one.
enum class BoxFamily : uint8_t {
  Plain,          // enable off, refused operand, run: the columns of the row say what happens
  Move,           // MOV, MOV/: a plain box whose value is known when its source is
  ContactTimer,   // .01S, .1S, 1S: a T contact and its edges on every call
  RegisterTimer,  // T.01S, T.1S, T1S: runs on every call; 32-bit with head bit 0x0200
  Counter,        // C16, C32: a C contact and its edges on every call
  UpDownCounter,  // UDCTR: runs on every call
  ShiftRegister,  // BSHF: clear works with the enable off
  PointerClear,   // R->T, T->R, T->T, MBRD, MBWR: clear of the pointer works with the enable off
  Search,         // R-T_S, T-T_C, MCMP: the pointer is looked at before the enable
  Gray,           // G->B, B->G: 32-bit with head bit 0x0200
  ZoneWrite,      // Z-WR: bits, or registers with head bit 0x0200
  BlockCompare,   // BKCMP: one result bit per range, written into the bit area
  TenKey,         // TKEY: latch bits cleared with the enable off
  Ramp,           // RAMP, RAMP2: run on every call
  Crc16,          // CRC16
  SetReset,       // SET (value 1), RST (value 0): a bit, or a register with head bit 0x0100
  Toggle,         // TOGG
  Difu,           // DIFU
  Difd,           // DIFD
  End,            // END: run state 3 with power
  EndOfCode,      // the end-of-code word: run state 3
  MasterControl,  // MC
  Skip,           // SKP
  BlockEnd,       // MCE, SKPE
  Jump,           // JMP, CALL, BREAK: with power, on to a target the program area holds
  Return,         // RTS, NEXT: on to a position a stack holds
  NoOp,           // RTI, FOR, RSWDT: nothing the network can see
  StepInit,       // STPI
  Step,           // STP
  StepFrom,       // FROM
  StepTo,         // TO
  StepEnd,        // STPEND
  Float,          // code 0x7F: floating point, compare contacts, text definition
  Unknown,        // no handler in the controller's rules: any effect a box may have
  Abort,          // no known length: the scan ends there
  Count,
};

// What a family does beside computing: whether it changes where the interpreter goes on
// (the run state, a jump, the end of the scan), and whether every effect it has is a bit
// or a state the comparison follows (then its power need not be compared at the call).
struct FamilyTraits {
  bool changesFlow;
  bool followedWhole;
};
FamilyTraits TraitsOf(BoxFamily f);

enum class OffResult : uint8_t { NotExecuted, Zero };
enum class RefusedResult : uint8_t { NotExecuted, Zero, One, Two };

// What an operand word is to the handler. Value words are constants when the head has
// the row's mask (shifted left by 8), otherwise register references; the 32-bit value
// takes two words, its register named by the second.
enum class UseRole : uint8_t {
  None,
  Value,      // a 16-bit value: constant (mask) or register
  Value32,    // a 32-bit value in two words
  Read,       // a register read, `words` words
  Write,      // a register written, `words` words
  Modify,     // a register read and written
  Count,      // a count or position: an immediate word, or a register that holds it
  Table,      // a block of registers read, its length known only at run time
  TableOut,   // a block written
  KeyBits,    // ten bits read from this bit number (TKEY)
  LatchBits,  // ten bits written from this bit number (TKEY)
  BitRange,   // bits written from this bit number, as many as a count gives (BKCMP)
  Immediate,  // a word that names nothing (an option, a mode, a file offset)
};

struct OperandUse {
  UseRole role = UseRole::None;
  uint8_t word = 0;   // operand word index after the head
  uint8_t words = 1;  // for Read, Write, Modify; the constant mask for Value and Value32
};

inline constexpr int kSlots = 7;

struct BoxRule {
  const char* name;
  BoxFamily family;
  uint8_t length;  // bytes with the head; 0: the handler works it out
  uint8_t enable;  // input bit of the enable input (bit 0 = the last input)
  OffResult off;
  RefusedResult refused;
  uint8_t results;  // result bits a run may set
  bool oneHot;      // a run sets exactly one of them (compare results)
  bool mayRefuse;   // it may refuse for the values it reads, whatever its operand words
  std::array<OperandUse, kSlots> slots;
};

// The row of a function code.
const BoxRule& RuleOf(uint8_t code);

// The input bit whose rising edge a box of this code takes in the pulse form.
unsigned TopInputBit(uint8_t code);

}  // namespace quillcore
