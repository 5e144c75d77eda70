// The settings files beside the program (main/frame/core): the simulation
// settings "tovrin.smf", the enciphered communication trace "quillon.cmf" and
// the two enciphered OEM configuration files, read from real files in a
// scratch folder.
//
// Input: a kind byte (modulo 3: 0 simulation settings, 1 trace, 2 OEM files)
// and a form byte (bit 0: the file is the rest of the input enciphered with
// the program's cipher, else the rest as it is; bit 1, trace only: the plain
// bytes padded with zeros to a whole trace area). The OEM files: the first
// file's text (a 16-bit length and its bytes), the second's (the rest),
// written where the reader looks for the second one when that name can be
// made.
//
// Contracts: a file is taken only in its documented form, and what is taken
// writes back into a file that reads the same; a refused trace is the empty
// one; the OEM configuration is active only when both files are there and
// carry the same tag, and no tag text reaches outside the folder.
#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "frame/core/OemFiles.h"
#include "link/core/SettingsFiles.h"
#include "model/CryptLib.h"
#include "platform/AtomicFile.h"
#include "platform/IniFile.h"
#include "support/Contract.h"
#include "support/FuzzInput.h"
#include "support/WorkFolder.h"

namespace {

using Bytes = std::vector<uint8_t>;

void Write(const std::string& path, const Bytes& bytes) {
  if (!WriteFileAtomic(path, bytes.data(), bytes.size()))
    fuzz::Fail("the scratch folder can't be written", path);
}

Bytes Form(TCryptLib& cipher, const std::string& text, bool enciphered) {
  const Bytes plain(text.begin(), text.end());
  return enciphered ? cipher.EncryptFileData(plain) : plain;
}

void SimSettings(const std::string& folder, const Bytes& file) {
  const std::string path = folder + "/tovrin.smf";
  Write(path, file);
  TSimSettings s;
  s.Changed = true;
  const bool taken = LoadSimSettingsFile(path, s);
  const bool form = file.size() >= 4 + kSimSettingsSize && file[0] == 0x00 && file[1] == 0x90 &&
                    file[2] == uint8_t(kSimSettingsSize) && file[3] == uint8_t(kSimSettingsSize >> 8);
  if (taken != form || s.Loaded != taken || s.Changed) fuzz::Fail("simulation settings taken otherwise", "");
  if (!taken) {
    for (uint8_t b : s.Block)
      if (b != 0) fuzz::Fail("refused simulation settings leave bytes", "");
    return;
  }
  if (!std::equal(s.Block.begin(), s.Block.end(), file.begin() + 4))
    fuzz::Fail("simulation settings misread", "");
  s.Changed = true;
  if (!SaveSimSettingsFile(path, s)) fuzz::Fail("simulation settings can't be written", "");
  TSimSettings back;
  if (!LoadSimSettingsFile(path, back) || back.Block != s.Block)
    fuzz::Fail("written settings read otherwise", "");
}

void Trace(const std::string& folder, TCryptLib& cipher, std::string plain, uint8_t form) {
  if (form & 2) plain.resize(kLinkTraceSize);
  const std::string path = folder + "/quillon.cmf";
  Write(path, Form(cipher, plain, form & 1));
  struct Ring {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(kLinkTraceSize, 0xAA);
    int32_t pos = 77, seq = 5;
  } trace;
  const bool taken = LoadTraceFile(path, cipher, trace.bytes, trace.pos, trace.seq);
  if (!taken) {
    if (trace.bytes != std::vector<uint8_t>(kLinkTraceSize, 0) || trace.pos != int32_t(kTraceFirstRecord) ||
        trace.seq != 0)
      fuzz::Fail("a refused trace is not the empty one", "");
    return;
  }
  if (!(form & 1) || plain.size() != kLinkTraceSize || trace.pos < int32_t(kTraceFirstRecord) ||
      trace.pos > int32_t(kLinkTraceSize) || trace.bytes.size() != kLinkTraceSize)
    fuzz::Fail("a trace taken in another form", "");
  const Ring read = trace;
  if (!SaveTraceFile(path, cipher, trace.bytes, trace.pos, trace.seq))
    fuzz::Fail("a trace can't be written", "");
  Ring back;
  if (!LoadTraceFile(path, cipher, back.bytes, back.pos, back.seq) || back.bytes != read.bytes ||
      back.pos != read.pos || back.seq != read.seq)
    fuzz::Fail("a written trace reads otherwise", "");
}

void Oem(const std::string& folder, TCryptLib& cipher, const std::string& first, const std::string& second,
         bool enciphered) {
  // Only this input's files are there.
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) std::filesystem::remove(e.path(), ec);
  Write(folder + "/quillon.ciy", Form(cipher, first, enciphered));
  const AnsiString tag = enciphered ? TIniFile(first).ReadString("OEMNo", "Tag", "0") : AnsiString("0");
  const bool plainName = tag.find('/') == AnsiString::npos && tag.find('\0') == AnsiString::npos;
  const std::string secondPath = folder + "/quillon" + tag + ".ciy";
  if (plainName && tag.size() < 200) Write(secondPath, Form(cipher, second, enciphered));

  const TOemFiles oem = ReadOemFiles(folder, cipher);
  if (oem.TagText.find('/') != AnsiString::npos || oem.TagText.find('\0') != AnsiString::npos) {
    if (oem.Active) fuzz::Fail("an OEM tag text reaching outside the folder was used", oem.TagText);
  }
  if (!oem.Active) return;
  if (!enciphered || oem.TagText != tag) fuzz::Fail("OEM files taken in another form", oem.TagText);
  if (TIniFile(second).ReadInteger("OEMNo", "Tag", 0) != oem.Tag)
    fuzz::Fail("OEM files of different tags taken together", oem.TagText);
}

void Run(const uint8_t* data, size_t size) {
  fuzz::FuzzInput in(data, size);
  const uint8_t kind = in.U8() % 3;
  const uint8_t form = in.U8();
  const std::string& folder = fuzz::WorkFolder("settings");
  TCryptLib cipher;
  switch (kind) {
    case 0: {
      const std::string rest = in.Rest();
      SimSettings(folder, Form(cipher, rest, form & 1));
      break;
    }
    case 1:
      Trace(folder, cipher, in.Rest(), form);
      break;
    case 2: {
      const std::string first = in.Text(in.U16());
      Oem(folder, cipher, first, in.Rest(), form & 1);
      break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunInput(data, size, Run);
}
