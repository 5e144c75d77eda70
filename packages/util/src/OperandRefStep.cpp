// Stepping to the neighbouring element and expanding written element ranges.
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/StringList.h"
#include "tvutil/OperandRef.h"

namespace {

struct StepRange {
  uint32_t last;  // the range is 0..last
  uint32_t step;
};

// The plain ranges GetNextRef walks; R and DR have gaps and are handled apart.
bool PlainRange(unsigned char type, StepRange& r) {
  switch (type) {
    case otX:
    case otY:
    case otTC:
    case otTV:
    case otCC:
    case otCV:
    case otC32:
      r = {255, 1};
      return true;
    case otM:
    case otM2:
      r = {2001, 1};
      return true;
    case otS:
      r = {999, 1};
      return true;
    case otD:
      r = {3071, 1};
      return true;
    case otDD:
      r = {3070, 1};
      return true;
    case otWX:
    case otWY:
      r = {240, 8};
      return true;
    case otWM:
      r = {1896, 8};
      return true;
    case otWS:
      r = {984, 8};
      return true;
    case otDWX:
    case otDWY:
      r = {224, 8};
      return true;
    case otDWM:
      r = {1880, 8};
      return true;
    case otDWS:
      r = {968, 8};
      return true;
    default:
      return false;
  }
}

// One step in a ring made of 0..lowLast and 5000..highLast.
uint32_t StepSplitRing(uint32_t n, bool forward, uint32_t lowLast, uint32_t highLast) {
  if (forward) {
    if (n == lowLast) return 5000;
    if (n >= highLast) return 0;
    return n + 1;
  }
  if (n == 0) return highLast;
  if (n == 5000) return lowLast;
  return n - 1;
}

// Range items share a type when they are of one family (M, C, R) or equal.
bool SameFamily(unsigned char a, unsigned char b) {
  if (IsMType(a)) return IsMType(b);
  if (IsCType(a)) return IsCType(b);
  if (IsRType(a)) return IsRType(b);
  return a == b;
}

uint32_t RangeStep(unsigned char type) {
  switch (type) {
    case otWX:
    case otWY:
    case otWM:
    case otWS:
      return 16;
    case otDWX:
    case otDWY:
    case otDWM:
    case otDWS:
      return 32;
    case otDR:
    case otDD:
    case otDF:
      return 2;
    default:
      return 1;
  }
}

bool IsElement(unsigned char type) {
  return type != otConst && type != otFloat && type != otTR && type != otRV && type != otRZ;
}

constexpr size_t kMaxPart = 31;

bool ReadPart(const std::string& part, unsigned char& type, uint32_t& number) {
  return part.size() <= kMaxPart && StrToType(part.c_str(), type, number);
}

// One item "start" or "start-end" / "start~end".
bool ExpandItem(const std::string& item, TStrings* out) {
  const size_t cut = item.find_first_of("-~");
  unsigned char t0;
  uint32_t n0;
  if (cut == std::string::npos) {
    if (!ReadPart(item, t0, n0) || t0 == otConst || t0 == otFloat) return false;
    if (out) out->Add(item);
    return true;
  }
  unsigned char t1;
  uint32_t n1;
  if (!ReadPart(item.substr(0, cut), t0, n0) || !ReadPart(item.substr(cut + 1), t1, n1)) return false;
  if (!IsElement(t0) || !SameFamily(t0, t1)) return false;
  const int64_t step = RangeStep(t0);
  const bool up = n1 >= n0;
  char text[16];
  for (int64_t n = n0; up ? n <= int64_t(n1) : n >= int64_t(n1); n += up ? step : -step) {
    // Numbers between the two ends that name no element (R4168-R4999, the
    // register pairs across an area's end) are left out, as GetNextRef steps over them.
    unsigned char type = t0;
    uint32_t number = uint32_t(n);
    if (!CheckTypeRange(type, number)) continue;
    if (!TypeToStr(text, t0, uint32_t(n))) return false;
    if (out) out->Add(text);
  }
  return true;
}

}  // namespace

bool GetNextRef(const char* ref, char* out, bool forward) {
  unsigned char type;
  uint32_t n;
  if (!StrToType(ref, type, n)) return false;
  StepRange r;
  if (IsRType(type)) {
    n = StepSplitRing(n, forward, 4167, 8071);
  } else if (type == otDR) {
    n = StepSplitRing(n, forward, 4166, 8070);
  } else if (PlainRange(type, r)) {
    const int64_t next = int64_t(n) + (forward ? int64_t(r.step) : -int64_t(r.step));
    n = next < 0 ? r.last : next > int64_t(r.last) ? 0 : uint32_t(next);
  } else {
    return false;
  }
  return TypeToStr(out, type, n);
}

bool RefStrRangeToStr(const char* text, TStrings* out) {
  if (!text) return false;
  const std::string all(text);
  if (all.size() >= 1024) return false;
  size_t begin = 0;
  for (;;) {
    const size_t end = all.find_first_of(",\n", begin);
    if (!ExpandItem(all.substr(begin, end == std::string::npos ? std::string::npos : end - begin), out))
      return false;
    if (end == std::string::npos) return true;
    begin = end + 1;
  }
}
