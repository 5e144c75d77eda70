// The image header checks and repairs on arbitrary program images.
//
// Input: model, OS word and flags; the word count handed to the exports
// (16-bit: up to 32768 as it is, above that 32768 minus it, so negative);
// then the image (support/EngineImage.h: empty, or built around code, then
// patched).
//
// Contracts: GetLadHeadSyntax answers 0 or 1 and SetPLCCode and GetLadVer
// agree with it; a refused version conversion changes nothing; every export
// writes only inside the words it was given (CorrectLadCode only the first 512
// bytes of them); a header CorrectLadCode or MovCodeToLadBuf built passes the
// check, and correcting a corrected image changes nothing.
#include <algorithm>
#include <cstring>
#include <vector>

#include "quillcore/Quillcore18.h"
#include "support/Contract.h"
#include "support/EngineImage.h"
#include "support/FuzzInput.h"

namespace {

using fuzz::Image;
using fuzz::kImageBytes;
using fuzz::kImageWords;

uint8_t* Bytes(Image& image) { return fuzz::ImageBytes(image); }

// Every byte from `from` on equals the other image's.
bool SameFrom(Image& a, Image& b, size_t from) {
  return from >= kImageBytes || std::memcmp(Bytes(a) + from, Bytes(b) + from, kImageBytes - from) == 0;
}

size_t WrittenBytes(int32_t words) { return size_t(std::clamp(words, 0, kImageWords)) * 2; }

void Run(const uint8_t* data, size_t size) {
  fuzz::FuzzInput in(data, size);
  const uint8_t model = in.U8();
  const uint16_t os = in.U16();
  const uint8_t flags = in.U8();
  const uint16_t w = in.U16();
  const int32_t words = w <= kImageWords ? w : kImageWords - int32_t(w);
  SetLadSysPara(0, model, os, flags);

  Image image = fuzz::TakeImage(in, model, os, flags);

  SetLadSysPara(0, model, os, flags);
  const int32_t header = GetLadHeadSyntax(image.data(), words);
  if (header != 0 && header != 1)
    fuzz::Fail("GetLadHeadSyntax answers neither 0 nor 1", std::to_string(header));
  if (SetPLCCode(image.data(), words) != (header == 1))
    fuzz::Fail("SetPLCCode disagrees with GetLadHeadSyntax", "");
  if (header == 1 && GetLadVer(image.data(), words) != 0)
    fuzz::Fail("GetLadVer of an invalid header is not 0", "");
  GetLadIsMAMBType(image.data(), words);

  for (auto convert : {ChgLadV30ToV20, ChgLadV20ToV30}) {
    Image copy = image;
    const bool done = convert(copy.data(), words);
    if (!SameFrom(copy, image, done ? WrittenBytes(words) : 0))
      fuzz::Fail(done ? "a version conversion wrote past its words"
                      : "a refused version conversion changed the image",
                 "");
  }

  Image corrected = image;
  const bool invalid = CorrectLadCode(model, os, flags, corrected.data(), words);
  if (!SameFrom(corrected, image, std::min<size_t>(WrittenBytes(words), 512)))
    fuzz::Fail("CorrectLadCode wrote past the header or its words", "");
  if (!invalid && words == kImageWords && !SameFrom(corrected, image, 0)) {
    if (GetLadHeadSyntax(corrected.data(), words) != 0)
      fuzz::Fail("the header CorrectLadCode built fails the header check", "");
    Image again = corrected;
    CorrectLadCode(model, os, flags, again.data(), words);
    if (!SameFrom(again, corrected, 0)) fuzz::Fail("correcting a corrected image changes it", "");
  }

  // The code of the image's first program words as a V3.0 image of its own.
  const int32_t room = int32_t(kImageBytes) - int32_t(flags & 1);
  const int32_t codeWords = std::clamp(int32_t(w), 0, 0x2000);
  Image built(kImageWords, 0x1234);
  const bool made = MovCodeToLadBuf(image.data() + 0x100, codeWords, Bytes(built), room);
  if (!made && !std::all_of(built.begin(), built.end(), [](uint16_t v) { return v == 0x1234; }))
    fuzz::Fail("MovCodeToLadBuf refused but wrote", "");
  SetLadSysPara(0, model, os, flags);
  if (made && GetLadHeadSyntax(built.data(), kImageWords) != 0)
    fuzz::Fail("the header MovCodeToLadBuf built fails the header check", "");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunInput(data, size, Run);
}
