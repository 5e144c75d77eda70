#pragma once
// The engine's fixed vocabulary beside the instruction mnemonics: reserved
// interrupt label names and their vector slots, symbolic operand names,
// mnemonic lookups for search texts, and a few facts of the program image.

#include <cstdint>
#include <string>
#include <string_view>

#include "frame/Buffers.h"
#include "instr/DecodedInstr.h"

namespace quillcore {

struct Workspace;

// What the image facts keep between the calls of one export: the configuration
// block copied from the image, and the OS versions the program checks require.
struct ImageFactsState {
  uint8_t configBlock[128];
  int configOffset;
  uint16_t requiredOS;     // the program as a whole
  uint16_t instructionOS;  // the instructions met so far
};

// ---- Image facts (by the layout of the loaded image) ----
int VectorTableBase();                        // 304 in a V4.0 image, 26416 otherwise
int VectorSearchEnd();                        // 43008 / 26416
int ImageGeneration(const CodeImage& image);  // 1024 V4.0; 768 old layout tagged S/T/U/V; else 512
// Interrupt input configuration bytes (X15 down to X8, X7 down to X0), by OS word.
int InputConfigHighOffset();  // 412 from OS 0x400, 26524 below
int InputConfigLowOffset();   // 464 / 26576

// ---- Configuration block (128 bytes of the reference image) ----
void SaveConfigBlock(Workspace& ws);
// Writes the saved block back into the reference image when its signature is
// present; false otherwise.
bool RestoreConfigBlock(Workspace& ws);
// High-speed counter slot 0-3 is configured as a timer (HST).
bool IsTimerSlot(Workspace& ws, int slot);
// The interrupt of interrupt-source index 2-33 is configured in the image.
bool InterruptInputEnabled(const CodeImage& image, int index);

// ---- Required OS accumulators of the program checks ----
void RaiseRequiredOS(ImageFactsState& facts, uint16_t v);
void RaiseInstructionOS(ImageFactsState& facts, uint16_t v);

// ---- Reserved interrupt label names ----
// Vector slot (image byte offset) of a label name, 0 when it names none.
int VectorOfName(const CodeImage& image, std::string_view name, bool strict);
int VectorOfNameExt(std::string_view name);
bool IsReservedIntName(Workspace& ws, std::string_view name);
// Raises the required OS to 0x300 when the slot or name needs it.
void NeedsV3Vector(ImageFactsState& facts, int slot, std::string_view name);
// Searches the vector area downwards for a word equal to value.
bool FindVectorWord(const CodeImage& image, uint16_t value, int* slot);
// "HSC2I" <-> "HST2I" by the configuration of the slot.
std::string HscNameToTimer(Workspace& ws, std::string_view name);

// ---- Symbolic operand names ----
// The number a symbolic operand text stands for in an operand of this kind
// (141-144), or -1.
int SymbolicOperandValue(Workspace& ws, int kind, std::string_view text);
// The printed name of value in an operand of this kind, or empty.
std::string SymbolicOperandName(Workspace& ws, int kind, int value);

// ---- Instructions ----
// The mnemonic entry of a function: whole ("08 _.MOV") or the name alone.
std::string MnemonicText(bool whole, int number);
// A search text naming a function ("F8", or a five-character name padded with
// blanks, or ADD/SUB/MUL/DIV); an "F" text is replaced by the name.
bool FunctionOfText(std::string& text, int* number);
// The instruction cannot run on the engine's OS version (raise: pass its
// lowest OS to the instruction accumulator first).
bool InstructionOffOS(ImageFactsState& facts, bool isFunction, bool isSpecial, int code, bool raise);
// Decodes the instruction at an image byte address of the program area; true
// on failure (-1, outside the program, or no instruction there).
bool DecodeAt(const Workspace& ws, int32_t byteAddress, DecodedInstr* out);

}  // namespace quillcore
