#pragma once
// The communication trace as text: the hex dump of a frame and the listing
// of the trace ring, oldest surviving record first. Qt-free; the trace window
// shows the lines and the link's live dump uses the same dump.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace link_trace {

inline constexpr int kDumpLineWidth = 76;

// "DataLen =   %3d Byte", then one 76-column line per 16 bytes: offset
// "%08lX", hex bytes from column 11, the printable characters from column 60.
void AppendDump(std::vector<std::string>& lines, const uint8_t* bytes, int length);

// A date-time stamp (days since 30 December 1899) as the user's date and time.
using DateText = std::function<std::string(double)>;

// Appends the listing of ring (size bytes, records from offset 10): the part
// from writePos to the end, then the part from 10 to writePos. Each shown
// record gets its heading, its dump and a line of 30 '-' (sent) or '='
// (received). Never reads past size; an 'R' with no tick-stamped 'S' shown
// before it shows diff 0.
void AppendListing(std::vector<std::string>& lines, const uint8_t* ring, size_t size, int32_t writePos,
                   const DateText& dateText);

// The plain date text used when the caller gives none: "YYYY-MM-DD hh:mm:ss".
std::string DefaultDateText(double days);

}  // namespace link_trace
