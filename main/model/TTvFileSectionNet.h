#pragma once
// TTvFileSectionNet: the names and comments of program units and networks read
// from a project file, looked up by the image offset where each begins while the
// model is rebuilt. Entries keep their insertion order; keys may repeat.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/AnsiString.h"

struct FileSectionNetInf {
  int16_t Key = 0;  // image offset where the unit or network begins
  AnsiString Name;
  AnsiString Comment;
};

class TTvFileSectionNet {
 public:
  TTvFileSectionNet() { CreateList(); }

  void CreateList() { Items.clear(); }
  void FreeAll() { Items.clear(); }
  // Appends an entry; always true.
  bool Add(int16_t key, const AnsiString& name, const AnsiString& comment);
  // The first entry with that key, null when none.
  FileSectionNetInf* Find(int16_t key) const;
  // Deletes the first entry with that key; false when none.
  bool Delete(int16_t key);
  int Count() const { return int(Items.size()); }

  std::vector<std::unique_ptr<FileSectionNetInf>> Items;
};
