/*
 * Turns C++ text into a flat token list, then makes one forward pass that records constants,
 * tables, enumerators, structs, functions and range loops by their token patterns. Tokenize leaves
 * out comments, directives and quoted texts, so brackets inside those cannot upset the later
 * matching. Indexer::Run tracks where the current statement starts and passes that position to the
 * methods that look back over it. Spans are indexes into the token list, so the list must stay
 * unchanged afterwards. Names carry no scope: in the maps with one entry per name, a later
 * definition replaces an earlier one.
 */
#include "SourceIndex.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>

namespace stringids {
namespace {

// The cast matters because a plain char may be negative for bytes above 127, and passing a
// negative value to std::isalpha is undefined.
bool IdentStart(char c) { return std::isalpha(uint8_t(c)) || c == '_'; }
bool IdentChar(char c) { return std::isalnum(uint8_t(c)) || c == '_'; }

// Skips a quoted text or character literal that starts at text[i]; returns the index
// after it and counts the lines it spans.
size_t SkipQuoted(const std::string& text, size_t i, int& line) {
  const char quote = text[i++];
  while (i < text.size() && text[i] != quote) {
    // Steps over the backslash so that an escaped quote does not end the text. The escaped
    // character is still checked for a newline, which keeps the line count right across a
    // continued line.
    if (text[i] == '\\') ++i;
    if (i < text.size() && text[i] == '\n') ++line;
    ++i;
  }
  // For an unclosed text this is past text.size(), so callers must test the index with < and not
  // with !=.
  return i + 1;
}

// A raw text R"delim( ... )delim" whose opening quote is at text[i].
size_t SkipRaw(const std::string& text, size_t i, int& line) {
  const size_t open = text.find('(', i);
  if (open == std::string::npos) return text.size();
  // The delimiter is what stands between the quote and the parenthesis. For R"x(a)b)x" the closing
  // mark is )x", so the first ) inside does not end the text.
  const std::string close = ")" + text.substr(i + 1, open - i - 1) + "\"";
  const size_t end = text.find(close, open);
  const size_t stop = end == std::string::npos ? text.size() : end + close.size();
  for (size_t k = i; k < stop; ++k) line += text[k] == '\n';
  return stop;
}

// The quoted path of an #include line, or "".
std::string IncludePath(const std::string& directive) {
  const size_t at = directive.find("include");
  const size_t open = directive.find('"');
  // An include in angle brackets has no quote and gives "", which keeps system headers out of the
  // list.
  if (at == std::string::npos || open == std::string::npos || open < at) return "";
  const size_t close = directive.find('"', open + 1);
  return close == std::string::npos ? "" : directive.substr(open + 1, close - open - 1);
}

std::vector<Token> Tokenize(const std::string& text, std::vector<std::string>& includes) {
  // Two-character operators stay whole so that later tests for a single "=" or ":" do not match
  // "==" or "::". ">>" is not among them, so nested template arguments close with two ">" tokens.
  static const char* const kPairs[] = {"::", "->", "==", "!=", "<=", ">=", "&&", "||", "<<", "++", "--"};
  std::vector<Token> out;
  int line = 1;
  bool lineStart = true;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\n') {
      ++line;
      lineStart = true;
      ++i;
    } else if (std::isspace(uint8_t(c))) {
      ++i;
    } else if (c == '#' && lineStart) {
      // The directive runs on while a newline follows a backslash. The first character tested is
      // '#', so text[end - 1] is not read before the start of the text. The final newline is left
      // for the main loop, which counts it and sets lineStart again.
      size_t end = i;
      while (end < text.size() && (text[end] != '\n' || text[end - 1] == '\\')) line += text[end++] == '\n';
      if (std::string path = IncludePath(text.substr(i, end - i)); !path.empty()) includes.push_back(path);
      i = end;
    } else if (text.compare(i, 2, "//") == 0) {
      while (i < text.size() && text[i] != '\n') ++i;
    } else if (text.compare(i, 2, "/*") == 0) {
      const size_t end = text.find("*/", i + 2);
      const size_t stop = end == std::string::npos ? text.size() : end + 2;
      for (; i < stop; ++i) line += text[i] == '\n';
    } else if (c == '"' || c == '\'') {
      lineStart = false;
      // A prefix (u8, L, R...) was read as a name: it belongs to the text.
      const bool raw = !out.empty() && out.back().kind == Token::Ident && out.back().line == line &&
                       out.back().text.back() == 'R' && i > 0 && IdentChar(text[i - 1]);
      // Must come after raw is worked out, since it removes the token that raw was read from.
      if (!out.empty() && out.back().kind == Token::Ident && i > 0 && IdentChar(text[i - 1])) out.pop_back();
      i = raw ? SkipRaw(text, i, line) : SkipQuoted(text, i, line);
    } else if (IdentStart(c)) {
      lineStart = false;
      const size_t start = i;
      while (i < text.size() && IdentChar(text[i])) ++i;
      out.push_back({Token::Ident, text.substr(start, i - start), line});
    } else if (std::isdigit(uint8_t(c))) {
      lineStart = false;
      const size_t start = i;
      // A sign belongs to the number after an exponent letter, so 1e-5 is one token. In hex E is a
      // digit, so 0xE+1 gives 0xE, + and 1.
      while (i < text.size() && (IdentChar(text[i]) || text[i] == '.' || text[i] == '\'' ||
                                 ((text[i] == '+' || text[i] == '-') && std::strchr("eEpP", text[i - 1]) &&
                                  text.compare(start, 2, "0x") != 0)))
        ++i;
      out.push_back({Token::Number, text.substr(start, i - start), line});
    } else {
      lineStart = false;
      std::string p(1, c);
      for (const char* pair : kPairs)
        if (text.compare(i, 2, pair) == 0) p = pair;
      out.push_back({Token::Punct, p, line});
      i += p.size();
    }
  }
  return out;
}

bool Is(const Token& t, const char* text) { return t.text == text; }

// Words that can stand before "(" without naming a function. Without them "if (x) {" would be
// recorded as a function called if.
const std::set<std::string> kNotFunctions = {"if",     "for",    "while",    "switch", "catch",
                                             "return", "sizeof", "decltype", "alignof"};
// Words that may stand between a parameter list and the body or semicolon; the backward scans step
// over them to reach the ")".
const std::set<std::string> kQualifiers = {"const", "noexcept", "override", "final", "mutable"};
const std::set<std::string> kDeclWords = {"const",    "constexpr", "static", "inline",  "extern",
                                          "unsigned", "signed",    "std",    "volatile"};
const std::set<std::string> kIntTypes = {"int",     "short",    "long",    "char",     "unsigned", "signed",
                                         "int8_t",  "uint8_t",  "int16_t", "uint16_t", "int32_t",  "uint32_t",
                                         "int64_t", "uint64_t", "size_t",  "auto",     "bool"};

// The parameter names of the parameter list [span); `required` counts those without a
// default.
std::vector<std::string> ParamNames(const std::vector<Token>& t, Span span, size_t* required = nullptr) {
  std::vector<std::string> names;
  size_t withoutDefault = 0;
  if (span.begin < span.end && !(span.end == span.begin + 1 && Is(t[span.begin], "void")))
    for (Span p : SplitTopLevel(t, span)) {
      std::string name;
      bool defaulted = false;
      // The name is the last identifier before "=", so names inside a default value are not picked
      // up. For "const Foo& a, int b = 2" the names are a and b, and one is required.
      for (size_t k = p.begin; k < p.end && !defaulted; ++k) {
        defaulted = Is(t[k], "=");
        if (t[k].kind == Token::Ident && !defaulted) name = t[k].text;
      }
      // A parameter pack takes any number of arguments, none too.
      const bool pack = std::any_of(t.begin() + long(p.begin), t.begin() + long(p.end),
                                    [](const Token& k) { return Is(k, "."); });
      withoutDefault += defaulted || pack ? 0 : 1;
      names.push_back(pack ? "..." : name);
    }
  if (required) *required = withoutDefault;
  return names;
}

class Indexer {
 public:
  explicit Indexer(SourceFile& f) : f_(f), t_(f.tokens) {}

  void Run() {
    // Braces are entered, not skipped, so methods inside a class and constants inside a function
    // body are found by this same loop.
    size_t statement = 0;  // first token of the statement being read
    for (size_t i = 0; i < t_.size(); ++i) {
      const Token& tok = t_[i];
      if (Is(tok, ";")) {
        Declaration(statement, i);
        statement = i + 1;
      } else if (Is(tok, "}")) {
        statement = i + 1;
      } else if (Is(tok, "{")) {
        OpenBrace(statement, i);
        statement = i + 1;
      } else if (Is(tok, "for") && i + 1 < t_.size() && Is(t_[i + 1], "(")) {
        RangeFor(i + 1);
      } else if (tok.kind == Token::Ident && i + 1 < t_.size() && IsConstDeclaration(statement, i)) {
        // Continues from the last token of the value, so the next step meets the "," or ";" after
        // it. In "const int kA = 1, kB = 2;" the statement start is kept, which lets kB still see
        // the const.
        i = Declarator(statement, i);
      }
    }
  }

 private:
  // Notes a function declared without a body: type name(parameters) qualifiers;
  void Declaration(size_t statement, size_t semicolon) {
    // Works backwards from the semicolon. For "virtual int Get() const = 0;" it drops "= 0", then
    // const, and lands on the ")" whose opening partner follows the name.
    size_t k = semicolon;
    if (k >= statement + 2 && Is(t_[k - 2], "=")) k -= 2;  // = 0, = default, = delete
    while (k > statement && kQualifiers.count(t_[k - 1].text)) --k;
    if (k <= statement || !Is(t_[k - 1], ")")) return;
    size_t open = k - 1;
    for (int depth = 0; open > statement; --open) {
      if (Is(t_[open], ")")) ++depth;
      if (Is(t_[open], "(") && --depth == 0) break;
    }
    if (open < statement + 2 || t_[open - 1].kind != Token::Ident || kNotFunctions.count(t_[open - 1].text))
      return;
    // A declaration needs a type before the name. "Load(5);" has nothing there and "obj.Load(5);"
    // has a dot, so neither call is recorded.
    const Token& before = t_[open - 2];
    if (before.kind == Token::Ident || Is(before, "*") || Is(before, "&") || Is(before, ">"))
      f_.declared[t_[open - 1].text].push_back(ParamNames(t_, {open + 1, k - 1}));
  }

  // Whether the statement up to `at` declares constants, and `at` names one of them.
  bool IsConstDeclaration(size_t statement, size_t at) const {
    const std::string& next = t_[at + 1].text;
    if (next != "=" && next != "[" && next != "{") return false;
    // In "const Foo& Get() const {" the last const is followed by a brace, and without this test
    // the function body would be taken as its initializer.
    if (kQualifiers.count(t_[at].text) && t_[at].text != "mutable") return false;
    if (at > statement && (Is(t_[at - 1], ".") || Is(t_[at - 1], "->") || Is(t_[at - 1], "::"))) return false;
    bool isConst = false, inValue = false;
    // A non-zero depth means the name sits inside brackets, as a parameter with a default does, so
    // it is no constant of this statement.
    int depth = 0;
    for (size_t k = statement; k < at; ++k) {
      if (Is(t_[k], "(") || Is(t_[k], "[") || Is(t_[k], "{")) ++depth;
      if (Is(t_[k], ")") || Is(t_[k], "]") || Is(t_[k], "}")) --depth;
      if (depth == 0 && Is(t_[k], "=")) inValue = true;
      if (depth == 0 && Is(t_[k], ",")) inValue = false;  // the next declarator
      isConst = isConst || Is(t_[k], "const") || Is(t_[k], "constexpr");
    }
    return isConst && depth == 0 && !inValue;
  }

  // The declared type: the element type of std::array<T, N>, else the last name before
  // the declarator.
  std::string DeclaredType(size_t statement, size_t at) const {
    std::string type;
    for (size_t k = statement; k < at; ++k) {
      if (Is(t_[k], "array") && k + 2 < at && Is(t_[k + 1], "<")) {
        // Stops at the first comma so that the array size is not taken for the type:
        // std::array<const ns::Foo, kN> gives Foo.
        for (size_t j = k + 2; j < at && !Is(t_[j], ","); ++j)
          if (t_[j].kind == Token::Ident && !kDeclWords.count(t_[j].text)) type = t_[j].text;
        return type;
      }
      if (t_[k].kind == Token::Ident && !kDeclWords.count(t_[k].text)) type = t_[k].text;
    }
    return type;
  }

  // Records the declarator at `at`; returns the index of the last token of its value.
  size_t Declarator(size_t statement, size_t at) {
    const std::string type = DeclaredType(statement, at);
    size_t k = at + 1;
    bool array = false;
    if (Is(t_[k], "[")) {
      array = true;
      k = Closing(t_, k) + 1;
    }
    if (k < t_.size() && Is(t_[k], "=")) ++k;
    if (k >= t_.size()) return t_.size();
    if (Is(t_[k], "{")) {
      const size_t close = Closing(t_, k);
      // A scalar such as "const int kA{5}" is stored like "= 5", with the span inside the braces.
      // Bracketed arrays and other types go to the aggregates together with their type.
      if (!array && kIntTypes.count(type))
        f_.constants[t_[at].text] = {k + 1, close};
      else
        f_.aggregates[t_[at].text] = {type, {k + 1, close}};
      return close;
    }
    size_t end = k;
    // A comma or semicolon ends the value only outside brackets, so "f(a, b)" stays in one piece.
    for (int depth = 0; end < t_.size(); ++end) {
      if (Is(t_[end], "(") || Is(t_[end], "[") || Is(t_[end], "{")) ++depth;
      if (Is(t_[end], ")") || Is(t_[end], "]") || Is(t_[end], "}")) {
        if (depth == 0) break;
        --depth;
      }
      if (depth == 0 && (Is(t_[end], ",") || Is(t_[end], ";"))) break;
    }
    f_.constants[t_[at].text] = {k, end};
    return end - 1;
  }

  void OpenBrace(size_t statement, size_t brace) {
    // The closing index equals the token count when the brace is never closed, and the spans built
    // from it then reach to the end of the file.
    const size_t close = Closing(t_, brace);
    for (size_t k = statement; k < brace; ++k) {
      if (Is(t_[k], "enum")) return Enum(brace, close);
      if ((Is(t_[k], "struct") || Is(t_[k], "class")) && k + 1 < brace && t_[k + 1].kind == Token::Ident) {
        if (k == statement || !Is(t_[k - 1], "enum")) return Struct(t_[k + 1].text, brace, close);
      }
    }
    // A function body: the brace follows a parameter list and its qualifiers.
    size_t k = brace;
    while (k > statement && kQualifiers.count(t_[k - 1].text)) --k;
    if (k == statement || !Is(t_[k - 1], ")")) return;
    size_t open = k - 1;
    for (int depth = 0; open > statement; --open) {
      if (Is(t_[open], ")")) ++depth;
      if (Is(t_[open], "(") && --depth == 0) break;
    }
    // Unlike Declaration, this needs no type before the name, so constructors are accepted. A
    // lambda has "]" before its parameter list and is passed over.
    if (open == statement || t_[open - 1].kind != Token::Ident || kNotFunctions.count(t_[open - 1].text))
      return;
    Function fn{t_[open - 1].text, {}, 0, {brace + 1, close}};
    fn.params = ParamNames(t_, {open + 1, k - 1}, &fn.required);
    f_.functions.push_back(std::move(fn));
  }

  void Enum(size_t brace, size_t close) {
    int64_t next = 0;
    bool known = true;
    for (Span e : SplitTopLevel(t_, {brace + 1, close})) {
      if (e.begin == e.end || t_[e.begin].kind != Token::Ident) continue;
      // Only a single literal after "=" is evaluated here. For "A = 1, B, C = B + 1, D", A is 1
      // and B is 2, C is kept in constants as an expression, and D is recorded nowhere because its
      // predecessor's value is unknown. A later literal starts the counting again.
      if (e.end - e.begin >= 3 && Is(t_[e.begin + 1], "=")) {
        const std::optional<int64_t> v =
            e.end - e.begin == 3 ? NumberValue(t_[e.begin + 2].text) : std::optional<int64_t>();
        known = v.has_value();
        if (!known) f_.constants[t_[e.begin].text] = {e.begin + 2, e.end};
        next = v.value_or(0);
      }
      if (known) f_.enumerators[t_[e.begin].text] = next++;
    }
  }

  void Struct(const std::string& name, size_t brace, size_t close) {
    std::vector<std::string> members;
    size_t statement = brace + 1;
    // Set once the statement has shown a parameter list. It makes a following brace a function
    // body and keeps the closing semicolon from adding a data member.
    bool call = false;
    for (size_t k = brace + 1; k < close; ++k) {
      const Token& tok = t_[k];
      if (Is(tok, "(")) {
        // A member function pointer names a member; any other parameter list a function.
        if (k + 2 < close && Is(t_[k + 1], "*") && t_[k + 2].kind == Token::Ident && !call)
          members.push_back(t_[k + 2].text);
        call = true;
        k = Closing(t_, k);
      } else if (Is(tok, "[")) {
        k = Closing(t_, k);
      } else if (Is(tok, ":") && k == statement + 1) {
        statement = k + 1;  // an access label
      } else if (Is(tok, "{") && (call || IsNestedType(statement, k))) {
        k = Closing(t_, k);
        // What follows a nested type's brace is read as a new statement, so "struct { int x; }
        // pos;" still yields the member pos. The inner type is indexed when Run reaches its own
        // brace.
        statement = k + 1;
        call = false;
      } else if (Is(tok, "{")) {
        k = Closing(t_, k);  // a member's default value
      } else if (Is(tok, ";")) {
        if (!call && !IsNestedType(statement, k) && !Is(t_[statement], "static") &&
            !Is(t_[statement], "using") && !Is(t_[statement], "friend") && !Is(t_[statement], "typedef"))
          for (Span d : SplitTopLevel(t_, {statement, k}))
            if (std::string n = DeclaredName(d); !n.empty()) members.push_back(n);
        statement = k + 1;
        call = false;
      }
    }
    f_.structs[name] = members;
  }

  bool IsNestedType(size_t statement, size_t at) const {
    for (size_t k = statement; k < at; ++k)
      if (Is(t_[k], "struct") || Is(t_[k], "class") || Is(t_[k], "enum") || Is(t_[k], "union")) return true;
    return false;
  }

  // The name a member declarator declares: the last name before its value or bit width.
  std::string DeclaredName(Span d) const {
    std::string name;
    for (size_t k = d.begin; k < d.end; ++k) {
      // Stopping here gives a for "int a[4]" and x for "unsigned x : 3". "::" is a separate token,
      // so a qualified type does not cut the scan short.
      if (Is(t_[k], "=") || Is(t_[k], "{") || Is(t_[k], "[") || Is(t_[k], ":")) break;
      if (t_[k].kind == Token::Ident) name = t_[k].text;
    }
    return name;
  }

  void RangeFor(size_t open) {
    const size_t close = Closing(t_, open);
    // Takes the first name directly followed by ":" and pairs it with the last name of the range:
    // "const auto& x : obj.items" maps x to items. A structured binding has "]" before the colon
    // and is not matched.
    for (size_t k = open + 1; k + 2 < close; ++k)
      if (Is(t_[k + 1], ":") && t_[k].kind == Token::Ident) {
        std::string range;
        for (size_t j = k + 2; j < close; ++j)
          if (t_[j].kind == Token::Ident) range = t_[j].text;
        f_.rangeFor[t_[k].text] = range;
        return;
      }
  }

  SourceFile& f_;
  const std::vector<Token>& t_;
};

}  // namespace

// No sign is accepted, so "-1" gives nothing. The tables in main.cpp are read through this too, so
// an id written 010 there counts as 8.
std::optional<int64_t> NumberValue(const std::string& text) {
  std::string digits;
  for (char c : text)
    if (c != '\'') digits += c;
  while (!digits.empty() && std::strchr("uUlL", digits.back())) digits.pop_back();
  if (digits.empty() || digits.find_first_of(".eEpP") != std::string::npos) {
    // The letter e rules out a decimal number as floating point but is a digit in hex: 0x1E is 30.
    // A hex number with a dot fails at the digit check below.
    if (digits.compare(0, 2, "0x") != 0 && digits.compare(0, 2, "0X") != 0) return std::nullopt;
  }
  int base = 10;
  size_t from = 0;
  if (digits.size() > 1 && digits[0] == '0') {
    const char p = char(std::tolower(uint8_t(digits[1])));
    base = p == 'x' ? 16 : p == 'b' ? 2 : 8;
    from = p == 'x' || p == 'b' ? 2 : 1;
  }
  int64_t value = 0;
  for (size_t i = from; i < digits.size(); ++i) {
    const char c = char(std::tolower(uint8_t(digits[i])));
    const int d = std::isdigit(uint8_t(c)) ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : 99;
    // Rejects digits outside the base, such as the 8 in 08, and ordinary names, which is how Enum
    // tells a literal from a named constant.
    if (d >= base) return std::nullopt;
    value = value * base + d;
  }
  return value;
}

size_t Closing(const std::vector<Token>& tokens, size_t open) {
  const std::string& o = tokens[open].text;
  const char* c = o == "(" ? ")" : o == "[" ? "]" : "}";
  int depth = 0;
  for (size_t k = open; k < tokens.size(); ++k) {
    // Counts one kind of bracket and ignores the others, so `open` must be the index of an opening
    // bracket.
    if (tokens[k].text == o) ++depth;
    if (tokens[k].text == c && --depth == 0) return k;
  }
  return tokens.size();
}

std::vector<Span> SplitTopLevel(const std::vector<Token>& tokens, Span span, const char* separator) {
  std::vector<Span> parts;
  size_t start = span.begin;
  for (size_t k = span.begin; k < span.end; ++k) {
    const std::string& s = tokens[k].text;
    if (s == "(" || s == "[" || s == "{")
      k = Closing(tokens, k);
    else if (s == separator) {
      // Empty parts between separators are kept. Quoted texts leave no tokens, so {1, "x", 2}
      // still has 2 as its third part. Nothing is added after a trailing comma.
      parts.push_back({start, k});
      start = k + 1;
    }
  }
  if (start < span.end) parts.push_back({start, span.end});
  return parts;
}

SourceFile ParseSource(const std::string& path, const std::string& text) {
  SourceFile f;
  f.path = path;
  // Must be complete before Indexer starts, which holds a reference to these tokens and stores
  // positions in them.
  f.tokens = Tokenize(text, f.includes);
  Indexer(f).Run();
  return f;
}

}  // namespace stringids
