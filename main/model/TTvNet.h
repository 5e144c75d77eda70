#pragma once
// TTvNet: one network of a program unit: its code as it stands in the project
// image, the node rows the engine decodes from that code, and its comment.
//
// An empty network has Length 0 and the code 5F EB (the code of an empty
// drawing); it takes no space in the image.
#include <cstdint>
#include <vector>

#include "platform/AnsiString.h"
#include "quillcore/NodeRow.h"

class TTvNet {
 public:
  static constexpr int kMaxCode = 256;

  TTvNet();

  uint16_t Start = 0;                 // byte offset of the code in the project image
  uint16_t Length = 0;                // code bytes, 0 for an empty network, at most 256
  alignas(2) uint8_t Code[kMaxCode];  // high byte first; 0xFF past Length
  uint16_t CommentRows = 0;
  AnsiString Comment;
  uint16_t RowCount = 0;
  std::vector<quillcore::NetNodeRow> Rows;  // RowCount rows
  uint8_t EditFlags[4] = {0, 0, 0, 0};      // the editor's selection and RUN-edit marks
  int16_t FindMark = -1;
  int16_t CheckMark = -1;
  int16_t TreeIndex = -1;
  uint16_t MneStart = 0;  // number of the first mnemonic line
  bool DecodeError = false;
  bool Locked = false;
  AnsiString BlockPassword;

  void Clear();
  void FreeRows();
  // With code: keeps length bytes (at most 256) and their drawing, also when the
  // code cannot be decoded (DecodeError). Without code (null): an empty network;
  // false, and nothing changed, only when even that cannot be decoded.
  bool SetCode(const uint8_t* code, uint16_t start, uint16_t length);
  void SetComment(const AnsiString& text);
  // Mnemonic lines of the code (the engine's count).
  int GetMnemonicLen() const;
  bool IsEmpty() const;
  bool IsStepNet() const;
  bool IsStepNetAlt() const;
  // The operand text of a step network's STP element; false for other networks.
  bool GetStepRef(char* text) const;
  // Stores number in the first BREAK cell of the function column; false when none.
  bool SetBreakNumber(uint16_t number);
  uint16_t CountBreaks() const;
  // Re-codes the timer time bases for new timer counts. False when the re-coded
  // network could not be drawn: its previous code and rows are then kept.
  bool ChangeTimerCode(uint16_t timer001Count, uint16_t timer01Count);

 private:
  int FunctionColumn() const;
  bool IsStepKind(uint8_t kind) const;
};

// Display rows a comment takes: (lines + 1) / 2, 0 for no comment.
uint16_t CommentRowsOf(const AnsiString& text);
