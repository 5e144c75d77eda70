#pragma once
// A C++ source file read as far as the string-id check needs it: its tokens (comments,
// texts and preprocessor lines left out), the project headers it includes, and what it
// defines that an id can come from: integer constants (enumerators too), constant
// tables and objects with their initializers, structs with their data members, and
// functions with their parameters. No preprocessing and no types beyond names.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace stringids {

struct Token {
  enum Kind { Ident, Number, Punct } kind;
  std::string text;
  int line;
};

// A run of tokens [begin, end) of one file.
struct Span {
  size_t begin = 0, end = 0;
};

struct Aggregate {
  std::string type;  // element type of a table, type of an object ("" for int tables)
  Span init;         // the tokens inside the outer braces of the initializer
};

struct Function {
  std::string name;
  std::vector<std::string> params;  // parameter names in order ("" when unnamed)
  size_t required = 0;              // parameters without a default
  Span body;
};

struct SourceFile {
  std::string path;  // relative to the source root
  std::vector<Token> tokens;
  std::vector<std::string> includes;                        // as written between the quotes
  std::map<std::string, Span> constants;                    // name -> value expression
  std::map<std::string, int64_t> enumerators;               // name -> value
  std::map<std::string, Aggregate> aggregates;              // name -> initializer
  std::map<std::string, std::vector<std::string>> structs;  // name -> data members
  std::vector<Function> functions;
  // Functions declared without a body: name -> the parameter names of each declaration.
  std::map<std::string, std::vector<std::vector<std::string>>> declared;
  std::map<std::string, std::string> rangeFor;  // loop variable -> range name
};

// Reads the file's text into a SourceFile.
SourceFile ParseSource(const std::string& path, const std::string& text);

// The value of an integer literal token (decimal, hex, octal, binary; separators and
// suffixes allowed), or nothing.
std::optional<int64_t> NumberValue(const std::string& text);

// Index of the token that closes the bracket opened at `open`, or tokens.size().
size_t Closing(const std::vector<Token>& tokens, size_t open);

// The parts of [span) split at top-level commas.
std::vector<Span> SplitTopLevel(const std::vector<Token>& tokens, Span span, const char* separator = ",");

}  // namespace stringids
