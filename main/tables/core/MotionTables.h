#pragma once
// The servo command table (nine words a command, marker 0xA55A) and the
// multi-axis command table (fifteen words a step, marker 0xA55C): their
// stored bodies, the texts of a list row, the checks of the command dialogs'
// operand fields and the words the dialogs' choices encode to.
//
// Nothing here keeps state between calls; texts are GBK bytes.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/AnsiString.h"

class TTableInf;

inline constexpr uint16_t kServoCommandMarker = 0xA55A;
inline constexpr uint16_t kMultiAxisMarker = 0xA55C;
inline constexpr int kMotionMaxEntries = 250;
inline constexpr int kServoCommandWords = 9;
inline constexpr int kMultiAxisStepWords = 15;
inline constexpr int kMotionAxes = 4;

struct ServoCommandInf {
  std::array<uint16_t, kServoCommandWords> W{};
  bool operator==(const ServoCommandInf&) const = default;
};
struct MultiAxisCommandInf {
  std::array<uint16_t, kMultiAxisStepWords> W{};
  bool operator==(const MultiAxisCommandInf&) const = default;
};

// The command and the step a new list entry starts from: speed 10, the rest 0.
ServoCommandInf DefaultServoCommand();
MultiAxisCommandInf DefaultMultiAxisStep();

// The entries of the table's body: Source when tfSourceValid is set and it
// holds a record, else Data. A body with another marker gives none; at most
// the stored count and 250 entries, and only those wholly inside the body.
std::vector<ServoCommandInf> LoadServoBody(const TTableInf& table);
std::vector<MultiAxisCommandInf> LoadMultiAxisBody(const TTableInf& table);
// Writes marker, count and entries as one record into Data and into Source.
void StoreServoBody(TTableInf& table, const std::vector<ServoCommandInf>& commands);
void StoreMultiAxisBody(TTableInf& table, const std::vector<MultiAxisCommandInf>& steps);
// The body's length in words for n entries: 9n + 2, 15n + 2.
int ServoBodyWords(int n);
int MultiAxisBodyWords(int n);
// Whether one more entry fits: below 250 and below (MaxSize - 2) / entry words.
bool CanAddServoCommand(int n, uint16_t maxSize);
bool CanAddMultiAxisStep(int n, uint16_t maxSize);

// The list row's column texts.
struct MotionRowTexts {
  AnsiString step, speed, drive, wait, jump;
};
MotionRowTexts RenderServoCommand(const ServoCommandInf& command, int index);
MotionRowTexts RenderMultiAxisStep(const MultiAxisCommandInf& step, int index);

// ---- the command dialogs -------------------------------------------------

// The operand fields and what each accepts.
enum class MotionField {
  ServoSpeed,      // 1..921600 (10..512000 below OS 0x400) or a speed register
  MultiSpeed,      // 1..1840000 (10..512000 below OS 0x400) or a speed register
  SignedDistance,  // -99999999..99999999 or a speed register
  Distance,        // 0..99999999 or a speed register (a sign chosen)
  Axis,            // blank (axis not used), else after leading blanks as SignedDistance
  Time,            // 0..30767, R0-R3839, R5000-R8071 or D
  Element,         // X, Y, M0-M1911 or S
  Jump,            // NEXT, END, 1..250, R0-R3839, R5000-R8071 or D
};
bool CheckMotionOperand(MotionField field, const AnsiString& text, uint16_t osVersion);
// The field's hint, as the dialogs show it.
AnsiString MotionFieldHint(MotionField field, uint16_t osVersion);
// True for an axis text of nothing but blanks.
bool IsBlankAxis(const AnsiString& text);

// End-condition kinds a dialog's list offers.
enum class WaitChoice { None, WaitTime, Wait, ActTime, Ext, Mend };
enum class ServoDrive { Drv, Drvc, Drvz };
enum class Sign { None, Plus, Minus, Empty };

// The choices of the servo command dialog. adr is ADR 0 / ABS 1, or the
// return mode 0-2 for DRVZ; -1 when nothing is chosen.
struct ServoChoice {
  AnsiString speed;
  ServoDrive drive = ServoDrive::Drv;
  int adr = 0;
  Sign sign = Sign::Plus;
  AnsiString distance;
  bool pulses = false;
  WaitChoice wait = WaitChoice::WaitTime;
  AnsiString waitText;
  AnsiString jump;  // empty for MEND
};
// The drive kinds, address modes and end conditions the lists offer.
std::vector<const char*> ServoDriveItems(uint16_t osVersion);
std::vector<const char*> ServoAdrItems(ServoDrive drive);
std::vector<WaitChoice> ServoWaitItems(ServoDrive drive);
const char* WaitChoiceText(WaitChoice wait);

// The dialog's choices for a stored command.
ServoChoice DecodeServoCommand(const ServoCommandInf& command);
// The first field that fails OK's checks, as the caption the warning names:
// 7150 speed, 7151 distance or return mode, 7152 end condition, 7153 jump;
// 0 when all pass. Hidden fields are not checked.
int ValidateServoChoice(const ServoChoice& choice, uint16_t osVersion);
// Writes validated choices into the command. Hidden operands keep their words.
void EncodeServoCommand(const ServoChoice& choice, ServoCommandInf& command);

// The choices of the multi-axis command dialog; drive -1 when none is chosen.
struct MultiAxisChoice {
  AnsiString speed;
  int drive = 0;  // 0 LIN, 1 LINE
  bool abs = false;
  std::array<AnsiString, kMotionAxes> axes;
  bool pulses = false;
  WaitChoice wait = WaitChoice::WaitTime;
  AnsiString waitText;
  AnsiString jump;
};
std::vector<WaitChoice> MultiAxisWaitItems(int drive);
MultiAxisChoice DecodeMultiAxisStep(const MultiAxisCommandInf& step);
// As ValidateServoChoice; an axis that fails gives 7151 and its index in axis.
int ValidateMultiAxisChoice(const MultiAxisChoice& choice, uint16_t osVersion, int* axis = nullptr);
void EncodeMultiAxisStep(const MultiAxisChoice& choice, MultiAxisCommandInf& step);

// Captions and text of the dialogs' warning.
inline constexpr int kMotionInputError = 7089;
inline constexpr int kSpeedCaption = 7150;
inline constexpr int kDriveCaption = 7151;
inline constexpr int kWaitCaption = 7152;
inline constexpr int kJumpCaption = 7153;
