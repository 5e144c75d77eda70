// Segment writes into the program memory of the CPUs from 1024: the bodies
// of the read-only-register, system-block and I/O configuration writes, and
// the writes that send them. Every body begins with the image's four check
// words at 200, so the controller gets the sums with the data.
#include <algorithm>

#include "model/ChangedAreas.h"
#include "model/ImageBytes.h"
#include "model/ImageLayout.h"
#include "model/TTvPLC.h"
#include "model/TextFormat.h"
#include "tvutil/OperandRef.h"

namespace {

namespace sys = image_layout::sys;

constexpr uint16_t kNewCpuFamily = 1024;
constexpr int kCheckBytes = 8;
constexpr int kRORWordsPerRequest = 32;
constexpr int kOldRORWordsPerRequest = 64;
constexpr int kIOConfigSegment = 100;
constexpr int kFirstROR = 5000;
constexpr unsigned char kRegisterType = 'F';
// The older layout's system block goes as two 128-byte program blocks.
constexpr uint16_t kOldSysBlock = 0x6700;
constexpr int kOldBlockBytes = 128;
constexpr uint16_t kOldSTPByte = 0x67EC, kOldSTPByte2 = 0x67ED, kOldSyntaxByte = 0x67EB;

// One segment: "%02X<sep>%04X" (count, address; 256 is "00") and the bytes.
void AppendSegment(AnsiString& body, int count, char sep, uint32_t address, const uint8_t* bytes) {
  body += Format("%02X%c%04X", count & 0xFF, sep, unsigned(address & 0xFFFF));
  for (int i = 0; i < count; ++i) body += Format("%02X", bytes[i]);
}

// The body into the caller's buffer; length 0 when it doesn't fit a frame.
void Emit(const AnsiString& body, int& length, char* out) {
  if (body.size() > link_frame::kMaxBody) {
    length = 0;
    return;
  }
  // No terminating zero is written, so the caller must go by length alone. The buffer has to hold
  // kMaxBody characters, the longest body let through above.
  std::copy(body.begin(), body.end(), out);
  length = int(body.size());
}

}  // namespace

// The words come from the image, so both the values and the check words must be up to date there
// before the call. Length stays 0 for a range that is refused.
void TTvPLC::BuildRORSegmentWrite(int first, int count, int& length, char* body) const {
  const uint8_t* img = ProjectMem->Image;
  const uint32_t at = ProjectMem->GetRORHead() + 2u * uint32_t(first);
  length = 0;
  // A segment's byte count is two hex digits, which limits a request to 127 words (254 bytes). The
  // first test also rejects a negative index, for which the unsigned address above has wrapped.
  if (first < 0 || count <= 0 || 2 * count > 255 || at + 2u * uint32_t(count) > TPLCMem::kImageSize) return;
  AnsiString b = "0F" + AccessText() + "2";
  AppendSegment(b, kCheckBytes, 'p', sys::kSysSum, img + sys::kSysSum);
  AppendSegment(b, 2 * count, 'p', at, img + at);
  Emit(b, length, body);
}

// Here a count of 256 is allowed, because AppendSegment sends it as "00". With the separator '0',
// 256 bytes at address 256 begin with "0000100".
void TTvPLC::BuildSysSegmentWrite(uint16_t address, int count, int& length, char* body) const {
  const uint8_t* img = ProjectMem->Image;
  length = 0;
  if (count <= 0 || count > 256 || uint32_t(address) + uint32_t(count) > TPLCMem::kImageSize) return;
  AnsiString b = "13" + AccessText() + "2";
  AppendSegment(b, kCheckBytes, '0', sys::kSysSum, img + sys::kSysSum);
  AppendSegment(b, count, '0', address, img + address);
  Emit(b, length, body);
}

void TTvPLC::BuildIOConfigWrite(uint16_t address, int count, char* body, int& length) {
  const uint8_t* img = ProjectMem->Image;
  // One segment for the check words plus the data in pieces of 100 bytes, rounded up: 250 bytes
  // give 1 + 3 = 4 segments, the last holding 50 bytes. The number goes out as a single hex digit,
  // so 15 segments, or 1400 data bytes, is the limit.
  const int segments = 1 + (count + kIOConfigSegment - 1) / kIOConfigSegment;
  length = 0;
  if (count <= 0 || segments > 15 || uint32_t(address) + uint32_t(count) > TPLCMem::kImageSize) return;
  // One past the number in the status, wrapping from 255 to 0. It is also kept in RunEditSequence,
  // so building a body changes the project's state and is not a mere formatting step.
  const uint8_t sequence = uint8_t(StatusInf.IOConfigSeq + 1);
  ProjectMem->RunEditSequence = sequence;
  AnsiString b = "1D" + AccessText() + Format("%02X", sequence) + "00" + "0000" + Format("%X", segments);
  AppendSegment(b, kCheckBytes, 'p', sys::kSysSum, img + sys::kSysSum);
  for (int done = 0; done < count; done += kIOConfigSegment) {
    const int n = std::min(kIOConfigSegment, count - done);
    AppendSegment(b, n, 'p', uint32_t(address) + uint32_t(done), img + address + done);
  }
  // The form of the body depends on the run state at this moment, so it should be built right
  // before it is sent.
  if (IsRun()) b += "0";
  Emit(b, length, body);
}

// Bit 0 of parts selects the first half of the system block and bit 1 the second, so 3 writes
// both. With neither bit set nothing is sent and the result is true.
bool TTvPLC::WriteSystemBlock(uint8_t parts) {
  const TPLCMem& m = *ProjectMem;
  char body[link_frame::kMaxBody];
  bool written = true;
  for (int part = 0; part < 2; ++part) {
    if ((parts & (1 << part)) == 0) continue;
    if (cpuType_ >= kNewCpuFamily) {
      int length = 0;
      BuildSysSegmentWrite(uint16_t(256 * part), 256, length, body);
      // The send stands left of the &&, so the second half still goes out after the first one
      // failed, while the result remembers the failure.
      written = bool(SendAndWait(body, length, true, false)) && written;
      continue;
    }
    // The older CPUs take 128-byte program blocks numbered from the program start.
    const bool ext = IsExtCodeArea();
    // The numbers count 128-byte blocks up to 0x6700: 204 of them reach back to 0x0100, and 126
    // reach back to 0x2800. The second half is block 205 or 127.
    const int block = (ext ? 204 : 126) + part;
    AnsiString b = Format("%02X%02X", ext ? 0x09 : 0x08, block);
    const uint8_t* from = m.Image + kOldSysBlock + kOldBlockBytes * part;
    for (int i = 0; i < kOldBlockBytes; ++i) b += Format("%02X", from[i]);
    written = bool(Request(b)) && written;
  }
  return written;
}

// An older CPU gets nothing and the result is Taken, so callers need no CPU check of their own. A
// count of zero, or a range or body that is too large, leaves length 0 and gives NotSent.
RequestResult TTvPLC::WriteIOModuleConfig(uint16_t address, uint16_t count) {
  if (cpuType_ < kNewCpuFamily) return RequestResult::Taken();
  char body[link_frame::kMaxBody];
  int length = 0;
  BuildIOConfigWrite(address, count, body, length);
  return length > 0 ? SendAndWait(body, length, true, false) : RequestResult::NotSent();
}

bool TTvPLC::WriteRORFromValues(uint16_t first, uint16_t count) {
  if (cpuType_ < kNewCpuFamily || first < kFirstROR) return true;
  return SendRORWords(first - kFirstROR, count, true);
}

// Sends what the image holds, so callers store the values and update the checksums first. Seventy
// words go as 32, 32 and 6 on a newer CPU, and as 64 and 6 on an older one.
RequestResult TTvPLC::SendRORWords(int index, int count, bool gauge) {
  const TPLCMem& m = *ProjectMem;
  if (cpuType_ >= kNewCpuFamily) {
    return SendInPieces(count, kRORWordsPerRequest, gauge, [&](int done, int n) {
      char body[link_frame::kMaxBody];
      int length = 0;
      BuildRORSegmentWrite(index + done, n, length, body);
      return AnsiString(body, size_t(length));
    });
  }
  const uint8_t* img = m.Image;
  return SendInPieces(count, kOldRORWordsPerRequest, gauge, [&](int done, int n) {
    const uint32_t at = m.GetRORHead() + 2u * uint32_t(index + done);
    AnsiString b = Format("1C0000000000000000%04X%02X%02X00000000000%02X%X%04X000000000%04X",
                          m.GetVectorHead(), img[kOldSTPByte2], img[kOldSTPByte], m.GetProgramSumByte(),
                          img[kOldSyntaxByte] & 0x0F, unsigned(at & 0xFFFF), m.GetDocHead());
    for (int i = 0; i < 2 * n; ++i) b += Format("%02X", img[(at + uint32_t(i)) & 0xFFFF]);
    return b;
  });
}

// The value passes through the image, then the program memory, then the live register. Each step
// depends on the one before, and SettleRORWords puts the old word back if the program memory did
// not take the new one. Index 3 is R5003, 6 bytes past the ROR head.
RequestResult TTvPLC::WriteRORValue(int index, uint16_t value) {
  TPLCMem& m = *ProjectMem;
  const AnsiString ref = Format("R%d", kFirstROR + index);
  if (index < 0) return RequestResult::NotSent();
  // Beyond the ROR size the register lives only in the controller.
  if (index >= m.GetRORSize())
    return connected_ ? WriteRegisterLive(ref, value, false) : RequestResult::NotSent();
  uint8_t* at = m.Image + m.GetRORHead() + 2 * index;
  const uint16_t before = ReadWordLE(at);
  // The requests carry the image's words and sums: the value goes in first.
  WriteWordLE(at, value);
  m.UpdateChecksums(false);
  // Offline the image is where a read-only register lives: done.
  if (!connected_) return SettleRORWords(index, &before, 1, RequestResult::Taken());
  // With editsProgram false, a running newer CPU passes without a RUN-edit question, while an
  // older one has to be stopped first. If this returns false, stored stays NotSent and the image
  // is restored below.
  const bool mayEdit = CheckRunEdit(true, false);
  RequestResult stored = RequestResult::NotSent();
  if (mayEdit && cpuType_ >= kNewCpuFamily) {
    stored = SendRORWords(index, 1, false);
  } else if (mayEdit) {
    const uint8_t* img = m.Image;
    // A single word travels as address and value at the front of the request, not as data at its
    // end as in SendRORWords.
    stored = Request(Format("1C%04X%04X00000000%04X%02X%02X00000000000%02X10000000000000%04X",
                            unsigned(m.GetRORHead() + 2 * index), value, m.GetVectorHead(), img[kOldSTPByte],
                            img[kOldSTPByte2], m.GetProgramSumByte(), m.GetDocHead()));
  }
  // A value the controller's program memory did not take is not written live either.
  if (!SettleRORWords(index, &before, 1, stored)) return stored;
  return WriteRegisterLive(ref, value, false);
}

// The array before must hold the count words as they were before the change. On failure they go
// back and the checksums are computed again, so the image's sums match its contents. The result is
// passed through unchanged for the caller to return.
RequestResult TTvPLC::SettleRORWords(int index, const uint16_t* before, int count, RequestResult stored) {
  TPLCMem& m = *ProjectMem;
  if (stored) {
    // The image is what saving writes: it now differs from the file.
    host_.transferForms->SetProjectModified(kConfigAndROR);
    return stored;
  }
  for (int i = 0; i < count; ++i) WriteWordLE(m.Image + m.GetRORHead() + 2 * (index + i), before[i]);
  m.UpdateChecksums(false);
  return stored;
}

RequestResult TTvPLC::WriteRORValues(const AnsiString& ref, const uint16_t* values, int count) {
  unsigned char type = 0;
  uint32_t number = 0;
  if (!StrToType(ref.c_str(), type, number) || type != kRegisterType || number < uint32_t(kFirstROR))
    return RequestResult::NotSent();
  TPLCMem& m = *ProjectMem;
  const int index = int(number) - kFirstROR;
  // Only words inside the ROR area are stored and sent. With a size of 100, 20 values from R5090
  // keep the first 10, and a start at R5150 gives a negative room that becomes 0.
  const int inside = std::max(0, std::min(count, int(m.GetRORSize()) - index));
  for (int i = 0; i < inside; ++i) WriteWordLE(m.Image + m.GetRORHead() + 2 * (index + i), values[i]);
  m.UpdateChecksums(false);
  if (!connected_ || inside == 0) return RequestResult::Taken();
  if (!CheckRunEdit(true, false)) return RequestResult::NotSent();
  return SendRORWords(index, inside, true);
}

// The codes are characters and do not follow the unit size: '7' is the 44-point unit. The text is
// the sum of both counts, as 14 + 10 = 24 for '3'. The parameters take outputs before inputs, the
// reverse of the table's columns. An unknown code gives "xx" and zero counts.
void TTvPLC::MainUnitIOByCode(char code, AnsiString& text, int& outputs, int& inputs) const {
  struct Unit {
    char code;
    const char* text;
    int inputs, outputs;
  };
  // clang-format off
  static constexpr Unit kUnits[] = {
      {'0', "10", 6, 4},   {'1', "14", 8, 6},   {'2', "20", 12, 8},  {'3', "24", 14, 10},
      {'4', "32", 20, 12}, {'5', "40", 24, 16}, {'6', "60", 36, 24}, {'7', "44", 28, 16},
  };
  // clang-format on
  for (const Unit& u : kUnits) {
    if (u.code != code) continue;
    text = u.text;
    inputs = u.inputs;
    outputs = u.outputs;
    return;
  }
  text = "xx";
  inputs = outputs = 0;
}
