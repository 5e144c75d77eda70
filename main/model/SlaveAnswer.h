#pragma once
// The simulated controller's answers to the public command set (0x42-0x49)
// that another program (an HMI under test) sends while the project simulates:
// a pure function of the request frame and the simulator's register image.
// Every place is checked before a byte of the image changes; a refused request
// gets no reply.
#include <cstddef>
#include <cstdint>
#include <string>

// The result of one answer, as status panel 5 reports it.
enum TSlaveResult : uint8_t {
  srAnswered = 0,
  srChecksumError = 1,
  srFormatError = 2,
  srAddressError = 3,
  srUnsupported = 4,
};

// The public commands answered.
enum TPublicCmd : uint8_t {
  pubBitControl = 0x42,
  pubReadDisableFlags = 0x43,
  pubReadBits = 0x44,
  pubWriteBits = 0x45,
  pubReadRegisters = 0x46,
  pubWriteRegisters = 0x47,
  pubReadMixed = 0x48,
  pubWriteMixed = 0x49,
};

// Status panel 5's text of a result ("" for srAnswered).
const char* SlaveResultText(TSlaveResult result);

// Reads one public reference at text (at least 7 readable bytes, zero-padded
// by the caller), gives its width (5, 6 or 7), copies it rewritten into the
// internal spelling StrToType reads into out (zeroed, capacity bytes) and
// sets the register and 32-bit flags. Returns 0.
int SlaveParseRef(const char* text, int& width, int capacity, char* out, bool& isRegister, bool& is32);

// Answers the request frame (STX ... ETX, length bytes) from image (the
// simulator's register image, simvane::kRegImageSize bytes). On srAnswered
// body holds the reply body: the two command characters as received, "0",
// then the data; it is at most link_frame::kMaxBody bytes (a longer answer is
// refused with srFormatError). Any other result leaves body empty and the
// image unchanged, but for 0x49, whose items before a refused one stay written.
TSlaveResult AnswerPublicRequest(const uint8_t* frame, size_t length, uint8_t* image, std::string& body);
