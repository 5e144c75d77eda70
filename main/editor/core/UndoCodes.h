#pragma once
// Codes of single-level undo and RUN-mode editing: the command kinds that pick
// the record an Undo uses, and the string-table texts they show.
#include <cstdint>

// TTvPLC::EditCommandKind and UndoKind: the kinds with rules of their own.
inline constexpr uint8_t kCommandBoxEntry = 2;  // one snapshot, armed by UndoArmed
inline constexpr uint8_t kCommandDeleteCells = 11;
inline constexpr uint8_t kCommandPasteCells = 13;
inline constexpr uint8_t kCommandDeleteNets = 14;
inline constexpr uint8_t kCommandCutNets = 15;
inline constexpr uint8_t kCommandAddNets = 16;
inline constexpr uint8_t kCommandPasteNets = 17;
inline constexpr uint8_t kCommandRunEditBlock = 21;  // a written RUN-mode edit block

// String-table texts.
inline constexpr int kTextBlockLocked = 4208;     // "区块(BLOCKS: ~ BLOCKE:)显示封锁中,..."
inline constexpr int kCaptionProgramEdit = 4249;  // "程序编辑"
inline constexpr int kTextLabelChanged = 4250;  // "须结束目前区块之编辑(存入PLC或放弃编辑)..."
inline constexpr int kTextSecondLabel = 4252;  // "编辑区块内已存在一个LBL指令"
inline constexpr int kCaptionUndo = 4255;      // "编辑回复"
inline constexpr int kTextUndoUnitGone = 4256;  // "找到之程序单元与原先编辑者不符,已取消回复设定"
inline constexpr int kTextUndoNetChanged = 4257;  // "找到之程序网络地址与原先编辑者不符,已取消回复设定"
inline constexpr int kCaptionVectors = 4372;      // "向量地址错误"
inline constexpr int kTextCorrectVectors = 4373;  // "请确定是否校正向量地址"
inline constexpr int kTextStopToEdit = 4450;  // "PLC运转中,无法进行程序编辑!\n是否停止PLC并继续编辑?"
inline constexpr int kTextControllerCorrected = 4478;  // "资料校正OK"
