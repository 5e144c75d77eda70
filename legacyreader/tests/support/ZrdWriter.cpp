/*
 * Builds files by running the reading steps backwards from the image that reading must give.
 * WriteZrd takes the check bytes from the wanted image, puts both fields into their stored form,
 * scrambles the code, then joins the header, the two blocks and the code parts. RandomSpec uses
 * WriteZrd as a trial, so its result can be written with the table it was given, but perhaps not
 * with another one. The table functions write to and remove from the program's folder, so tests
 * share that one table file.
 */
#include "ZrdWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

#include "ZrdCodec.h"
#include "platform/AtomicFile.h"
#include "platform/Paths.h"

namespace zrdtest {

using namespace wrenutil;

namespace {

// Drawn as int because the standard doesn't define uniform_int_distribution for 8-bit types.
int Byte(std::mt19937& rng) { return std::uniform_int_distribution<int>(0, 255)(rng); }
int Between(std::mt19937& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

// ASSERT_TRUE needs a void function and returns from this one only; a caller such as
// WriteScratchFile carries on after a failed write.
void WriteOrFail(const std::string& path, const void* data, size_t size) {
  ASSERT_TRUE(WriteFileAtomic(path, data, size)) << path;
}

// The stored form of a field whose restored value is wanted; the restoration reads the
// image as it is after descrambling, which is the wanted image outside the fields.
std::optional<std::array<uint8_t, kFieldSize>> StoredField(const uint8_t* wanted, const uint8_t* image,
                                                           const ZrdTable& table, const ZrdParams& p) {
  std::array<uint8_t, kFieldSize> r;
  std::copy(wanted, wanted + kFieldSize, r.begin());
  if (std::all_of(r.begin(), r.end(), [](uint8_t b) { return b == 0; })) return r;  // not restored

  // Undo the exchanges (made for rows 5 down to 0) in the opposite order.
  const int col = (256 - (p.key + (p.variant ? 1 : 0))) % 6;
  // Entries count from 1, so entry 1 exchanges position 0 with itself and is skipped. With
  // SimpleTable and key 7 without the variant, the column is 249 mod 6 = 3, whose entries 1 to 6
  // give no exchange for row 0 and then positions 1 to 5.
  for (int i = 0; i < 6; ++i) {
    const int e = table.At(i, col) - 1;
    if (e != 0) std::swap(r[0], r[size_t(e)]);
  }
  const auto offsets = RestoreReadOffsets(table, p);
  for (size_t j = 0; j < kFieldSize; ++j) {
    // The byte counts by its absolute value: 0x83 is -125 and gives 125. An int is needed because
    // 0x80 gives 128, which int8_t can't hold.
    int x = int8_t(image[offsets[j]]);
    if (x < 0) x = -x;
    const auto restore = [&](uint8_t stored) {
      return p.restoreKeepsZeroSum && uint8_t(stored + x) == 0 ? stored : uint8_t(stored - x);
    };
    const uint8_t y = r[j];
    // A candidate is taken only if restoring it gives y again. With x = 8 and zero sums kept, y =
    // 0xF0 has no stored form: 0xF8 + 8 wraps to 0, so 0xF8 would stay 0xF8, and 0xF0 itself would
    // become 0xE8.
    if (restore(uint8_t(y + x)) == y)
      r[j] = uint8_t(y + x);
    else if (restore(y) == y)
      r[j] = y;
    else
      return std::nullopt;
  }
  // Stored zeros would be read as a field that is not restored, and the wanted value, which is not
  // all zero here, would be lost.
  if (std::all_of(r.begin(), r.end(), [](uint8_t b) { return b == 0; })) return std::nullopt;
  return r;
}

void Append(std::vector<uint8_t>& out, const uint8_t* from, int size) {
  out.insert(out.end(), from, from + size);
}

}  // namespace

ZrdTable RandomTable(std::mt19937& rng) {
  ZrdTable t;
  for (auto& c : t.cells) c = uint8_t(Between(rng, 1, 6));
  return t;
}

ZrdTable SimpleTable() {
  ZrdTable t;
  // Cells are in row-major order: T[1][3] = (1 + 6) mod 6 + 1 = 2 goes to cells[9].
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 6; ++c) t.cells[size_t(r * 6 + c)] = uint8_t((r + 2 * c) % 6 + 1);
  return t;
}

std::string TableText(const ZrdTable& table) {
  std::string text;
  for (int r = 0; r < 6; ++r) {
    for (int c = 0; c < 6; ++c) text += std::to_string(table.At(r, c)) + (c < 5 ? " " : "\n");
  }
  return text;
}

void InstallTableText(const std::string& text) {
  WriteOrFail(ProgramDir() + "/" + kTableFileName, text.data(), text.size());
}

void InstallTable(const ZrdTable& table) { InstallTableText(TableText(table)); }

// The result is ignored, so removing a table that isn't there is no failure.
void RemoveTable() { std::remove((ProgramDir() + "/" + kTableFileName).c_str()); }

std::string WriteScratchFile(const std::string& name, const std::vector<uint8_t>& bytes) {
  const std::string path = ProgramDir() + "/" + name;
  WriteOrFail(path, bytes.data(), bytes.size());
  return path;
}

std::vector<uint8_t> ZrdSpec::Header() const {
  std::vector<uint8_t> h(kHeaderSize, 0);
  h[kHdrVersion] = version;
  h[kHdrSubVersion] = subVersion;
  h[kHdrVariant] = variant;
  h[kHdrBlocks1] = blocks1;
  h[kHdrBlocks2] = blocks2;
  return h;
}

// Worked out again on each call, so changes to the image's START, END or key take effect at once.
ZrdParams ZrdSpec::Params() const { return ParamsOf(Header().data(), image.data(), Base()); }

std::optional<std::vector<uint8_t>> WriteZrd(const ZrdSpec& spec, const ZrdTable& table) {
  const ZrdParams p = spec.Params();
  std::vector<uint8_t> header = spec.Header();
  const auto check = CheckBytes(spec.image.data(), table, p);
  if (!check) return std::nullopt;
  header[kHdrCheck1] = (*check)[0];
  header[kHdrCheck2] = (*check)[1];

  std::vector<uint8_t> stored = spec.image;
  // Both fields are worked out from spec.image, not from the copy being changed, so storing the
  // first can't alter bytes the second depends on.
  for (int field : {kImgField1, kImgField2}) {
    const auto f = StoredField(spec.image.data() + field, spec.image.data(), table, p);
    if (!f) return std::nullopt;
    std::copy(f->begin(), f->end(), stored.begin() + field);
  }
  DescrambleCode(stored.data(), table, p);  // its own inverse

  const int size1 = spec.blocks1 * kBlockSize, size2 = spec.blocks2 * kBlockSize;
  // The file holds block A before block B. Part 2 is placed by its end, so its blocks are the last
  // ones below kImgPart2End; with blocks2 = 0 nothing is added for it.
  std::vector<uint8_t> file = header;
  Append(file, stored.data() + kImgBlockA, kBlockSize);
  Append(file, stored.data() + kImgBlockB, kBlockSize);
  Append(file, stored.data() + spec.Base(), size1);
  Append(file, stored.data() + kImgPart2End - size2, size2);
  return file;
}

ZrdSpec RandomSpec(std::mt19937& rng, const SpecShape& shape, const ZrdTable& table) {
  ZrdSpec s;
  s.version = shape.version;
  s.subVersion = shape.subVersion;
  s.variant = shape.variant;
  s.blocks1 = uint8_t(Between(rng, 1, 6));
  s.blocks2 = shape.secondPart ? uint8_t(Between(rng, 1, 4)) : 0;
  uint8_t* img = s.image.data();

  // s.Base() reads the type letter from the image, which is set only further down, so the base
  // comes from the shape here.
  const int base = BaseForType(shape.typeLetter);
  const int size1 = s.blocks1 * kBlockSize, size2 = s.blocks2 * kBlockSize;
  for (int i = 0; i < size1; ++i) img[base + i] = uint8_t(Byte(rng));
  for (int i = 0; i < size2; ++i) img[kImgPart2End - size2 + i] = uint8_t(Byte(rng));
  for (int i = kImgBlockB; i < kImgBlockA + kBlockSize; ++i) img[i] = uint8_t(Byte(rng));
  // A few empty words and one unprogrammed word in the code.
  for (int n = 0; n < 4; ++n) {
    const int w = base + 2 * Between(rng, 0, size1 / 2 - 1);
    img[w] = img[w + 1] = 0;
  }
  // Written after the empty words, so the unprogrammed word stays whole if the draws meet.
  const int ffWord = base + 2 * Between(rng, 0, size1 / 2 - 1);
  img[ffWord] = img[ffWord + 1] = 0xFF;

  img[kImgTypeLetter] = shape.typeLetter;
  const int start = base + Between(rng, 0, 16);  // odd starts too
  // With START = base + 1, END = base + size1 and size1 even, the last word would run one byte
  // past the part; lowering END by one drops that word.
  int end = base + size1 - Between(rng, 0, 16);
  // A word whose second byte lies past the part can't be stored (that byte isn't in the file).
  while (start + (end - start + 1) / 2 * 2 > base + size1) --end;
  img[kImgStart] = uint8_t(start), img[kImgStart + 1] = uint8_t(start >> 8);
  img[kImgEnd] = uint8_t(end), img[kImgEnd + 1] = uint8_t(end >> 8);
  img[kImgKey] = uint8_t(Byte(rng));

  // Only the fields are drawn again, so everything set above must already allow writing, or the
  // loop would not end. All-zero fields, about one in six, are stored as they are.
  for (;;) {
    for (int field : {kImgField1, kImgField2}) {
      const bool zero = Between(rng, 0, 5) == 0;
      for (int j = 0; j < kFieldSize; ++j) img[field + j] = zero ? 0 : uint8_t(Byte(rng));
    }
    if (WriteZrd(s, table)) return s;
  }
}

}  // namespace zrdtest
