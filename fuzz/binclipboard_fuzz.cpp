// The binary clipboard's paste (TBinClipboard, TvWin50) on whatever another
// program put on the clipboard under the private format: the real Qt
// clipboard of a QGuiApplication on the offscreen platform.
//
// Input: the format name (a length byte modulo 24 and its bytes, GBK); the
// rest is the block on the clipboard.
//
// Contracts: a block of at least 4 bytes whose length field fits pastes as
// exactly those bytes, position 0; any other block raises
// EBinClipboardError and leaves the stream as it was; a stream copied and
// pasted back is the same stream.
#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <cstdlib>
#include <string>

#include "platform/QtGbk.h"
#include "platform/Streams.h"
#include "support/Contract.h"
#include "support/FuzzInput.h"
#include "tvwin/BinClipboard.h"

namespace {

std::string Content(TMemoryStream& s) {
  return std::string(reinterpret_cast<char*>(s.Memory()), size_t(s.GetSize()));
}

TMemoryStream StreamOf(const std::string& bytes) {
  TMemoryStream s;
  if (!bytes.empty()) s.WriteBuffer(bytes.data(), int32_t(bytes.size()));
  return s;
}

void Run(const uint8_t* data, size_t size) {
  fuzz::FuzzInput in(data, size);
  TBinClipboard clip;
  clip.FormatName = in.Text(in.U8() % 24);
  const std::string block = in.Rest();
  // Qt drops a format without a name.
  if (FromGbk(clip.FormatName).isEmpty()) return;

  auto* mime = new QMimeData;
  mime->setData(FromGbk(clip.FormatName), QByteArray(block.data(), qsizetype(block.size())));
  QGuiApplication::clipboard()->setMimeData(mime);
  if (!clip.HasFormat()) fuzz::Fail("the block's format is not seen", clip.FormatName);

  uint32_t n = 0;
  for (size_t i = 0; i < 4 && i < block.size(); ++i) n |= uint32_t(uint8_t(block[i])) << (8 * i);
  const bool whole = block.size() >= 4 && n <= block.size() - 4;
  TMemoryStream stream = StreamOf("old");
  stream.SetPosition(1);
  try {
    if (!clip.Paste(&stream)) fuzz::Fail("a block on the clipboard is not pasted", "");
    if (!whole) fuzz::Fail("a block shorter than its length field pasted", std::to_string(n));
    if (Content(stream) != block.substr(4, n) || stream.GetPosition() != 0)
      fuzz::Fail("a pasted block differs from the bytes given", "");
  } catch (const EBinClipboardError&) {
    if (whole) fuzz::Fail("a whole block refused", std::to_string(n));
    if (Content(stream) != "old" || stream.GetPosition() != 1)
      fuzz::Fail("a refused paste changed the stream", "");
  }

  TMemoryStream source = StreamOf(block);
  source.SetPosition(int64_t(block.size() / 2));
  clip.Copy(&source);
  TMemoryStream back;
  if (!clip.Paste(&back) || Content(back) != block) fuzz::Fail("a copied stream pastes back otherwise", "");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static char name[] = "fuzz_binclipboard";
  static char* argv[] = {name, nullptr};
  static QGuiApplication app(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunInput(data, size, Run);
}
