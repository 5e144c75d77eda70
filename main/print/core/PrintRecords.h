#pragma once
// The records of a print run: one job of the print list, the page header and
// footer definition, and the device metrics of the page device.
#include <cstdint>

#include "platform/AnsiString.h"

// One entry of the print list; Code selects the listing.
struct TPrintListItem {
  int16_t Kind = 0;  // 0 ladder, 1 comments, 2 tables, 3 status pages, 4 other
  uint16_t Code = 0;
  int16_t Param = 0;
  uint16_t Options = 0;
  uint16_t LineSpacing = 140;  // percent of the text height, as the print dialog sets it
  AnsiString Caption;
};

// Header.Option bits.
inline constexpr uint16_t kHeaderCaption = 1;
inline constexpr uint16_t kHeaderPageNumber = 2;
inline constexpr uint16_t kHeaderFileName = 4;
inline constexpr uint16_t kHeaderPrintDate = 8;

struct TPaintHeader {
  uint16_t Option = 0;
  AnsiString Caption;  // lines separated by CR LF
  int PageNumIndex = 0;
  int PageNumType = 1;  // 1 page only, 2 page and total
  AnsiString PageNumFmt = "%d";
  int PageNumLoc = 4;  // 1 left, 2 right, 4 centre
};

// What a page device tells about itself, in device pixels and dots per inch.
struct DeviceMetrics {
  int PhysicalWidth = 0;
  int PhysicalHeight = 0;
  int PhysicalOffsetX = 0;
  int PhysicalOffsetY = 0;
  int HorzRes = 0;
  int VertRes = 0;
  int DpiX = 96;
  int DpiY = 96;
};

struct ReportRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};
