// Reading an operand text into its code word (bit reference, word reference,
// pointer word or constant) and its operand classes.

#include <cstring>

#include "frame/EngineParams.h"
#include "operand/OperandAreas.h"
#include "operand/OperandErrors.h"
#include "operand/OperandText.h"

namespace quillcore {
namespace {

// State of one parse. Run normalizes the text in buf and picks a reader by its first letter; that
// reader checks the range and fills out, returning 0 or an error code. ctx, env and out are
// references, so they have to outlive the Reader.
struct Reader {
  // One longer than the 256 characters Run accepts and filled with blanks, so the position after
  // the text can be read.
  char buf[257];
  int len = 0;
  // Mode and kind matter in two places: display mode keeps index bits out of the word, and check
  // mode with kind 32 reads a plain number as a float.
  int mode = 0;
  int kind = 0;
  const ParseContext& ctx;
  const OperandEnv& env;
  OperandParse& out;
  int pending = 0;  // 612 noted on the way

  Reader(int m, int k, const ParseContext& c, const OperandEnv& e, OperandParse& o)
      : mode(m), kind(k), ctx(c), env(e), out(o) {}

  bool Below500() const { return env.osVersion < 0x500; }
  // Does not stop the reading: Run returns pending only at the end, so a range or syntax error
  // takes precedence over it.
  void NeedV3() {
    if (!env.V3()) pending = kErrNeedsV3;
  }

  // Number after the first `skip` characters; error code or 0.
  int Number(int skip, uint16_t* n, int badCode = kErrDigits) const {
    if (len <= skip) return badCode;
    return ReadDecimal16(buf + skip, len - skip, n) ? badCode : 0;
  }

  int Run(std::string_view text);
  int Pointer();
  int BitXY(char c, uint16_t n);
  int BitM(uint16_t n);
  int BitS(uint16_t n);
  int TimerCounter(char c, uint16_t n);
  int Register(uint16_t n);
  int DataRegister();
  int FileRegister();
  int WordGroup();
  int Decimal(bool negative);
  int Hex();
  int Float();
};

// The return of -1 tells Run to go on with the other operand forms; 0 or an error code is final.
// The OS check comes before the check of the digits, so on an old OS even a malformed pointer text
// gets the OS error.
int Reader::Pointer() {
  // Pn, RPn, RPnPm, DPn, DPnPm; returns -1 when the text is no pointer form.
  if (buf[0] == 'P') {
    if (!env.V4()) return kErrNoPointerOS;
    if (len == 2 && buf[1] >= '0' && buf[1] <= '9') {
      out.word = static_cast<uint16_t>(0x7000 + (buf[1] - '0'));
    } else {
      return -1;
    }
  } else if (len >= 2 && buf[1] == 'P') {
    if (!env.V4() || (env.osVersion >= 0x500 && env.osVersion <= 0x54F)) return kErrNoPointerOS;
    if (buf[0] != 'R' && buf[0] != 'D') return -1;
    const bool isD = buf[0] == 'D';
    auto digit = [&](int i) { return buf[i] >= '0' && buf[i] <= '9' ? buf[i] - '0' : -1; };
    if (len == 3 && digit(2) >= 0) {
      out.word = static_cast<uint16_t>((isD ? 0x7400 : 0x7200) + digit(2));
    } else if (len == 5 && digit(2) >= 0 && buf[3] == 'P' && digit(4) >= 0) {
      // The second digit goes into the high nibble: RP3P5 becomes 0x7353 and DP3P5 becomes 0x7553.
      out.word = static_cast<uint16_t>((isD ? 0x7500 : 0x7300) + 16 * digit(4) + digit(2));
    } else {
      return -1;
    }
  } else {
    return -1;
  }
  out.isWord = true;
  out.pointer = true;
  out.wordClasses = wcD;
  return 0;
}

int Reader::BitXY(char c, uint16_t n) {
  if (n > 255) return kErrRange;
  if (Below500() && n >= 160) NeedV3();
  out.word = static_cast<uint16_t>(c == 'X' ? n : 256 + n);
  out.bitClasses = c == 'X' ? bcX : bcY;
  return 0;
}

int Reader::BitM(uint16_t n) {
  if (n > 2001) return kErrRange;
  // The reduced controller has a gap from M768 to M1911, while the relays from M1912 up remain.
  if (env.Reduced() && n > 767 && n < 1912) return kErrRange;
  if (Below500() && IsV3Relay(n)) NeedV3();
  out.word = static_cast<uint16_t>(2064 + n);
  out.bitClasses = bcM;
  if (n >= 1912) out.bitClasses |= bcMHigh;
  if (IsFixedSpecialRelayNumber(n, env.osVersion)) out.bitClasses |= bcFixedRelay;
  return 0;
}

int Reader::BitS(uint16_t n) {
  if (n > (env.Reduced() ? 271 : 999)) return kErrRange;
  out.word = static_cast<uint16_t>(1064 + n);
  out.bitClasses = bcS;
  return 0;
}

int Reader::TimerCounter(char c, uint16_t n) {
  const bool isT = c == 'T';
  if (n > 255) return kErrRange;
  // A 32-bit operand takes the next register too. T255 is the last timer, and behind C199 come the
  // two-word counters. C200 to C255 pass because each already holds 32 bits.
  if (ctx.operand32 && n == (isT ? 255 : 199)) return kErrLastReg;
  if (env.Reduced()) {
    // Reduced sets keep T0-T113, T200-T219, C0-C63 and C200-C215. A 32-bit operand lowers each top
    // by one, except for the high counters, which are two words wide already.
    const int lowTop = (isT ? 113 : 63) - (ctx.operand32 ? 1 : 0);
    const int highTop = isT ? 219 - (ctx.operand32 ? 1 : 0) : 215;
    const bool ok = n <= lowTop || (n >= 200 && n <= highTop);
    if (!ok) return kErrRange;
  }
  if (ctx.tcAsRegisters) {
    out.isWord = true;
    if (isT) {
      out.word = static_cast<uint16_t>(912 + 2 * n);
      out.wordClasses = wcTValue;
    } else if (n < 200) {
      out.word = static_cast<uint16_t>(1424 + 2 * n);
      out.wordClasses = wcCValue;
    } else {
      // Four bytes per counter; the base makes the areas join up: C199 is at 1424 + 398 = 1822 and
      // C200 at 1024 + 800 = 1824.
      out.word = static_cast<uint16_t>(1024 + 4 * n);
      out.wordClasses = wcCValue;
      out.twoWord = true;
    }
  } else {
    out.word = static_cast<uint16_t>((isT ? 512 : 768) + n);
    out.bitClasses = isT ? bcTContact : bcCContact;
  }
  return 0;
}

int Reader::Register(uint16_t n) {
  const bool inR = n <= 4167 || (n >= 5000 && n <= 8071);
  if (!inR) return kErrRange;
  if (env.Reduced() && !(n <= 511 || (n >= 3840 && n <= 4167) || (n >= 5000 && n <= 5255))) return kErrRange;
  if (Below500() && IsV3RegisterNumber(n)) NeedV3();
  // A 32-bit operand also uses register n + 1, so n must not be the last of its area. Which
  // registers end an area depends on the controller and OS, hence the separate lists.
  if (ctx.operand32) {
    static constexpr uint16_t kV3Ends[] = {3839, 3903, 3967, 4167, 8071};
    static constexpr uint16_t kOldEnds[] = {3839, 3847, 3903, 3910, 4127, 4135, 4167, 8071};
    static constexpr uint16_t kReducedEnds[] = {511, 3903, 3910, 4167, 5255};
    static constexpr uint16_t kNewEnds[] = {3839, 3847, 3903, 3910, 4167, 8071};
    auto hits = [n](const auto& ends) {
      for (uint16_t e : ends)
        if (e == n) return true;
      return false;
    };
    bool last;
    if (env.Reduced())
      last = hits(kReducedEnds);
    else if (Below500())
      last = env.V3() ? hits(kV3Ends) : hits(kOldEnds);
    else
      last = hits(kNewEnds);
    if (last) return kErrLastReg;
    const int ror = env.Ror();
    // The read-only block starts at R5000 and is ror registers long. With ror = 100, R5099 is
    // refused because its pair would reach into R5100 outside the block.
    if (ror > 0 && n >= 5000 && n - 5000 == ror - 1) return kErrRorEdge;
  }
  out.isWord = true;
  // Register words are byte offsets, two per register, and the areas are not in numeric order:
  // R3840 is at 256, R3968 at 512, R0 at 2560 and R5000 at 10240, right after R3839 at 10238.
  if (n < 3840) {
    out.word = static_cast<uint16_t>(2560 + 2 * n);
    out.wordClasses = wcR0;
  } else if (n < 3904) {
    out.word = static_cast<uint16_t>(256 + 2 * (n - 3840));
    out.wordClasses = wcR3840;
  } else if (n < 3968) {
    out.word = static_cast<uint16_t>(384 + 2 * (n - 3904));
    out.wordClasses = wcR3904;
  } else if (n <= 4167) {
    out.word = static_cast<uint16_t>(512 + 2 * (n - 3968));
    out.wordClasses = wcR3968;
  } else {
    out.word = static_cast<uint16_t>(10240 + 2 * (n - 5000));
    out.wordClasses = (n - 5000 < env.Ror()) ? wcRorInside : wcR5000;
  }
  // R words end at 0x3FFE (R8071), so the two top bits are free for the index: V sets 0x8000 and Z
  // sets 0xC000. Display mode leaves the word plain and reports the index through out.index alone.
  if (mode != kModeDisplay && out.index != IndexReg::None)
    out.word |= out.index == IndexReg::V ? 0x8000 : 0xC000;
  return 0;
}

int Reader::DataRegister() {
  uint16_t n = 0;
  if (int e = Number(1, &n, kErrLeading)) return e;
  // The top register depends on the OS, and the pair check below has to use the same limit.
  const int top = env.osVersion < 0x400 ? 3071 : 4095;
  if (env.Reduced() || n > top) return kErrRange;
  if (ctx.operand32 && n == top) return kErrLastReg;
  NeedV3();
  out.isWord = true;
  out.word = static_cast<uint16_t>(0x4000 + 2 * n);
  out.wordClasses = wcD;
  return 0;
}

int Reader::FileRegister() {
  if (!env.V4()) return kErrNoPointerOS;
  if (env.Reduced()) return kErrRange;
  uint16_t n = 0;
  if (Number(1, &n) || n > 8191) return kErrRange;
  // Like the other areas, the last register cannot start a 32-bit pair.
  if (ctx.operand32 && n == 8191) return kErrLastReg;
  out.isWord = true;
  // These offsets overlap the other areas: F1280 gives 2560, the same word as R0. Only the class
  // wcF tells them apart, so the word must not be interpreted without it.
  out.word = static_cast<uint16_t>(2 * n);
  out.wordClasses = wcF;
  return 0;
}

// A group covers 16 points from n, or 32 for a 32-bit operand, and has to end inside its area. For
// X the tops are 240 (240 + 15 = 255) and 224 (224 + 31 = 255); the S and M limits follow the same
// sum.
int Reader::WordGroup() {
  if (len < 2) return kErrDigits;
  const char g = buf[1];
  if (g != 'X' && g != 'Y' && g != 'S' && g != 'M') return kErrLeading;
  uint16_t n = 0;
  if (int e = Number(2, &n)) return e;
  const bool w32 = ctx.operand32;
  const int over = w32 ? kErrLastReg : kErrRange;
  int bitBase = 0;
  uint16_t cls = 0;
  switch (g) {
    case 'X':
    case 'Y':
      if (n > (w32 ? 224 : 240)) return over;
      bitBase = g == 'X' ? 0 : 256;
      cls = g == 'X' ? wcWX : wcWY;
      break;
    case 'S':
      if (env.Reduced()) {
        if (n > (w32 ? 240 : 256)) return over;
      } else if (n > (w32 ? 968 : 984)) {
        return over;
      }
      bitBase = 1064;
      cls = wcWS;
      break;
    default:  // 'M'
      if (n > 2001) return kErrRange;
      if (n < 1912) {
        if (env.Reduced() && n >= 768) return kErrRange;
        const int top = env.Reduced() ? (w32 ? 736 : 752) : (w32 ? 1880 : 1896);
        if (n > top) return over;
        // Groups that reach past M1399 need V3: 1384 + 15 and 1368 + 31 both give 1399.
        if (Below500() && n > (w32 ? 1368 : 1384)) NeedV3();
      } else if (n > (w32 ? 1970 : 1986)) {
        return over;
      }
      bitBase = 2064;
      cls = wcWM;
      break;
  }
  // Tested after the range, so a number that is both too high and off the step reports the range
  // error.
  if (n % 8 != 0) return kErrGroupStep;
  out.isWord = true;
  // The area bases are multiples of 8 as well, so the division is exact: WY16 gives 2048 + (256 +
  // 16) / 8 = 2082.
  out.word = static_cast<uint16_t>(2048 + (bitBase + n) / 8);
  out.wordClasses = cls;
  return 0;
}

int Reader::Decimal(bool negative) {
  const int skip = negative ? 1 : 0;
  const int digits = len - skip;
  const bool c32 = ctx.constant32;
  // Leading zeros count as digits, so 000001 is refused as a 16-bit constant. The limit also keeps
  // the sum below far from overflowing 64 bits.
  if (digits > (c32 ? 10 : 5)) return kErrDecDigits;
  if (digits <= 0) return kErrDigits;
  uint64_t v = 0;
  for (int i = skip; i < len; ++i) {
    if (buf[i] < '0' || buf[i] > '9') return kErrDigits;
    v = v * 10 + (buf[i] - '0');
  }
  uint64_t top;
  if (negative)
    top = c32 ? 2147483648ull : 32768;
  else
    top = c32 ? 2147483647ull : (ctx.unsignedConst ? 65535 : 32767);
  // The negative side reaches one further, so -32768 passes and 32768 needs unsignedConst. A minus
  // sign before zero is refused.
  if (v > top || (negative && v == 0)) return kErrDigits;
  const uint32_t value =
      negative ? static_cast<uint32_t>(-static_cast<int64_t>(v)) : static_cast<uint32_t>(v);
  out.constant = true;
  out.negative = negative;
  // Two's complement, cut to 16 bits: -5 gives 0xFFFB here and, for a 32-bit constant, 0xFFFF in
  // second.
  out.word = static_cast<uint16_t>(value);
  if (c32) {
    out.second = static_cast<uint16_t>(value >> 16);
    out.twoWord = true;
  }
  out.wordClasses = wcConst;
  return 0;
}

int Reader::Hex() {
  const int digits = len - 1;
  const bool c32 = ctx.constant32;
  if (digits > (c32 ? 8 : 4)) return kErrHexDigits;
  uint32_t v = 0;
  if (ReadHex32(buf + 1, digits, &v)) return kErrDigits;
  // ReadHex32 takes an inner blank as a zero digit, so "H1 2" would pass as 0x102 without this
  // loop.
  for (int i = 1; i < len; ++i)
    if (buf[i] == ' ') return kErrDigits;
  out.constant = true;
  out.hex = true;
  out.word = static_cast<uint16_t>(v);
  if (c32) {
    out.second = static_cast<uint16_t>(v >> 16);
    out.twoWord = true;
    out.negative = (v & 0x80000000u) != 0;
  } else {
    out.negative = (v & 0x8000u) != 0;
  }
  out.wordClasses = wcConst;
  return 0;
}

// Normalizes the text before choosing a reader: it stops at a NUL or after 256 characters, trims
// blanks, moves a trailing H to the front, tries the pointer forms and strips the index letter.
// The order matters, since the readers expect only a leading letter and digits.
int Reader::Run(std::string_view text) {
  std::memset(buf, ' ', sizeof buf);
  const size_t take = text.size() < 256 ? text.size() : 256;
  size_t n = 0;
  while (n < take && text[n] != '\0') ++n;
  std::memcpy(buf, text.data(), n);
  len = TrimRight(buf, static_cast<int>(n));
  if (len == 0) {
    // Blank text is a success with empty set, so callers have to look at this flag as well as the
    // result.
    out.empty = true;
    return 0;
  }
  if (len == 1 && buf[0] == 'H') return kErrHAlone;
  if (len > 1 && buf[len - 1] == 'H') {
    // Turns 12H into H12; the length stays the same.
    std::memmove(buf + 1, buf, len - 1);
    buf[0] = 'H';
  }
  if (int p = Pointer(); p >= 0) return p;

  for (char suffix : {'V', 'Z'}) {
    if (buf[len - 1] != suffix) continue;
    // V or Z alone names a register itself, R4164 or R4165, and is read on as that text. After an
    // R text the letter is an index instead.
    if (len == 1) {
      std::memcpy(buf, suffix == 'V' ? "R4164" : "R4165", 5);
      len = 5;
      continue;
    }
    if (buf[0] != 'R') return kErrIndexOwner;
    out.index = suffix == 'V' ? IndexReg::V : IndexReg::Z;
    buf[--len] = ' ';
  }

  const char first = buf[0];
  int err = 0;
  bool reference = true;
  uint16_t num = 0;
  switch (first) {
    case 'X':
    case 'Y':
    case 'M':
    case 'S':
    case 'T':
    case 'C':
    case 'R':
      err = Number(1, &num);
      if (err) break;
      if (first == 'X' || first == 'Y')
        err = BitXY(first, num);
      else if (first == 'M')
        err = BitM(num);
      else if (first == 'S')
        err = BitS(num);
      else if (first == 'R')
        err = Register(num);
      else
        err = TimerCounter(first, num);
      break;
    case 'D':
      err = DataRegister();
      break;
    case 'F':
      err = FileRegister();
      break;
    case 'W':
      err = WordGroup();
      break;
    default:
      reference = false;
      if (first == 'H')
        err = Hex();
      else if (mode == kModeCheck && kind == 32)
        err = Float();
      else
        err = Decimal(first == '-');
      break;
  }
  if (err) return err;
  if (reference) {
    out.letter = static_cast<uint8_t>(first);
    // num is filled for X, Y, M, S, T, C and R. D, F and W readers keep their number local, so
    // number is 0 for them and the word has to be used.
    out.number = num;
    // Allows four digits. Five could have wrapped in 16 bits: X65537 reads as 1 and passes the
    // range check, but is refused here.
    if (len > (first == 'W' ? 6 : 5)) return kErrRange;
  }
  return pending;
}

// The low half of the IEEE single goes into word and the high half into second: 1.0 is 0x3F800000,
// so word is 0 and second is 0x3F80.
int Reader::Float() {
  uint16_t lo = 0, hi = 0;
  if (int e = ParseFloatText(std::string_view(buf, len), &lo, &hi)) return e;
  out.constant = true;
  out.word = lo;
  out.second = hi;
  out.wordClasses = wcConst;
  return 0;
}

}  // namespace

// Check result before using other fields: on an error they may be partly filled, for instance
// index is set before the register number is checked. With kErrNeedsV3 the word is complete.
OperandParse ParseOperandText(int mode, int kind, std::string_view text, const ParseContext& ctx,
                              const OperandEnv& env) {
  OperandParse out;
  Reader reader(mode, kind, ctx, env, out);
  out.result = reader.Run(text);
  return out;
}

}  // namespace quillcore

namespace quillcore {

OperandEnv CurrentOperandEnv() {
  // Initialized by position, so the order has to match the members of OperandEnv.
  return OperandEnv{gEngineParams.osVersion, gEngineParams.strictOS, gEngineParams.rorLength};
}

bool IsC32CounterText(std::string_view text, const OperandEnv& env) {
  if (text.empty() || text[0] != 'C' || text.size() >= 256) return false;
  ParseContext ctx;
  // Without this a counter text reads as a contact bit, not a word, and the test below would fail
  // for C200 to C255 too.
  ctx.tcAsRegisters = true;
  const OperandParse p = ParseOperandText(kModeDisplay, 0, text, ctx, env);
  return p.result == 0 && p.isWord && IsC32Ref(p.word);
}

}  // namespace quillcore
