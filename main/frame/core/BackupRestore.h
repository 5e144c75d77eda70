#pragma once
// What a system restore takes from a read backup before anything goes to
// the controller: the header's protection and program ID, the program
// image, the one-time passwords of protected backups and the decisions that
// keep the link in use working while the port registers are written.
#include <cstdint>
#include <vector>

#include "frame/core/BackupImage.h"
#include "model/TagFile.h"
#include "platform/AnsiString.h"

class TCryptLib;
class TTvPLC;

// What reading a backup file for a restore came to.
struct TSysFileRead {
  bool Loaded = false;       // its records were read (nothing refused them)
  bool SystemFile = true;    // ".jsb"; false for a register backup
  bool Generation4 = false;  // header byte 177 above 63, or the 4.x records met
  uint16_t CodeVersion = 0;  // of the program read; 0 without one
  TTagFileHeader Header{};
  TBackupContent Content;
  std::vector<uint8_t> Image;  // the program image, when one was read
};

// The link port's settings during a restore: the new value of the port in
// use (known from the file), whether it differs from the controller's, and
// the file's R4047 with its ModBus verdict for that port.
struct TLinkPortPlan {
  bool Known = false, Marked = false, Modbus = false;
  uint16_t Value = 0, FileR4047 = 0;
};

// How the guard of the link's registers before the areas ended.
enum class TLinkGuard : uint8_t {
  GoOn,     // the areas may be written
  Stopped,  // the user declined the ModBus question
  NotRead,  // a register of the link was not read (told): the file's word would go unguarded
};

// The header's backup fields: 206 marks protection, the password text at
// 208 and the ID at 218 end at their first zero or space; both are 8
// characters long for headers of generation 4 (byte 177 of 0x40 and up),
// else 6; the ID is padded with spaces to that length.
struct TBackupSecrets {
  bool Protected = false;
  bool HasId = false;  // word 202 is 1
  AnsiString Password, Id;
};
TBackupSecrets BackupSecretsOf(const TTagFileHeader& header);

// The program image (65,536 bytes) from a backup's image records and the
// code version it stands for: 0 without a program (image untouched);
// 0x300 for an old-layout image (0x290 when image byte 0x67A7 and bytes
// 0x679C-0x67A3 are all 0xFF; bytes from 32,768 up are 0xFF), 0x400, 0x500
// or 0x550 for the split images. A split image without its first piece
// counts as none.
uint16_t BackupProgramImage(const std::vector<TTagRecord>& records, uint8_t* image);

// What shows the project's program units while a restore replaces them
// (editor windows keep the unit they draw): closed before the units go.
class TProgramViews {
 public:
  virtual ~TProgramViews() = default;
  virtual void CloseProgramViews() = 0;
};

// Puts a backup's program image (65,536 bytes) into the project image of
// plc: the views close first, then the units are freed, the image taken
// with the given OS version and tool version (the model class stays the
// project's) and the units rebuilt from it.
void TakeProgramImage(TTvPLC& plc, TProgramViews& views, const uint8_t* image, uint16_t osVersion,
                      uint16_t toolVersion);

// The key value shown for a protected backup: the time of day (milliseconds
// since midnight, its last 6 digits) as the cipher's password, the last 6
// characters of its check text.
AnsiString MakeKeyValue(uint32_t msOfDay, TCryptLib& cipher);
// The one-time password for a key value: the password followed by the key
// value (at most 12 characters) as the cipher's password, the first 6
// characters of its check text.
AnsiString MakeEncryptedPassword(const AnsiString& keyValue, const AnsiString& password, TCryptLib& cipher);

// The communication register of a controller port (0-4): R4050, R4146,
// R4158, R4043, R4044; null for another port.
const char* PortRegister(int port);
inline constexpr int kPortCount = 5;
// R4047 with high byte 0x55 sets ModBus on the ports whose bits 1-4 are set.
bool ModbusOnPort(uint16_t r4047, int port);
