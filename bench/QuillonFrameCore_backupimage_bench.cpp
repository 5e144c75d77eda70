// A full system backup: every area taken from the controller table, the
// program of an 0x400 image, the plain image built, enciphered with
// compression, then read back as a restore reads it (deciphered, records
// read, areas put back into the table, program image unmasked).
// Aims: the round trip under 200 ms, the restore's reading under 100 ms.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "frame/core/BackupImage.h"
#include "frame/core/BackupRestore.h"
#include "frame/core/ImageRecords.h"
#include "model/CryptLib.h"

namespace {

struct FullBackup {
  std::vector<uint16_t> table = std::vector<uint16_t>(24162);
  std::vector<uint8_t> image = std::vector<uint8_t>(kProjectImageSize);
  TTagFileHeader header{};
  TCryptLib cipher;

  FullBackup() {
    std::mt19937 gen(1);
    for (uint16_t& w : table) w = uint16_t(gen());
    for (uint8_t& b : image) b = uint8_t(gen() & 0x0F);
    SetBackupHeaderFields(header, "ID1234", "PASS1234");
  }
  std::vector<uint8_t> Write() {
    TBackupContent content;
    content.Description = "full backup";
    content.HasState = true;
    content.ImageRecords = MakeImageRecords(image.data(), 0x400);
    TakeBackupAreas(table, {true, true, true, true, true, true, true}, content);
    return cipher.EncryptFileData(BuildBackupImage(header, content));
  }
  void Read(const std::vector<uint8_t>& file) {
    std::vector<uint8_t> plain;
    cipher.DecryptFileData(file, plain);
    TTagFileHeader h{};
    TBackupContent back;
    benchmark::DoNotOptimize(ParseBackupImage(plain.data(), plain.size(), h, back));
    std::vector<uint16_t> restored(table.size());
    benchmark::DoNotOptimize(PutBackupAreas(back, restored));
    std::vector<uint8_t> program(kProjectImageSize);
    benchmark::DoNotOptimize(BackupProgramImage(back.ImageRecords, program.data()));
  }
};

void FullBackupRoundTrip(benchmark::State& state) {
  FullBackup b;
  for (auto _ : state) b.Read(b.Write());
}
BENCHMARK(FullBackupRoundTrip)->Unit(benchmark::kMillisecond);

void FullBackupRestoreRead(benchmark::State& state) {
  FullBackup b;
  const std::vector<uint8_t> file = b.Write();
  for (auto _ : state) b.Read(file);
}
BENCHMARK(FullBackupRestoreRead)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
