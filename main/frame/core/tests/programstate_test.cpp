// The program-state guard: which header states and passwords refuse a program,
// with which message.
#include "frame/core/ProgramState.h"

#include <gtest/gtest.h>

#include <cstring>

#include "model/ImageLayout.h"
#include "model/TPLCMem.h"
#include "tvutil/MsgBox.h"

namespace {

namespace sys = image_layout::sys;

// What the password field of a locked kind holds.
enum Field { kUnset, kOwn, kForeign };

// One row of the verdict table: what goes into a new image and what the guard has to answer. Rows
// that pass expect zero ids; their icon is not compared, as the flags are looked at for refusals
// alone.
struct StateCase {
  const char* name;
  // The same byte can give different answers: 0x45 is refused with text 1226 and blockPending set,
  // but with the third input flag on it gets 1095 instead, while 0x65 with that flag passes.
  uint8_t byte19;
  bool reservedChanged;  // one of bytes 8-18 is not 0xFF
  ProgramStateInput input;
  Field field;  // kOwn: salted as this program salts it; kForeign: no entry matches
  bool refused;
  int textId;
  int captionId;
  int icon;
  bool blockPending;
  bool autoSave;
};

// clang-format off
const StateCase kCases[] = {
  {"no marks",                    0xFF, false, {},                   kUnset,   false, 0,    0,    0,                   false, false},
  {"complete, 0xE0 pattern",      0xE5, false, {},                   kUnset,   false, 0,    0,    0,                   false, false},
  {"complete, 0xD0 pattern",      0xD5, false, {},                   kUnset,   false, 0,    0,    0,                   false, false},
  {"complete, no pattern",        0xC5, false, {},                   kUnset,   true,  1095, 1024, MB_ICONSTOP,         false, true},
  {"download unfinished",         0x05, false, {},                   kUnset,   true,  1227, 4249, MB_ICONINFORMATION,  false, false},
  {"block left unfinished",       0x45, false, {},                   kUnset,   true,  1226, 4249, MB_ICONINFORMATION,  true,  false},
  {"block importing, no pattern", 0x45, false, {false, false, true}, kUnset,   true,  1095, 1024, MB_ICONSTOP,         false, true},
  {"block importing, 0x60",       0x65, false, {false, false, true}, kUnset,   false, 0,    0,    0,                   false, false},
  {"reserved byte changed",       0xFF, true,  {},                   kUnset,   true,  1095, 1024, MB_ICONSTOP,         false, true},
  {"main-program password",       0xFF, false, {true, false, false}, kOwn,     false, 0,    0,    0,                   false, false},
  {"data password",               0xFF, false, {false, true, false}, kOwn,     false, 0,    0,    0,                   false, false},
  {"main-program password, foreign", 0xFF, false, {true, false, false}, kForeign, true, 4489, 4059, MB_ICONSTOP,      false, true},
  {"data password, foreign",      0xFF, false, {false, true, false}, kForeign, true,  4490, 4059, MB_ICONSTOP,         false, true},
  {"main-program password, empty field", 0xFF, false, {true, false, false}, kUnset, true, 4489, 4059, MB_ICONSTOP,  false, true},
};
// clang-format on

TEST(ProgramState, HeaderMarksAndPasswordsDecideTheVerdict) {
  for (const StateCase& c : kCases) {
    SCOPED_TRACE(c.name);
    TPLCMem m;
    m.Init(16, 0x500);
    // The marks go in after Init, so a row differs from a new image just by byte 19, byte 12 and
    // the password field.
    m.Image[19] = c.byte19;
    if (c.reservedChanged) m.Image[12] = 0x00;
    // Rows without a lock land on the data field too, which does no harm because their field is
    // kUnset and nothing is written there.
    const uint16_t field = c.input.mainPasswordLocked ? sys::kPassword1 : sys::kDataPassword;
    if (c.field != kUnset) {
      // A fixed tick has to be in place before ScrambleTextField runs, so that the salted field
      // does not change from run to run.
      m.SaltTick = [] { return 0x3A5Cu; };
      m.WriteTextField(field, "AB12");
      m.ScrambleTextField(field);
      // The first character laid out no longer a letter or a digit.
      if (c.field == kForeign) m.Image[field + 7] ^= 0x80;
    }
    const ProgramStateVerdict v = CheckProgramStateOf(m, c.input);
    EXPECT_EQ(v.refused, c.refused);
    EXPECT_EQ(v.textId, c.textId);
    EXPECT_EQ(v.captionId, c.captionId);
    if (c.refused) {
      EXPECT_EQ(v.flags, MB_OK | c.icon);
    }
    EXPECT_EQ(v.blockPending, c.blockPending);
    EXPECT_EQ(v.autoSave, c.autoSave);
  }
}

// Zeroing 12 bytes from offset 8 clears the reserved bytes 8-18 and byte 19, and both passwords
// are locked without a field being set. Under 0x3F0 none of this may refuse the program.
TEST(ProgramState, TheOldLayoutAlwaysPasses) {
  TPLCMem m;
  m.Init(16, 0x3F0);
  std::memset(m.Image + 8, 0x00, 12);
  EXPECT_FALSE(CheckProgramStateOf(m, {true, true, false}).refused);
}

// Runs with no input flags, so Init alone must leave marks the guard accepts.
TEST(ProgramState, AFreshImageOfEveryNewFamilyPasses) {
  for (uint16_t os : {0x400, 0x500, 0x550}) {
    TPLCMem m;
    m.Init(16, os);
    EXPECT_FALSE(CheckProgramStateOf(m, {}).refused) << std::hex << os;
  }
}

}  // namespace
