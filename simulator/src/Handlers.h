#pragma once
// Function-instruction handlers. A handler is entered with the program counter on
// operand word 0 and returns 128 (not executed), 192 (result bits unchanged) or its
// outputs in the low four bits.

#include <cstdint>

namespace simvane {

using Handler = uint16_t (*)();

inline constexpr uint16_t kNotExecuted = 128;
inline constexpr uint16_t kKeepResult = 192;

// Codes without an implementation here: do nothing, result 0.
uint16_t UnsupportedFunction();
// Variable-length codes without an implementation: the next instruction cannot be
// found, so the scan ends.
uint16_t UnsupportedVariable();

// Timers, counters, shift register.
uint16_t UpDownCounter();
uint16_t ShiftRegister();
uint16_t Counter16();
uint16_t Counter32();
uint16_t RegisterTimer();
uint16_t ContactTimer();

// Arithmetic, compare, moves, logic.
uint16_t AddFunction();
uint16_t SubtractFunction();
uint16_t MultiplyFunction();
uint16_t DivideFunction();
uint16_t CompareFunction();
uint16_t IncrementFunction();
uint16_t DecrementFunction();
uint16_t MoveFunction();
uint16_t MoveNotFunction();
uint16_t AndFunction();
uint16_t OrFunction();

// Bits and end.
uint16_t SetFunction();
uint16_t ResetFunction();
uint16_t ToggleFunction();
uint16_t DifuFunction();
uint16_t DifdFunction();
uint16_t EndFunction();
uint16_t EndOfCode();

// Flow control.
uint16_t MasterControl();
uint16_t MasterControlEnd();
uint16_t SkipFunction();
uint16_t SkipEnd();
uint16_t JumpFunction();
uint16_t CallFunction();
uint16_t ReturnFunction();
uint16_t ReturnInterrupt();
uint16_t ForFunction();
uint16_t NextFunction();
uint16_t BreakFunction();

// Steps and CRC16.
uint16_t StepInit();
uint16_t StepEnd();
uint16_t StepTo();
uint16_t StepFrom();
uint16_t StepFunction();
uint16_t Crc16Function();

// Code 127: floating point, compare contacts, text definition.
uint16_t FloatFunction();

// Bits, nibbles and bytes.
uint16_t BitReadFunction();
uint16_t BitWriteFunction();
uint16_t BitMoveFunction();
uint16_t NibbleMoveFunction();
uint16_t ByteMoveFunction();
uint16_t ExchangeFunction();
uint16_t SwapFunction();
uint16_t UnitFunction();
uint16_t DistributeFunction();
uint16_t ByteUnitFunction();
uint16_t ByteDistributeFunction();
uint16_t ShiftLeftFunction();
uint16_t ShiftRightFunction();
uint16_t RotateLeftFunction();
uint16_t RotateRightFunction();
uint16_t ZoneCompareFunction();

// Conversions.
uint16_t ToBcdFunction();
uint16_t ToBinaryFunction();
uint16_t BinaryToGrayFunction();
uint16_t GrayToBinaryFunction();
uint16_t DecoderFunction();
uint16_t EncoderFunction();
uint16_t SevenSegmentFunction();
uint16_t ToSecondsFunction();
uint16_t ToHmsFunction();
uint16_t TextToAsciiFunction();
uint16_t HexTextToNumberFunction();
uint16_t NumberToHexTextFunction();

// Tables.
uint16_t RegisterToTableFunction();
uint16_t TableToRegisterFunction();
uint16_t TableToTableFunction();
uint16_t TableSearchFunction();
uint16_t TableCompareFunction();
uint16_t TableMoveFunction();
uint16_t TableSwapFunction();
uint16_t TableFillFunction();
uint16_t TableShiftFunction();
uint16_t TableRotateFunction();

// Arithmetic and logic extras.
uint16_t XorFunction();
uint16_t XnrFunction();
uint16_t NegateFunction();
uint16_t AbsoluteFunction();
uint16_t ExtendFunction();
uint16_t SquareRootFunction();
uint16_t SumFunction();
uint16_t MeanFunction();
uint16_t Divide48Function();

// Queue, stack, sort, zone write.
uint16_t QueueFunction();
uint16_t StackFunction();
uint16_t SortFunction();
uint16_t ZoneWriteFunction();

// Matrices.
uint16_t MatrixAndFunction();
uint16_t MatrixOrFunction();
uint16_t MatrixXorFunction();
uint16_t MatrixXnrFunction();
uint16_t MatrixInvertFunction();
uint16_t MatrixCompareFunction();
uint16_t MatrixBitReadFunction();
uint16_t MatrixBitWriteFunction();
uint16_t MatrixShiftFunction();
uint16_t MatrixRotateFunction();
uint16_t MatrixCountFunction();

// File registers, ten keys, conversion tables, block compare.
uint16_t FileRegisterFunction();
uint16_t TenKeyFunction();
uint16_t LinearConversionFunction();
uint16_t MultiLinearFunction();
uint16_t BlockCompareFunction();

// Ramps.
uint16_t RampFunction();
uint16_t Ramp2Function();

// Flow and step state: emptied before scans and at RUN start.
void ResetFlowStacks();
void ResetStepGroups();

}  // namespace simvane
