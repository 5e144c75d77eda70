#pragma once
// Real programs for the program model's tests and benchmarks: networks compiled
// by the code engine from seed code (contacts in series and parallel, coils,
// timers), a label with a jump and a call to it, a BREAK, laid into a project
// image with their vector slots, end marks and sums.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "model/ImageBytes.h"
#include "model/TPLCMem.h"
#include "model/TTvPLC.h"
#include "quillcore/Quillcore18.h"

namespace model_test {

// Code words, high byte first, as bytes.
inline std::vector<uint8_t> CodeBytes(const std::vector<uint16_t>& words) {
  std::vector<uint8_t> bytes(2 * words.size());
  for (size_t i = 0; i < words.size(); ++i) WriteWordBE(&bytes[2 * i], words[i]);
  return bytes;
}

// Bytes of code, high byte first, as words.
inline std::vector<uint16_t> WordsOf(const std::vector<uint8_t>& bytes) {
  std::vector<uint16_t> words(bytes.size() / 2);
  for (size_t i = 0; i < words.size(); ++i) words[i] = ReadWordBE(&bytes[2 * i]);
  return words;
}

// The network the engine compiles from the drawing of seed code; empty when the
// seed does not draw or the drawing does not compile.
inline std::vector<uint8_t> CompileNet(const std::vector<uint16_t>& seed) {
  std::vector<uint8_t> code = CodeBytes(seed);
  code.resize(256, 0xFF);
  std::vector<quillcore::NetNodeRow> rows(quillcore::kMaxRows);
  int32_t rowCount = 0;
  if (CodeTranNode(CodeWords(code.data()), int32_t(seed.size()), rows.data(), &rowCount) != 0) return {};
  alignas(2) uint8_t out[512];
  int32_t words = 0;
  if (NodeTranCode(rows.data(), rowCount, CodeWords(out), &words) != 0 || words <= 0 || words > 128)
    return {};
  return std::vector<uint8_t>(out, out + 2 * words);
}

// Two 7-bit label characters in one word.
inline uint16_t LabelPair(const std::string& s, size_t i) {
  auto c = [&](size_t k) { return k < s.size() ? uint16_t(s[k] & 0x7F) : uint16_t(0); };
  return uint16_t(c(i) << 7 | c(i + 1));
}

inline std::vector<uint16_t> LabelSeed(const std::string& name) {
  return {uint16_t(0xEF00 | (name[0] & 0x7F)), LabelPair(name, 1), LabelPair(name, 3), LabelPair(name, 5)};
}

// ORG X<input>, then JMP (code byte 0x8C) or CALL (0x8D) through a vector slot.
inline std::vector<uint16_t> JumpSeed(int input, uint8_t codeByte, uint16_t slot, const std::string& name) {
  return {uint16_t(0x4000 | input), uint16_t(0xF700 | codeByte), slot,
          LabelPair(name, 0),       LabelPair(name, 2),          LabelPair(name, 4)};
}

// Varied networks: contacts in series, a parallel branch, coils, now and then a
// timer or a block of two parallel pairs in series.
inline std::vector<uint16_t> VariedSeed(int n) {
  if (n % 7 == 3)
    return {0x4000, uint16_t(0xA001 + n % 50), 0x6002, 0xA003, 0xE200, uint16_t(0xC100 | (n % 200))};
  std::vector<uint16_t> w = {uint16_t(0x4000 | (n % 256))};
  for (int i = 0; i < 2 + n % 6; ++i) w.push_back(uint16_t(0x8000 | ((n + i) % 256)));
  w.push_back(uint16_t(0xA000 | ((n + 7) % 256)));
  if (n % 5 == 0) {
    w.insert(w.end(), {0xFD81, 100, uint16_t(912 + 2 * (n % 200))});
  } else {
    w.push_back(uint16_t(0xC100 | (n % 256)));
    w.push_back(uint16_t(0xC000 | (0x810 + n % 1000)));  // OUT M
  }
  return w;
}

struct LaidProgram {
  std::vector<uint16_t> mainStarts, subStarts;  // image offsets of the coded networks
  uint16_t loopSlot = 0, subSlot = 0, breakSlot = 0;
  uint16_t breakNetStart = 0;
};

// Lays a program into plc's project image (already Init-ed): main program
// "LOOP" label, mainNets varied networks with a jump, a call and a BREAK among
// them, the end mark, subroutine "SUB1" with subNets networks, the end mark.
// Vector slots: new layout 0xA7FE, 0xA7FC, 0xA7FA; old layout 0x672E, 0x672C, 0x672A.
// Networks that would not fit the program area are left out.
inline LaidProgram LayProgram(TTvPLC& plc, int mainNets, int subNets) {
  TPLCMem& m = *plc.ProjectMem;
  SetLadSysPara(m.GetRORSize(), m.GetModelGeneration(), plc.GetLadOSVersion(), plc.GetLadFlags());
  LaidProgram out;
  const uint16_t top = m.IsNewLayout() ? 0xA7FE : 0x672E;
  out.loopSlot = top;
  out.subSlot = uint16_t(top - 2);
  out.breakSlot = uint16_t(top - 4);

  uint32_t p = m.GetLadderHead();
  // The main program leaves room for the subroutine and both end marks.
  const uint32_t areaEnd = m.IsNewLayout() ? m.GetProgramStart() + 2u * m.GetProgramCapacity() : 0x6700u;
  uint32_t limit = areaEnd - 1024;
  auto put = [&](const std::vector<uint8_t>& code, std::vector<uint16_t>& starts) {
    if (code.empty() || p + code.size() > limit) return;
    starts.push_back(uint16_t(p));
    std::memcpy(m.Image + p, code.data(), code.size());
    p += uint32_t(code.size());
  };
  auto endMark = [&] {
    m.Image[p] = m.Image[p + 1] = 0xFF;
    p += 2;
  };

  const uint16_t loop = uint16_t(p);
  put(CompileNet(LabelSeed("LOOP")), out.mainStarts);
  for (int n = 0; n < mainNets; ++n) {
    if (n == mainNets / 4) put(CompileNet(JumpSeed(0, 0x8C, out.loopSlot, "LOOP")), out.mainStarts);
    if (n == mainNets / 2) put(CompileNet(JumpSeed(1, 0x8D, out.subSlot, "SUB1")), out.mainStarts);
    if (n == 3 * mainNets / 4) {
      // The engine's drawing keeps no BREAK number, so the slot is set in the code.
      std::vector<uint8_t> code = CompileNet({0x4002, 0xF476, 0});
      if (code.size() >= 6) WriteWordBE(&code[4], out.breakSlot);
      out.breakNetStart = uint16_t(p);
      put(code, out.mainStarts);
    }
    put(CompileNet(VariedSeed(n)), out.mainStarts);
  }
  endMark();
  limit = areaEnd - 4;
  m.SubStart = uint16_t(p);
  const uint16_t sub = uint16_t(p);
  put(CompileNet(LabelSeed("SUB1")), out.subStarts);
  for (int n = 0; n < subNets; ++n) put(CompileNet(VariedSeed(1000 + n)), out.subStarts);
  m.ProgramEnd = uint16_t(p);
  endMark();

  m.SetWord(out.loopSlot, loop);
  m.SetWord(out.subSlot, sub);
  m.SetWord(out.breakSlot, 0);
  m.SetVectorHead(out.breakSlot);
  if (!m.IsNewLayout()) {  // the comment area moves below the new slots
    const uint16_t docHead = uint16_t(out.breakSlot - 2);
    m.Image[docHead] = 0x00;
    m.Image[docHead + 1] = 0xFF;
    m.SetDocHead(docHead);
  }
  m.UpdateChecksums(false);
  return out;
}

}  // namespace model_test
