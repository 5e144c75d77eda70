#pragma once
// The exported interface of the ladder code engine Quillcore18.
//
// Every export copies its input into the engine's working buffers, runs one
// worker and copies the results out. Code words (uint16_t arrays) are stored
// high byte first in memory, exactly as in the program image. Texts are
// zero-terminated GBK bytes. The engine is single-threaded: one call at a time.
// Symbols carry a leading underscore ("_GetNetLen"). Each export says what it returns.

#include <cstdint>

#include "quillcore/NodeRow.h"

using quillcore::CellAddrTable;
using quillcore::NetNodeRow;

namespace quillcore {
// *newWords of ChgMCV30ToV40Net for a network it cannot convert.
inline constexpr int32_t kNetworkRefused = -1;
}  // namespace quillcore

// A caller's list of program units for the cross-reference listing: each unit's
// name (GBK) with its start word address.
struct UnitList {
  int32_t count;
  const char* const* names;
  const int32_t* startWords;
};

extern "C" {

// Length in words of the network at code (which must hold 128 words), 0 when none starts there.
int32_t GetNetLen(const uint16_t* code) __asm__("_GetNetLen");
// Draws the network at code as node rows; *rowCount = rows made (1 with the error in row 0 on
// failure). Returns the translation error number, 0 for none.
int32_t CodeTranNode(const uint16_t* code, int32_t words, NetNodeRow* rows,
                     int32_t* rowCount) __asm__("_CodeTranNode");
// As CodeTranNode, for a network offered for editing: the drawing is compiled back with the
// engine's parameters and compared with the code. Where the compile would write other words,
// beyond the forms the engine reads on purpose as one drawing (each listed with its reason in
// the engine), the network comes back as the one row of a failed decode with error 32, so
// that it is kept as read. A drawing the compile refuses comes back drawn.
int32_t CodeTranNodeEdit(const uint16_t* code, int32_t words, NetNodeRow* rows,
                         int32_t* rowCount) __asm__("_CodeTranNodeEdit");
// Compiles rowCount rows (one or more networks) into code; on success writes the rows back
// (numbers, start words, flags), *words and the words (at most 128). 0 or an error; on error
// nothing is written and *words = 0.
int32_t NodeTranCode(NetNodeRow* rows, int32_t rowCount, uint16_t* code,
                     int32_t* words) __asm__("_NodeTranCode");
// True when text is refused as the operand of a contact or coil of NodeKind kind.
bool CheckNodePara(const char* text, int32_t kind) __asm__("_CheckNodePara");
// The operand check's error code (600-635) for a contact or coil operand, 0 = accepted.
int32_t CheckNodeParaCR(const char* text, int32_t kind) __asm__("_CheckNodeParaCR");
// True when text is refused as operand paramIndex of a box; false when accepted or when the
// box has no such operand. Stores rorLength.
bool CheckFunPara(const char* text, uint8_t isSpecial, uint8_t isD32, int32_t code, uint8_t paramIndex,
                  int32_t rorLength) __asm__("_CheckFunPara");
// Error code of CheckFunPara, 0 = accepted or no such operand.
int32_t CheckFunParaCR(const char* text, uint8_t isSpecial, uint8_t isD32, int32_t code, uint8_t paramIndex,
                       int32_t ignored, int32_t rorLength) __asm__("_CheckFunParaCR");
// Widens a narrow network to 22 columns: 0 done (rows written back), 1 refused (already wide).
int32_t GetLadScrnExp(NetNodeRow* rows, int32_t rowCount) __asm__("_GetLadScrnExp");
// Narrows a wide network to 11 columns: 0 done, 1 refused (narrow, or no room); rows untouched on 1.
int32_t GetLadScrnCmpr(NetNodeRow* rows, int32_t rowCount) __asm__("_GetLadScrnCmpr");
// Inserts an empty row before row (0..rowCount): 0 done, rowCount + 1 rows written back (the
// buffer must hold them); 1 refused (16 rows already, a step-box stack split), rows untouched.
int32_t GetLadRowExp(NetNodeRow* rows, int32_t rowCount, int32_t row) __asm__("_GetLadRowExp");
// Deletes an empty row: 0 done, rowCount - 1 rows written back; 1 refused, rows untouched.
int32_t GetLadRowCmpr(NetNodeRow* rows, int32_t rowCount, int32_t row) __asm__("_GetLadRowCmpr");
// Inserts a column at column (widening a narrow network when it needs room): 0 done, 1 refused.
int32_t GetLadColExp(NetNodeRow* rows, int32_t rowCount, int32_t column) __asm__("_GetLadColExp");
// Deletes a column that holds no element or box: 0 done, 1 refused, rows untouched.
int32_t GetLadColCmpr(NetNodeRow* rows, int32_t rowCount, int32_t column) __asm__("_GetLadColCmpr");
// Opens an empty cell at (row, column), shifting that row right: 0 done, 1 refused.
int32_t GetLadInsCont(NetNodeRow* rows, int32_t rowCount, int32_t row,
                      int32_t column) __asm__("_GetLadInsCont");
// Removes the cell at (row, column), closing the row: 0 done, 1 refused (a box cell, rfError).
int32_t GetLadDelCont(NetNodeRow* rows, int32_t rowCount, int32_t row,
                      int32_t column) __asm__("_GetLadDelCont");
// Number of listing entries (instructions other than layout records) of the network at code.
int32_t GetNetNMneLen(const uint16_t* code, int32_t words) __asm__("_GetNetNMneLen");
// Writes the mnemonic listing of the network at code into out: 28 characters a line (entry
// number and 'M', or 'S' with 0x8000 taken off a netNumber above 0x7FFF, on each entry's
// first line; 18 text columns; CR LF) and a zero byte. Returns the characters before the zero
// byte; out must hold 28 per line and one more.
int32_t GetNetNMne(const uint16_t* code, int32_t words, int32_t netNumber, char* out) __asm__("_GetNetNMne");
// Whether *code (an element, line, link or join; a box with isFunction) may be placed at
// (row, column): 0, or the edit code of the refusal (-1, 1, 301-345); *code may be rewritten
// (11/13, 12/14). Never writes the rows; message as ErrorCodeText leaves it for these codes.
int32_t ChkEditLimit(const NetNodeRow* rows, int32_t rowCount, int32_t row, int32_t column, uint32_t* code,
                     uint8_t isFunction, uint8_t isSpecial, char* message) __asm__("_ChkEditLimit");
// As ChkEditLimit, with the D and pulse forms of a box; on 0 the placed rows are written back.
int32_t GetEditLimitCR(NetNodeRow* rows, int32_t rowCount, int32_t row, int32_t column, uint32_t* code,
                       uint8_t isFunction, uint8_t isSpecial, uint8_t isD, uint8_t isPulse,
                       char* message) __asm__("_GetEditLimitCR");
// Checks text and stores it as operand paramIndex of the box whose operand column is
// (row, column); stores rorLength. 0: rows written back; else the operand error code (600-636)
// with its text in message, rows untouched.
int32_t GetFunParaCR(NetNodeRow* rows, int32_t rowCount, int32_t row, int32_t column, uint8_t paramIndex,
                     const char* text, char* message, int32_t rorLength) __asm__("_GetFunParaCR");
// The label (six characters and a zero byte) of the first LBL box in the rows; false when
// there is none (label empty).
bool GetNetNdLabStr(const NetNodeRow* rows, int32_t rowCount, char* label) __asm__("_GetNetNdLabStr");
// The label of the first LBL in the code, searched in its first `words` words (at most 128);
// false when there is none (label empty).
bool GetNetMcLabStr(const uint16_t* code, int32_t words, char* label) __asm__("_GetNetMcLabStr");
// The label and *target word of the first JMP or CALL box in the rows; false when there is
// none (label empty, *target = 0).
bool GetNetNdCJLabStr(const NetNodeRow* rows, int32_t rowCount, char* label,
                      int16_t* target) __asm__("_GetNetNdCJLabStr");
// The label and *target word of the first JMP or CALL in the first `words` words of the code
// (at most 128); false when there is none (label empty, *target = 0).
bool GetNetMcCJLabStr(const uint16_t* code, int32_t words, char* label,
                      int16_t* target) __asm__("_GetNetMcCJLabStr");
// Sets the engine parameters from the read-only register count, model code, OS word and flag
// byte, and re-patches the instruction tables; they hold for the following calls.
void SetLadSysPara(int32_t rorLength, uint8_t model, uint16_t os, uint8_t flags) __asm__("_SetLadSysPara");
// Lowest OS version word the program needs: its instructions, operands and configuration,
// from the layout's start (0x100 V2.0, 0x300 V3.0, 0x400 V4.0); 0 for an invalid header.
uint16_t GetLadVer(const uint16_t* image, int32_t words) __asm__("_GetLadVer");
// Converts an old-layout image's input configuration to the V2.0 form in place; false (image
// untouched) when it cannot be converted.
bool ChgLadV30ToV20(uint16_t* image, int32_t words) __asm__("_ChgLadV30ToV20");
// The same from the V2.0 to the V3.0 form.
bool ChgLadV20ToV30(uint16_t* image, int32_t words) __asm__("_ChgLadV20ToV30");
// 0 for a valid image header, 1 for an invalid one.
int32_t GetLadHeadSyntax(const uint16_t* image, int32_t words) __asm__("_GetLadHeadSyntax");
// True when only an MC model takes the program (its instructions, interrupt labels or
// configuration); true also for an invalid header.
bool GetLadIsMAMBType(const uint16_t* image, int32_t words) __asm__("_GetLadIsMAMBType");
// The step-ladder check alone: the mask of complete step loops (bit i for S i), 0 for an
// invalid header or after a step error. No findings; the image is not written.
uint8_t GetSTPSyntax(const uint16_t* image, int32_t words) __asm__("_GetSTPSyntax");
// Checks the whole program: *errors/*warnings are the limits going in (1-99, else 100) and the
// counts coming out; codes, cells (row in byte 0, column in byte 1) and 128-byte texts hold at
// most 100 findings (codes[0] = 0 and an empty text for none); omitMask leaves findings out.
// The image is written back with its repairs (BREAK targets, vector words, header bytes and
// sums). True when no error was found.
bool GetLadSyntax(uint16_t* image, int32_t words, int32_t* errors, int32_t* warnings, int32_t* codes,
                  int32_t* cells, char* texts, int32_t omitMask) __asm__("_GetLadSyntax");
// As GetLadSyntax with omit mask 0, the image not written back: *dataCount = the number of
// image bytes the check changed and, when above 0, data = the 100-entry list of (16-bit value,
// 16-bit offset), sorted by offset.
bool GetLadSyntaxDta(const uint16_t* image, int32_t words, int32_t* errors, int32_t* warnings, int32_t* codes,
                     int32_t* cells, char* texts, int32_t* dataCount,
                     uint8_t* data) __asm__("_GetLadSyntaxDta");
// Builds an old-layout image holding code into image (size at least 65,536 bytes); false, with
// image untouched, when size is smaller or the code does not fit below the system block.
bool MovCodeToLadBuf(const uint16_t* code, int32_t words, uint8_t* image,
                     int32_t size) __asm__("_MovCodeToLadBuf");
// Builds an old-layout image of code and checks it (GetLadSyntax, then GetLadSyntaxDta and the
// used-register maps, outputs discarded); the result of GetLadSyntaxDta, false when the code
// does not fit.
bool MovCodeForSyntax(const uint16_t* code, int32_t words) __asm__("_MovCodeForSyntax");
// Fills the two used-element maps of the program in image and copies 65,056 bytes of each to
// used and used2 (4 bytes an element, little-endian: bits by DRef, R0-R8071, D0-D4095); both are
// all zero for an invalid header. Always true.
bool GetUsedChk(const uint16_t* image, int32_t words, uint8_t* used, uint8_t* used2) __asm__("_GetUsedChk");
// Stores the search mask and reads text as a search text; false when it names nothing.
bool GetSchStrMask(const char* text, uint32_t mask) __asm__("_GetSchStrMask");
// Searches the network at code for pattern by mask from (fromRow, fromColumn, fromIndex), forward
// or backward; true with the next match in *row, *column, *index (pass them back to go on) and its
// listing in text (at most 18 characters and a zero byte) and, for a box operand, text2 (12 and a
// zero byte); false when nothing more matches or the text names nothing.
bool GetSchNetNode(const uint16_t* code, int32_t words, int32_t fromRow, int32_t fromColumn,
                   int32_t fromIndex, const char* pattern, uint32_t mask, uint8_t backward, int32_t* row,
                   int32_t* column, int32_t* index, char* text, char* text2) __asm__("_GetSchNetNode");
// The hint of an operand edit field (at most 300 bytes and the zero; pieces separated by CR LF):
// a box operand (isFunction) by special flag, code and paramIndex, or an element of NodeKind
// `code`. Always true; an element or operand without a kind gets an empty text.
bool GetPanoHintMsg(uint8_t isFunction, uint8_t isSpecial, uint8_t isD32, int32_t code, uint8_t paramIndex,
                    char* out) __asm__("_GetPanoHintMsg");
// Gives each timer of the code (below word `words`) the time base of its range: T0 up to
// T(start - 1) 0.01 s, the next `count` 0.1 s, the rest 1 s. True, with the code written back,
// when a timer changed; false (code untouched) when none did or start + count passes 256.
bool GetChgTMRCode(uint16_t* code, int32_t words, int32_t start, int32_t count) __asm__("_GetChgTMRCode");
// The text shown for operand paramIndex of the element or box at (row, column) (at most 256
// characters and the zero; the caller's buffer holds 257 bytes); false with an empty text when
// the cell shows no such operand or the first row holds a failed decode. Reads the caller's
// rows up to the row that holds the operand.
bool GetParaStrToDisp(const NetNodeRow* rows, int32_t row, int32_t column, uint8_t paramIndex,
                      char* out) __asm__("_GetParaStrToDisp");
// As GetParaStrToDisp; *attribute = a box operand's 32-bit value (extra word << 16 | word), a
// contact's or coil's reference low byte, 0 when there is no text.
bool GetParaStrToDispAR(const NetNodeRow* rows, int32_t row, int32_t column, uint8_t paramIndex, char* out,
                        int32_t* attribute) __asm__("_GetParaStrToDispAR");
// Loads an image for the checks that follow and keeps its configuration block; true when the
// header is invalid (image not analysed), false when loaded.
bool SetPLCCode(const uint16_t* image, int32_t words) __asm__("_SetPLCCode");
// Checks the replacement of `length` references from oldRef by those from newRef in the rows
// (rows not written): one report line (22-column head with both texts, the reason, CR LF) for
// each occurrence that cannot be replaced, or one line for a refused pair. Returns the lines.
int32_t CheckReplaceRef(const NetNodeRow* rows, int32_t rowCount, const char* oldRef, const char* newRef,
                        int32_t length, char* report) __asm__("_CheckReplaceRef");
// Replaces what CheckReplaceRef accepts, skips the rest and writes the rows back; returns the
// number replaced (0 with the rows untouched for a refused pair). A replaced timer takes the
// time base of its new number by the timer ranges of the image loaded last (SetPLCCode).
int32_t NetReplaceRef(NetNodeRow* rows, int32_t rowCount, const char* oldRef, const char* newRef,
                      int32_t length) __asm__("_NetReplaceRef");
// Number of BREAK instructions from word 0 below word `words` (taken unsigned).
int32_t GetBreakCnt(const uint16_t* image, int16_t words) __asm__("_GetBreakCnt");
// As GetBreakCnt, and the word address of each BREAK in addresses, which must hold as many
// entries as GetBreakCnt gives for the same image.
int32_t GetBreakAddress(const uint16_t* image, int16_t words, int16_t* addresses) __asm__("_GetBreakAddress");
// Number of MPARA instructions below word `words` (taken unsigned); counts[0..3] those of pulse
// outputs 0-3 (an MPARA of another output counts in the total only).
int32_t GetMPARACntPSONo(const uint16_t* image, int16_t words, int16_t* counts) __asm__("_GetMPARACntPSONo");
// Checks the program against a controller of OS target: instructions, operands and
// configuration it cannot take (only 17 when the layout holds more than the target's memory).
// Only the error limit and count; the image is not written. Always true.
bool TranLadderVer(const uint16_t* image, int32_t words, uint32_t target, int32_t* errors, int32_t* codes,
                   int32_t* cells, char* texts) __asm__("_TranLadderVer");
// CheckNodePara after setting the parameters as SetLadSysPara does (they stay set).
bool CheckNodeParaEx(const char* text, int32_t kind, uint8_t model, uint16_t os,
                     uint8_t flags) __asm__("_CheckNodeParaEx");
// CheckNodeParaCR after setting the parameters.
int32_t CheckNodeParaCREx(const char* text, int32_t kind, int32_t ignored, uint8_t model, uint16_t os,
                          uint8_t flags) __asm__("_CheckNodeParaCREx");
// CheckFunPara after setting the parameters.
bool CheckFunParaEx(const char* text, uint8_t isSpecial, uint8_t isD32, int32_t code, uint8_t paramIndex,
                    int32_t rorLength, uint8_t model, uint16_t os, uint8_t flags) __asm__("_CheckFunParaEx");
// CheckFunParaCR after setting the parameters.
int32_t CheckFunParaCREx(const char* text, uint8_t isSpecial, uint8_t isD32, int32_t code, uint8_t paramIndex,
                         int32_t ignored, int32_t rorLength, uint8_t model, uint16_t os,
                         uint8_t flags) __asm__("_CheckFunParaCREx");
// Sets the parameters as SetLadSysPara does (the read-only count kept; they stay set), then as
// GetPanoHintMsg.
bool GetPanoHintMsgEx(uint8_t isFunction, uint8_t isSpecial, uint8_t isD32, int32_t code, uint8_t paramIndex,
                      char* out, uint8_t model, uint16_t os, uint8_t flags) __asm__("_GetPanoHintMsgEx");
// Sets the parameters as SetLadSysPara does, then TranLadderVer for the resulting OS.
bool TranLadderVerEx(const uint16_t* image, int32_t words, uint8_t model, uint16_t os, uint8_t flags,
                     int32_t* errors, int32_t* codes, int32_t* cells,
                     char* texts) __asm__("_TranLadderVerEx");
// Stores label as the name of the label box at the head of the rows (its first six
// characters); the rows are written back in every case. True when stored.
bool ChangeLabel(NetNodeRow* rows, int32_t rowCount, const char* label) __asm__("_ChangeLabel");
// Length in words of operand paramIndex of a box, 0 when it has none or isFunction is 0.
int32_t GetFunPaLen(uint8_t isFunction, uint8_t isSpecial, uint8_t isD32, int32_t code, uint8_t paramIndex,
                    uint8_t mode) __asm__("_GetFunPaLen");
// True when text names a 32-bit counter operand.
bool ChkFunPaC32Bits(const char* text) __asm__("_ChkFunPaC32Bits");
// Clears the interrupt-vector and vector words that point at no fitting label or BREAK, and
// writes the image back when it did; true then, and for an invalid header (image untouched).
bool GetLBLVectAddrChk(uint16_t* image, int32_t words) __asm__("_GetLBLVectAddrChk");
// Lists (error 16, unsorted, cells 0) the instructions the V4.0 code no longer has, in the program
// area of the engine's last header check (run a check of the same image first). True when any.
bool ChkMCV30ToV40Del(const uint16_t* image, int32_t words, int32_t* errors, int32_t* warnings,
                      int32_t* codes, int32_t* cells, char* texts) __asm__("_ChkMCV30ToV40Del");
// Converts the program of an image from the V3.0 to the V4.0 code form and writes it back; true,
// also for an invalid header (image untouched); false, image untouched, when the program has no
// room to grow or holds a network ChgMCV30ToV40Net refuses.
bool ChgMCV30ToV40(uint16_t* image, int32_t words, int32_t ignored) __asm__("_ChgMCV30ToV40");
// Converts one network (code must have room for it to grow); true when anything changed, with
// the new code (*newWords words) written back and its rows on the V4.0 tables; false with
// nothing written, *newWords = *rowCount = 0, when nothing needed converting. False with
// nothing written and *newWords = kNetworkRefused for a network with an arithmetic or compare
// box that cannot take the second input V4.0 gives those boxes: it does not decode, its drawing
// does not write back as its code, or its drawing does not compile.
bool ChgMCV30ToV40Net(uint16_t* code, int32_t words, int32_t* newWords, NetNodeRow* rows,
                      int32_t* rowCount) __asm__("_ChgMCV30ToV40Net");
// Maps the elements of the edited code (newImage) to their byte addresses in the code before the
// edit (map, newWords words, 0xFFFF unmatched) and marks edge contacts, counters and pulse-form
// boxes (marks, newWords bytes); 1 when anything was mapped. Drawings of more than 48 rows are
// refused (0, nothing written).
uint8_t GetMCNodePosMov(const uint16_t* oldImage, int32_t oldWords, const uint16_t* newImage,
                        int32_t newWords, uint8_t editKind, int32_t row, int32_t column, uint8_t* marks,
                        uint16_t* map) __asm__("_GetMCNodePosMov");
// Judges an edited MC, MCE, SKP, SKPE or LBL box (rows[c].cells[d]) of the network at byte
// offsets a-b of the image against the new code (block, length words) and the rest of the
// program; option set means the box is deleted. 1 acceptable (message empty); 0 refused with the
// reason's text in message (at least 35 bytes), or empty for an invalid header.
int32_t GetRunEditSyntax(uint8_t option, const uint16_t* image, int32_t words, uint8_t* block, int32_t length,
                         int16_t a, int16_t b, const NetNodeRow* rows, int32_t rowCount, int32_t c, int32_t d,
                         char* message) __asm__("_GetRunEditSyntax");
// Checks an image edited while the controller runs, without the duplicate-use and incomplete
// findings (and without header and vector findings unless strict); writes the image back.
// True when nothing was found; false with the first finding's text, blanks thinned, in message
// (128 bytes).
bool GetRunEditCdSyntax(uint8_t strict, uint16_t* image, int32_t words,
                        char* message) __asm__("_GetRunEditCdSyntax");
// 1 when operand paramIndex of a function box takes a floating-point value, else 0.
uint8_t ChkFunPaFloatMsg(uint8_t isFunction, uint8_t isSpecial, uint8_t isD32, int32_t code,
                         uint8_t paramIndex) __asm__("_ChkFunPaFloatMsg");
// Sets the parameters, rebuilds the header of the image and corrects its fields from the program
// (copies back at most 512 bytes); true for an invalid header.
bool CorrectLadCode(uint8_t model, uint16_t os, uint8_t flags, uint16_t* image,
                    int32_t words) __asm__("_CorrectLadCode");
// The cross-reference table of the image's program as a stream of text lines, each its characters
// and a zero byte (options bit 0: listing numbers instead of network numbers; bit 1: instructions
// only). The lines from position *outLength on go to out while they fit in maxLength bytes;
// *outLength receives where the next call resumes. 1 when the stream ended in this call (or is
// empty), 0 when out is full; 0 also for an invalid header (nothing written). Unit lists may be
// null; a reference no unit holds is numbered from its program part's start.
uint8_t GetCrossRefViewT(const uint16_t* image, int32_t words, uint8_t options, int32_t linesPerPage,
                         int32_t maxLength, const UnitList* mainUnits, const UnitList* subUnits, char* out,
                         int32_t* outLength) __asm__("_GetCrossRefViewT");
// Decodes the network at code as CodeTranNode does and returns the code byte address of each
// cell's element and each instruction instead of the rows. Returns the translation error.
int32_t CodeTranXYAddrTab(const uint16_t* code, int32_t words, CellAddrTable* cells, int32_t* rowCount,
                          int32_t* positions, int32_t* count) __asm__("_CodeTranXYAddrTab");

}  // extern "C"
