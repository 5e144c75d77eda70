#pragma once
// The rules of the print dialogs that hold no widget: the page-number format
// and alignment choices of the header dialog, the category and image of a
// print-list entry, the options a job gets from the dialog's boxes, the
// preview's zoom and page rectangle, and the margin sketch.
#include <cstdint>

#include "platform/AnsiString.h"
#include "print/core/PageFormulas.h"
#include "print/core/PrintRecords.h"
#include "print/core/ReportCanvas.h"

// --- page header and footer ---

// A page-number format choice: its type (1 page, 2 page and total) and the
// string id of its format text. An index outside 0-3 gives "#".
struct PageNumChoice {
  int Type = 1;
  int FormatId = 5720;
};
PageNumChoice PageNumChoiceOf(int index);
// Alignment item (0 left, 1 centre, 2 right) of a stored location (1 left,
// 4 centre, 2 right); an unknown location shows centre.
int PageNumLocItem(int loc);
// The stored location of an alignment item.
int PageNumLocOf(int item);
// Whether a stored page-number format can be used for type: exactly one (type
// 1) or two (type 2) "%d" conversions, and no conversion but "%%" besides.
bool PageNumFmtFits(const AnsiString& format, int type);

// --- print list entries ---

// String id of the category column; cross references have their own.
int CategoryIdOf(const TPrintListItem& item);
// Image index of an entry by item code; -1 for none.
int ImageIndexOf(uint16_t code);

// The boxes of the print dialog that set job options.
struct PrintChoices {
  bool PrintLadder = true;
  bool PrintMnemonic = true;
  bool UnitComments = false;
  bool NetComments = false;
  bool ElementComments = false;
  bool StepNumbers = false;
  int MnemonicColumns = 1;  // 1-3
  bool Descriptions = false;
  bool RegisterData = false;
  bool TableValues = false;
  bool StatusComments = false;  // comments instead of reference numbers
};
// The Options a job of code gets; codes without options keep current.
uint16_t JobOptionsOf(uint16_t code, uint16_t current, const PrintChoices& choices);

// --- print preview ---

// Zoom items: "400%" ... "25%", "页宽", "整页".
inline constexpr int kZoomItemCount = 8;
inline constexpr int kZoomPageWidth = 6;
inline constexpr int kZoomWholePage = 7;
// The zoom of item for a page of m in a view client of w x h pixels; 1 for no
// choice. 1 shows the page at its real size on a 96 dpi screen.
long double PreviewZoomOf(int item, const DeviceMetrics& m, int clientWidth, int clientHeight);
// Zoom in is offered from "200%" to "25%", zoom out from "400%" to "50%".
bool CanZoomIn(int item);
bool CanZoomOut(int item);

// Where the preview draws a page: the scroll ranges (page + 40 each way) and
// the page rectangle, centred in the view when it is larger than the range.
struct PreviewLayout {
  int RangeWidth = 0;
  int RangeHeight = 0;
  ReportRect Page;
};
PreviewLayout PreviewLayoutOf(long double zoom, const DeviceMetrics& m, int clientWidth, int clientHeight);
// trunc(zoom x 100) and a percent sign.
AnsiString ZoomText(long double zoom);

// --- margin sketch ---

// Draws the paper of m, its longer side about 140 pixels, centred in a box
// of width x height, with a shadow and dotted lines on the body frame.
void DrawMarginSketch(ReportCanvas& canvas, const DeviceMetrics& m, const BodyFrame& body, int width,
                      int height);
