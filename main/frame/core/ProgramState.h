#pragma once
// Whether the project's program is in a state this tool may edit and save:
// a program with a main-program or data password that no entry can open, a
// header whose reserved bytes were changed, a download or a program-block
// import left unfinished are refused, each with its own message.
#include <cstdint>

class TPLCMem;

// The kinds of password, as indexes of the program model's password flags
// (set while the password of that kind has not been entered).
enum PasswordKind : int { kProgramPassword = 0, kMainPassword = 1, kSubPassword = 2, kDataPassword = 3 };

struct ProgramStateInput {
  bool mainPasswordLocked = false;  // the program holds a main-program password not entered
  bool dataPasswordLocked = false;  // the program holds a data password not entered
  bool blockImporting = false;      // a program-block import runs now
};

struct ProgramStateVerdict {
  bool refused = false;
  int textId = 0;  // the message shown, 0 for none
  int captionId = 0;
  int flags = 0;              // MsgBox flags of the message
  bool blockPending = false;  // the main form's program-block-pending flag is to be set
  bool autoSave = false;      // while online the auto-save step runs
};

// The verdict for the project image; the old layout always passes.
ProgramStateVerdict CheckProgramStateOf(const TPLCMem& image, const ProgramStateInput& input);
