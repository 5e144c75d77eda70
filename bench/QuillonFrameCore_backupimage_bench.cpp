// A full system backup: every area taken from the controller table, the
// program of an 0x400 image, the plain image built, enciphered with
// compression, deciphered and read back record by record.
// Aim: under 200 ms.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "frame/core/BackupImage.h"
#include "frame/core/CryptLib.h"
#include "frame/core/ImageRecords.h"

namespace {

void FullBackupRoundTrip(benchmark::State& state) {
  std::mt19937 gen(1);
  std::vector<uint16_t> table(24162);
  for (uint16_t& w : table) w = uint16_t(gen());
  std::vector<uint8_t> image(kProjectImageSize);
  for (uint8_t& b : image) b = uint8_t(gen() & 0x0F);
  TBackupAreaChoice all{true, true, true, true, true, true, true};
  TTagFileHeader header{};
  SetBackupHeaderFields(header, "ID1234", "PASS1234");
  TCryptLib cipher;
  for (auto _ : state) {
    TBackupContent content;
    content.Description = "full backup";
    content.HasState = true;
    content.ImageRecords = MakeImageRecords(image.data(), 0x400);
    TakeBackupAreas(table, all, content);
    const std::vector<uint8_t> file = cipher.EncryptFileData(BuildBackupImage(header, content));
    std::vector<uint8_t> plain;
    cipher.DecryptFileData(file, plain);
    TTagFileHeader h{};
    TBackupContent back;
    benchmark::DoNotOptimize(ParseBackupImage(plain.data(), plain.size(), h, back));
  }
}
BENCHMARK(FullBackupRoundTrip)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
