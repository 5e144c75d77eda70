#pragma once
// The instruction database: one record per function instruction (by function
// number) and per basic instruction (by node code), the lookups by number,
// name and code byte, the captions, pin and operand labels and descriptions of
// the instruction boxes, and the instruction groups of the picker.
//
// Records live in a static table for the whole process; every lookup returns a
// pointer into it and callers never free it. ResetFunParaDef patches the table
// in place, so a pointer obtained earlier shows the patched values. A miss
// gives nullptr, false or an empty text; name lookups ignore letter case.
// User-interface thread only.
#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "platform/AnsiString.h"
#include "tvplcdb/NameLess.h"

class TStrings;

// One instruction record. The main program reads the fields directly, so the
// layout is fixed: 76 bytes, no gaps, the help context at byte 32.
struct TFunData {
  char mnemonic[16];      // zero-padded; empty in the empty records
  uint16_t minOSVersion;  // lowest OS version offering it; 0xFFFF marks an empty record
  uint16_t maxOSVersion;  // OS version from which on it is withdrawn; 0xFFFF: never
  uint8_t funcNo;         // function number 0-220, or the node code of a basic instruction
  uint8_t code;           // first code byte; 0xFF none
  uint8_t codeD;          // code byte of the 32-bit form; 0xFF none
  uint8_t group;          // first instruction group 0-25; 0xFF none
  uint8_t group2;         // second group; 0xFF none
  uint8_t inputCount;     // input pins on the box's left (0-4)
  uint8_t paramCount;     // operands inside the box (0-16)
  uint8_t outputCount;    // output pins on the box's right (0-4)
  uint8_t captionKind;    // how the caption above the box is formed
  uint8_t modelMask;      // bit 0: offered on MA main units, bit 1: on MC main units
  uint8_t flags;          // TFunFlag bits
  uint8_t boxSize;        // bits 0-3 height in rows, bits 4-5 width in cells
  int32_t helpContext;    // help page id; 0 none
  uint8_t inputTags[4];   // pin-vocabulary id per input pin
  uint8_t operandKinds[16];
  uint8_t paramTags[16];  // operand-vocabulary id per operand
  uint8_t outputTags[4];  // pin-vocabulary id per output pin
};
static_assert(sizeof(TFunData) == 76);
static_assert(offsetof(TFunData, minOSVersion) == 16);
static_assert(offsetof(TFunData, funcNo) == 20);
static_assert(offsetof(TFunData, boxSize) == 31);
static_assert(offsetof(TFunData, helpContext) == 32);
static_assert(offsetof(TFunData, inputTags) == 36);
static_assert(offsetof(TFunData, operandKinds) == 40);
static_assert(offsetof(TFunData, paramTags) == 56);
static_assert(offsetof(TFunData, outputTags) == 72);

// TFunData::flags.
enum TFunFlag : uint8_t {
  ffColumn0 = 0x02,  // the box stands in column 0 of its row
  ffPulse = 0x04,    // a pulse ("P") form exists
  ffBasic = 0x08,    // basic instruction, kept by node code
  ffDouble = 0x10,   // a 32-bit ("D") form exists
};

inline constexpr uint8_t kFunNone = 0xFF;
inline constexpr uint16_t kNoOSVersion = 0xFFFF;

class TFunDB {
 public:
  struct TGroupMember {
    AnsiString name;  // the name it was filed under (an alias for alias entries)
    TFunData* record;
  };
  struct TGroup {
    AnsiString name;
    std::vector<TGroupMember> members;
  };
  TFunDB();  // builds everything through SetFunNameList
  ~TFunDB();
  TFunDB(const TFunDB&) = delete;
  TFunDB& operator=(const TFunDB&) = delete;

  // Clears and rebuilds the slots, names and groups from the current table.
  void SetFunNameList();
  // Frees the name list, the groups and their member lists.
  void DelFunNameList();

  TFunData* GetFunDataByUserID(uint8_t funcNo) const;
  TFunData* GetFunDataByID(uint8_t code) const;
  // Basic: the record of node code 0-15 (nullptr above); else by function number.
  TFunData* GetFunDataByNodeCode(bool basic, uint8_t code) const;
  // The record of a name, alias or decimal function number; nullptr when none.
  TFunData* GetFunDataByName(const AnsiString& name) const;
  // Fills items with the members of a group (texts and record pointers);
  // numbered: application members as "%-10s[%d]". False for a name that is no
  // group, items then left alone.
  bool GetFunGroupItem(const AnsiString& groupName, TStrings* items, bool numbered) const;

  // Texts (GBK); empty for no record or a label beyond the record's counts.
  AnsiString GetFunDescriptionByDB(uint16_t osVersion, const TFunData* data) const;
  AnsiString GetFunCaptionByDB(const TFunData* data, bool d32, bool pulse) const;
  AnsiString GetFunInTagStr(const TFunData* data, int pin) const;
  AnsiString GetFunOutTagStr(const TFunData* data, int pin) const;
  AnsiString GetFunParaTagStr(const TFunData* data, int operand) const;
  AnsiString GetFunInTagStr(bool basic, uint8_t code, int pin) const;
  AnsiString GetFunOutTagStr(bool basic, uint8_t code, int pin) const;
  AnsiString GetFunParaTagStr(bool basic, uint8_t code, int operand) const;
  // Vocabulary entries; empty outside 0-74 and 0-94.
  AnsiString GetFunInOutTagStr(int tagId) const;
  AnsiString GetFunParaTagStr(int tagId) const;

  // Patches the table for OS version osVersion (two sets, switched at 0x0400)
  // and rebuilds the lists.
  void ResetFunParaDef(uint16_t osVersion);

  // Runs the instruction picker; the chosen record, or nullptr on cancel.
  // keepValid: a previous choice offered from osVersion on is returned
  // without showing the dialog.
  TFunData* GetSelectFunData(uint8_t modelCode, uint16_t osVersion, bool keepValid, TFunData* initial);

  // The lookup slots and lists, rebuilt by SetFunNameList.
  TFunData* byFuncNo[256];
  TFunData* byNodeCode[16];
  TFunData* byCode[256];
  std::vector<TGroup> groups;
  std::map<AnsiString, TFunData*, TNameLess> names;  // a second entry of a name is ignored

 private:
  const TGroup* FindGroup(const AnsiString& name) const;
  void AddName(const AnsiString& name, TFunData* record);
  void FileInGroup(uint8_t group, const AnsiString& name, TFunData* record);
};

// The instruction database of the whole program.
extern TFunDB FunDB;
