#pragma once
// Integer expressions of the sources, as far as ids are written with them: literals,
// names, casts, + - * / % << & |, and choices a ? b : c, whose condition is not read and
// which may take the value of either outcome.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "SourceIndex.h"

namespace stringids {

// The values an expression may take (at most a few dozen); empty when unknown.
using Values = std::vector<int64_t>;
using NameValues = std::function<Values(const std::string& name)>;

// The values of the expression [s); names through `name`.
Values EvaluateExpression(const std::vector<Token>& t, Span s, const NameValues& name);

// The span without brackets that enclose all of it.
Span Strip(const std::vector<Token>& t, Span s);

// The outcomes of a top-level choice c ? a : b.
bool SplitChoice(const std::vector<Token>& t, Span s, Span& yes, Span& no);

// The top-level terms of a sum with their signs; one term when there is no sum.
std::vector<std::pair<int, Span>> Terms(const std::vector<Token>& t, Span s);

// The tokens as text, shortened, for messages.
std::string Text(const std::vector<Token>& t, Span s);

}  // namespace stringids
