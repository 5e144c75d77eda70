// Speed of the whole-program check over a full program image of varied networks.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "quillcore/Quillcore18.h"

namespace {

// Builds one large program image and times GetLadSyntax over it. Writer keeps a current word
// position that MainNetwork and BuildImage both advance, so the order of writes decides every
// address. The main program comes first, then one 0xFFFF word, then the subroutines, whose start
// addresses go into the vector words that the call networks already refer to. CorrectLadCode gets
// the image last, and the benchmark checks a fresh copy in each iteration.
constexpr int kImageWords = 32768;
constexpr int kProgramWord = 256;      // V4.0 layout: the program from byte 512
constexpr int kProgramLimit = 0x9F00;  // bytes; the layout allows the program up to 0x9FFF
// Vector words run downwards from here: subroutine 0 has byte offset 0xA7FE and subroutine 63 has
// 0xA780.
constexpr int kVectorTop = 0xA800;
constexpr int kSubroutines = 64;

class Writer {
 public:
  explicit Writer(std::vector<uint16_t>& image) : image_(image) {}
  void Put(std::initializer_list<uint16_t> words) {
    for (uint16_t w : words) Word(w);
  }
  // Program words go in high byte first, the reverse of SetLE.
  void Word(uint16_t w) {
    const uint8_t bytes[2] = {uint8_t(w >> 8), uint8_t(w & 0xFF)};
    std::memcpy(&image_[size_t(at_++)], bytes, 2);
  }
  int At() const { return at_; }
  void Seek(int word) { at_ = word; }
  // Takes a byte offset, while At and Seek count words, and leaves the write position alone.
  void SetLE(int offset, uint16_t v) {
    auto* bytes = reinterpret_cast<uint8_t*>(image_.data());
    bytes[offset] = uint8_t(v & 0xFF);
    bytes[offset + 1] = uint8_t(v >> 8);
  }

 private:
  std::vector<uint16_t>& image_;
  int at_ = 0;
};

// One network of the main program, chosen by n: contacts in series and parallel, coils,
// blocks, timers, counters, MOV, (+), compare, SET/RST, MC/MCE and FOR/NEXT pairs, calls.
void MainNetwork(Writer& w, int n) {
  // m runs from 2064 to 3963, which fits in the low 12 bits and so leaves the 0xC000 of the coil
  // word intact.
  const uint16_t x = uint16_t(n % 256), m = uint16_t(2064 + n % 1900), y = uint16_t(256 + n % 256);
  switch (n % 12) {
    case 0:
      w.Put({uint16_t(0x4000 | x), uint16_t(0x8000 | ((x + 1) % 256)), uint16_t(0xA000 | ((x + 2) % 256)),
             uint16_t(0xC000 | y)});
      break;
    case 1:
      w.Put({uint16_t(0x4000 | x), uint16_t(0x6000 | ((x + 3) % 256)), uint16_t(0xA000 | ((x + 4) % 256)),
             0xE200, uint16_t(0xC000 | m)});
      break;
    case 2:
      w.Put({uint16_t(0x4000 | x), 0xFD81, 100, uint16_t(912 + 2 * (n % 256))});
      break;
    case 3:
      w.Put({uint16_t(0x4000 | x), uint16_t(0x6000 | ((x + 5) % 256)), 0xF140, 5,
             uint16_t(1424 + 2 * (n % 200))});
      break;
    case 4:
      w.Put({uint16_t(0x4000 | x), 0xF5AC, uint16_t(n), uint16_t(0x0A00 + 2 * (n % 1000))});
      break;
    case 5:
      w.Put({uint16_t(0x4000 | x), uint16_t(0x6000 | ((x + 6) % 256)), 0xF462, 0x0A00, 0x0A02,
             uint16_t(0x0A04 + 2 * (n % 500))});
      break;
    case 6:
      w.Put({uint16_t(0x4000 | x), 0xF482, m});
      break;
    case 7:
      w.Put({uint16_t(0x4000 | x), 0xF4C4, m});
      break;
    case 8:  // MC/MCE pairs while their numbers last, then coils
      // n / 12 is the same for cases 8 and 9 of one round, so both halves of a pair get one
      // number: n = 20 and n = 21 both give 1. Numbers stop at 127, and from n = 1536 both cases
      // write coils.
      if (n / 12 < 128)
        w.Put({uint16_t(0x4000 | x), 0xFC88, uint16_t(n / 12)});
      else
        w.Put({uint16_t(0x4000 | x), uint16_t(0xC000 | m)});
      break;
    case 9:
      if (n / 12 < 128)
        w.Put({0xFC89, uint16_t(n / 12)});
      else
        w.Put({uint16_t(0x4000 | x), uint16_t(0x8000 | y), uint16_t(0xC000 | (m + 1))});
      break;
    case 10:
      w.Put({0xF590, 4});
      w.Put({uint16_t(0x4000 | x), uint16_t(0xC000 | m)});
      w.Put({0xF491});
      break;
    default: {
      const int sub = n % kSubroutines;
      // The name is packed as two 7-bit characters per word. For n = 11, sub is 11, the vector
      // offset is 0xA7E8 and the digits are '1' and '1'.
      w.Put({uint16_t(0x4000 | x), 0xF78D, uint16_t(kVectorTop - 2 - 2 * sub), uint16_t(('S' << 7) | 'U'),
             uint16_t((('0' + sub / 10) << 7) | ('0' + sub % 10)), uint16_t(' ' << 7 | ' ')});
      break;
    }
  }
}

// A V4.0 image whose main program fills the program area, then kSubroutines labelled
// subroutines with their vector words.
std::vector<uint16_t> BuildImage(int* networks) {
  std::vector<uint16_t> image(kImageWords, 0xFFFF);
  Writer w(image);
  w.Seek(kProgramWord);
  // A subroutine writes 7 words, so reserving 9 leaves slack; the further 12 in the loop condition
  // cover the longest main network, 6 words, and the 0xFFFF after it.
  const int subWords = kSubroutines * 9;
  int n = 0;
  while (2 * (w.At() + 12 + subWords) < kProgramLimit) MainNetwork(w, n++);
  w.Word(0xFFFF);
  for (int sub = 0; sub < kSubroutines; ++sub) {
    // Must run before the label is written, while At() is still the subroutine's first word;
    // doubling turns the word index into a byte address.
    w.SetLE(kVectorTop - 2 - 2 * sub, uint16_t(2 * w.At()));
    w.Put({0xEF53, uint16_t(('U' << 7) | ('0' + sub / 10)), uint16_t((('0' + sub % 10) << 7) | ' '),
           uint16_t(' ' << 7)});
    // These coils start at 3964, just past the highest m.
    w.Put({uint16_t(0x4000 | sub), uint16_t(0xC000 | (2064 + 1900 + sub % 100))});
    w.Put({0xF48E});
  }
  *networks = n + 3 * kSubroutines;
  CorrectLadCode(5, 0x400, 0, image.data(), kImageWords);
  return image;
}

void BM_GetLadSyntaxFullImage(benchmark::State& state) {
  int networks = 0;
  const std::vector<uint16_t> original = BuildImage(&networks);
  std::vector<uint16_t> image = original;
  int32_t codes[100], cells[100];
  static char texts[100 * 128];
  int32_t errors = 100, warnings = 100;
  for (auto _ : state) {
    // GetLadSyntax takes a writable image, so the copy and the parameters are renewed with the
    // clock stopped.
    state.PauseTiming();
    image = original;
    SetLadSysPara(0, 4, 0x400, 0);
    state.ResumeTiming();
    // Both variables are passed by pointer and read as results after the loop, so they are set
    // back to 100, the entry count of the arrays, before each call.
    errors = 100;
    warnings = 100;
    benchmark::DoNotOptimize(
        GetLadSyntax(image.data(), kImageWords, &errors, &warnings, codes, cells, texts, 0));
  }
  state.counters["networks"] = double(networks);
  state.counters["errors"] = errors;
  state.counters["warnings"] = warnings;
}
BENCHMARK(BM_GetLadSyntaxFullImage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
