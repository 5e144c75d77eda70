/*
 * Encrypts and decrypts files, strings and memory streams with a password and two numeric keys.
 * Each operation builds a fresh State through SetupKey and runs its data through it in blocks; a
 * chaining value and one random sequence carry on from block to block, so both directions must
 * take the same steps in the same order. File data also gets an encrypted header whose check value
 * exposes a wrong password or length, while strings and streams carry none. For files and streams,
 * optional compression comes before encryption and is undone after decryption.
 */
#include "model/CryptLib.h"

#include <array>
#include <cstdio>
#include <new>
#include <random>

#include "model/Lzss.h"
#include "platform/AtomicFile.h"
#include "platform/Streams.h"

namespace {

// Entry n is byte n's remainder for the reflected CRC-32 polynomial. For n = 0x80 seven shifts
// bring the bit down to 1, and the eighth step leaves 0xEDB88320.
constexpr std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> t{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[n] = c;
  }
  return t;
}
constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

constexpr uint32_t kCheckConstant = 0x5D13A7C4u;

uint32_t ReadLE32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void WriteLE32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

// Folds the four bytes of the chaining value into one: 0x01020304 gives 0x04.
uint8_t XorBytes(uint32_t v) { return uint8_t(v ^ (v >> 8) ^ (v >> 16) ^ (v >> 24)); }

// The salt only enters the check header, so it comes from the system's source.
uint32_t DrawSalt() {
  std::random_device source;
  // Keeping the high half of the 64-bit product scales a 32-bit draw to the range 0 to 0xFFFFFFFD.
  return uint32_t((uint64_t(source()) * 0xFFFFFFFEull) >> 32);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::vector<uint8_t> ReadWholeFile(const AnsiString& path) {
  TMemoryStream m;
  m.LoadFromFile(path);
  return std::vector<uint8_t>(m.Memory(), m.Memory() + m.GetSize());
}

void WriteWholeFile(const AnsiString& path, const std::vector<uint8_t>& data) {
  if (!WriteFileAtomic(path, data.data(), data.size())) throw EFCreateError("Cannot create file " + path);
}

// Running out of memory is turned into the library's Exception; other errors pass through
// unchanged.
std::vector<uint8_t> Compress(const std::vector<uint8_t>& data) {
  try {
    return LzssEncode(data);
  } catch (const std::bad_alloc&) {
    throw Exception("TCryptLib: LZH init error");
  }
}

std::vector<uint8_t> Expand(const std::vector<uint8_t>& data) {
  try {
    return LzssDecode(data);
  } catch (const std::bad_alloc&) {
    throw Exception("TCryptLib: LZH init error");
  }
}

}  // namespace

// The password is padded with zero bytes and read as three little-endian words, so "AB" gives
// 0x00004241, 0 and 0. Characters past kMaxPassword would be ignored here, but SetPassword rejects
// such passwords.
std::array<uint32_t, 3> CryptKeyWords(const AnsiString& password) {
  uint8_t padded[TCryptLib::kMaxPassword] = {};
  for (size_t i = 0; i < password.size() && i < sizeof padded; ++i) padded[i] = uint8_t(password[i]);
  return {ReadLE32(padded), ReadLE32(padded + 4), ReadLE32(padded + 8)};
}

// The count is inclusive: 15 covers 16 bytes. The register starts at 0 and is not inverted at the
// end, so results differ from the usual CRC-32.
uint32_t KeyCrc32(const uint8_t* data, int count) {
  uint32_t crc = 0;
  for (int i = 0; i <= count; ++i) crc = (crc >> 8) ^ kCrcTable[(crc ^ data[i]) & 0xFF];
  return crc;
}

// Working state of one operation, rebuilt by SetupKey every time.
struct TCryptLib::State {
  uint32_t k1 = 0, k2 = 0, k3 = 0;
  // Chaining value: starts at k2 and is updated from each cipher byte.
  uint32_t s = 0;
  uint32_t salt = 0;
  uint32_t add = 0, mult = 0;
  std::array<uint8_t, 16> keyBlock{};
  // Serves both the permutations and the key stream, so one draw more or less shifts everything
  // after it.
  TCryptRandom random;
  std::vector<uint16_t> perm;
};

TCryptLib::TCryptLib(const AnsiString& password, int32_t addKey, int32_t multKey, bool compression)
    : Compression(compression) {
  SetPassword(password);
  SetAddKey(addKey);
  SetMultKey(multKey);
}

// A password that is too long also clears the stored one before the exception leaves.
void TCryptLib::SetPassword(const AnsiString& password) {
  if (password.size() > size_t(kMaxPassword)) {
    password_.clear();
    throw Exception("TCryptLib.Password is too long");
  }
  password_ = password;
}

void TCryptLib::SetAddKey(int32_t key) {
  if (key == 0) {
    addKey_ = 1;
    throw Exception("TCryptLib.AddKey is too big");
  }
  addKey_ = key;
}

// A factor of 0 would reduce the chaining value to the add key after each byte and lose the
// feedback. The key is set to 1 before the exception leaves.
void TCryptLib::SetMultKey(int32_t key) {
  if (key == 0) {
    multKey_ = 1;
    throw Exception("TCryptLib.MultKey is too big");
  }
  multKey_ = key;
}

// The 16 key block bytes come from three seeds: four from k1, four from k2 and eight from k3.
void TCryptLib::SetupKey(State& st) const {
  std::array<uint32_t, 3> k = CryptKeyWords(password_);
  st.k1 = k[0];
  st.k2 = k[1];
  st.k3 = k[2];
  st.s = st.k2;
  st.add = uint32_t(addKey_);
  st.mult = uint32_t(multKey_);
  st.salt = DrawSalt();
  st.random.RandSeed = st.k1;
  for (int i = 0; i < 4; ++i) st.keyBlock[size_t(i)] = uint8_t(st.random.Random(255));
  st.random.RandSeed = st.k2;
  for (int i = 4; i < 8; ++i) st.keyBlock[size_t(i)] = uint8_t(st.random.Random(255));
  st.random.RandSeed = st.k3;
  for (int i = 8; i < 16; ++i) st.keyBlock[size_t(i)] = uint8_t(st.random.Random(255));
  // Going back to k1 gives the block ciphers a starting point that does not depend on the draws
  // above.
  st.random.RandSeed = st.k1;
}

// Each block draws its permutation first, then its key stream; both sides
// must therefore see the same block lengths in the same order.
void TCryptLib::EncryptBlock(State& st, uint8_t* buffer, int n) {
  st.perm.resize(size_t(n));
  for (int i = 0; i < n; ++i) st.perm[size_t(i)] = uint16_t(st.random.Random(uint32_t(n - 1)));
  for (int i = 0; i < n; ++i) {
    uint8_t c = uint8_t(buffer[i] ^ XorBytes(st.s) ^ uint8_t(st.random.Random(255)));
    buffer[i] = c;
    // The feedback takes the cipher byte as it was before the swaps, and the unsigned arithmetic
    // wraps modulo 2^32.
    st.s = (c + st.s + st.k3) * st.mult + st.add;
  }
  for (int i = 0; i < n; ++i) std::swap(buffer[i], buffer[st.perm[size_t(i)]]);
}

void TCryptLib::DecryptBlock(State& st, uint8_t* buffer, int n) {
  st.perm.resize(size_t(n));
  for (int i = 0; i < n; ++i) st.perm[size_t(i)] = uint16_t(st.random.Random(uint32_t(n - 1)));
  // Swaps do not commute, so they are undone from last to first, and before the XOR pass. With
  // perm {2,0,1}, "abc" was turned into "bac"; swapping at 2, 1, 0 restores it.
  for (int i = n - 1; i >= 0; --i) std::swap(buffer[i], buffer[st.perm[size_t(i)]]);
  for (int i = 0; i < n; ++i) {
    // The cipher byte is saved before being overwritten because the feedback needs it, as in
    // EncryptBlock.
    uint8_t c = buffer[i];
    buffer[i] = uint8_t(c ^ XorBytes(st.s) ^ uint8_t(st.random.Random(255)));
    st.s = (c + st.s + st.k3) * st.mult + st.add;
  }
}

// The last block may be shorter: a size of 2 * kBlockSize + 5 makes two full blocks and one of 5
// bytes. Size 0 draws nothing.
void TCryptLib::EncryptBlocks(State& st, uint8_t* data, size_t size) {
  for (size_t at = 0; at < size; at += kBlockSize)
    EncryptBlock(st, data + at, int(std::min(size - at, size_t(kBlockSize))));
}

void TCryptLib::DecryptBlocks(State& st, uint8_t* data, size_t size) {
  for (size_t at = 0; at < size; at += kBlockSize)
    DecryptBlock(st, data + at, int(std::min(size - at, size_t(kBlockSize))));
}

std::vector<uint8_t> TCryptLib::EncryptFileData(const std::vector<uint8_t>& data) {
  std::vector<uint8_t> body = Compression ? Compress(data) : data;
  State st;
  SetupKey(st);
  // Besides scrambling the key block, this advances the chaining value and the random sequence, so
  // DecryptFileData must do the same before it reads the header.
  EncryptBlock(st, st.keyBlock.data(), 16);
  // The size is that of the body after compression, which the decrypting side can work out from
  // the file length alone.
  uint32_t check = KeyCrc32(st.keyBlock.data(), 15) ^ st.salt ^ uint32_t(body.size());
  std::vector<uint8_t> out(kHeaderSize + body.size());
  WriteLE32(out.data(), check);
  WriteLE32(out.data() + 4, st.salt);
  EncryptBlock(st, out.data(), kHeaderSize);
  std::copy(body.begin(), body.end(), out.begin() + kHeaderSize);
  EncryptBlocks(st, out.data() + kHeaderSize, body.size());
  return out;
}

// Returns false and leaves out untouched when the data is shorter than a header or the check
// fails. The Compression setting is not recorded in the data, so it must match the one used for
// encryption.
bool TCryptLib::DecryptFileData(const std::vector<uint8_t>& data, std::vector<uint8_t>& out) {
  if (data.size() < size_t(kHeaderSize)) return false;
  State st;
  SetupKey(st);
  // Encrypting is right here too: the key block is derived again, not recovered from the data.
  EncryptBlock(st, st.keyBlock.data(), 16);
  uint8_t header[kHeaderSize];
  std::copy(data.begin(), data.begin() + kHeaderSize, header);
  DecryptBlock(st, header, kHeaderSize);
  uint32_t size = uint32_t(data.size() - kHeaderSize);
  if (ReadLE32(header) != (KeyCrc32(st.keyBlock.data(), 15) ^ ReadLE32(header + 4) ^ size)) return false;
  std::vector<uint8_t> body(data.begin() + kHeaderSize, data.end());
  DecryptBlocks(st, body.data(), body.size());
  out = Compression ? Expand(body) : std::move(body);
  return true;
}

void TCryptLib::EncryptFile() {
  // The input is read completely before anything is written, so Infile and Outfile may be the same
  // path.
  std::vector<uint8_t> out = EncryptFileData(ReadWholeFile(Infile));
  WriteWholeFile(Outfile, out);
}

void TCryptLib::DecryptFile() {
  std::vector<uint8_t> plain;
  if (!DecryptFileData(ReadWholeFile(Infile), plain)) {
    // On failure an earlier output file is removed so that it cannot pass for this result, unless
    // it is the input itself, which must survive for another try.
    if (Outfile != Infile) std::remove(Outfile.c_str());
    BadPassword();
    return;
  }
  WriteWholeFile(Outfile, plain);
}

void TCryptLib::BadPassword() {
  if (OnBadPassword) OnBadPassword(this);
}

AnsiString TCryptLib::EncryptString(const AnsiString& text) {
  static const char kDigits[] = "0123456789ABCDEF";
  State st;
  SetupKey(st);
  std::vector<uint8_t> bytes(text.begin(), text.end());
  EncryptBlocks(st, bytes.data(), bytes.size());
  AnsiString hex;
  hex.reserve(bytes.size() * 2);
  for (uint8_t b : bytes) {
    hex += kDigits[b >> 4];
    hex += kDigits[b & 0x0F];
  }
  return hex;
}

AnsiString TCryptLib::DecryptString(const AnsiString& hex) {
  State st;
  SetupKey(st);
  AnsiString text;
  // Two digits make one byte, so this step gives DecryptBlock the same block lengths that
  // EncryptString used.
  constexpr size_t kDigitsPerBlock = 2 * size_t(kBlockSize);
  std::vector<uint8_t> block;
  for (size_t at = 0; at < hex.size(); at += kDigitsPerBlock) {
    size_t digits = std::min(hex.size() - at, kDigitsPerBlock);
    // The halving drops an odd last digit: 5 digits give 2 bytes.
    block.assign(digits / 2, 0);
    for (size_t i = 0; i < block.size(); ++i) {
      int hi = HexDigit(hex[at + 2 * i]), lo = HexDigit(hex[at + 2 * i + 1]);
      if (hi < 0 || lo < 0) throw Exception("TCryptLib: decrypting error - not hexlook string");
      block[i] = uint8_t(hi << 4 | lo);
    }
    DecryptBlock(st, block.data(), int(block.size()));
    text.append(block.begin(), block.end());
  }
  return text;
}

void TCryptLib::EncryptStream(TMemoryStream* stream) {
  if (Compression) {
    std::vector<uint8_t> packed =
        Compress(std::vector<uint8_t>(stream->Memory(), stream->Memory() + stream->GetSize()));
    // The packed size may differ from the old one, so the stream is resized first and Memory() is
    // asked for again afterwards.
    stream->SetSize(int64_t(packed.size()));
    std::copy(packed.begin(), packed.end(), stream->Memory());
  }
  State st;
  SetupKey(st);
  EncryptBlocks(st, stream->Memory(), size_t(stream->GetSize()));
  stream->SetPosition(stream->GetSize());
}

void TCryptLib::DecryptStream(TMemoryStream* stream) {
  State st;
  SetupKey(st);
  DecryptBlocks(st, stream->Memory(), size_t(stream->GetSize()));
  if (Compression) {
    std::vector<uint8_t> plain =
        Expand(std::vector<uint8_t>(stream->Memory(), stream->Memory() + stream->GetSize()));
    stream->SetSize(int64_t(plain.size()));
    std::copy(plain.begin(), plain.end(), stream->Memory());
  }
  // Rewound for reading the plain data, whereas EncryptStream leaves the position at the end.
  stream->SetPosition(0);
}

// The salt does not enter, so the same password and keys give the same text. EncryptString starts
// from a State of its own and turns the 16 characters into 32 hex digits.
AnsiString TCryptLib::MakeCheckText() {
  State st;
  SetupKey(st);
  EncryptBlock(st, st.keyBlock.data(), 16);
  return EncryptString(Format("%08X%08X", KeyCrc32(st.keyBlock.data(), 15) ^ kCheckConstant, kCheckConstant));
}
