// Image exports: header, image building and version conversion.
#include <algorithm>
#include <cstring>

#include "check/Findings.h"
#include "frame/CopyIn.h"
#include "frame/EngineParams.h"
#include "frame/Workspace.h"
#include "image/ImageHeader.h"
#include "operand/OperandText.h"
#include "quillcore/Quillcore18.h"
#include "syntax/Configuration.h"
#include "syntax/Prescan.h"
#include "vocab/Vocabulary.h"

using namespace quillcore;

namespace {

constexpr int kOldProgramArea = 10240;
constexpr int kOldProgramRoom = 0x672E - kOldProgramArea;  // up to the system area marker

// Loads both images, resets the check state, reads the header and runs the prescan;
// 0 for an invalid header, else the OS version word the program needs.
uint16_t NeededVersion(Workspace& ws, const uint16_t* image, int32_t words) {
  LoadBothImages(ws, image, words);
  ResetCheckState(ws.check);
  if (CheckImageHeader(ws) != 0) return 0;
  FlowList flow;
  return Prescan(ws, flow);
}

void SetRecordedRange(Workspace& ws, int offset, int count, uint8_t value) {
  for (int i = 0; i < count; ++i) {
    ws.image.bytes[offset + i] = value;
    AddImageCorrection(ws.check, static_cast<uint16_t>(offset + i), value);
  }
}

void RecordRange(Workspace& ws, int offset, int count) {
  for (int i = 0; i < count; ++i)
    AddImageCorrection(ws.check, static_cast<uint16_t>(offset + i), ws.image.bytes[offset + i]);
}

// The conversion of the old layout's configuration bytes, in either direction.
bool ConvertOldConfiguration(Workspace& ws, uint16_t* image, int32_t words, bool toV20) {
  const uint16_t needed = NeededVersion(ws, image, words);
  // Only the old layout holds these configuration bytes; in a V4.0 image the
  // same offsets lie inside the program.
  if (needed == 0 || gEngineParams.ladVersion == 3) return false;
  if (toV20 ? (needed < 0x300 || gEngineParams.compactLayout) : needed >= 0x300) return false;
  uint8_t* img = ws.image.bytes;
  if (toV20) {
    std::memset(img + kOldInputsHigh, 0, 8);
  } else {
    NormaliseLowInputs(ws.image);
    std::memset(img + kOldInputsHigh, 0xFF, 8);
  }
  RecordRange(ws, kOldInputsLow, 8);
  RecordRange(ws, kOldInputsHigh, 8);
  for (int offset : {0x67A4, 0x67A5, 0x67A6, 0x67A9, 0x67AA, 0x67AB}) SetRecordedRange(ws, offset, 1, 0xFF);
  RewriteHeaderBytes(ws, needed);
  WriteImageBack(ws.image, image, words);
  return true;
}

// First address from `from` (step 2, below `to`) whose word is not 0xFFFF.
int FirstUsedWord(const uint8_t* img, int from, int to) {
  for (int a = from; a < to; a += 2)
    if (img[a] != 0xFF || img[a + 1] != 0xFF) return a;
  return to;
}

// The V4.0 header fields that follow from the program and the areas.
void CorrectV4Fields(Workspace& ws) {
  const ProgramInfo& p = ws.program;
  uint8_t* img = ws.image.bytes;
  WriteLE16(img, kV4SubStart, static_cast<uint16_t>(2 * p.subStartWord));
  WriteLE16(img, kV4ProgEnd, static_cast<uint16_t>(2 * p.progEndWord));
  const uint16_t used = static_cast<uint16_t>(2 * (p.progEndWord - p.progStartWord));
  WriteLE16(img, kV4Used, used);
  WriteLE16(img, kV4Free, static_cast<uint16_t>(0x4DFF - used));
  // Vectors, read-only registers and comments are searched inside the areas of
  // the OS family (vectors from 0xA400, ROR up to 0xA9FF and comments from
  // 0xF000 for OS 0x500-0x54F): what lies outside them would give a header the
  // check refuses, and the image-end mark 00 FF at 0xCFFE of OS 0x500 and later
  // is no comment.
  const int vectorStart = std::clamp(ReadLE16(img, kV4VectorStart) & ~1, 0xA000, kRorArea);
  WriteLE16(img, kV4VectorHead, static_cast<uint16_t>(FirstUsedWord(img, vectorStart, kRorArea)));
  int a = std::clamp((ReadLE16(img, kV4RorEnd) + 1) & ~1, kRorArea, 0xC000);
  while (a > kRorArea && img[a] == 0xFF && img[a - 1] == 0xFF) a -= 2;
  WriteLE16(img, kV4RorLength, static_cast<uint16_t>(std::min((a - kRorArea) / 2, 3072)));
  int comment = 0xFFFE;
  const int commentStart = std::clamp(ReadLE16(img, kV4CommentStart) & ~1, 0xC000, 0xFFFE);
  for (int c = commentStart; c < 0xFFFE; c += 2)
    if (img[c] == 0x00 && img[c + 1] == 0xFF) {
      comment = c;
      break;
    }
  WriteLE16(img, kV4CommentHead, static_cast<uint16_t>(comment));
  // The sums follow the corrected fields, so the header agrees with the image.
  StoreProgramSum(ws.image);
  WriteLE16(img, kV4VectorSum, VectorSum(ws.image));
  WriteLE16(img, kV4RorSum, RorSum(ws.image));
}

}  // namespace

extern "C" {

int32_t GetLadHeadSyntax(const uint16_t* image, int32_t words) {
  Workspace& ws = EngineWorkspace();
  LoadImage(ws.image, image, words);
  ResetCheckState(ws.check);
  return CheckImageHeader(ws);
}

bool SetPLCCode(const uint16_t* image, int32_t words) {
  Workspace& ws = EngineWorkspace();
  LoadBothImages(ws, image, words);
  ResetCheckState(ws.check);
  if (CheckImageHeader(ws) != 0) return true;
  SaveConfigBlock(ws);
  return false;
}

bool MovCodeToLadBuf(const uint16_t* code, int32_t words, uint8_t* image, int32_t size) {
  if (size < kImageBytes || !image) return false;
  words = std::max(words, 0);
  // A program that would run into the system block would overwrite the header.
  if (2 * static_cast<int64_t>(words) > kOldProgramRoom) return false;
  Workspace& ws = EngineWorkspace();
  std::memset(image, 0xFF, static_cast<size_t>(size));
  LoadImage(ws.image, nullptr, 0);
  BuildImageHeader(ws, 1);
  if (words > 0) std::memcpy(ws.image.bytes + kOldProgramArea, code, 2 * static_cast<size_t>(words));
  StoreProgramSum(ws.image);
  std::memcpy(image, ws.image.bytes, kImageBytes);
  return true;
}

bool CorrectLadCode(uint8_t model, uint16_t os, uint8_t flags, uint16_t* image, int32_t words) {
  Workspace& ws = EngineWorkspace();
  ApplySystemParams(gEngineParams.rorLength, model, os, flags);
  LoadBothImages(ws, image, words);
  ResetCheckState(ws.check);
  const uint16_t v = gEngineParams.osVersion;
  if (v >= kOs400) {
    std::memset(ws.image.bytes, 0xFF, 512);
    BuildImageHeader(ws, 3);
  } else if (v >= 0x300) {
    BuildImageHeader(ws, 1);
  } else if (v >= 0x200) {
    BuildImageHeader(ws, 0);
  }
  if (CheckImageHeader(ws) != 0) return true;
  if (gEngineParams.ladVersion != 3) return false;
  CorrectV4Fields(ws);
  const int32_t bytes = std::min(2 * ClampWords(words), 512);
  std::memcpy(image, ws.image.bytes, static_cast<size_t>(bytes));
  return false;
}

bool ChkFunPaC32Bits(const char* text) {
  return text && IsC32CounterText(std::string_view(text, strnlen(text, 256)), CurrentOperandEnv());
}

uint16_t GetLadVer(const uint16_t* image, int32_t words) {
  return NeededVersion(EngineWorkspace(), image, words);
}

bool ChgLadV30ToV20(uint16_t* image, int32_t words) {
  return ConvertOldConfiguration(EngineWorkspace(), image, words, true);
}

bool ChgLadV20ToV30(uint16_t* image, int32_t words) {
  return ConvertOldConfiguration(EngineWorkspace(), image, words, false);
}

}  // extern "C"
