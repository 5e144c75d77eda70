/*
 * Works out which integers an expression can take by carrying sets of possible values through a
 * recursive-descent parse. EvaluateExpression hands a token span to Calc, which splits a choice
 * first and otherwise reads operators by precedence, asking the caller's callback for the values
 * of names. An empty set means unknown and makes the whole result unknown. Strip, SplitChoice and
 * Terms cut a span apart at its top level without evaluating it, and skip bracketed parts through
 * Closing.
 */
#include "Expressions.h"

#include <algorithm>
#include <set>

namespace stringids {
namespace {

constexpr size_t kMaxValues = 64;

const std::set<std::string> kCastTypes = {"int",      "short",   "long",     "unsigned", "int16_t",
                                          "uint16_t", "int32_t", "uint32_t", "size_t",   "uint8_t"};

bool Is(const Token& t, const char* s) { return t.text == s; }
bool Opens(const Token& t) { return Is(t, "(") || Is(t, "[") || Is(t, "{"); }

// Keeps the set sorted and free of duplicates, and cut to the 64 smallest values, so that repeated
// pairing in Binary can't grow it without end.
Values Union(Values a, const Values& b) {
  a.insert(a.end(), b.begin(), b.end());
  std::sort(a.begin(), a.end());
  a.erase(std::unique(a.begin(), a.end()), a.end());
  if (a.size() > kMaxValues) a.resize(kMaxValues);
  return a;
}

class Calc {
 public:
  Calc(const std::vector<Token>& t, Span s, const NameValues& name)
      : t_(t), pos_(s.begin), end_(s.end), name_(name) {}

  Values Parse() {
    Span yes, no;
    if (SplitChoice(t_, {pos_, end_}, yes, no)) {
      const Values a = Calc(t_, yes, name_).Parse(), b = Calc(t_, no, name_).Parse();
      return a.empty() || b.empty() ? Values() : Union(a, b);
    }
    // Tokens left over, such as an operator that Level doesn't know, make the result unknown
    // rather than a value of the part read so far.
    Values v = Binary(0);
    return ok_ && pos_ == end_ ? v : Values();
  }

 private:
  Values Fail() {
    ok_ = false;
    return {};
  }
  Values Inner(size_t open) {
    const size_t close = Closing(t_, open);
    if (close >= end_) return Fail();
    const Values v = Calc(t_, {open + 1, close}, name_).Parse();
    pos_ = close + 1;
    return v.empty() ? Fail() : v;
  }
  Values Primary() {
    if (pos_ >= end_) return Fail();
    const Token& k = t_[pos_];
    if (Is(k, "(")) return Inner(pos_);
    if (Is(k, "-") || Is(k, "+")) {
      ++pos_;
      Values v = Primary();
      if (Is(k, "-"))
        for (int64_t& x : v) x = -x;
      return v;
    }
    if (k.kind == Token::Number) {
      ++pos_;
      const std::optional<int64_t> v = NumberValue(k.text);
      return v ? Values{*v} : Fail();
    }
    if (k.kind != Token::Ident) return Fail();
    std::string last = k.text;
    for (++pos_; pos_ + 1 < end_ && Is(t_[pos_], "::") && t_[pos_ + 1].kind == Token::Ident; pos_ += 2)
      last = t_[pos_ + 1].text;
    // A cast hands its operand's values on unchanged; any other call is unknown here.
    if (pos_ < end_ && Is(t_[pos_], "(")) return kCastTypes.count(last) ? Inner(pos_) : Fail();
    const Values v = name_(last);
    return v.empty() ? Fail() : v;
  }
  static int Level(const std::string& op) {
    if (op == "|") return 0;
    if (op == "&") return 1;
    if (op == "<<") return 2;
    if (op == "+" || op == "-") return 3;
    if (op == "*" || op == "/" || op == "%") return 4;
    return -1;
  }
  static std::optional<int64_t> Apply(const std::string& op, int64_t a, int64_t b) {
    if (op == "|") return a | b;
    if (op == "&") return a & b;
    if (op == "<<") return a << (b & 31);
    if (op == "+") return a + b;
    if (op == "-") return a - b;
    if (op == "*") return a * b;
    // Drops this pair only: 8 / {0, 2} still gives {4}, and Binary fails just when no pair is
    // left.
    if (b == 0) return std::nullopt;
    return op == "/" ? a / b : a % b;
  }
  Values Binary(int min) {
    Values lhs = Primary();
    while (ok_ && pos_ < end_) {
      const std::string op = t_[pos_].text;
      const int level = Level(op);
      if (level < min) break;
      ++pos_;
      // The right side takes only tighter operators, which groups equal ones from the left: 10 - 4
      // - 3 reads 4 first, gives 6, and then 3.
      const Values rhs = Binary(level + 1);
      Values out;
      for (int64_t a : lhs)
        for (int64_t b : rhs)
          if (auto v = Apply(op, a, b)) out = Union(out, {*v});
      if (out.empty()) return Fail();
      lhs = out;
    }
    return lhs;
  }

  const std::vector<Token>& t_;
  size_t pos_, end_;
  const NameValues& name_;
  bool ok_ = true;
};

}  // namespace

Values EvaluateExpression(const std::vector<Token>& t, Span s, const NameValues& name) {
  if (s.begin >= s.end) return {};
  return Calc(t, s, name).Parse();
}

Span Strip(const std::vector<Token>& t, Span s) {
  // Comparing the closing position keeps (a) + (b) whole, whose first and last brackets don't
  // match each other.
  while (s.end - s.begin >= 2 && Is(t[s.begin], "(") && Closing(t, s.begin) == s.end - 1) {
    ++s.begin;
    --s.end;
  }
  return s;
}

bool SplitChoice(const std::vector<Token>& t, Span s, Span& yes, Span& no) {
  for (size_t k = s.begin; k < s.end; ++k) {
    if (Opens(t[k])) {
      k = Closing(t, k);
    } else if (Is(t[k], "?")) {
      // Counts inner choices so that c ? d ? 1 : 2 : 3 splits at its second colon, giving d ? 1 :
      // 2 and 3.
      int nested = 0;
      for (size_t c = k + 1; c < s.end; ++c) {
        if (Opens(t[c])) c = Closing(t, c);
        if (c >= s.end) break;
        if (Is(t[c], "?")) ++nested;
        if (Is(t[c], ":") && nested-- == 0) {
          yes = {k + 1, c};
          no = {c + 1, s.end};
          return true;
        }
      }
      return false;
    }
  }
  return false;
}

// A sign right at a term's start or after another operator belongs to the term: kBase - -3 gives
// +kBase and -(-3).
std::vector<std::pair<int, Span>> Terms(const std::vector<Token>& t, Span s) {
  std::vector<std::pair<int, Span>> terms;
  int sign = 1;
  size_t start = s.begin;
  for (size_t k = s.begin; k < s.end; ++k) {
    if (Opens(t[k])) {
      k = Closing(t, k);
    } else if ((Is(t[k], "+") || Is(t[k], "-")) && k > start &&
               (t[k - 1].kind != Token::Punct || Is(t[k - 1], ")") || Is(t[k - 1], "]"))) {
      terms.push_back({sign, {start, k}});
      sign = Is(t[k], "+") ? 1 : -1;
      start = k + 1;
    }
  }
  terms.push_back({sign, {start, s.end}});
  return terms;
}

std::string Text(const std::vector<Token>& t, Span s) {
  std::string out;
  for (size_t k = s.begin; k < s.end && k < t.size() && out.size() < 80; ++k) {
    if (!out.empty() && t[k].kind != Token::Punct && t[k - 1].kind != Token::Punct) out += ' ';
    out += t[k].text;
  }
  return out;
}

}  // namespace stringids
