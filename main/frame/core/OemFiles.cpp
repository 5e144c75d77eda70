/*
 * Loads the OEM configuration in two steps: the first file yields a tag, and the tag picks the
 * second file, which must confirm it. Files are read whole and deciphered in memory with the
 * caller's cipher. Each early return leaves Active false but keeps the tag values read so far.
 */
#include "frame/core/OemFiles.h"

#include <vector>

#include "model/CryptLib.h"
#include "platform/Streams.h"

namespace {

// The file's bytes, or nullopt when it can't be read.
std::optional<std::vector<uint8_t>> ReadFile(const AnsiString& path) {
  try {
    TMemoryStream m;
    m.LoadFromFile(path);
    return std::vector<uint8_t>(m.Memory(), m.Memory() + m.GetSize());
  } catch (const EStreamError&) {
    return std::nullopt;
  }
}

std::optional<TIniFile> Decipher(const std::vector<uint8_t>& file, TCryptLib& cipher) {
  std::vector<uint8_t> plain;
  if (!cipher.DecryptFileData(file, plain)) return std::nullopt;
  return TIniFile(std::string_view(reinterpret_cast<const char*>(plain.data()), plain.size()));
}

bool IsPlainName(const AnsiString& s) {
  // A '/' would lead into another folder, and a 0 character would end the path early where it is
  // used as a C string.
  return s.find('/') == AnsiString::npos && s.find('\0') == AnsiString::npos;
}

}  // namespace

TOemFiles ReadOemFiles(const AnsiString& folder, TCryptLib& cipher) {
  TOemFiles out;
  std::optional<std::vector<uint8_t>> first = ReadFile(folder + "/quillon.ciy");
  if (!first) return out;
  // An empty set of settings stands in when deciphering fails, so the defaults apply and the
  // search goes on with "quillon0.ciy".
  TIniFile number = Decipher(*first, cipher).value_or(TIniFile());
  out.TagText = number.ReadString("OEMNo", "Tag", "0");
  out.Tag = number.ReadInteger("OEMNo", "Tag", 0);
  if (!IsPlainName(out.TagText)) return out;

  std::optional<std::vector<uint8_t>> second = ReadFile(folder + "/quillon" + out.TagText + ".ciy");
  if (!second) return out;
  std::optional<TIniFile> modules = Decipher(*second, cipher);
  // A second file without a tag reads as 0 and therefore matches only a first tag of 0.
  if (!modules || modules->ReadInteger("OEMNo", "Tag", 0) != out.Tag) return out;
  out.Modules = std::move(*modules);
  out.Active = true;
  return out;
}
