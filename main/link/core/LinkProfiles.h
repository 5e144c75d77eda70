#pragma once
// Connection profiles and the file "Link.ini" that keeps them beside the
// program: one section per profile, the profile names in [LINK] and the
// network addresses the user entered in [IP]. The file is a plain ini text in
// GBK. Reading and writing here; the connection manager holds the records.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/AnsiString.h"

class TIniFile;
class TIniWriter;

// One connection profile.
struct LinkIniInf {
  AnsiString Name;
  AnsiString Type;     // "RS232", "MODEM", "TCP" or "UDP"
  AnsiString Address;  // port name, modem name or network address
  AnsiString Reserved;
  AnsiString Aux0;     // modem: telephone number
  AnsiString Aux1;     // modem: dial-back number
  int32_t ValueA = 0;  // serial: baud rate; modem: passive (1); network: port
  int32_t ValueB = 0;  // serial: parity index; modem: dial-back mode (1)
  int32_t DataBits = 0;
  int32_t StopBits = 0;
  int32_t Station = 0;

  bool operator==(const LinkIniInf&) const = default;
};

inline constexpr const char* kLinkTypeSerial = "RS232";
inline constexpr const char* kLinkTypeModem = "MODEM";
inline constexpr const char* kLinkTypeTcp = "TCP";
inline constexpr const char* kLinkTypeUdp = "UDP";
// The simulated controller's TCP server (the simulation settings only).
inline constexpr const char* kLinkTypeTcpServer = "TCPS";
// The profile of the maker's Ethernet module: always TCP at station 1.
inline constexpr const char* kNetModuleProfile = "TCP-XKVM";
inline constexpr const char* kLinkIniName = "Link.ini";
inline constexpr const char* kLinkIniFallback = "LinkB.ini";

// A controller's own line after it was initialised: 9600 baud, even parity
// (index 2), 7 data bits (index 2), 1 stop bit (index 0); a serial profile
// is set to match (its station is the caller's).
inline void SetInitialisedLine(LinkIniInf& p) {
  p.ValueA = 9600;
  p.ValueB = 2;
  p.DataBits = 2;
  p.StopBits = 0;
}

// Everything the manager keeps in the file.
struct LinkProfileSet {
  std::vector<LinkIniInf> profiles;  // in list order
  std::vector<AnsiString> addresses;
  AnsiString dialBack;
  int selected = -1;  // index into profiles; -1 none

  bool operator==(const LinkProfileSet&) const = default;
};

// The network address and port of automatic mode (command line "-0").
struct LinkAutoNet {
  AnsiString address;
  int port = 500;
};

// The set an ini text holds. Addresses and profiles are read until the first
// missing or empty key; profiles of an unknown type are dropped. With autoNet
// the Ethernet module's profile takes its address and port and is selected
// (made when missing).
LinkProfileSet ParseLinkProfiles(const TIniFile& ini, const LinkAutoNet* autoNet = nullptr);
// Replaces [IP], [LINK] and each profile's section with the set's contents;
// other sections stay.
void StoreLinkProfiles(const LinkProfileSet& set, TIniWriter& ini);

// Reads dir's "Link.ini", or "LinkB.ini" when that can't be read; nullopt
// when neither can.
std::optional<LinkProfileSet> LoadLinkProfiles(const std::string& dir, const LinkAutoNet* autoNet = nullptr);
// Writes the set into dir's "Link.ini" (never "LinkB.ini") atomically,
// keeping the sections it doesn't own; false, the old file whole, when it
// can't be written.
bool SaveLinkProfiles(const std::string& dir, const LinkProfileSet& set);

// A decimal number with an optional sign, or def for anything else.
int LinkNumberOr(const AnsiString& text, int def);

// One row of the manager's detail list: a string-table caption and a value.
struct LinkDetailRow {
  int captionId;
  AnsiString value;
};
std::vector<LinkDetailRow> ProfileDetailRows(const LinkIniInf& profile);
// The string-table texts of the serial indexes; empty outside their range.
AnsiString ParityText(int index);
AnsiString DataBitsText(int index);
AnsiString StopBitsText(int index);

// What the connection wizard hands back for a new profile.
struct LinkWizardFields {
  enum class Medium : uint8_t { None, Serial, Modem, Network };
  enum class Protocol : uint8_t { None, Udp, Tcp };
  AnsiString name;
  Medium medium = Medium::None;
  AnsiString station;
  AnsiString port, baud;
  int parity = 0, dataBits = 0, stopBits = 0;
  AnsiString modem, phone, dialBackNumber;
  bool passive = false, dialBack = false;
  Protocol protocol = Protocol::None;
  AnsiString address, netPort;
};
// The new profile, or nullopt without a medium (or a network without a protocol).
std::optional<LinkIniInf> ProfileFromWizard(const LinkWizardFields& fields);
