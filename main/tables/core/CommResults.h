#pragma once
// The live result view of a communication table's instruction: its result
// registers as rows of caption, value and text, by the table's kind.
#include <cstdint>
#include <vector>

#include "tables/core/MotionMonitor.h"

enum class CommKind { Link, HighSpeedLink, Modbus, General };

// How many result registers the view reads: 8 for the link kinds, 7 else.
int CommResultWords(CommKind kind);
// The rows for the words (CommResultWords of them): the result code with its
// text, and for the link and Modbus kinds the sequence, station and command
// code; the high-speed link shows the result code alone.
std::vector<MotionMonitorRow> CommResultRows(CommKind kind, const uint16_t* words);
// Reads the result registers from MonitorRef and builds the rows; false, rows
// untouched, when not connected, without a MonitorRef or when the read failed.
bool RefreshCommResults(const TTableInf& table, TMotionMonitorLink& link, CommKind kind,
                        std::vector<MotionMonitorRow>& rows);
