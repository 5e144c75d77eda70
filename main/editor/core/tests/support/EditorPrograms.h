#pragma once
// Programs for the section editor's tests and benchmarks: networks given as
// code words laid into a fresh project image and built into units by the
// program model, a program that fills the image up to a given number of free
// words, and drawing helpers that write cells as the engine's decoder does.
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "model/ImageBytes.h"
#include "model/TTvPLC.h"
#include "quillcore/NodeRow.h"

namespace editor_test {

using Words = std::vector<uint16_t>;

inline constexpr int16_t kX0 = 0, kX1 = 1, kX2 = 2, kY0 = 256, kY1 = 257;

// A fresh image of that OS with the networks as the main program; the model
// built from it (one main unit "主单元一", one subroutine unit).
inline bool BuildProgram(TTvPLC& plc, uint16_t os, const std::vector<Words>& mainNets) {
  plc.ClearProgram();
  plc.ResetProgramState(16, os);
  TPLCMem& m = *plc.ProjectMem;
  uint32_t p = m.GetLadderHead();
  for (const Words& net : mainNets) {
    for (uint16_t w : net) {
      WriteWordBE(m.Image + p, w);
      p += 2;
    }
  }
  m.SubStart = uint16_t(p + 2);
  m.ProgramEnd = uint16_t(p + 2);
  m.UpdateChecksums(false);
  return plc.ImageToSections(nullptr, nullptr);
}

// ORG X0, AND X1 .. AND X(contacts-1), OUT Y0: contacts + 1 words.
inline Words SeriesNet(int contacts) {
  Words w = {0x4000};
  for (int i = 1; i < contacts; ++i) w.push_back(uint16_t(0x8000 | i));
  w.push_back(0xC100);
  return w;
}

// ORG X0, OR X1 .. OR X(rows-1), OUT Y0: a network of that many rows.
inline Words ParallelNet(int rows) {
  Words w = {0x4000};
  for (int i = 1; i < rows; ++i) w.push_back(uint16_t(0xA000 | i));
  w.push_back(0xC100);
  return w;
}

// Eleven contacts in series: they no longer fit 11 columns, so 22-column.
inline Words WideNet() {
  Words w = SeriesNet(10);
  w.insert(w.begin() + 1, 0x8009);
  return w;
}

// A text of n lines.
inline AnsiString TextLines(int n) {
  AnsiString s;
  for (int i = 0; i < n; ++i) s += (i ? "\r\n" : "") + std::string("line");
  return s;
}

// Series networks filling a fresh 0x400 image's main program so that exactly
// freeWords program words stay free once laid out.
inline bool BuildFullProgram(TTvPLC& plc, int freeWords) {
  plc.ClearProgram();
  plc.ResetProgramState(16, 0x400);
  // Free words are the capacity less the code and the end mark after the main program.
  const int words = plc.ProjectMem->GetProgramCapacity() - 1 - freeWords;
  std::vector<Words> nets(size_t(words / 4), SeriesNet(3));
  switch (words % 4) {
    case 1:
      nets.back() = SeriesNet(4);
      break;
    case 2:
      nets.back() = SeriesNet(5);
      break;
    case 3:
      nets.push_back(SeriesNet(2));
      break;
    default:
      break;
  }
  return BuildProgram(plc, 0x400, nets);
}

// Cells as the decoder draws them: an element with its operand, lines, a coil
// in the last column of an 11-column network.
inline void PutElement(quillcore::NetNodeRow& row, int column, uint8_t kind, int16_t operand) {
  quillcore::NodeCell& cell = row.cells[column];
  cell.kind = kind;
  cell.attrs = quillcore::saAPresent;
  cell.slotA = operand;
}

// Contacts from column 0, lines up to the coil in column 10.
inline void DrawSeries(quillcore::NetNodeRow& row, std::initializer_list<int16_t> contacts, int16_t coil) {
  int column = 0;
  for (int16_t c : contacts) PutElement(row, column++, quillcore::nkContact, c);
  for (; column < quillcore::kNarrowColumns - 1; ++column) row.cells[column].kind = quillcore::nkLine;
  PutElement(row, quillcore::kNarrowColumns - 1, quillcore::nkCoil, coil);
}

// The code bytes of a network.
inline std::vector<uint8_t> CodeOf(const TTvNet& net) { return {net.Code, net.Code + net.Length}; }

inline std::vector<uint8_t> Bytes(const Words& words) {
  std::vector<uint8_t> b(2 * words.size());
  for (size_t i = 0; i < words.size(); ++i) WriteWordBE(&b[2 * i], words[i]);
  return b;
}

}  // namespace editor_test
