// The program's cipher and its LZSS stage (main/frame/core): what reads the
// enciphered files (trace, OEM configuration, backups, program blocks) and
// hexadecimal texts.
//
// Input: a password (a length byte modulo 13 and its bytes), the add and
// multiply keys (32-bit each, 0 taken as 1), a flags byte (bit 0: the
// compression stage); the rest is the data.
//
// Contracts: LzssDecode reads only the bytes given and undoes LzssEncode;
// DecryptFileData undoes EncryptFileData and refuses a file under 8 bytes; a
// file whose header matches the keys is taken whatever its body holds;
// DecryptString undoes EncryptString and refuses a non-hexadecimal text with
// its Exception only; DecryptStream undoes EncryptStream.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "model/CryptLib.h"
#include "model/Lzss.h"
#include "platform/Streams.h"
#include "support/Contract.h"
#include "support/Exact.h"
#include "support/FuzzInput.h"

namespace {

using Bytes = std::vector<uint8_t>;

int32_t Key(uint32_t v) { return v == 0 ? 1 : int32_t(v); }

void CheckLzss(const std::string& data) {
  const std::unique_ptr<char[]> exact = fuzz::ExactCopy(data.data(), data.size());
  LzssDecode(reinterpret_cast<const uint8_t*>(exact.get()), data.size());
  const Bytes packed = LzssEncode(reinterpret_cast<const uint8_t*>(exact.get()), data.size());
  const Bytes unpacked = LzssDecode(packed);
  if (unpacked != Bytes(data.begin(), data.end()))
    fuzz::Fail("LZSS doesn't restore what it packed", std::to_string(data.size()) + " bytes");
}

void CheckFileData(TCryptLib& cipher, const Bytes& data) {
  Bytes out;
  const bool taken = cipher.DecryptFileData(data, out);
  if (taken && data.size() < size_t(TCryptLib::kHeaderSize))
    fuzz::Fail("a file under 8 bytes deciphered", "");

  out.clear();
  if (!cipher.DecryptFileData(cipher.EncryptFileData(data), out) || out != data)
    fuzz::Fail("a file doesn't decipher to what was enciphered", "");

  // A header made for a body of this size, in front of the input as the body.
  TCryptLib plain(cipher.Password(), cipher.AddKey(), cipher.MultKey(), false);
  Bytes forged = plain.EncryptFileData(Bytes(data.size()));
  std::copy(data.begin(), data.end(), forged.begin() + TCryptLib::kHeaderSize);
  if (!cipher.DecryptFileData(forged, out)) fuzz::Fail("a file whose header matches the keys is refused", "");
}

void CheckTexts(TCryptLib& cipher, const std::string& text) {
  try {
    cipher.DecryptString(text);
  } catch (const Exception&) {
    // A text that isn't hexadecimal: the documented refusal.
  }
  if (cipher.DecryptString(cipher.EncryptString(text)) != text)
    fuzz::Fail("a text doesn't decipher to what was enciphered", "");
}

void CheckStream(TCryptLib& cipher, const Bytes& data) {
  TMemoryStream stream;
  if (!data.empty()) stream.WriteBuffer(data.data(), int32_t(data.size()));
  cipher.DecryptStream(&stream);
  stream.Clear();
  if (!data.empty()) stream.WriteBuffer(data.data(), int32_t(data.size()));
  cipher.EncryptStream(&stream);
  cipher.DecryptStream(&stream);
  if (stream.GetPosition() != 0 || Bytes(stream.Memory(), stream.Memory() + stream.GetSize()) != data)
    fuzz::Fail("a stream doesn't decipher to what was enciphered", "");
}

void Run(const uint8_t* bytes, size_t size) {
  fuzz::FuzzInput in(bytes, size);
  const std::string password = in.Text(in.U8() % (TCryptLib::kMaxPassword + 1));
  const int32_t addKey = Key(in.U32()), multKey = Key(in.U32());
  const bool compression = in.U8() & 1;
  const std::string rest = in.Rest();
  const Bytes data(rest.begin(), rest.end());

  CheckLzss(rest);
  TCryptLib cipher(password, addKey, multKey, compression);
  CheckFileData(cipher, data);
  CheckTexts(cipher, rest);
  CheckStream(cipher, data);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunInput(data, size, Run);
}
