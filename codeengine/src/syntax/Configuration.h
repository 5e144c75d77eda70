#pragma once
// The I/O configuration bytes of a program image as the version checks see them: the
// old layout's input bytes with their extended configuration, and the V4.0 layout's
// input bytes and settings that an OS generation may not take.

#include <cstdint>

#include "frame/Buffers.h"

namespace quillcore {

struct Workspace;

// The old layout's configuration bytes.
inline constexpr int kOldStation = 0x67A8;
inline constexpr int kOldExtraBytes[6] = {0x67A4, 0x67A5, 0x67A6, 0x67A9, 0x67AA, 0x67AB};

struct OldConfiguration {
  bool station = false;  // a program station number is set
  bool present = false;  // the extended configuration holds anything
  bool set = false;      // ... and something in it is in use
  bool v3Mode = false;   // an input byte of X7-X0 holds a mode of the V3.0 generation
  bool mcInput = false;  // an input byte of X7-X0 holds a setting only MC models take
};
OldConfiguration ReadOldConfiguration(const CodeImage& image);

// The X7-X0 bytes of the old layout in the form a program below V3.0 takes: a byte with
// bit 7 set loses bits 0-1, a V3.0 counter mode becomes 0.
void NormaliseLowInputs(CodeImage& image);

// The prescan's normalisation of the old layout for the version the program needs so
// far (only while the newer coding is in force): returns true when it rewrote the 22
// configuration bytes (each recorded as an image correction).
bool NormaliseOldConfiguration(Workspace& ws, uint16_t version);

// A configuration finding of the version pass.
struct ConfigFinding {
  int number = 0;
  const char* column = "";  // the finding's mnemonic column (before the version, if any)
  uint16_t columnVersion = 0;
  uint16_t tail = 0;  // the version shown as tail, 0 for none
};
inline constexpr int kMaxConfigFindings = 8;

// The configuration findings of the loaded image for a controller of OS target.
// Returns how many were written to out.
int ConfigurationFindings(Workspace& ws, uint16_t target, ConfigFinding* out);

// The V4.0 layout on OS 0x500 and later holds a setting that OS cannot take.
bool ConfigurationBeyondOs(Workspace& ws, uint16_t os);

}  // namespace quillcore
