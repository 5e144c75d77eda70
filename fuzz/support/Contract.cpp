/*
 * Wraps one harness call and decides what a thrown ContractBroken becomes. RunInput asks the
 * process's one Recorder, built at the first break, whether a record folder is set. Without one
 * the run aborts; with one the break is recorded and RunInput returns 0, so the fuzzer goes on.
 */
#include "Contract.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <string_view>

namespace fuzz {
namespace {

constexpr long kSamplesPerKind = 20;

// The QUILLON_FUZZ_RECORD folder and the breaks counted in this process.
class Recorder {
 public:
  // Counts already in the folder's summary carry on: the fuzzer's fork mode
  // runs one process after another on the same folder.
  Recorder() {
    if (const char* folder = std::getenv("QUILLON_FUZZ_RECORD")) folder_ = folder;
    if (!Active()) return;
    std::ifstream summary(folder_ + "/summary.txt");
    long count = 0;
    std::string kind;
    while (summary >> count && std::getline(summary.ignore(1), kind)) counts_[kind] += count;
  }
  ~Recorder() { WriteSummary(); }
  bool Active() const { return !folder_.empty(); }

  void Record(const ContractBroken& broken, const uint8_t* data, size_t size) {
    // A kind not seen before starts at 0. The count goes on rising past the sample limit, since
    // only the saving of files stops there.
    long& count = counts_[broken.kind];
    if (++count > kSamplesPerKind) return;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    char hash[20];
    // The name depends on the input's bytes, so a repeated input overwrites its own sample but
    // still counts again.
    std::snprintf(hash, sizeof hash, "%016zx", std::hash<std::string_view>{}(bytes));
    const std::string base = folder_ + "/" + FileNamePart(broken.kind) + "-" + hash;
    std::ofstream(base, std::ios::binary).write(bytes.data(), std::streamsize(size));
    std::ofstream(base + ".txt") << broken.message << "\n";
    // A kind carried over from summary.txt is already above 1 here, so its new count waits for the
    // destructor.
    if (count == 1) WriteSummary();
  }

 private:
  static std::string FileNamePart(const std::string& kind) {
    std::string out;
    for (char c : kind.substr(0, 60))
      out += (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ? c : '_';
    return out;
  }
  void WriteSummary() const {
    if (!Active()) return;
    std::ofstream summary(folder_ + "/summary.txt");
    for (const auto& [kind, count] : counts_) summary << count << "\t" << kind << "\n";
  }

  std::string folder_;
  std::map<std::string, long> counts_;
};

Recorder& TheRecorder() {
  // Being static, it is destroyed at normal exit, which writes the final counts.
  static Recorder recorder;
  return recorder;
}

}  // namespace

int RunInput(const uint8_t* data, size_t size, void (*body)(const uint8_t*, size_t)) {
  try {
    body(data, size);
  } catch (const ContractBroken& broken) {
    Recorder& recorder = TheRecorder();
    if (!recorder.Active()) {
      std::fprintf(stderr, "contract broken: %s\n", broken.message.c_str());
      std::fflush(stderr);
      std::abort();
    }
    recorder.Record(broken, data, size);
  }
  return 0;
}

}  // namespace fuzz
