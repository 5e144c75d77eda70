// The program model built from an arbitrary program image, as a project file
// or a controller delivers it (main/model): the units and networks with the
// real engine (ImageToSections), the comment and vector areas read on the
// way, the info records; and the controller's module-list reply.
//
// Input: a kind byte (bit 0: a module-list reply, else an image).
//   Image: a model byte (bit 0: class 64, else 16; bit 1: the old layout's
//   code-size mark 'T'), the OS word; the networks of the main program and of
//   the subroutines, each a count byte and per network a word count byte and
//   its code words (high byte first), laid from the ladder head with their
//   end marks; unit names and network comments as a project file lists them
//   (a count byte modulo 8 each, per entry an offset word, a name and a
//   comment of a length byte modulo 32 and its bytes); then patches (offset
//   word, length byte, bytes) over the 64 KB image.
//   Reply: the CPU type word, then the reply frame.
//
// Contracts: a model built from an image lays it back into an image from
// which a second build gives the same bytes; the comment area's entries lie
// inside it, in order. A module-list reply either is refused with the text
// untouched or gives one line per module it names, each ended by a zero.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "model/DocArea.h"
#include "model/ModelHost.h"
#include "model/ModuleCatalog.h"
#include "model/TTvPLC.h"
#include "support/Contract.h"
#include "support/FuzzInput.h"

namespace {

using Bytes = std::vector<uint8_t>;

void LayNetworks(fuzz::FuzzInput& in, TPLCMem& m, uint32_t& p) {
  const int count = in.U8();
  for (int n = 0; n < count; ++n) {
    const size_t bytes = size_t(in.U8()) * 2;
    p += uint32_t(in.CopyTo(m.Image + p, TPLCMem::kImageSize - p, bytes));
  }
  if (p + 2 <= TPLCMem::kImageSize) {
    m.Image[p] = m.Image[p + 1] = 0xFF;
    p += 2;
  }
}

void TakeEntries(fuzz::FuzzInput& in, TTvFileSectionNet& list) {
  const int count = in.U8() % 8;
  for (int i = 0; i < count; ++i) {
    const int16_t key = int16_t(in.U16());
    const std::string name = in.Text(in.U8() % 32);
    list.Add(key, name, in.Text(in.U8() % 32));
  }
}

void CheckDocArea(const TPLCMem& m) {
  DocAreaRange area;
  if (!DocAreaOf(m, area)) return;
  uint32_t last = area.head;
  for (const DocEntry& e : ReadDocEntries(m, area)) {
    if (e.at < last || e.textEnd > area.scanEnd || e.textEnd < e.at + 3)
      fuzz::Fail("a comment entry outside its area or out of order", std::to_string(e.at));
    last = e.textEnd;
  }
}

void BuildFromImage(fuzz::FuzzInput& in) {
  const uint8_t model = in.U8();
  const uint16_t os = in.U16();
  TTvPLC plc;
  plc.ResetProgramState((model & 1) ? 64 : 16, os);
  TPLCMem& m = *plc.ProjectMem;
  if ((model & 2) && !m.IsNewLayout()) {
    m.Image[0x67A7] = 'T';
    m.ProgramStart = 256;
    m.SetLadderHead(256);
  }
  uint32_t p = std::min<uint32_t>(m.GetLadderHead(), TPLCMem::kImageSize);
  LayNetworks(in, m, p);
  m.SubStart = uint16_t(p);
  LayNetworks(in, m, p);
  m.ProgramEnd = uint16_t(p);
  m.UpdateChecksums(false);
  TTvFileSectionNet names, comments;
  TakeEntries(in, names);
  TakeEntries(in, comments);
  while (in.Remaining() >= 3) {
    const size_t offset = in.U16();
    in.CopyTo(m.Image + offset, TPLCMem::kImageSize - offset, in.U8());
  }

  m.ReadFileInfo();
  CheckDocArea(m);
  if (!plc.ImageToSections(&names, &comments)) return;
  CheckDocArea(m);
  const Bytes laid(m.Image, m.Image + TPLCMem::kImageSize);
  plc.ClearProgram();
  if (!plc.ImageToSections(nullptr, nullptr))
    fuzz::Fail("an image the model laid back can't be built again", "");
  if (!std::equal(laid.begin(), laid.end(), m.Image)) {
    size_t at = 0;
    while (laid[at] == m.Image[at]) ++at;
    fuzz::Fail("a second build changes the laid image", "first at offset " + std::to_string(at));
  }
}

// A connected controller of a CPU type that answers the module-list request with a frame.
class ReplyLink : public DetachedLink {
 public:
  ReplyLink(uint16_t cpu, AnsiString frame) : cpu_(cpu), frame_(std::move(frame)) {}
  bool Connected() const override { return true; }
  uint16_t CPUType() const override { return cpu_; }
  RequestResult SendAndWait(const AnsiString&, bool, bool) override { return RequestResult::Taken(); }
  AnsiString ReplyFrame() const override { return frame_; }

 private:
  uint16_t cpu_;
  AnsiString frame_;
};

ModuleCatalog Catalog() {
  ModuleCatalog c;
  CatalogGroup io{"I/O", {}};
  for (uint8_t code = 1; code <= 6; ++code) {
    CatalogModule mod;
    mod.Name = "M" + std::to_string(code);
    mod.AuxChMap = code;
    mod.MinOS = code % 2 ? 0x400 : 0x500;
    mod.MaxOS = code % 2 ? 0x4FF : 0x5FF;
    mod.DI = uint16_t(code * 4);
    mod.DO = uint16_t(code * 2);
    mod.AI = code == 3 ? 2 : 0;
    mod.AuxAI = code == 4 ? 1 : 0;
    io.Modules.push_back(mod);
  }
  c.Groups.push_back(io);
  return c;
}

void ModuleReply(fuzz::FuzzInput& in) {
  const uint16_t cpu = in.U16();
  const std::string frame = in.Rest();
  ReplyLink link(cpu, frame);
  const ModuleCatalog catalog = Catalog();
  ModelHost host;
  host.link = &link;
  host.modules = &catalog;
  TTvPLC plc;
  plc.SetHost(host);
  for (uint8_t numbered : {0, 1, 2}) {
    AnsiString text = "\x01untouched";
    if (!plc.ReadIOModulesText(text, numbered, true, true)) {
      if (text != "\x01untouched") fuzz::Fail("a refused module reply changed the text", "");
      continue;
    }
    const size_t lines = size_t(std::count(text.begin(), text.end(), '\0'));
    if ((!text.empty() && text.back() != '\0') || lines > (frame.size() - 13) / 2)
      fuzz::Fail("module lines are not one per module named", std::to_string(lines) + " lines");
  }
}

void Run(const uint8_t* data, size_t size) {
  fuzz::FuzzInput in(data, size);
  if (in.U8() & 1)
    ModuleReply(in);
  else
    BuildFromImage(in);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunInput(data, size, Run);
}
