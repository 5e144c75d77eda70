#pragma once
// A fresh central PLC object on a recording host, and projects laid from code.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "model/TTvPLC.h"
#include "support/ProgramImages.h"
#include "support/RecordingHost.h"

namespace model_test {

// The code of a text network holding text.
inline std::vector<uint16_t> TextSeed(const std::string& text) {
  std::vector<uint16_t> words = {0xF07F, uint16_t(((text.size() + 1) / 2) << 8 | 0x2D)};
  for (size_t i = 0; i < text.size(); i += 2)
    words.push_back(uint16_t(uint8_t(text[i]) << 8 | (i + 1 < text.size() ? uint8_t(text[i + 1]) : 0)));
  return words;
}

class ModelFixture : public testing::Test {
 protected:
  void SetUp() override {
    plc = std::make_unique<TTvPLC>();
    plc->SetHost(host.Host());
  }

  // A fresh project image with main-program and subroutine networks of the given
  // code, each part closed by its end mark; starts holds the networks' offsets.
  void NewProject(uint16_t os, const std::vector<std::vector<uint16_t>>& mainNets = {},
                  const std::vector<std::vector<uint16_t>>& subNets = {}, uint8_t modelClass = 16) {
    plc->ClearProgram();
    plc->ResetProgramState(modelClass, os);
    LayNets(mainNets, subNets);
  }

  // Lays networks into the project image as it stands, from the ladder head.
  void LayNets(const std::vector<std::vector<uint16_t>>& mainNets,
               const std::vector<std::vector<uint16_t>>& subNets = {}) {
    TPLCMem& m = *plc->ProjectMem;
    starts.clear();
    uint32_t p = m.GetLadderHead();
    auto lay = [&](const std::vector<uint16_t>& words) {
      const std::vector<uint8_t> code = CodeBytes(words);
      starts.push_back(uint16_t(p));
      std::memcpy(m.Image + p, code.data(), code.size());
      p += uint32_t(code.size());
    };
    for (const auto& words : mainNets) lay(words);
    m.Image[p] = m.Image[p + 1] = 0xFF;
    p += 2;
    m.SubStart = uint16_t(p);
    for (const auto& words : subNets) lay(words);
    m.ProgramEnd = uint16_t(p);
    m.UpdateChecksums(false);
  }

  // NewProject, then the model built from the image.
  void BuildProject(uint16_t os, const std::vector<std::vector<uint16_t>>& mainNets = {},
                    const std::vector<std::vector<uint16_t>>& subNets = {}, uint8_t modelClass = 16) {
    NewProject(os, mainNets, subNets, modelClass);
    ASSERT_TRUE(plc->ImageToSections(nullptr, nullptr));
  }

  TTvSection* Main(int i) const { return plc->MainSections.Objects(i); }
  TTvSection* Sub(int i) const { return plc->SubSections.Objects(i); }
  std::vector<uint8_t> ImageCopy() const {
    return std::vector<uint8_t>(plc->ProjectMem->Image, plc->ProjectMem->Image + TPLCMem::kImageSize);
  }

  RecordingHost host;
  std::unique_ptr<TTvPLC> plc;
  std::vector<uint16_t> starts;
};

}  // namespace model_test
