#pragma once
// TStrings / TStringList: an ordered list of AnsiStrings with an object pointer
// per line, as far as the system uses them.
#include <cstdint>
#include <vector>

#include "platform/AnsiString.h"

class TStrings {
 public:
  virtual ~TStrings() = default;
  int Count() const { return int(items_.size()); }
  const AnsiString& operator[](int index) const { return items_.at(size_t(index)).text; }
  AnsiString& operator[](int index) { return items_.at(size_t(index)).text; }
  void* Objects(int index) const { return items_.at(size_t(index)).object; }
  void SetObject(int index, void* object) { items_.at(size_t(index)).object = object; }

  virtual int Add(const AnsiString& s) { return AddObject(s, nullptr); }
  virtual int AddObject(const AnsiString& s, void* object);
  void Insert(int index, const AnsiString& s);
  void Delete(int index);
  void Clear() { items_.clear(); }
  // First index whose text equals s without regard to ASCII case, or -1.
  int IndexOf(const AnsiString& s) const;
  // Lines joined with CR LF after each line; SetText splits on CR LF, LF or CR.
  AnsiString GetText() const;
  void SetText(const AnsiString& text);
  // Raises EFOpenError / EFCreateError (from the stream classes).
  void LoadFromFile(const AnsiString& path);
  void SaveToFile(const AnsiString& path) const;

 protected:
  struct Item {
    AnsiString text;
    void* object;
  };
  std::vector<Item> items_;
};

class TStringList : public TStrings {
 public:
  bool Sorted = false;  // when set, Add inserts in ASCII case-insensitive order
  int AddObject(const AnsiString& s, void* object) override;
};
