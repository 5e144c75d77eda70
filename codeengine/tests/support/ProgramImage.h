#pragma once
// Test helpers: instructions written by the engine's own compiler, and whole program
// images as a caller holds them (old layout through MovCodeToLadBuf, V4.0 layout
// through CorrectLadCode), with vector words and the sums kept right.

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "compile/Compiler.h"
#include "frame/Buffers.h"
#include "image/ImageHeader.h"
#include "instr/DecodedInstr.h"
#include "instr/Numbers.h"
#include "quillcore/Quillcore18.h"
#include "support/CodeWords.h"

namespace quillcore::test {

using Words = std::vector<uint16_t>;

// Bit references of the one-word instructions.
constexpr uint16_t X(int n) { return uint16_t(n); }
constexpr uint16_t Y(int n) { return uint16_t(256 + n); }
constexpr uint16_t S(int n) { return uint16_t(1064 + n); }
constexpr uint16_t M(int n) { return uint16_t(2064 + n); }
constexpr uint16_t R(int n) { return uint16_t(2560 + 2 * n); }  // word reference of R n
constexpr uint16_t kUnnumbered = 4095;

inline Words Org(uint16_t e) { return {uint16_t(0x4000 | e)}; }
inline Words Ld(uint16_t e) { return {uint16_t(0x6000 | e)}; }
inline Words And(uint16_t e) { return {uint16_t(0x8000 | e)}; }
inline Words Or(uint16_t e) { return {uint16_t(0xA000 | e)}; }
inline Words Out(uint16_t e) { return {uint16_t(0xC000 | e)}; }
// An OPEN run of the given stored length in a contact class (0x4000 ORG ... 0xA000 OR).
inline Words Open(uint16_t cls, int run) { return {uint16_t(cls | 0x1000 | (kShortOperand + run))}; }

inline Words Emit(const DecodedInstr& r, TextWords text = {}) {
  uint16_t out[kMaxInstrWords];
  const int n = EmitInstruction(r, text, out);
  return Words(out, out + n);
}

// A function instruction (operands in display order, which is code order for the
// functions the tests use); constants names the operands that are constants.
inline Words Fun(int number, std::initializer_list<uint16_t> ops, uint16_t constants = 0, uint8_t flags = 0) {
  DecodedInstr r{};
  r.cls = icFunction;
  r.kind = uint8_t(number);
  int i = 0;
  for (uint16_t v : ops) r.operands[i++] = v;
  r.constFlags = constants;
  r.flags = flags;
  return Emit(r);
}

inline Words Special(int kind, std::initializer_list<uint16_t> ops, uint16_t constants = 0) {
  DecodedInstr r{};
  r.cls = icFunction;
  r.kind = uint8_t(kind);
  r.flags = dfSpecial;
  int i = 0;
  for (uint16_t v : ops) r.operands[i++] = v;
  r.constFlags = constants;
  return Emit(r);
}

// LBL, JMP and CALL with a name of up to six characters; vector is the byte offset of the
// vector word a JMP or CALL goes through.
inline Words Named(int number, const std::string& name, uint16_t vector = 0) {
  DecodedInstr r{};
  r.cls = icFunction;
  r.kind = uint8_t(number);
  for (size_t i = 0; i < 6; ++i) r.operands[i] = i < name.size() ? uint8_t(name[i]) : ' ';
  r.operands[6] = vector;
  return Emit(r);
}
inline Words Lbl(const std::string& name) { return Named(fnLbl, name); }
inline Words Jmp(const std::string& name, uint16_t vector) { return Named(fnJmp, name, vector); }
inline Words Call(const std::string& name, uint16_t vector) { return Named(fnCall, name, vector); }
inline Words Break(uint16_t vector) { return Fun(fnBreak, {0, 0, 0, 0, 0, 0, vector}); }

// Words joined in order.
inline Words Join(std::initializer_list<Words> parts) {
  Words out;
  for (const Words& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A box that stands alone in its network (its operands constants by default), a
// contact and a coil, and a box behind a contact.
inline Words Box(int number, std::initializer_list<uint16_t> ops, uint16_t constants = 1) {
  return Fun(number, ops, constants);
}
inline Words Coil(int x, int y) { return Join({Org(X(x)), Out(Y(y))}); }
inline Words Guarded(int number, std::initializer_list<uint16_t> ops, uint16_t constants = 1) {
  return Join({Org(X(0)), Fun(number, ops, constants)});
}

// Step elements.
inline Words Stp(int n) { return Special(n < 20 ? skStp : skStpOther, {S(n)}); }
inline Words To(int n) { return Special(skTo, {S(n)}); }
inline Words From(int n) { return Special(skFrom, {S(n)}); }
inline Words StpEnd() { return Special(skStpEnd, {}); }

// A program image as its caller holds it: 32,768 words whose bytes are the image bytes.
struct ProgramImage {
  std::vector<uint16_t> words = std::vector<uint16_t>(kImageWords, 0xFFFF);

  uint8_t* bytes() { return reinterpret_cast<uint8_t*>(words.data()); }
  const uint8_t* bytes() const { return reinterpret_cast<const uint8_t*>(words.data()); }
  uint16_t LE(int offset) const { return ReadLE16(bytes(), offset); }
  void SetLE(int offset, uint16_t v) { WriteLE16(bytes(), offset, v); }
  // The code word at word position pos (high byte first).
  uint16_t Word(int pos) const { return uint16_t(bytes()[2 * pos] << 8 | bytes()[2 * pos + 1]); }
  void SetCode(int pos, const Words& code) {
    for (uint16_t w : code) {
      bytes()[2 * pos] = uint8_t(w >> 8);
      bytes()[2 * pos + 1] = uint8_t(w);
      ++pos;
    }
  }
};

// The old layout's program area, vector words and interrupt-vector table.
inline constexpr int kOldProgramWord = 10240 / 2;
inline constexpr int kOldVectorTop = 0x6730;
inline constexpr int kOldInterruptTable = 0x6730;

// ORG Xx, TO Sn: the entry into loop n.
inline Words Entry(int n, int x) { return Join({Org(X(x)), To(n)}); }
// STP Sn with the transition FROM Sn, a condition and TO each target.
inline Words Step(int n, std::initializer_list<int> targets, int condition) {
  Words w = Join({Stp(n), Open(0x8000, 7), From(n), And(X(condition))});
  for (int t : targets) w = Join({w, To(t)});
  return w;
}

// Main program and subprograms in an old-layout (V3.0) image built by MovCodeToLadBuf.
inline ProgramImage OldProgram(const Words& main, const Words& sub = {}) {
  Words code = main;
  code.push_back(0xFFFF);
  code.insert(code.end(), sub.begin(), sub.end());
  ProgramImage img;
  const std::vector<uint16_t> held = Code(code);
  MovCodeToLadBuf(held.data(), int32_t(held.size()), img.bytes(), kImageBytes);
  return img;
}

// Word position of the n-th word of the main program / of the subprograms of an old image.
inline int OldMainWord(int n) { return kOldProgramWord + n; }
inline int OldSubWord(const Words& main, int n) { return kOldProgramWord + int(main.size()) + 1 + n; }

// Recomputes the old layout's 8-bit program sum (bytes 10240 up to 0x67FB).
inline void StoreOldSum(ProgramImage& img) {
  uint8_t sum = 0;
  for (int a = 10240; a < kOldProgramSum; ++a) sum = uint8_t(sum + img.bytes()[a]);
  img.bytes()[kOldProgramSum] = sum;
}

// Moves the old layout's vector head down to make room for vector words, with the
// comment area's end mark below it, then sets the given vector words (offset, value) and
// the program sum.
inline void SetOldVectors(ProgramImage& img, int head,
                          std::initializer_list<std::pair<int, uint16_t>> vectors) {
  for (int a = head; a < kOldVectorTop; ++a) img.bytes()[a] = 0xFF;  // the old end mark goes
  img.SetLE(kOldVectorHead, uint16_t(head));
  img.SetLE(kOldCommentHead, uint16_t(head - 2));
  img.bytes()[head - 2] = 0x00;
  img.bytes()[head - 1] = 0xFF;
  for (const auto& [offset, value] : vectors) img.SetLE(offset, value);
  StoreOldSum(img);
}

// Main program and subprograms in a V4.0 image for OS os, the header built by
// CorrectLadCode (sums included); vector words are set before, so the vector head and
// sum follow them.
inline ProgramImage V4Program(uint16_t os, const Words& main, const Words& sub = {},
                              std::initializer_list<std::pair<int, uint16_t>> vectors = {}) {
  ProgramImage img;
  Words code = main;
  code.push_back(0xFFFF);
  code.insert(code.end(), sub.begin(), sub.end());
  img.SetCode(256, code);
  for (const auto& [offset, value] : vectors) img.SetLE(offset, value);
  CorrectLadCode(5, os, 0, img.words.data(), kImageWords);
  return img;
}

}  // namespace quillcore::test
