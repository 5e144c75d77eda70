#pragma once
// TPLCMem: one controller's program memory, byte for byte in the layout of its
// OS version, with the system block that describes the areas inside it.
//
// Two layouts: OS below 0x400 keeps 0x6800 bytes with its system data at
// 0x6700-0x67FF; OS 0x400 and up uses all 64 KB with a 512-byte system block at
// the start, in the families 0x400-0x4FF, 0x500-0x54F and 0x550 and up. Values
// of the system block are low byte first; program code is high byte first.
// The image knows nothing of networks: it holds bytes, area words, parameters
// and sums. Sums are valid after UpdateChecksums; direct writes leave them stale.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/AnsiString.h"

// Copies of I/O configuration registers kept with the program; the link sends
// a record's words only when its reference equals its image word (254, 252, 250).
struct IOConfigRegRecord {
  int16_t Ref = -1;   // RRef of the first register, -1 = none
  int16_t Count = 0;  // words in use
  std::vector<uint16_t> Words;
};

class TPLCMem {
 public:
  static constexpr uint32_t kImageSize = 0x10000;
  static constexpr uint32_t kOldMemSize = 0x6800;

  TPLCMem();

  // --- members, in the system's order ---
  uint8_t HModelMark = 0;       // 1 when the project's model name begins with 'H'
  uint8_t RunEditSequence = 0;  // sequence byte of the last RUN-mode change request
  uint8_t ModelClass = 0;       // 16 MA, 64 MC; other values change no image byte
  uint16_t OSVersion = 0;       // 0x3F0 is 3.F0; below 0x400 the old layout
  alignas(2) uint8_t Image[kImageSize];
  uint16_t ProgramStart = 0;   // 10240 or 256 (old), 512 (new)
  uint16_t SubStart = 0;       // where the subroutine units begin
  uint16_t ProgramEnd = 0;     // just past the last code word
  uint8_t SaveAsRequired = 0;  // a plain save is refused while set
  uint8_t PasswordError = 0;   // saving is refused with "Password Error!!" while set
  IOConfigRegRecord ConfigRecords[3];
  uint16_t ProjectFileVersion = 325;
  uint8_t IDSnapshot[50];
  AnsiString FileName;          // from the "FILENAME:" info record
  AnsiString FileVersion;       // from the "FILEVER:" info record (1-3 digits)
  uint32_t VersionCounter = 0;  // the number StampFileVersion writes
  bool VersionStamped = false;

  // The salt source of the access fields: milliseconds of the system tick.
  // Tests install a fixed tick.
  std::function<uint32_t()> SaltTick;

  // --- life and layout ---
  // Builds an empty image of that model and OS; always true.
  bool Init(uint8_t modelClass, uint16_t osVersion);
  // Stores class and OS and adjusts the model bytes of the image.
  void SetModel(uint8_t modelClass, uint16_t osVersion);
  bool IsNewLayout() const { return IsNewLayoutOs(OSVersion); }
  static bool IsNewLayoutOs(uint16_t osVersion) { return osVersion >= 0x400; }
  // OSVersion, or with bits 0xF0 set when not exact.
  uint16_t GetOSVersion(bool exact) const;
  // 2-5 (class 16), 18-20 and 5 (class 64) by OS range; 255 for other classes.
  uint8_t GetModelGeneration() const;
  // What the image bytes say: 0x300 (old signature), OSVersion (no new signature),
  // else 0x500, 0x550 or 0x400 by the program capacity word.
  uint16_t DetectLayoutFamily() const;
  // The lowest OS the program needs: the engine's answer raised by the header bytes.
  uint16_t GetRequiredOSVersion() const;
  // Rewrite the system block for another family of the new layout; nothing when
  // the image already is of that family. Program bytes are not moved.
  void ConvertToLayout400();
  void ConvertToLayout500();
  void ConvertToLayout550();
  // Reference -1, count 0 and the first 64 data words zeroed in each record.
  void ClearIOConfig();

  // --- area words (0xFFFF where the layout has no such word) ---
  uint16_t GetLadderHead() const;
  void SetLadderHead(uint16_t offset);
  uint16_t GetProgramStart() const;
  uint16_t GetSubRoutineStart() const;
  void SetSubRoutineStart(uint16_t offset);
  uint16_t GetProgramEnd() const;
  void SetProgramEnd(uint16_t offset);
  uint16_t GetVectorLimit() const;
  uint16_t GetVectorEnd() const;
  uint16_t GetVectorHead() const;
  void SetVectorHead(uint16_t offset);
  uint16_t GetRORHead() const;
  uint16_t GetRORSize() const;
  void SetRORSize(uint16_t words);
  uint16_t GetDocStart() const;
  uint16_t GetDocEnd() const;
  uint16_t GetDocHead() const;
  void SetDocHead(uint16_t offset);
  uint16_t GetSysHead() const;
  void SetSysHead(uint16_t offset);
  uint16_t GetMemWords() const;
  // The words of an image of that OS version's layout.
  static uint16_t MemWordsFor(uint16_t osVersion) { return IsNewLayoutOs(osVersion) ? 0x8000 : 0x3400; }
  uint16_t GetProgramCapacity() const;
  uint16_t GetProgramUsed() const;
  void SetProgramUsed(uint16_t words);
  uint16_t GetProgramFree() const;
  void SetProgramFree(uint16_t words);
  uint16_t GetDocUsed() const;
  uint16_t GetDocFree() const;
  uint16_t GetSyntaxFlagOffset() const;
  bool IsSyntaxOK() const;
  uint8_t GetProgramSumByte() const;

  // --- memory configuration (no setter recomputes a sum) ---
  uint16_t GetRetentiveRCount() const;
  void SetRetentiveRCount(uint16_t count);
  uint16_t GetRetentiveMCount() const;
  void SetRetentiveMCount(uint16_t count);
  uint16_t GetRetentiveSCount() const;
  void SetRetentiveSCount(uint16_t count);
  uint16_t GetTimer001Count() const;
  void SetTimer001Count(uint16_t count);
  uint16_t GetTimer01Count() const;
  void SetTimer01Count(uint16_t count);
  uint8_t GetRetentiveC16Count() const;
  void SetRetentiveC16Count(uint8_t count);
  uint8_t GetRetentiveC32Count() const;
  void SetRetentiveC32Count(uint8_t count);

  // --- access fields: program ID and passwords, stored backwards ---
  // At most 8 characters (6 in the old layout) are stored; longer text is cut.
  void WriteTextField(uint16_t offset, const AnsiString& text);
  AnsiString ReadTextField(uint16_t offset) const;
  // Salts a written field (new layout) and recomputes the header sum.
  void ScrambleTextField(uint16_t offset);
  // Whether a typed text matches the stored field; always false in the old layout.
  bool CheckTextField(uint16_t offset, const AnsiString& text) const;
  static void ApplySalt(uint8_t lo, uint8_t hi, uint8_t field[8]);
  bool GetSaltOffset(uint16_t fieldOffset, uint16_t& saltOffset) const;
  uint16_t GetPasswordOffset(int kind) const;
  AnsiString GetPassword(int kind) const;
  void SetPassword(const AnsiString& text, int kind);
  bool CheckPassword(int kind, const AnsiString& text) const;
  AnsiString GetProgramID() const;
  void SetProgramID(const AnsiString& text);
  AnsiString GetDataPassword() const;
  void SetDataPassword(const AnsiString& text);

  // --- sums ---
  // Stores the syntax byte when asked, refreshes the area words, recomputes all sums.
  void UpdateChecksums(bool setSyntax, uint8_t syntaxByte = 0);
  void UpdateSysSum();
  void UpdateRORSum();
  void UpdateHeaderSum();
  bool CheckHeaderSum() const;
  void SnapshotIDBlock();
  bool IDBlockChanged() const;

  // --- info records and texts ---
  bool ReadFileInfo();
  bool ScanInfoRecord(uint32_t& cursor);
  // Writes VersionCounter's last digits over the "FILEVER:" record; position is
  // the image offset of the digits, length their count.
  bool StampFileVersion(uint16_t& position, uint16_t& length);
  AnsiString GetUsageText() const;
  AnsiString GetDocUsageText() const;
  char GetStatusChar() const;

  // Little-endian value of the system block (or any image offset); offsets past
  // the image read 0xFFFF and write nothing.
  uint16_t Word(uint32_t offset) const;
  void SetWord(uint32_t offset, uint16_t value);

 private:
  uint16_t SumWords(uint32_t from, uint32_t to) const;
  void ConvertFamily(int family);
};

// True when count words from R<first> start inside the read-only registers
// (rorSize words from R5000) and end beyond them.
bool CrossesRorLimit(uint32_t first, uint32_t count, uint16_t rorSize);
