#pragma once
// The servo parameter block: 24 words that configure one pulse-output
// positioning axis, in the layout of controllers from OS 0x400 and the
// shorter one before it, with each field's range, its defaults, the input
// and output point bytes and the register each parameter occupies.
#include <array>
#include <cstdint>

#include "platform/AnsiString.h"

class TTableInf;

inline constexpr int kServoWords = 24;
inline constexpr uint16_t kServoLayoutOS = 0x400;  // first OS version with the full layout

struct ServoParameterInf {
  std::array<uint16_t, kServoWords> Words{};
};

// The numeric fields by their Tag (the order OK checks them in).
enum ServoTag : int {
  stPulse16,
  stMotion,
  stHiSpeed,
  stStartEnd5,
  stSpeed6,
  stGear,
  stIncDec,
  stPOff,
  stNOff,
  stDecSpeed,
  stComSpeed,
  stPulse32,
  stDOGPoint,
  stLimitPoint,
  stPG0Point,
  stCLRPoint,
  stZPoint,
  stZCount,
  kServoTagCount
};

// The four point lists: DOG, stroke limit, PG0, CLR.
enum ServoPoint : int { spDOG, spLimit, spPG0, spCLR, kServoPointCount };

// A point list's index meaning "not used": 2 for DOG, limit and PG0, 1 for CLR.
int ServoPointUnused(int point);

// What the editor's controls hold: list indexes (-1 for none) and the numbers
// of the edits by Tag.
struct ServoFields {
  int Unit = -1, PNum = -1, Dir = -1, DirOrg = -1;
  std::array<int64_t, kServoTagCount> Values{};
  std::array<int, kServoPointCount> PointMode{};  // list index, ServoPointUnused for not used
};

struct ServoRange {
  int64_t Min, Max;
};

// The range of the field with that Tag in the layout (fromOS400) for the
// unit index.
ServoRange ServoRangeFor(int tag, bool fromOS400, int unit);
// False for the Tags the layout below 0x400 neither shows nor checks.
bool ServoTagInLayout(int tag, bool fromOS400);
// The caption id of OK's warning for a field; 0 for an empty caption.
int ServoTagCaption(int tag, bool fromOS400);

// The block's defaults for the layout; below 0x400 only the words that
// layout writes change, the others keep base's values.
ServoParameterInf ServoDefaults(bool fromOS400, const ServoParameterInf& base);
// The controls' contents for a block.
ServoFields ServoFieldsFromBody(const ServoParameterInf& body, bool fromOS400);
// The block the controls stand for; below 0x400 the words that layout doesn't
// write keep loaded's values.
ServoParameterInf ServoBodyFromFields(const ServoFields& fields, bool fromOS400,
                                      const ServoParameterInf& loaded);

// The stored block: Source when tfSourceValid is set and it holds a 48-byte
// record, else Data when it does; false when neither does.
bool LoadServoParameters(const TTableInf& table, ServoParameterInf& body);
// Writes the block as one 48-byte record into Data and Source, DataLen 24.
void StoreServoParameters(TTableInf& table, const ServoParameterInf& body);

inline constexpr int kServoLabelCount = 22;
// The register label of each parameter in label order (0 .. 8, 9_0, 9_1,
// 10 .. 14, 15_0 .. 15_3, 16, 17) for the start reference; all empty when it
// doesn't parse.
std::array<AnsiString, kServoLabelCount> ServoRegisterLabels(const AnsiString& ref);
