#pragma once
// The exported interface of the ladder code engine Quillcore18.
//
// Every export copies its input into the engine's working buffers, runs one
// worker and copies the results out. Code words (uint16_t arrays) are stored
// high byte first in memory, exactly as in the program image. Texts are
// zero-terminated GBK bytes. The engine is single-threaded: one call at a time.
// Symbols carry a leading underscore ("_GetNetLen").

#include <cstdint>

#include "quillcore/NodeRow.h"

using quillcore::CellAddrTable;
using quillcore::NetNodeRow;

// A caller's list of program units for the cross-reference listing: each unit's
// name (GBK) with its start word address.
struct UnitList {
  int32_t count;
  const char* const* names;
  const int32_t* startWords;
};

extern "C" {

int32_t GetNetLen(const uint16_t* code) __asm__("_GetNetLen");
int32_t CodeTranNode(const uint16_t* code, int32_t words, NetNodeRow* rows, int32_t* rowCount)
    __asm__("_CodeTranNode");
int32_t NodeTranCode(NetNodeRow* rows, int32_t rowCount, uint16_t* code, int32_t* words)
    __asm__("_NodeTranCode");
bool CheckNodePara(const char* text, int32_t kind) __asm__("_CheckNodePara");
int32_t CheckNodeParaCR(const char* text, int32_t kind) __asm__("_CheckNodeParaCR");
bool CheckFunPara(const char* text, uint8_t isSpecial, uint8_t isD32, int32_t code,
                  uint8_t paramIndex, int32_t rorLength) __asm__("_CheckFunPara");
int32_t CheckFunParaCR(const char* text, uint8_t isSpecial, uint8_t isD32, int32_t code,
                       uint8_t paramIndex, int32_t ignored, int32_t rorLength)
    __asm__("_CheckFunParaCR");
int32_t GetLadScrnExp(NetNodeRow* rows, int32_t rowCount) __asm__("_GetLadScrnExp");
int32_t GetLadScrnCmpr(NetNodeRow* rows, int32_t rowCount) __asm__("_GetLadScrnCmpr");
int32_t GetLadRowExp(NetNodeRow* rows, int32_t rowCount, int32_t row) __asm__("_GetLadRowExp");
int32_t GetLadRowCmpr(NetNodeRow* rows, int32_t rowCount, int32_t row) __asm__("_GetLadRowCmpr");
int32_t GetLadColExp(NetNodeRow* rows, int32_t rowCount, int32_t column) __asm__("_GetLadColExp");
int32_t GetLadColCmpr(NetNodeRow* rows, int32_t rowCount, int32_t column)
    __asm__("_GetLadColCmpr");
int32_t GetLadInsCont(NetNodeRow* rows, int32_t rowCount, int32_t row, int32_t column)
    __asm__("_GetLadInsCont");
int32_t GetLadDelCont(NetNodeRow* rows, int32_t rowCount, int32_t row, int32_t column)
    __asm__("_GetLadDelCont");
int32_t GetNetNMneLen(const uint16_t* code, int32_t words) __asm__("_GetNetNMneLen");
int32_t GetNetNMne(const uint16_t* code, int32_t words, int32_t netNumber, char* out)
    __asm__("_GetNetNMne");
int32_t ChkEditLimit(const NetNodeRow* rows, int32_t rowCount, int32_t row, int32_t column,
                     uint32_t* code, uint8_t isFunction, uint8_t isSpecial, char* message)
    __asm__("_ChkEditLimit");
int32_t GetEditLimitCR(NetNodeRow* rows, int32_t rowCount, int32_t row, int32_t column,
                       uint32_t* code, uint8_t isFunction, uint8_t isSpecial, uint8_t isD,
                       uint8_t isPulse, char* message) __asm__("_GetEditLimitCR");
int32_t GetFunParaCR(NetNodeRow* rows, int32_t rowCount, int32_t row, int32_t column,
                     uint8_t paramIndex, const char* text, char* message, int32_t rorLength)
    __asm__("_GetFunParaCR");
bool GetNetNdLabStr(const NetNodeRow* rows, int32_t rowCount, char* label)
    __asm__("_GetNetNdLabStr");
bool GetNetMcLabStr(const uint16_t* code, int32_t words, char* label) __asm__("_GetNetMcLabStr");
bool GetNetNdCJLabStr(const NetNodeRow* rows, int32_t rowCount, char* label, int16_t* kind)
    __asm__("_GetNetNdCJLabStr");
bool GetNetMcCJLabStr(const uint16_t* code, int32_t words, char* label, int16_t* kind)
    __asm__("_GetNetMcCJLabStr");
void SetLadSysPara(int32_t rorLength, uint8_t model, uint16_t os, uint8_t flags)
    __asm__("_SetLadSysPara");
uint16_t GetLadVer(const uint16_t* image, int32_t words) __asm__("_GetLadVer");
bool ChgLadV30ToV20(uint16_t* image, int32_t words) __asm__("_ChgLadV30ToV20");
bool ChgLadV20ToV30(uint16_t* image, int32_t words) __asm__("_ChgLadV20ToV30");
int32_t GetLadHeadSyntax(const uint16_t* image, int32_t words) __asm__("_GetLadHeadSyntax");
bool GetLadIsMAMBType(const uint16_t* image, int32_t words) __asm__("_GetLadIsMAMBType");
uint8_t GetSTPSyntax(const uint16_t* image, int32_t words) __asm__("_GetSTPSyntax");
bool GetLadSyntax(uint16_t* image, int32_t words, int32_t* errors, int32_t* warnings,
                  int32_t* codes, int32_t* cells, char* texts, int32_t omitMask)
    __asm__("_GetLadSyntax");
bool GetLadSyntaxDta(const uint16_t* image, int32_t words, int32_t* errors, int32_t* warnings,
                     int32_t* codes, int32_t* cells, char* texts, int32_t* dataCount,
                     uint8_t* data) __asm__("_GetLadSyntaxDta");
bool MovCodeToLadBuf(const uint16_t* code, int32_t words, uint8_t* image, int32_t size)
    __asm__("_MovCodeToLadBuf");
bool MovCodeForSyntax(const uint16_t* code, int32_t words) __asm__("_MovCodeForSyntax");
bool GetUsedChk(const uint16_t* image, int32_t words, uint8_t* used, uint8_t* used2)
    __asm__("_GetUsedChk");
bool GetSchStrMask(const char* text, uint32_t mask) __asm__("_GetSchStrMask");
bool GetSchNetNode(const uint16_t* code, int32_t words, int32_t fromRow, int32_t fromColumn,
                   int32_t fromIndex, const char* pattern, uint32_t mask, uint8_t backward,
                   int32_t* row, int32_t* column, int32_t* index, char* text, char* text2)
    __asm__("_GetSchNetNode");
bool GetPanoHintMsg(uint8_t isFunction, uint8_t isSpecial, uint8_t isD32, int32_t code,
                    uint8_t paramIndex, char* out) __asm__("_GetPanoHintMsg");
bool GetChgTMRCode(uint16_t* code, int32_t words, int32_t start, int32_t count)
    __asm__("_GetChgTMRCode");
bool GetParaStrToDisp(const NetNodeRow* rows, int32_t row, int32_t column, uint8_t paramIndex,
                      char* out) __asm__("_GetParaStrToDisp");
bool GetParaStrToDispAR(const NetNodeRow* rows, int32_t row, int32_t column, uint8_t paramIndex,
                        char* out, int32_t* attribute) __asm__("_GetParaStrToDispAR");
bool SetPLCCode(const uint16_t* image, int32_t words) __asm__("_SetPLCCode");
int32_t CheckReplaceRef(const NetNodeRow* rows, int32_t rowCount, const char* oldRef,
                        const char* newRef, int32_t length, char* report)
    __asm__("_CheckReplaceRef");
int32_t NetReplaceRef(NetNodeRow* rows, int32_t rowCount, const char* oldRef, const char* newRef,
                      int32_t length) __asm__("_NetReplaceRef");
int32_t GetBreakCnt(const uint16_t* image, int16_t words) __asm__("_GetBreakCnt");
int32_t GetBreakAddress(const uint16_t* image, int16_t words, int16_t* addresses)
    __asm__("_GetBreakAddress");
int32_t GetMPARACntPSONo(const uint16_t* image, int16_t words, int16_t* counts)
    __asm__("_GetMPARACntPSONo");
bool TranLadderVer(const uint16_t* image, int32_t words, uint32_t target, int32_t* errors,
                   int32_t* codes, int32_t* cells, char* texts) __asm__("_TranLadderVer");
bool CheckNodeParaEx(const char* text, int32_t kind, uint8_t model, uint16_t os, uint8_t flags)
    __asm__("_CheckNodeParaEx");
int32_t CheckNodeParaCREx(const char* text, int32_t kind, int32_t ignored, uint8_t model,
                          uint16_t os, uint8_t flags) __asm__("_CheckNodeParaCREx");
bool CheckFunParaEx(const char* text, uint8_t isSpecial, uint8_t isD32, int32_t code,
                    uint8_t paramIndex, int32_t rorLength, uint8_t model, uint16_t os,
                    uint8_t flags) __asm__("_CheckFunParaEx");
int32_t CheckFunParaCREx(const char* text, uint8_t isSpecial, uint8_t isD32, int32_t code,
                         uint8_t paramIndex, int32_t ignored, int32_t rorLength, uint8_t model,
                         uint16_t os, uint8_t flags) __asm__("_CheckFunParaCREx");
bool GetPanoHintMsgEx(uint8_t isFunction, uint8_t isSpecial, uint8_t isD32, int32_t code,
                      uint8_t paramIndex, char* out, uint8_t model, uint16_t os, uint8_t flags)
    __asm__("_GetPanoHintMsgEx");
bool TranLadderVerEx(const uint16_t* image, int32_t words, uint8_t model, uint16_t os,
                     uint8_t flags, int32_t* errors, int32_t* codes, int32_t* cells, char* texts)
    __asm__("_TranLadderVerEx");
bool ChangeLabel(NetNodeRow* rows, int32_t rowCount, const char* label) __asm__("_ChangeLabel");
int32_t GetFunPaLen(uint8_t isFunction, uint8_t isSpecial, uint8_t isD32, int32_t code,
                    uint8_t paramIndex, uint8_t mode) __asm__("_GetFunPaLen");
bool ChkFunPaC32Bits(const char* text) __asm__("_ChkFunPaC32Bits");
bool GetLBLVectAddrChk(uint16_t* image, int32_t words) __asm__("_GetLBLVectAddrChk");
bool ChkMCV30ToV40Del(const uint16_t* image, int32_t words, int32_t* errors, int32_t* warnings,
                      int32_t* codes, int32_t* cells, char* texts) __asm__("_ChkMCV30ToV40Del");
bool ChgMCV30ToV40(uint16_t* image, int32_t words, int32_t ignored) __asm__("_ChgMCV30ToV40");
bool ChgMCV30ToV40Net(uint16_t* code, int32_t words, int32_t* newWords, NetNodeRow* rows,
                      int32_t* rowCount) __asm__("_ChgMCV30ToV40Net");
uint8_t GetMCNodePosMov(const uint16_t* oldImage, int32_t oldWords, const uint16_t* newImage,
                        int32_t newWords, uint8_t editKind, int32_t row, int32_t column,
                        uint8_t* marks, uint16_t* map) __asm__("_GetMCNodePosMov");
int32_t GetRunEditSyntax(uint8_t option, const uint16_t* image, int32_t words, uint8_t* block,
                         int32_t length, int16_t a, int16_t b, const NetNodeRow* rows,
                         int32_t rowCount, int32_t c, int32_t d, char* message)
    __asm__("_GetRunEditSyntax");
bool GetRunEditCdSyntax(uint8_t strict, uint16_t* image, int32_t words, char* message)
    __asm__("_GetRunEditCdSyntax");
uint8_t ChkFunPaFloatMsg(uint8_t isFunction, uint8_t isSpecial, uint8_t isD32, int32_t code,
                         uint8_t paramIndex) __asm__("_ChkFunPaFloatMsg");
bool CorrectLadCode(uint8_t model, uint16_t os, uint8_t flags, uint16_t* image, int32_t words)
    __asm__("_CorrectLadCode");
uint8_t GetCrossRefViewT(const uint16_t* image, int32_t words, uint8_t options,
                         int32_t linesPerPage, int32_t maxLength, const UnitList* mainUnits,
                         const UnitList* subUnits, char* out, int32_t* outLength)
    __asm__("_GetCrossRefViewT");
int32_t CodeTranXYAddrTab(const uint16_t* code, int32_t words, CellAddrTable* cells,
                          int32_t* rowCount, int32_t* positions, int32_t* count)
    __asm__("_CodeTranXYAddrTab");

}  // extern "C"
