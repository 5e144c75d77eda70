/*
 * Decides whether a typed instruction name exists and may be used on a given controller model and
 * OS version. EvaluateFunName looks up the record, asks NotOfferedReason for the first obstacle
 * and builds the text of the description box from both. FunNameOkWarning later turns that result
 * into the number of the warning to show. Nothing is kept between calls, so a change of model or
 * version needs a new evaluation.
 */
#include "tvplcdb/FunSelectEval.h"

#include <span>

#include "platform/StringTable.h"
#include "tvplcdb/FunDB.h"

namespace {

constexpr int kNoSuchName = 8950;
constexpr int kOSTooOld = 8951;
constexpr int kOfferedFrom = 8952;
constexpr int kNotOnMA = 8953;
constexpr int kNotOnMC = 8954;
constexpr int kModelNotOffering = 8955;
constexpr int kWithdrawnFrom = 8956;
constexpr int kWithdrawnBetween = 8957;

// Both ends belong to the range; a single number is written twice, as in {23, 23}.
struct NumberRange {
  uint8_t first, last;
};

// Function numbers withdrawn in a span of OS versions of the 5.xx generation,
// with the span the message shows.
struct WithdrawnRow {
  uint16_t osFrom, osTo;  // versions the row applies to, inclusive
  uint16_t shownFrom, shownTo;
  std::span<const NumberRange> functions;
};

// clang-format off
constexpr NumberRange kGone500To50F[] = {
  {23, 23}, {30, 34}, {55, 55}, {59, 62}, {80, 83}, {86, 86}, {95, 95}, {98, 98}, {102, 104}, {106, 106},
  {108, 109}, {120, 129}, {139, 139}, {148, 148}, {161, 162}, {190, 190}, {200, 220}};
constexpr NumberRange kGone500To54F[] = {{84, 84}, {94, 94}, {147, 147}, {150, 151}};
constexpr NumberRange kGone500To534[] = {{160, 160}, {199, 199}};
constexpr NumberRange kGone550To551[] = {{139, 139}};
constexpr NumberRange kGone550To55F[] = {
  {31, 32}, {59, 62}, {80, 81}, {84, 84}, {86, 86}, {94, 94}, {147, 148}, {150, 150}, {160, 162}, {200, 220}};
constexpr NumberRange kGone550To567[] = {{199, 199}};

// The end shown to the user is the first version after the span: 0x050F is shown as 0x0510. No
// function number is listed in two rows that cover the same version, so the order of the rows does
// not matter.
constexpr WithdrawnRow kWithdrawn[] = {
  {0x0500, 0x050F, 0x0500, 0x0510, kGone500To50F},
  {0x0500, 0x054F, 0x0500, 0x0550, kGone500To54F},
  {0x0500, 0x0534, 0x0500, 0x0535, kGone500To534},
  {0x0550, 0x0551, 0x0550, 0x0552, kGone550To551},
  {0x0550, 0x055F, 0x0550, 0x0560, kGone550To55F},
  {0x0550, 0x0567, 0x0550, 0x0568, kGone550To567},
};
// clang-format on

bool Contains(std::span<const NumberRange> ranges, uint8_t n) {
  for (const NumberRange& r : ranges)
    if (n >= r.first && n <= r.last) return true;
  return false;
}

// Function 84 at 0x0520 is past the first row's span but matches the second, 0x0500 to 0x054F; at
// 0x0560 no row has it and the result is nullptr.
const WithdrawnRow* FindWithdrawn(uint8_t funcNo, uint16_t osVersion) {
  for (const WithdrawnRow& row : kWithdrawn)
    if (osVersion >= row.osFrom && osVersion <= row.osTo && Contains(row.functions, funcNo)) return &row;
  return nullptr;
}

int Major(uint16_t v) { return v >> 8; }
int Minor(uint16_t v) { return v & 0xFF; }

// Why the record is not offered on this model and version; empty when it is.
AnsiString NotOfferedReason(const TFunData& d, uint8_t modelCode, uint16_t osVersion) {
  const bool ma = modelCode == 2 || modelCode == 3 || modelCode == 4;
  const bool mc = modelCode == 18 || modelCode == 19 || modelCode == 20;
  // Bit 0 of modelMask stands for MA and bit 1 for MC, so a mask of 0xFE bars MA only. The model
  // is tested before the versions, and the first obstacle found is the one reported.
  if (ma && !(d.modelMask & 0x01)) return LoadStr(kNotOnMA);
  if (mc && !(d.modelMask & 0x02)) return LoadStr(kNotOnMC);
  if (d.minOSVersion != kNoOSVersion && d.minOSVersion > osVersion)
    return Format(LoadStr(kOfferedFrom).c_str(), Major(d.minOSVersion), Minor(d.minOSVersion));
  // The maximum is exclusive while the minimum is inclusive: with a maximum of 0x0430, version
  // 0x0430 already counts as withdrawn.
  if (d.maxOSVersion != kNoOSVersion && d.maxOSVersion <= osVersion)
    return Format(LoadStr(kWithdrawnFrom).c_str(), Major(d.maxOSVersion), Minor(d.maxOSVersion));
  if (const WithdrawnRow* row = FindWithdrawn(d.funcNo, osVersion))
    return Format(LoadStr(kWithdrawnBetween).c_str(), Major(row->shownFrom), Minor(row->shownFrom),
                  Major(row->shownTo), Minor(row->shownTo));
  return {};
}

}  // namespace

TFunNameEval EvaluateFunName(const TFunDB& db, const AnsiString& name, uint8_t modelCode,
                             uint16_t osVersion) {
  TFunNameEval e;
  e.choice = db.GetFunDataByName(name);
  if (!e.choice) return e;
  AnsiString description = db.GetFunDescriptionByDB(osVersion, e.choice);
  e.reason = NotOfferedReason(*e.choice, modelCode, osVersion);
  // An empty reason is the only sign that the record is offered, so each message text must be
  // non-empty.
  if (e.reason.empty()) {
    e.offer = TFunOffer::Offered;
    e.memo = description;
  } else {
    e.offer = TFunOffer::NotOffered;
    e.memo = description.empty() ? e.reason : e.reason + "\n" + description;
  }
  return e;
}

int FunNameOkWarning(const TFunNameEval& eval, uint16_t osVersion) {
  if (!eval.choice) return kNoSuchName;
  // The minimum version is compared again instead of reading the reason, so a record refused for
  // its model still gives 8951 when its minimum is above osVersion.
  if (eval.offer == TFunOffer::NotOffered)
    return eval.choice->minOSVersion > osVersion ? kOSTooOld : kModelNotOffering;
  return 0;
}
