// The configuration block of the early main units as their dialogs read it
// (TvIoCfg10): the counter kind shown for each counter, and the pulse-output,
// polarity and filter boxes loaded from the block and stored back on OK.
//
// Input: the 256 bytes of the block (zeros where the input ends), then four
// item indexes for the OK bytes.
//
// Contracts: reading never changes the block; the kind shown is 0-3 and, when
// not 0, is the kind of a count, mask or clear input of that counter; every
// kind selects an item of each mode list; a loaded box stored again gives the
// loaded byte (the filter frequency: its low three bits, 255 for 512K); the
// OK bytes set only their own bits.
#include <cstring>
#include <string>

#include "EarlyRules.h"
#include "support/Contract.h"
#include "support/Exact.h"
#include "support/FuzzInput.h"
#include "tviocfg/IoConfigBlock.h"
#include "tviocfg/IoPoints.h"

namespace {

using namespace iocfg;

bool ServesCounter(unsigned char* block, int count, int n) {
  for (int i = 0; i < count; ++i) {
    const unsigned char b = *GetXDefPoint(block, i);
    if (IsCounterByte(b) && (b >> 3 & 7) == n) return true;
  }
  return false;
}

void CheckKinds(unsigned char* block) {
  const ModeList lists[] = {kModesUD, kModesABUD, kModesABUDPR};
  for (int count : {8, 16}) {
    for (int n = 0; n < 8; ++n) {
      const unsigned char kind = ShownCounterKind(block, count, n);
      if (kind > ckPR) fuzz::Fail("a counter kind out of range", std::to_string(kind));
      if (kind != ckNone && !ServesCounter(block, count, n))
        fuzz::Fail("a kind for a counter without inputs", "");
      for (ModeList list : lists) {
        const int item = ModeItemOfKind(list, kind);
        if (item < 0 || size_t(item) >= list.size()) fuzz::Fail("a kind selects no item", "");
        const unsigned char shown = KindOfItem(list, item);
        if (shown != kind && shown != ckNone) fuzz::Fail("an item shows another kind", "");
      }
    }
  }
}

void CheckBoxes(const unsigned char* block, int a, int b, int c, int d) {
  int pso[4];
  for (int k = 0; k < 4; ++k) pso[k] = PsoItem(block[kPsoMode], k);
  if (PsoModeByte(pso) != block[kPsoMode]) fuzz::Fail("the pulse outputs don't store what they load", "");
  const unsigned char f = block[kFilterFreq];
  const unsigned char stored = FilterFreqByte(FilterItem(f));
  // A byte other than 255 loads as its low three bits; 0 selects 512K.
  const unsigned char want = f == 0xFF || (f & 7) == 0 ? 0xFF : (unsigned char)(f & 7);
  if (stored != want) fuzz::Fail("the filter stores another frequency", std::to_string(f));
  const unsigned char flags = block[kHscFlags];
  const unsigned char mc3 = Mc3HscFlags(flags, a, b, c);
  if ((mc3 & 0x8F) != ((flags & 0x0F) | 0x80)) fuzz::Fail("HscFlags lost its counter bits", "");
  if (Mc3HscFlags(flags, PolarityItem(flags, 5), PolarityItem(flags, 6), PolarityItem(flags, 4)) !=
      (flags | 0x80))
    fuzz::Fail("the polarities don't store what they load", "");
  if ((Ma3HscFlags(a, b, c) & 0x8F) != 0x8F) fuzz::Fail("MA3 HscFlags without its fixed bits", "");
  const int sense[4] = {a, b, c, d};
  if ((Mc3OutputFlags(sense, d) & 0xE0) != 0xE0) fuzz::Fail("OutputFlags without its fixed bits", "");
  if ((Ma3OutputFlags(d) | 0x10) != 0xFF) fuzz::Fail("MA3 OutputFlags without its fixed bits", "");
}

void Run(const uint8_t* data, size_t size) {
  fuzz::FuzzInput in(data, size);
  auto original = fuzz::ExactFill<unsigned char>(256, 0);
  in.CopyTo(original.get(), 256, 256);
  auto block = fuzz::ExactCopy(original.get(), 256);
  const int a = int(in.U8()) - 2, b = int(in.U8()) - 2, c = int(in.U8()) - 2, d = int(in.U8()) - 2;
  CheckKinds(block.get());
  CheckBoxes(block.get(), a, b, c, d);
  if (std::memcmp(block.get(), original.get(), 256) != 0) fuzz::Fail("reading changed the block", "");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunInput(data, size, Run);
}
