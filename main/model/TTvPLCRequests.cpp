// Requests that write the controller's data: registers and bits, the
// protection fields, the station number and runs of the comment area.
#include <algorithm>
#include <cstring>
#include <vector>

#include "model/ImageBytes.h"
#include "model/ImageLayout.h"
#include "model/TTvPLC.h"
#include "model/TextFormat.h"
#include "tvutil/OperandRef.h"
#include "tvutil/RefCodes.h"

namespace {

namespace sys = image_layout::sys;
namespace old = image_layout::old;

constexpr uint16_t kNewCpuFamily = 1024;
constexpr uint16_t kBitControlStyleOS = 768;  // newer CPUs name bits as OS 0x300 did
constexpr uint16_t kPasswordMarkCPU = 1072;
constexpr int kFirstROR = 5000;
constexpr unsigned char kRegisterType = 'F';
constexpr int kValuesPerRequest = 64;
constexpr uint16_t kProgramPassword = 140;
constexpr uint8_t kMarkPassword = 0x43, kMarkPlain = 0x40;
constexpr uint16_t kStationByte = 424;
constexpr uint16_t kOldStationWord = 0x67A8, kOldFlagsWord = 0x67FB;
constexpr uint16_t kIDReadAddress = 128;
constexpr int kIDReadBytes = 128;
constexpr int kCommentHeadBytes = 31;  // bytes 257-287 of the system block

// The protection field at an offset and its set / clear sub-codes.
struct ProtectionField {
  uint16_t offset;
  char set, clear;
};
constexpr ProtectionField kProtectionFields[] = {
    {132, '1', '9'}, {140, '2', ';'}, {148, '3', '<'}, {156, '4', '='}, {164, '5', '>'},
};

// The link text of an element for the CPU (first blank-separated token).
bool LinkText(unsigned char type, uint32_t number, uint16_t cpu, AnsiString& text) {
  char buf[32] = {};
  if (!TypeToLinkStrVer(buf, type, number, cpu)) return false;
  text = buf;
  const size_t blank = text.find(' ');
  if (blank != AnsiString::npos) text.resize(blank);
  return !text.empty();
}

void AppendHex(AnsiString& body, const uint8_t* bytes, int count) {
  for (int i = 0; i < count; ++i) body += Format("%02X", bytes[i]);
}

}  // namespace

RequestResult TTvPLC::WriteRegister(const AnsiString& ref, uint16_t value, bool noWait) {
  unsigned char type = 0;
  uint32_t number = 0;
  if (!StrToType(ref.c_str(), type, number)) return RequestResult::NotSent();
  const int index = int(number) - kFirstROR;
  if (type == kRegisterType && index >= 0 && index < ProjectMem->GetRORSize())
    return WriteRORValue(index, value);
  return connected_ ? WriteRegisterLive(ref, value, noWait) : RequestResult::NotSent();
}

RequestResult TTvPLC::WriteRegisterLive(const AnsiString& ref, uint16_t value, bool noWait) {
  unsigned char type = 0;
  uint32_t number = 0;
  AnsiString text;
  if (!StrToType(ref.c_str(), type, number) || !LinkText(type, number, cpuType_, text))
    return RequestResult::NotSent();
  AnsiString body;
  if (cpuType_ < kNewCpuFamily) {
    body = "0A01" + text + Format("%04X", value);
  } else {
    if (text[0] >= '4' && text[0] <= '7') text[0] = char(text[0] - 4);
    body = "170101" + text + Format("%04X", value);
  }
  return SendAndWait(body.data(), int(body.size()), true, noWait);
}

RequestResult TTvPLC::WriteRegister32(const AnsiString& ref, uint32_t value) {
  unsigned char type = 0;
  uint32_t number = 0;
  if (!StrToType(ref.c_str(), type, number)) return RequestResult::NotSent();
  TPLCMem& m = *ProjectMem;
  const int index = int(number) - kFirstROR;
  const uint16_t low = uint16_t(value & 0xFFFF), high = uint16_t(value >> 16);
  const bool ror = type == otDR && index >= 0 && index < m.GetRORSize();
  if (ror) {
    const uint32_t at = m.GetRORHead() + 2u * uint32_t(index);
    if (at + 4 > TPLCMem::kImageSize) return RequestResult::NotSent();
    const uint16_t before[2] = {ReadWordLE(m.Image + at), ReadWordLE(m.Image + at + 2)};
    WriteWordLE(m.Image + at, low);
    WriteWordLE(m.Image + at + 2, high);
    m.UpdateChecksums(false);
    // Offline the image is where a read-only pair lives: done.
    if (!connected_) return SettleRORWords(index, before, 2, RequestResult::Taken());
    const bool mayEdit = CheckRunEdit(true, false);
    RequestResult lowStored = RequestResult::NotSent(), highStored = RequestResult::NotSent();
    if (mayEdit && cpuType_ >= kNewCpuFamily) {
      lowStored = highStored = SendRORWords(index, 2, false);
    } else if (mayEdit) {
      // The older head carries one word: the pair goes as two words, low first.
      lowStored = SendProgramWord(uint16_t(at));
      if (lowStored) highStored = SendProgramWord(uint16_t(at + 2));
    }
    // A low word the controller took stays in the image, whatever became of the high one.
    const RequestResult stored = lowStored ? highStored : lowStored;
    static_cast<void>(SettleRORWords(index, &before[0], 1, lowStored));
    if (!SettleRORWords(index + 1, &before[1], 1, highStored)) return stored;
  }
  if (!connected_) return RequestResult::NotSent();
  AnsiString first, second;
  if (!LinkText(type, number, cpuType_, first)) return RequestResult::NotSent();
  AnsiString body;
  const bool pair = (type >= otDWY && type <= otDWS) || (type >= otDR && type <= otDF);
  if (type == otC32 || (pair && cpuType_ >= kNewCpuFamily)) {
    body = (cpuType_ < kNewCpuFamily ? "0A01" : "170101") + first + Format("%08X", value);
  } else if (pair) {
    if (!LinkText(type, number + 1, cpuType_, second)) return RequestResult::NotSent();
    body = "0A02" + first + Format("%04X", low) + second + Format("%04X", high);
  } else {
    return RequestResult::NotSent();
  }
  return Request(body);
}

RequestResult TTvPLC::SendInPieces(int count, int perPiece, bool gauge,
                                   const std::function<AnsiString(int, int)>& body) {
  ModelLinkForms& forms = *host_.linkForms;
  if (gauge) forms.SetGauge(true, 0);
  RequestResult sent = RequestResult::Taken();
  for (int done = 0; sent && done < count;) {
    const int n = std::min(perPiece, count - done);
    const AnsiString b = body(done, n);
    sent = b.empty() ? RequestResult::NotSent() : Request(b);
    done += n;
    if (gauge && sent) forms.SetGauge(true, done * 100 / count);
  }
  if (gauge) forms.SetGauge(false, 0);
  return sent;
}

RequestResult TTvPLC::WriteRegisters(const AnsiString& ref, const uint16_t* values, bool storeROR,
                                     int count) {
  unsigned char type = 0;
  uint32_t number = 0;
  if (count <= 0 || !StrToType(ref.c_str(), type, number)) return RequestResult::NotSent();
  const int index = int(number) - kFirstROR;
  const bool ror = storeROR && type == kRegisterType && index >= 0 && index < ProjectMem->GetRORSize();
  const RequestResult stored = ror ? WriteRORValues(ref, values, count) : RequestResult::Taken();
  // Offline the read-only registers the image holds are done; others need the link.
  if (!connected_) return ror ? stored : RequestResult::NotSent();
  // The live registers are written also when their program area was not: the
  // first failure is the result.
  const RequestResult live = SendInPieces(count, kValuesPerRequest, true, [&](int done, int n) {
    AnsiString text;
    if (!LinkText(type, number + uint32_t(done), cpuType_, text)) return AnsiString();
    AnsiString b = cpuType_ < kNewCpuFamily ? Format("0C%02X", n) + text : Format("1701%02X", n) + text;
    for (int i = 0; i < n; ++i) b += Format("%04X", values[done + i]);
    return b;
  });
  return stored ? live : stored;
}

RequestResult TTvPLC::SendBitControl(const AnsiString& ref, char operation) {
  unsigned char type = 0;
  uint32_t number = 0;
  AnsiString text;
  if (!connected_ || operation < '1' || operation > '4' || !StrToType(ref.c_str(), type, number))
    return RequestResult::NotSent();
  const uint16_t style = cpuType_ >= kNewCpuFamily ? kBitControlStyleOS : cpuType_;
  if (!LinkText(type, number, style, text)) return RequestResult::NotSent();
  return Request(AnsiString("10") + operation + text);
}

RequestResult TTvPLC::WritePLCProtection(bool set, uint16_t fieldOffset) {
  PasswordBytesLeft = false;
  if (cpuType_ < kNewCpuFamily) return RequestResult::NotSent();
  const auto field = std::find_if(std::begin(kProtectionFields), std::end(kProtectionFields),
                                  [&](const ProtectionField& f) { return f.offset == fieldOffset; });
  if (field == std::end(kProtectionFields)) return RequestResult::NotSent();
  TPLCMem& m = *ProjectMem;
  uint8_t* img = m.Image;
  // The password mark and the system sum as they were, should the field not be taken.
  const uint8_t markWas = img[sys::kFormatMark];
  const uint8_t sumWas[2] = {img[sys::kSysSum], img[sys::kSysSum + 1]};
  bool markSent = false;
  const auto putMarkBack = [&] {
    img[sys::kFormatMark] = markWas;
    img[sys::kSysSum] = sumWas[0];
    img[sys::kSysSum + 1] = sumWas[1];
    // What reached the controller goes back there too; one that cannot is told.
    if (markSent && !(SendProgramWord(uint16_t(sys::kFormatMark)) && SendProgramWord(uint16_t(sys::kSysSum))))
      PasswordBytesLeft = true;
  };
  if (set && fieldOffset == kProgramPassword) {
    const bool empty =
        std::all_of(img + kProgramPassword, img + kProgramPassword + 8, [](uint8_t b) { return b == 0xFF; });
    const uint8_t mark = cpuType_ >= kPasswordMarkCPU && !empty ? kMarkPassword
                         : markWas == kMarkPassword             ? kMarkPlain
                                                                : markWas;
    if (mark != markWas) {
      img[sys::kFormatMark] = mark;
      m.UpdateSysSum();
      RequestResult marked = SendProgramWord(uint16_t(sys::kFormatMark));
      markSent = marked.Outcome() != RequestOutcome::NotSent;
      if (marked) marked = SendProgramWord(uint16_t(sys::kSysSum));
      if (!marked) {
        putMarkBack();
        return marked;
      }
    }
  }
  // The field's bytes go raw, last first, whatever their values.
  AnsiString body = "25" + AccessText() + (set ? field->set : field->clear);
  for (int i = 7; i >= 0; --i) body.push_back(char(img[fieldOffset + i]));
  const RequestResult answered = Request(body);
  if (!answered) {
    putMarkBack();
    return answered;
  }
  if (set) {
    // The controller keeps the field in its own scrambled form: take it back.
    const AnsiString read = "11" + AccessText() + "1800" + Format("%04X", kIDReadAddress);
    if (Request(read)) {
      uint8_t bytes[kIDReadBytes];
      const size_t end = size_t(std::max(LastReplyLen - 3, 0));
      for (int i = 0; i < kIDReadBytes; ++i) {
        const int b = link_frame::HexByteAt(LastReply, end, link_frame::kReplyData + 2 * size_t(i));
        if (b < 0) return answered;  // a short reply leaves the image as it was
        bytes[i] = uint8_t(b);
      }
      std::memcpy(img + kIDReadAddress, bytes, kIDReadBytes);
    }
  }
  return answered;
}

RequestResult TTvPLC::WriteStationNumber(uint8_t station, bool store, bool valid) {
  TPLCMem& m = *ProjectMem;
  const bool older = m.OSVersion < kNewCpuFamily;
  // The program's station byte with the image checks that cover it.
  const auto storeByte = [&] {
    if (older) {
      m.Image[old::kStation] = !valid || station == 1 ? 0xFF : station;
      m.UpdateChecksums(true, m.Image[old::kSyntax]);
    } else {
      m.Image[kStationByte] = valid ? station : 0xFF;
      m.UpdateChecksums(false);
    }
  };
  AnsiString body;
  if (older) {
    // The older request carries the program's checksum byte as it is with the number stored.
    uint8_t sum = m.GetProgramSumByte();
    if (store) {
      const std::vector<uint8_t> image(m.Image, m.Image + TPLCMem::kImageSize);
      storeByte();
      sum = m.GetProgramSumByte();
      std::copy(image.begin(), image.end(), m.Image);
    }
    body = Format("18I%04X%02X", station, sum);
  } else {
    body = "25" + AccessText() + "7" + Format("%02X", station);
  }
  const RequestResult taken = Request(body);
  // A number the controller refused, or that never went out, is not its
  // number; a request given up on may still have reached it, so the link
  // follows the new number then.
  if (taken.Outcome() == RequestOutcome::Refused || taken.Outcome() == RequestOutcome::NotSent) return taken;
  StationNo = station;
  if (!taken) return taken;
  if (store) {
    // The program's station byte only once the controller has the number,
    // and it stays in the image only once the controller took both its word
    // and the sum word; else the image goes back, and a word already taken
    // goes back to the controller with its earlier bytes.
    const uint16_t stationWord = older ? kOldStationWord : kStationByte;
    const std::vector<uint8_t> image(m.Image, m.Image + TPLCMem::kImageSize);
    storeByte();
    const RequestResult stored = SendProgramWord(stationWord);
    const RequestResult sum =
        stored ? SendProgramWord(older ? kOldFlagsWord : uint16_t(sys::kSysSum)) : stored;
    if (!sum) {
      std::copy(image.begin(), image.end(), m.Image);
      // The refusal told is the sum word's; the earlier word goes back
      // beside the sum the controller still holds.
      if (stored) (void)SendProgramWord(stationWord);
      return sum;
    }
  }
  // The new station's status: one given up leaves the number unconfirmed.
  const RequestResult status = ReadStatusAtStation();
  return status.Outcome() == RequestOutcome::GivenUp ? status : taken;
}

RequestResult TTvPLC::ReadStatusAtStation() { return SendAndWait("02", 2, false, false); }

void TTvPLC::WriteImageBytes(uint16_t offset, uint16_t count) {
  if (uint32_t(offset) + count > TPLCMem::kImageSize) return;
  // The program side's writes are told by the command that wraps them.
  TellNotTaken(WriteImageBytes(offset, 0, ProjectMem->Image + offset, 0, count));
}

RequestResult TTvPLC::WriteImageBytes(uint16_t writeAddress, uint16_t eraseAddress, const uint8_t* data,
                                      int eraseCount, int writeCount) {
  const TPLCMem& m = *ProjectMem;
  const uint8_t* img = m.Image;
  AnsiString body;
  if (cpuType_ >= kNewCpuFamily) {
    const bool write = writeAddress != 0 && writeCount > 0, erase = eraseAddress != 0 && eraseCount > 0;
    body = "0F" + AccessText() + Format("%d", 2 + int(write) + int(erase));
    const auto segment = [&body](int count, uint16_t address) {
      body += Format("%02Xp%04X", count & 0xFF, address);
    };
    segment(8, uint16_t(sys::kSysSum));
    AppendHex(body, img + sys::kSysSum, 8);
    segment(kCommentHeadBytes, uint16_t(sys::kSyntax));
    AppendHex(body, img + sys::kSyntax, kCommentHeadBytes);
    if (write) {
      segment(writeCount, writeAddress);
      AppendHex(body, data, writeCount);
    }
    if (erase) {
      segment(eraseCount, eraseAddress);
      for (int i = 0; i < eraseCount; ++i) body += "FF";
    }
  } else {
    body = Format("1C0000000000000000%04X%02X%02X00000000000%02X00000%04X%04X", m.GetVectorHead(),
                  img[0x67ED], img[0x67EC], m.GetProgramSumByte(), eraseAddress, writeAddress);
    body.push_back(char(writeCount < 10 ? '0' + writeCount : 'A' + writeCount - 10));
    body += Format("%04X", m.GetDocHead());
    AppendHex(body, data, writeCount);
  }
  if (body.size() > link_frame::kMaxBody) return RequestResult::NotSent();
  return Request(body);
}

int TTvPLC::BuildReadRequest(char* body, int count, const char* refs) const {
  AnsiString b;
  if (cpuType_ < kNewCpuFamily) {
    b = Format("06%02X", count) + AnsiString(refs, size_t(5 * count));
  } else {
    b = Format("1501%02X", count);
    for (int i = 0; i < count; ++i) {
      unsigned char type = 0;
      uint32_t number = 0;
      AnsiString text;
      const AnsiString ref(refs + 5 * i, 5);
      if (!LinkStrToType(ref.c_str(), type, number) || !LinkText(type, number, cpuType_, text)) return 0;
      b += text.substr(0, i == 0 ? 5 : 4);
    }
  }
  if (b.size() > link_frame::kMaxBody) return 0;
  std::copy(b.begin(), b.end(), body);
  return int(b.size());
}
