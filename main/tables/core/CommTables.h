#pragma once
// The command lists of the link, high-speed link and Modbus master tables:
// seven-word commands, their table layouts, the texts of their list rows and
// the checks of their item dialogs.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/AnsiString.h"

class TTableInf;

// One command: station, command, length, master mode and number, slave mode
// (a Modbus area) and number (a Modbus address), in this word order.
struct LinkCommandItem {
  uint16_t Station = 1;
  uint16_t Command = 1;
  uint16_t Length = 1;
  uint16_t MasterMode = 0;
  uint16_t MasterNumber = 0;
  uint16_t SlaveMode = 0;
  uint16_t SlaveNumber = 0;
  bool operator==(const LinkCommandItem&) const = default;
};

inline constexpr int kLinkItemWords = 7;
inline constexpr int kLinkMaxCommands = 255;
inline constexpr uint16_t kLinkRead = 1, kLinkWrite = 2, kModbusSingleWrite = 3, kHighSpeedLink = 4;

// ---- link and high-speed link tables: count word, then the commands -------

LinkCommandItem DefaultLinkItem(bool highSpeed);
// The commands of Source (when valid and not empty) or Data: as many as the
// count says and the record holds whole.
std::vector<LinkCommandItem> LoadLinkTable(const TTableInf& table);
// Writes count and commands into Data and the same record into Source.
void StoreLinkTable(TTableInf& table, const std::vector<LinkCommandItem>& items);
int LinkTableWords(int n);
bool CanAddLinkCommand(int n, uint16_t maxSize);
// A master or slave element as its text (X0, R100); a mode the dialogs never
// store shows its numbers ("mode 20:5").
AnsiString LinkRefText(uint16_t mode, uint16_t number);
// The seven cells of a list row.
std::vector<AnsiString> LinkRowTexts(const LinkCommandItem& item, int index, bool highSpeed);

// ---- Modbus master tables: 0xA550, 0x0700 + count, commands, checksum -----

LinkCommandItem DefaultModbusItem();
// The commands of Source (more than 4 bytes and valid) or Data (5 bytes or
// more); none unless the header words are there.
std::vector<LinkCommandItem> LoadModbusTable(const TTableInf& table);
void StoreModbusTable(TTableInf& table, const std::vector<LinkCommandItem>& items);
// The 16-bit sum of every command word.
uint16_t ModbusChecksum(const std::vector<LinkCommandItem>& items);
int ModbusTableWords(int n);
bool CanAddModbusCommand(int n, uint16_t maxSize);
std::vector<AnsiString> ModbusRowTexts(const LinkCommandItem& item, int index);

struct ModbusSlaveRef {
  uint16_t Area = 0;
  uint16_t Address = 0;
};
// "40001" or "400001": area digit (0, 1, 3, 4) and address from 1; none for
// any other text.
std::optional<ModbusSlaveRef> ParseModbusSlaveRef(const AnsiString& text);
// The six-digit form ("400001"); an area outside 0, 1, 3, 4 shows its numbers.
AnsiString ModbusSlaveRefText(uint16_t area, uint16_t address);

// ---- the item dialogs' checks ----------------------------------------------

enum class ItemField { None, Station, Length, Master, Slave };
// The first field that fails, with the warning's text and caption ids.
struct ItemFault {
  ItemField field = ItemField::None;
  int message = 0;
  int caption = 0;
};
// The dialog's fields: the command list's entry (-1 none) and the four texts.
struct LinkItemTexts {
  int entry = -1;
  AnsiString station, length, master, slave;
};

bool LinkStationValid(const AnsiString& text, int entry, bool highSpeed);
bool LinkLengthValid(const AnsiString& text, bool highSpeed);
// Checks in the dialog's order; the slave only when the kind has one.
ItemFault CheckLinkItem(const LinkItemTexts& texts, bool highSpeed);
// Writes checked texts into the item: a high-speed command is command 4
// with the master's element as its slave's.
void ApplyLinkItem(const LinkItemTexts& texts, bool highSpeed, LinkCommandItem& item);
LinkItemTexts LinkItemFields(const LinkCommandItem& item, bool highSpeed);

bool ModbusStationValid(const AnsiString& text, int entry);
bool ModbusLengthValid(const AnsiString& text, int entry);
// Y, M0-M1911, S, R0-R3839 and D.
bool ModbusMasterValid(const AnsiString& text);
ItemFault CheckModbusItem(const LinkItemTexts& texts);
void ApplyModbusItem(const LinkItemTexts& texts, LinkCommandItem& item);
LinkItemTexts ModbusItemFields(const LinkCommandItem& item);
