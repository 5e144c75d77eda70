#pragma once
// AnsiString: a byte string holding GBK text (code page 936), as stored files
// and the engine use it. Conversion to Qt happens only at the GUI boundary.
#include <cstdarg>
#include <cstdint>
#include <stdexcept>
#include <string>

using AnsiString = std::string;

// printf-style formatting into an AnsiString.
AnsiString Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
AnsiString FormatV(const char* fmt, va_list args);

// Base of the exceptions components and streams raise; Message() is English.
class Exception : public std::runtime_error {
 public:
  explicit Exception(const AnsiString& message) : std::runtime_error(message) {}
  AnsiString Message() const { return what(); }
};
