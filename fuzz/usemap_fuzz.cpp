// The used-element maps of the engine (GetUsedChk) on arbitrary program
// images.
//
// Input: model, OS word and flags (SetLadSysPara); the word count handed over
// (16-bit, at most 32768); then the image (support/EngineImage.h: empty, or
// built around code, then patched). The image lies in a buffer of exactly the
// words handed over and both maps in buffers of exactly 65,056 bytes, so a
// read or write past them is a sanitizer report.
//
// Contracts: GetUsedChk answers true; an image whose header fails the check
// gives two maps of zeros; the same image gives the same maps again.
#include <algorithm>
#include <cstring>
#include <memory>

#include "quillcore/Quillcore18.h"
#include "support/Contract.h"
#include "support/EngineImage.h"
#include "support/Exact.h"
#include "support/FuzzInput.h"

namespace {

constexpr size_t kMapBytes = 65056;

using Map = std::unique_ptr<uint8_t[]>;

Map NewMap() { return fuzz::ExactFill<uint8_t>(kMapBytes, 0x5A); }

bool AllZero(const Map& m) {
  return std::all_of(m.get(), m.get() + kMapBytes, [](uint8_t b) { return b == 0; });
}

void Run(const uint8_t* data, size_t size) {
  fuzz::FuzzInput in(data, size);
  const uint8_t model = in.U8();
  const uint16_t os = in.U16();
  const uint8_t flags = in.U8();
  const int32_t words = std::min<int32_t>(in.U16(), fuzz::kImageWords);
  SetLadSysPara(0, model, os, flags);
  const fuzz::Image image = fuzz::TakeImage(in, model, os, flags);
  const std::unique_ptr<uint16_t[]> held = fuzz::ExactCopy(image.data(), size_t(words));

  SetLadSysPara(0, model, os, flags);
  const bool invalid = GetLadHeadSyntax(held.get(), words) != 0;
  Map used = NewMap(), used2 = NewMap();
  if (!GetUsedChk(held.get(), words, used.get(), used2.get())) fuzz::Fail("GetUsedChk answers false", "");
  if (invalid && !(AllZero(used) && AllZero(used2)))
    fuzz::Fail("an invalid header marks elements as used", "");
  Map again = NewMap(), again2 = NewMap();
  GetUsedChk(held.get(), words, again.get(), again2.get());
  if (std::memcmp(used.get(), again.get(), kMapBytes) != 0 ||
      std::memcmp(used2.get(), again2.get(), kMapBytes) != 0)
    fuzz::Fail("the same image gives other maps the second time", "");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunInput(data, size, Run);
}
