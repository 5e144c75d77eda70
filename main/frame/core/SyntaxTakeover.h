#pragma once
// What the main window does around the engine's whole-program check: the
// limits it hands over, how many findings of the report it reads, and the
// system bytes the check settles, taken from the checked work copy into the
// project image with the words a connected controller then gets, in order.
#include <cstdint>
#include <vector>

class TPLCMem;

// Findings the engine's report holds at most.
inline constexpr int kSyntaxReportSize = 100;

// An error or warning limit as the engine takes it: 1 to 99, or 0 for the
// engine's own limit (100).
int ClampCheckLimit(int limit);
// The findings to read of a report that counted errors and warnings.
int ReportEntries(int errors, int warnings);

// Copies the settled bytes of checked (a whole image the check wrote into)
// into image and recomputes its sums with the syntax byte; returns the byte
// offsets of the words to write to a connected controller, in order. For the
// old layout, running gives the controller's RUN bit, which the settled mode
// byte takes before the sums are computed again (pass false offline).
std::vector<uint16_t> TakeOverCheckedBytes(const uint8_t* checked, TPLCMem& image, bool connected,
                                           bool running);
// True when taking checked over would change image in more than the syntax
// byte, the sums and the old layout's RUN bit: a program read from a
// controller whose header an online edit left behind, say. Such a change is
// the project's to keep, so the check marks the project for it.
bool SettlesAChange(const uint8_t* checked, const TPLCMem& image);
