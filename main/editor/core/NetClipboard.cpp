/*
 * Packs networks into the private clipboard block, reads such a block back, and measures the
 * picture of the selected networks. AppendNetRecord lays out the payload that ReadNetPayload takes
 * apart, so a change of layout has to be made in both. Nothing is kept between calls. Networks
 * read back own copies of their code and comment, while the selected list and the picture layout
 * hold bare pointers into the unit and must not outlive its networks.
 */
#include "editor/core/NetClipboard.h"

#include <algorithm>

#include "editor/core/EditConfig.h"
#include "editor/core/EditorCodes.h"
#include "editor/core/LadderRows.h"
#include "model/ImageBytes.h"
#include "tvutil/Crc16.h"

namespace {

constexpr size_t kLengthSize = 4;
constexpr size_t kRecordHead = 4;   // tag, payload length
constexpr size_t kRecordCheck = 2;  // CRC-16 of the payload

void PutWord(std::vector<uint8_t>& out, uint16_t word) {
  const size_t at = out.size();
  out.resize(at + 2);
  WriteWordLE(out.data() + at, word);
}

// One record; a comment too long for the payload's 16-bit length is cut.
void AppendNetRecord(std::vector<uint8_t>& out, const TTvNet& net) {
  const uint16_t codeLength = std::min<uint16_t>(net.Length, TTvNet::kMaxCode);
  // n = 2 + c + 2 + k + 1 must fit 16 bits.
  const size_t room = 0xFFFF - (2 + codeLength + 2 + 1);
  // A 3-byte comment after 256 code bytes gives n = 2 + 256 + 2 + 4 = 264, and the whole record
  // takes 4 + 264 + 2 = 270 bytes.
  const size_t k = std::min(net.Comment.size(), room);
  std::vector<uint8_t> payload;
  payload.reserve(2 + codeLength + 2 + k + 1);
  PutWord(payload, codeLength);
  payload.insert(payload.end(), net.Code, net.Code + codeLength);
  PutWord(payload, uint16_t(k + 1));
  payload.insert(payload.end(), net.Comment.begin(), net.Comment.begin() + std::ptrdiff_t(k));
  payload.push_back(0);
  PutWord(out, kNetClipRecordTag);
  PutWord(out, uint16_t(payload.size()));
  out.insert(out.end(), payload.begin(), payload.end());
  PutWord(out, CRC16(payload.data(), payload.size(), 0xFFFF));
}

// The payload of a network record; false when it does not hold its fields.
bool ReadNetPayload(const uint8_t* p, size_t n, TNetClipContents& out) {
  if (n < 2) return false;
  const uint16_t c = ReadWordLE(p);
  // Counted as skipped and answered with true, so that the caller goes on to the next record;
  // false would end the reading as damaged.
  if (c > TTvNet::kMaxCode) {
    ++out.Skipped;
    return true;
  }
  if (n < 2 + size_t(c) + 2) return false;
  TClipNet net;
  net.Code.assign(p + 2, p + 2 + c);
  const size_t at = 2 + size_t(c);
  const uint16_t count = ReadWordLE(p + at);
  // The check above ensures n >= at + 2, so this unsigned subtraction cannot wrap.
  if (n - at - 2 < count) return false;
  const char* text = reinterpret_cast<const char*>(p + at + 2);
  // The text ends at its first 0 byte (the counted text carries one).
  net.Comment.assign(text, std::find(text, text + count, '\0'));
  out.Nets.push_back(std::move(net));
  return true;
}

}  // namespace

std::vector<const TTvNet*> SelectedNets(const TTvSection& unit) {
  std::vector<const TTvNet*> nets;
  for (const auto& net : unit.Nets)
    if (net->EditFlags[efSelected]) nets.push_back(net.get());
  return nets;
}

bool ExceedsRunCopyLimit(const std::vector<const TTvNet*>& nets) {
  unsigned words = 0;
  for (const TTvNet* net : nets) {
    // An odd last byte is dropped for each network. Networks of 100 and 156 bytes add up to 50 +
    // 78 = 128 words and reach the limit.
    words += net->Length / 2u;
    if (words >= kRunCopyWordLimit) return true;
  }
  return false;
}

std::vector<uint8_t> BuildNetClipboardData(const std::vector<const TTvNet*>& nets) {
  // The length is known only at the end, so its four bytes are reserved here and filled last.
  // Without networks it is 6, the end record alone.
  std::vector<uint8_t> out(kLengthSize);
  for (auto it = nets.rbegin(); it != nets.rend(); ++it) AppendNetRecord(out, **it);
  PutWord(out, kNetClipEndTag);
  PutWord(out, 0);
  PutWord(out, 0);
  const auto length = uint32_t(out.size() - kLengthSize);
  WriteWordLE(out.data(), uint16_t(length & 0xFFFF));
  WriteWordLE(out.data() + 2, uint16_t(length >> 16));
  return out;
}

TNetClipContents ParseNetClipboardRecords(const uint8_t* data, size_t size) {
  TNetClipContents out;
  size_t pos = 0;
  while (pos < size) {
    if (size - pos < kRecordHead) {
      out.Damaged = true;
      break;
    }
    const uint16_t tag = ReadWordLE(data + pos);
    const uint16_t n = ReadWordLE(data + pos + 2);
    if (tag == kNetClipEndTag) break;
    if (size - pos - kRecordHead < size_t(n) + kRecordCheck) {
      out.Damaged = true;
      break;
    }
    const uint8_t* payload = data + pos + kRecordHead;
    // Moved on before the tag is judged, so that a skipped record leads straight to the next one.
    pos += kRecordHead + n + kRecordCheck;
    if (tag != kNetClipRecordTag) {
      ++out.Skipped;
      continue;
    }
    if (!ReadNetPayload(payload, n, out)) {
      out.Damaged = true;
      break;
    }
  }
  return out;
}

TNetPictureLayout LayoutNetPicture(const TTvSection& unit, const TTvEditConfig& config) {
  TNetPictureLayout layout;
  for (size_t i = 0; i < unit.Nets.size() && layout.Nets.size() < kNetPictureMaxNets; ++i) {
    const TTvNet& net = *unit.Nets[i];
    if (!net.EditFlags[efSelected]) continue;
    layout.Nets.push_back(&net);
    layout.NetIndexes.push_back(int(i));
    // Taken before this network's rows are added: networks of 3 and 2 rows get offsets 0 and 3,
    // and Rows ends at 5.
    layout.RowOffsets.push_back(layout.Rows);
    layout.Rows += net.RowCount;
    if (IsWideNet(net)) layout.Wide = true;
  }
  const int columns = layout.Wide ? quillcore::kColumns : quillcore::kNarrowColumns;
  layout.Width = config.LeftMargin + columns * config.CellWidth;
  layout.Height = layout.Rows * config.CellHeight;
  return layout;
}
