// The settings store's file text (TIniStore, TvUtil10).
//
// Input: a text length (16-bit) and the file text; then writes, each a byte
// (0: integer, 1: string, 2: create key) with a key, a name and a value, each
// a length byte and its bytes (an integer value is four bytes).
//
// Contracts: the text a store writes reads back as a store that writes the
// same text (so kept lines survive any number of loads and saves); every value
// written reads back, before and after that, under its key and name compared
// as whole byte strings (ASCII case ignored, key separators normalized).
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <variant>

#include "support/Contract.h"
#include "support/FuzzInput.h"
#include "tvutil/IniStore.h"

namespace {

using Value = std::variant<int32_t, std::string>;
using Model = std::map<std::pair<std::string, std::string>, Value>;

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

std::string Short(fuzz::FuzzInput& in) { return in.Text(in.U8() % 24); }

// Every value of the model reads back from the store as written.
void CheckModel(const TIniStore& store, const Model& model, const char* when) {
  for (const auto& [where, value] : model) {
    const auto& [key, name] = where;
    if (!store.KeyExists(key)) fuzz::Fail(std::string("a written key is missing ") + when, key);
    if (const int32_t* n = std::get_if<int32_t>(&value)) {
      int32_t got = 0;
      if (!store.ReadInteger(key, name, got) || got != *n)
        fuzz::Fail(std::string("a written integer reads back otherwise ") + when, key + " / " + name);
    } else {
      std::string got;
      if (!store.ReadString(key, name, got) || got != std::get<std::string>(value))
        fuzz::Fail(std::string("a written string reads back otherwise ") + when, key + " / " + name);
    }
  }
}

void Run(const uint8_t* data, size_t size) {
  fuzz::FuzzInput in(data, size);
  const std::string text = in.Text(in.U16());
  TIniStore store("");
  store.FromText(text);

  // The names the model keeps are what the store compares.
  Model model;
  std::map<std::pair<std::string, std::string>, std::pair<std::string, std::string>> spelled;
  while (!in.Empty()) {
    const uint8_t op = in.U8() % 3;
    const std::string key = Short(in);
    if (op == 2) {
      store.CreateKey(key);
      continue;
    }
    const std::string name = Short(in);
    const std::pair<std::string, std::string> where{Lower(TIniStore::NormalizeKey(key)), Lower(name)};
    if (op == 0) {
      const int32_t value = int32_t(in.U32());
      store.WriteInteger(key, name, value);
      model[where] = value;
    } else {
      const std::string value = Short(in);
      store.WriteString(key, name, value);
      model[where] = value;
    }
    spelled[where] = {key, name};
  }
  Model asWritten;
  for (const auto& [where, value] : model) asWritten[spelled[where]] = value;
  CheckModel(store, asWritten, "after writing");

  const std::string saved = store.ToText();
  TIniStore loaded("");
  loaded.FromText(saved);
  CheckModel(loaded, asWritten, "after a save and load");
  if (loaded.ToText() != saved) fuzz::Fail("a saved store saves another text after loading", "");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunInput(data, size, Run);
}
