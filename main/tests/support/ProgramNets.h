#pragma once
// Networks for the main-form tests, as code in the project image: ladder
// networks, step networks and text networks, laid from the ladder head and
// rebuilt into the program model.
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "model/TTvPLC.h"

namespace frame_test {

using NetCode = std::vector<uint8_t>;

// Code words high byte first.
inline NetCode Code(std::initializer_list<uint16_t> words) {
  NetCode out;
  for (uint16_t w : words) {
    out.push_back(uint8_t(w >> 8));
    out.push_back(uint8_t(w));
  }
  return out;
}
inline NetCode Step(int n) { return Code({0xFC84, uint16_t(1064 + n), 0xC100}); }
inline NetCode Plain() { return Code({0x4000, 0xC100}); }
// A text network: its record head, then the text padded to whole words.
inline NetCode TextNet(const std::string& text) {
  NetCode out = Code({0xF07F, uint16_t(((text.size() + 1) / 2) << 8 | 0x2D)});
  out.insert(out.end(), text.begin(), text.end());
  if (text.size() % 2) out.push_back(0);
  return out;
}

// An image (a controller's memory, say) with these main and subroutine
// networks from its ladder head, each area closed by its end mark.
inline void LayNetsInImage(TPLCMem& m, const std::vector<NetCode>& main,
                           const std::vector<NetCode>& sub = {}) {
  uint32_t p = m.GetLadderHead();
  for (const auto* area : {&main, &sub}) {
    for (const NetCode& net : *area) {
      std::memcpy(m.Image + p, net.data(), net.size());
      p += uint32_t(net.size());
    }
    m.Image[p] = m.Image[p + 1] = 0xFF;
    p += 2;
  }
  m.UpdateChecksums(false);
}

// The project image with these main and subroutine networks, and the model
// rebuilt from it.
inline bool LayNets(const std::vector<NetCode>& main, const std::vector<NetCode>& sub = {}) {
  LayNetsInImage(*PLC->ProjectMem, main, sub);
  PLC->ClearProgram();
  return PLC->ImageToSections(nullptr, nullptr);
}

}  // namespace frame_test
