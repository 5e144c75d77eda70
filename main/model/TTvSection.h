#pragma once
// TTvSection: one program unit (main program or subroutine): its ordered,
// owned networks, where its code starts in the image, its name and comment.
#include <cstdint>
#include <memory>
#include <vector>

#include "model/TTvNet.h"
#include "platform/AnsiString.h"

class TPLCMem;

class TTvSection {
 public:
  TTvSection();

  std::vector<std::unique_ptr<TTvNet>> Nets;
  uint16_t Start = 0;  // image offset of its first network's code
  uint16_t CommentRows = 0;
  AnsiString Comment;
  AnsiString Name;
  bool IsMain = true;
  uint16_t MneStart = 0;
  uint16_t MneCount = 0;

  void Init();
  void FreeNets();
  // Appends a network made by TTvNet::SetCode (an empty one without code);
  // null, and nothing appended, when that fails.
  TTvNet* AddNet(const uint8_t* code, uint16_t start, uint16_t length);
  // Appends count empty networks; false when one cannot be made.
  bool AddEmptyNets(int count);
  // Lays the networks' code into the image one after another from start; empty
  // networks take the offset of the next code. Bytes past the image are not written.
  void LayCode(TPLCMem& image, uint16_t start);
  uint16_t GetCodeLen() const;
  // Numbers the mnemonic lines of the networks from first on.
  void SetMneStart(uint16_t first);
  void SetComment(const AnsiString& text);
  int GetFirstEmptyNet() const;
  // The networks before the trailing ones without code (an empty network
  // between two with code has none either, and counts).
  int CountOwnNets() const;
  // The first network whose code holds the offset; empty networks never match.
  TTvNet* FindNetAt(uint16_t offset, int& index) const;
  // Re-codes timer time bases; returns the networks whose re-coded code could
  // not be drawn (they keep their previous code).
  std::vector<TTvNet*> ChangeTimerCodes(uint16_t timer001Count, uint16_t timer01Count);
  void ClearFindMarks();
  void ClearCheckMarks();
  void ClearTreeMarks();
  bool FindNetByFindMark(int16_t mark, int& index) const;
  bool FindNetByCheckMark(int16_t mark, int& index) const;
};
