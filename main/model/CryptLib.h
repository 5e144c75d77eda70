#pragma once
// TCryptLib: the program's password-keyed cipher with an optional LZSS stage.
// It protects the communication trace, the OEM configuration files, system
// backups and program blocks; each user holds an instance with its own
// password and keys, and the same settings decipher what they enciphered.
//
// An enciphered file is 8 enciphered header bytes (a check of the key and the
// data size, and a random salt) followed by the enciphered, optionally
// compressed data. Streams and texts carry no header.
//
// Files are read whole and the result is written atomically: no plain copy
// is ever left on disk, and a failure keeps the previous output.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/AnsiString.h"

class TMemoryStream;

// The run-time library's generator, private to each cipher operation:
// seed = seed * 0x08088405 + 1, Random(n) = (seed * n) >> 32.
class TCryptRandom {
 public:
  uint32_t RandSeed = 0;
  uint32_t Random(uint32_t range) {
    RandSeed = RandSeed * 0x08088405u + 1u;
    return uint32_t((uint64_t(RandSeed) * range) >> 32);
  }
};

// The three key words of a password: its first 12 bytes, zero-padded, as
// little-endian 32-bit words.
std::array<uint32_t, 3> CryptKeyWords(const AnsiString& password);

// Reflected CRC-32 (0xEDB88320) over count + 1 bytes, start 0, no final inversion.
uint32_t KeyCrc32(const uint8_t* data, int count);

class TCryptLib {
 public:
  static constexpr int kMaxPassword = 12;
  static constexpr int kBlockSize = 32768;
  static constexpr int kHeaderSize = 8;

  TCryptLib() = default;
  TCryptLib(const AnsiString& password, int32_t addKey, int32_t multKey, bool compression);

  AnsiString Infile;
  AnsiString Outfile;
  bool Compression = true;
  // Fired (when set) for a file whose check header does not match the keys.
  std::function<void(TCryptLib* sender)> OnBadPassword;

  const AnsiString& Password() const { return password_; }
  // More than 12 characters: the password becomes empty and Exception
  // "TCryptLib.Password is too long" is raised.
  void SetPassword(const AnsiString& password);
  int32_t AddKey() const { return addKey_; }
  int32_t MultKey() const { return multKey_; }
  // 0 sets the key to 1 and raises "TCryptLib.AddKey is too big" (or MultKey).
  void SetAddKey(int32_t key);
  void SetMultKey(int32_t key);

  // Infile -> Outfile (they may be the same file). A file that can't be
  // read raises EFOpenError, one that can't be written EFCreateError.
  void EncryptFile();
  // A wrong password or a damaged file (also one under 8 bytes) writes
  // nothing, removes an older Outfile other than Infile and fires
  // OnBadPassword; no exception.
  void DecryptFile();

  // The enciphered file image of data, and the reverse (false: bad password).
  std::vector<uint8_t> EncryptFileData(const std::vector<uint8_t>& data);
  bool DecryptFileData(const std::vector<uint8_t>& data, std::vector<uint8_t>& out);

  // Upper-case hexadecimal text of the enciphered bytes, and the reverse; a
  // digit pair that is not hexadecimal raises "TCryptLib: decrypting error -
  // not hexlook string". An odd last digit is ignored.
  AnsiString EncryptString(const AnsiString& text);
  AnsiString DecryptString(const AnsiString& hex);

  // In place, from position 0; the position is 0 afterwards for Decrypt.
  void EncryptStream(TMemoryStream* stream);
  void DecryptStream(TMemoryStream* stream);

  // 32 hexadecimal digits that depend only on the password and the two keys.
  AnsiString MakeCheckText();

 private:
  struct State;
  void SetupKey(State& st) const;
  static void EncryptBlock(State& st, uint8_t* buffer, int n);
  static void DecryptBlock(State& st, uint8_t* buffer, int n);
  static void EncryptBlocks(State& st, uint8_t* data, size_t size);
  static void DecryptBlocks(State& st, uint8_t* data, size_t size);
  void BadPassword();

  AnsiString password_ = "480317";
  int32_t addKey_ = 9271;
  int32_t multKey_ = 8294;
};
