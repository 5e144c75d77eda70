#pragma once
// The two settings files beside the program:
// - "tovrin.smf": one record of tag 0x9000 holding the 618-byte simulation
//   settings block, check word 0, no file header;
// - "quillon.cmf": the 204,800-byte communication trace area, enciphered
//   as a file; bytes 0-3 the write position, 4-7 the frame sequence number.
#include <array>
#include <cstdint>
#include <vector>

#include "link/core/LinkProfiles.h"
#include "platform/AnsiString.h"

class TCryptLib;

inline constexpr size_t kSimSettingsSize = 618;
inline constexpr uint16_t kSimSettingsTag = 0x9000;

// The simulation settings: the block as the file holds it and the values of
// the settings dialog, packed into and out of the block by
// PackSimSettings / UnpackSimSettings (SimSettingsLayout.h).
struct TSimSettings {
  std::array<uint8_t, kSimSettingsSize> Block{};
  bool Loaded = false;   // the block came from the file
  bool Changed = false;  // to be written at exit

  bool ColdStart = false;
  int32_t ScanType = 0;   // 0 continuous, 1 one scan, 2 ScanCount scans
  int32_t ScanCount = 2;  // the dialog's count text, as a number
  bool ServerOn = false;  // answer the controller protocol while simulating
  bool UseSerial = true;  // the server's medium: serial port or TCP
  bool UseTcp = false;
  LinkIniInf Serial = DefaultSerialServer();
  LinkIniInf TcpServer = DefaultTcpServer();

  // The two server profiles a fresh start offers: RS232 "COM1", 9600 baud,
  // even parity, 7 data bits, 1 stop bit, station 1; TCPS on port 500, station 1.
  static LinkIniInf DefaultSerialServer();
  static LinkIniInf DefaultTcpServer();
};

// Zeroes the block and clears both flags, then takes the block from path
// when its record has the tag and length above; true when it was taken.
bool LoadSimSettingsFile(const AnsiString& path, TSimSettings& settings);
// Writes the file (atomically) only when the block changed; true when written.
bool SaveSimSettingsFile(const AnsiString& path, const TSimSettings& settings);

inline constexpr size_t kLinkTraceSize = 204800;
inline constexpr uint32_t kTraceFirstRecord = 10;

// The link trace is the link's ring of 204,800 bytes with its write position
// and sequence number (kept by the central PLC object).
//
// Deciphers path into the ring, position and sequence; true when it held a
// trace. A missing file, a wrong key, a size other than 204,800 bytes or a
// write position outside 10..204,800 give the empty trace (all zero,
// position 10, sequence 0) and false.
bool LoadTraceFile(const AnsiString& path, TCryptLib& cipher, std::vector<uint8_t>& ring, int32_t& position,
                   int32_t& sequence);
// Stores the position and sequence into bytes 0-7 of the ring and writes the
// enciphered area atomically; false when it can't be written.
bool SaveTraceFile(const AnsiString& path, TCryptLib& cipher, std::vector<uint8_t>& ring, int32_t position,
                   int32_t sequence);
