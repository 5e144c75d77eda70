#pragma once
// The instruction picker's evaluation of a typed name, without the dialog:
// which record the name gives and whether the controller model and OS
// version offer it, with the text the description box shows.
#include <cstdint>

#include "platform/AnsiString.h"

struct TFunData;
class TFunDB;

// Colour of the typed name: red, grey or green.
enum class TFunOffer : uint8_t { Unknown, NotOffered, Offered };

struct TFunNameEval {
  TFunData* choice = nullptr;  // the record of the name; nullptr when unknown
  TFunOffer offer = TFunOffer::Unknown;
  AnsiString reason;  // why it is not offered (a "<<<...>>>" line), else empty
  AnsiString memo;    // the description box: the reason, if any, then the description (GBK)
};

inline constexpr uint8_t kNoModelCode = 255;

// Evaluates name for a model generation code (255: none) and OS version
// (0xFFFF: none). Model codes other than 2, 3, 4, 18, 19 and 20 are not checked.
TFunNameEval EvaluateFunName(const TFunDB& db, const AnsiString& name, uint8_t modelCode, uint16_t osVersion);

// The warning OK gives for an evaluation: 8950 no instruction, 8951 not yet
// offered by the OS version, 8955 not offered otherwise; 0 when it may be chosen.
int FunNameOkWarning(const TFunNameEval& eval, uint16_t osVersion);
