/*
 * Puts a whole stream on the clipboard under a named format and reads it back. The block is a
 * four-byte length, low byte first, followed by the payload; paste checks that length before it
 * touches the target stream. Both directions turn the GBK name into the format string through the
 * same helper, so they agree on it. A block that can't be built or parsed raises
 * EBinClipboardError, while an absent format only makes paste return false.
 */
#include "tvwin/BinClipboard.h"

#include <QByteArray>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>

#include "platform/QtGbk.h"
#include "platform/Streams.h"

namespace {

constexpr int kLengthSize = 4;

QString FormatOf(const AnsiString& name) { return FromGbk(name); }

// The clipboard of the running GUI application, widget or not; none without one.
QClipboard* Clipboard() {
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard()
                                                                      : nullptr;
}

const QMimeData* ClipboardData() {
  QClipboard* clipboard = Clipboard();
  return clipboard ? clipboard->mimeData() : nullptr;
}

}  // namespace

bool BinClipboardHasFormat(const AnsiString& name) {
  const QMimeData* data = ClipboardData();
  return data && data->hasFormat(FormatOf(name));
}

void BinClipboardCopy(const AnsiString& name, TStream* stream) {
  const int64_t size = stream->GetSize();
  QClipboard* clipboard = Clipboard();
  // Prefix and payload together must fit 32 bits, so the largest payload is 4294967295 - 4 =
  // 4294967291 bytes.
  if (size < 0 || uint64_t(size) > std::numeric_limits<uint32_t>::max() - kLengthSize || !clipboard)
    throw EBinClipboardError(kBinClipboardNoMemory);
  QByteArray block;
  try {
    block.resize(qsizetype(size) + kLengthSize);
  } catch (const std::bad_alloc&) {
    throw EBinClipboardError(kBinClipboardNoMemory);
  }
  auto* bytes = reinterpret_cast<uint8_t*>(block.data());
  // A size of 300 is stored as 2C 01 00 00, whatever the machine's byte order.
  for (int i = 0; i < kLengthSize; ++i) bytes[i] = uint8_t(uint64_t(size) >> (8 * i));
  stream->SetPosition(0);
  // Streams read at most 2 GB - 1 in one call.
  for (int64_t done = 0; done < size;) {
    const int32_t chunk = int32_t(std::min<int64_t>(size - done, std::numeric_limits<int32_t>::max()));
    stream->ReadBuffer(bytes + kLengthSize + done, chunk);
    done += chunk;
  }
  auto* mime = new QMimeData;
  mime->setData(FormatOf(name), block);
  // The clipboard takes ownership of the mime object, so it isn't deleted here.
  clipboard->setMimeData(mime);
}

bool BinClipboardPaste(const AnsiString& name, TStream* stream) {
  if (!BinClipboardHasFormat(name)) return false;
  const QByteArray block = ClipboardData()->data(FormatOf(name));
  if (block.size() < kLengthSize) throw EBinClipboardError(kBinClipboardInvalidData);
  const auto* bytes = reinterpret_cast<const uint8_t*>(block.constData());
  uint32_t n = 0;
  for (int i = 0; i < kLengthSize; ++i) n |= uint32_t(bytes[i]) << (8 * i);
  // The block may be longer than its length says, and the surplus is ignored. The size check above
  // keeps this subtraction from wrapping.
  if (n > uint64_t(block.size()) - kLengthSize) throw EBinClipboardError(kBinClipboardInvalidData);
  stream->SetSize(n);
  stream->SetPosition(0);
  for (uint32_t done = 0; done < n;) {
    const int32_t chunk = int32_t(std::min<uint64_t>(n - done, std::numeric_limits<int32_t>::max()));
    stream->WriteBuffer(bytes + kLengthSize + done, chunk);
    done += uint32_t(chunk);
  }
  stream->SetPosition(0);
  return true;
}
