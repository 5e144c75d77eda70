/*
 * Traces the integers that reach a set of text-loading functions through the tokens of parsed
 * source files. The constructor works out which files each file sees through its includes, and the
 * name lookups depend on that. Collect first repeats FindWrappers until no new function is found
 * that hands a parameter to a loader, then tries CollectCall at every token. LoaderArguments picks
 * the arguments that matter, and IdsOf follows each through choices, sums, constants, function
 * returns and tables.
 */
#include "IdCollector.h"

#include <algorithm>
#include <cctype>

#include "Expressions.h"

namespace stringids {
namespace {

// The loaders the tree starts from, with the argument positions that take an id.
const std::map<std::string, std::set<int>> kLoaders = {
    {"LoadStr", {0}},   {"LoadStrUtf8", {0}}, {"MsgBox", {0, 1}},     {"MsgBoxCaption", {0}},
    {"MsgBoxStr", {1}}, {"ErrorBox", {0, 1}}, {"WarningBox", {0, 1}}, {"InformationBox", {0, 1}},
};

// Words that may stand right before a call. Another identifier there, as in QString LoadStr(int
// id), marks a declaration.
const std::set<std::string> kBeforeCall = {"return", "case", "else", "throw", "co_return"};
// Ends the recursion for functions or constants that refer to themselves: IdsOf gives up past 8
// levels of returned calls, Eval past 16 levels of constants.
constexpr int kMaxDepth = 8;

bool Is(const Token& t, const char* s) { return t.text == s; }
bool Opens(const Token& t) { return Is(t, "(") || Is(t, "[") || Is(t, "{"); }

bool IsHeader(const std::string& path) {
  return path.size() > 2 && path.compare(path.size() - 2, 2, ".h") == 0;
}

// Names the tree writes constants with (kName): only these are looked for beyond the
// headers a file includes.
bool ConstantName(const std::string& name) {
  return name.size() >= 2 && name[0] == 'k' && std::isupper(uint8_t(name[1]));
}

}  // namespace

// files_ stays unchanged after this, so the Aggregate pointers in Ref remain valid. The loaders
// from kLoaders get an empty file list, which LoaderArguments takes as every file.
IdCollector::IdCollector(std::vector<SourceFile> files) : files_(std::move(files)) {
  LinkIncludes();
  for (const auto& [name, positions] : kLoaders) loaders_[name].push_back({positions, {}});
}

void IdCollector::LinkIncludes() {
  std::vector<std::vector<size_t>> direct(files_.size());
  for (size_t f = 0; f < files_.size(); ++f)
    for (const std::string& inc : files_[f].includes) {
      // The header of that name nearest to the including file.
      size_t best = files_.size(), bestShared = 0;
      for (size_t g = 0; g < files_.size(); ++g) {
        const std::string& p = files_[g].path;
        // Matches whole path parts: Site.h fits ui/Site.h but not ui/MySite.h. Testing the sizes
        // first keeps the subtraction from wrapping below zero.
        if (p != inc && (p.size() <= inc.size() ||
                         p.compare(p.size() - inc.size() - 1, std::string::npos, "/" + inc) != 0))
          continue;
        const std::string& q = files_[f].path;
        size_t shared = 0;
        while (shared < p.size() && shared < q.size() && p[shared] == q[shared]) ++shared;
        // Nearness is the number of leading characters the two paths share; on a tie the earlier
        // file stays. From ui/a.cpp, ui/x.h shares 3 and beats net/x.h with 0.
        if (best == files_.size() || shared > bestShared) best = g, bestShared = shared;
      }
      if (best < files_.size()) direct[f].push_back(best);
    }
  visible_.assign(files_.size(), {});
  sees_.assign(files_.size(), std::vector<char>(files_.size(), 0));
  for (size_t f = 0; f < files_.size(); ++f) {
    std::vector<size_t>& seen = visible_[f];
    seen.push_back(f);
    sees_[f][f] = 1;
    // seen grows while it is walked, so an index is used instead of iterators; sees_ stops include
    // cycles. The file itself comes first and nearer includes before farther ones, and the lookups
    // take the first hit in that order.
    for (size_t i = 0; i < seen.size(); ++i)
      for (size_t g : direct[seen[i]])
        if (!sees_[f][g]) {
          sees_[f][g] = 1;
          seen.push_back(g);
        }
  }
}

std::vector<char> IdCollector::ScopeOf(size_t f, const Function& fn, int position) const {
  // The file itself when others include it, and the headers that declare the function
  // with the same parameters.
  std::vector<size_t> homes;
  if (IsHeader(files_[f].path)) homes.push_back(f);
  for (size_t h : visible_[f]) {
    const auto d = files_[h].declared.find(fn.name);
    if (h == f || d == files_[h].declared.end()) continue;
    // A declaration counts when it has as many parameters and the same name at this position. The
    // size is compared first, which keeps the index in range.
    for (const std::vector<std::string>& params : d->second)
      if (params.size() == fn.params.size() && params[size_t(position)] == fn.params[size_t(position)])
        homes.push_back(h);
  }
  std::vector<char> scope(files_.size(), 0);
  scope[f] = 1;
  for (size_t g = 0; g < files_.size(); ++g)
    for (size_t h : homes) scope[g] = scope[g] || sees_[g][h];
  return scope;
}

IdCollector::Values IdCollector::Eval(size_t f, const std::vector<Token>& t, Span s, int depth) {
  if (depth > kMaxDepth * 2) return {};
  return EvaluateExpression(t, s, [&](const std::string& n) { return Constant(f, n, depth + 1); });
}

// The first visible file that has the name decides, even if its value turns out unknown. The
// initializer is evaluated from the file that holds it, since the names in it are resolved by that
// file's includes.
IdCollector::Values IdCollector::Constant(size_t f, const std::string& name, int depth) {
  for (size_t v : visible_[f]) {
    const SourceFile& file = files_[v];
    if (auto e = file.enumerators.find(name); e != file.enumerators.end()) return {e->second};
    if (auto c = file.constants.find(name); c != file.constants.end())
      return Eval(v, file.tokens, c->second, depth);
  }
  // Defined out of sight (a header the file reaches through another one): one value
  // across the tree, or none.
  if (!ConstantName(name)) return {};
  if (auto known = outOfSight_.find(name); known != outOfSight_.end()) return known->second;
  outOfSight_[name] = {};  // while it is looked up
  // Definitions with the same values collapse into one entry of the set, so only differing ones
  // make the name unknown, and the search stops at the second.
  std::set<Values> found;
  for (size_t g = 0; g < files_.size() && found.size() < 2; ++g) {
    const SourceFile& file = files_[g];
    if (auto e = file.enumerators.find(name); e != file.enumerators.end()) found.insert({e->second});
    if (auto c = file.constants.find(name); c != file.constants.end())
      if (Values v = Eval(g, file.tokens, c->second, depth); !v.empty()) found.insert(v);
  }
  return outOfSight_[name] = found.size() == 1 ? *found.begin() : Values();
}

// Takes the first visible table of that name. Out of sight, only a kName is looked for and it must
// be unique: two tables give none, even with the same contents.
std::optional<IdCollector::Ref> IdCollector::FindAggregate(size_t f, const std::string& name) {
  for (size_t v : visible_[f])
    if (auto a = files_[v].aggregates.find(name); a != files_[v].aggregates.end()) return Ref{v, &a->second};
  std::optional<Ref> only;
  for (size_t g = 0; g < files_.size() && ConstantName(name); ++g)
    if (auto a = files_[g].aggregates.find(name); a != files_[g].aggregates.end()) {
      if (only) return std::nullopt;
      only = Ref{g, &a->second};
    }
  return only;
}

const std::vector<std::string>* IdCollector::FindStruct(size_t f, const std::string& type) {
  for (size_t v : visible_[f])
    if (auto s = files_[v].structs.find(type); s != files_[v].structs.end()) return &s->second;
  return nullptr;
}

// Expects the span between the outer braces and flattens those inside, so {1, 2}, {3} adds 1, 2
// and 3. Elements whose value is unknown add nothing.
void IdCollector::AllValues(size_t f, Span s, Values& out) {
  const std::vector<Token>& t = files_[f].tokens;
  for (Span e : SplitTopLevel(t, s)) {
    if (e.begin < e.end && Is(t[e.begin], "{")) {
      AllValues(f, {e.begin + 1, Closing(t, e.begin)}, out);
    } else {
      const Values v = Eval(f, t, e);
      out.insert(out.end(), v.begin(), v.end());
    }
  }
}

bool IdCollector::FieldValues(Ref table, const std::string& field, Values& out) {
  const std::vector<std::string>* members = FindStruct(table.file, table.aggregate->type);
  if (!members) return false;
  const auto at = std::find(members->begin(), members->end(), field);
  if (at == members->end()) return false;
  const size_t index = size_t(at - members->begin());
  const std::vector<Token>& t = files_[table.file].tokens;
  Span rows = table.aggregate->init;
  // std::array's extra braces.
  if (rows.end > rows.begin + 1 && Is(t[rows.begin], "{") && Closing(t, rows.begin) == rows.end - 1 &&
      Is(t[rows.begin + 1], "{"))
    rows = {rows.begin + 1, rows.end - 1};
  std::vector<Span> elements = SplitTopLevel(t, rows);
  // A first element without a brace means one object and not a table, so the span is widened by
  // one token on each side to take in its braces and becomes the only row.
  if (!elements.empty() && !Is(t[elements[0].begin], "{")) elements = {{rows.begin - 1, rows.end + 1}};
  for (Span e : elements) {
    const std::vector<Span> fields = SplitTopLevel(t, {e.begin + 1, Closing(t, e.begin)});
    // Values go by position: with members id and captionId, the row {7, 12} gives 12 for
    // captionId. A designated initializer replaces the positional one, and a row that leaves the
    // field out is passed over.
    std::optional<Span> value = index < fields.size() ? std::optional<Span>(fields[index]) : std::nullopt;
    for (Span d : fields)  // designated: .field = value
      if (d.end - d.begin > 3 && Is(t[d.begin], ".") && t[d.begin + 1].text == field)
        value = Span{d.begin + 3, d.end};
    if (!value) continue;
    const Values v = Eval(table.file, t, *value);
    out.insert(out.end(), v.begin(), v.end());
  }
  return true;
}

// Needs a span that starts with an identifier, as IdsOf has checked. An index isn't read: kIds[i]
// may be any element, so the whole table counts.
bool IdCollector::NameIds(size_t f, Span s, Values& ids) {
  const std::vector<Token>& t = files_[f].tokens;
  size_t pos = s.begin;
  std::string last = t[pos].text;
  for (++pos; pos + 1 < s.end && Is(t[pos], "::") && t[pos + 1].kind == Token::Ident; pos += 2)
    last = t[pos + 1].text;
  if (pos < s.end && Is(t[pos], "[")) pos = Closing(t, pos) + 1;
  std::optional<Ref> table = FindAggregate(f, last);
  if (!table)
    if (auto loop = files_[f].rangeFor.find(last); loop != files_[f].rangeFor.end())
      table = FindAggregate(f, loop->second);
  const bool member = pos + 1 < s.end && (Is(t[pos], ".") || Is(t[pos], "->"));
  if (table && (pos >= s.end || (member && pos + 2 < s.end && Is(t[pos + 2], "(")))) {
    AllValues(table->file, table->aggregate->init, ids);  // a table of ids, or an object's ids
    return true;
  }
  if (!member || pos + 2 != s.end) return false;
  const std::string& field = t[pos + 1].text;
  if (table) return FieldValues(*table, field, ids);
  // A row held in a variable: that field of every table of a row type in sight that has it.
  std::set<std::string> types;
  for (size_t v : visible_[f])
    for (const auto& [type, members] : files_[v].structs)
      if (std::find(members.begin(), members.end(), field) != members.end()) types.insert(type);
  const size_t before = ids.size();
  for (size_t g = 0; g < files_.size(); ++g)
    for (const auto& [name, aggregate] : files_[g].aggregates)
      if (types.count(aggregate.type)) FieldValues({g, &aggregate}, field, ids);
  return ids.size() > before;
}

// Succeeds only if there is exactly one candidate and every return in its body can be followed;
// overloads and functions without a return fail.
bool IdCollector::ReturnedIds(size_t f, const std::string& name, Values& ids, Values& bases, int depth) {
  // The function in sight of that name, or the only one in the tree.
  std::vector<std::pair<size_t, const Function*>> found;
  for (size_t v : visible_[f])
    for (const Function& fn : files_[v].functions)
      if (fn.name == name) found.push_back({v, &fn});
  if (found.empty())
    for (size_t g = 0; g < files_.size(); ++g)
      for (const Function& fn : files_[g].functions)
        if (fn.name == name) found.push_back({g, &fn});
  if (found.size() != 1) return false;
  const auto [g, fn] = found[0];
  const std::vector<Token>& t = files_[g].tokens;
  bool any = false, all = true;
  for (size_t k = fn->body.begin; k < fn->body.end; ++k) {
    if (!Is(t[k], "return")) continue;
    size_t end = k + 1;
    while (end < fn->body.end && !Is(t[end], ";")) end = Opens(t[end]) ? Closing(t, end) + 1 : end + 1;
    const bool followed = IdsOf(g, {k + 1, end}, ids, bases, depth + 1);
    any = any || followed;
    all = all && followed;
    k = end;
  }
  return any && all;
}

// On false, ids may already hold values from the parts that were followed, and CollectCall still
// reports them: for c ? 5 : x with an unknown x, 5 is collected and the call is also listed as
// unresolved.
bool IdCollector::IdsOf(size_t f, Span s, Values& ids, Values& bases, int depth) {
  const std::vector<Token>& t = files_[f].tokens;
  s = Strip(t, s);
  if (s.begin >= s.end || depth > kMaxDepth) return false;
  Span yes, no;
  if (SplitChoice(t, s, yes, no)) {
    // Both outcomes are followed before the results are joined, so a failure in the first doesn't
    // hide the ids of the second.
    const bool a = IdsOf(f, yes, ids, bases, depth);
    const bool b = IdsOf(f, no, ids, bases, depth);
    return a && b;
  }
  const std::vector<std::pair<int, Span>> terms = Terms(t, s);
  if (terms.size() > 1) {
    std::vector<Values> known;
    for (const auto& [sign, term] : terms) {
      Values v = Eval(f, t, term);
      // The sign goes in before the minimum is taken below: subtracting {1, 3} becomes {-1, -3},
      // whose least is -3.
      for (int64_t& x : v) x *= sign;
      if (!v.empty()) known.push_back(v);
    }
    if (known.empty()) return false;
    if (known.size() == terms.size()) {  // a sum of constants
      // Each value pairs with each: {100, 200} + {1} gives 101 and 201.
      Values sums = {0};
      for (const Values& v : known) {
        Values next;
        for (int64_t a : sums)
          for (int64_t b : v) next.push_back(a + b);
        sums = next;
      }
      ids.insert(ids.end(), sums.begin(), sums.end());
    } else {  // a base and run-time indexes: the base is the least the constant terms give
      // With kBase 500 and i unknown, kBase + i - 1 gives base 499.
      int64_t base = 0;
      for (const Values& v : known) base += *std::min_element(v.begin(), v.end());
      bases.push_back(base);
    }
    return true;
  }
  if (const Values v = Eval(f, t, s); !v.empty()) {
    ids.insert(ids.end(), v.begin(), v.end());
    return true;
  }
  if (t[s.begin].kind != Token::Ident) return false;
  if (s.end > s.begin + 1 && Is(t[s.begin + 1], "(") && Closing(t, s.begin + 1) == s.end - 1)
    return ReturnedIds(f, t[s.begin].text, ids, bases, depth);
  return NameIds(f, s, ids);
}

std::map<int, Span> IdCollector::LoaderArguments(size_t f, size_t at) const {
  const std::vector<Token>& t = files_[f].tokens;
  const auto loader = loaders_.find(t[at].text);
  if (loader == loaders_.end() || at + 1 >= t.size() || !Is(t[at + 1], "(")) return {};
  // A declaration or definition names a type before the function.
  size_t before = at;
  while (before >= 2 && Is(t[before - 1], "::") && t[before - 2].kind == Token::Ident) before -= 2;
  if (before > 1 && (Is(t[before - 1], "*") || Is(t[before - 1], "&")) && t[before - 2].kind == Token::Ident)
    return {};
  if (before > 0 && t[before - 1].kind == Token::Ident && !kBeforeCall.count(t[before - 1].text)) return {};
  const size_t close = Closing(t, at + 1);
  const std::vector<Span> args = close == at + 2 ? std::vector<Span>() : SplitTopLevel(t, {at + 2, close});
  std::map<int, Span> out;
  for (const LoaderScope& scope : loader->second) {
    if (!scope.files.empty() && !scope.files[f]) continue;
    if (args.size() < scope.minArgs || args.size() > scope.maxArgs) continue;
    for (int p : scope.positions)
      if (size_t(p) < args.size()) out[p] = args[size_t(p)];
  }
  return out;
}

// One pass over all function bodies. With Show(int id) calling MsgBox(id, 0), Show becomes a
// loader at position 0, and then a function passing its own parameter to Show can be found, in
// this pass or the next.
bool IdCollector::FindWrappers() {
  bool changed = false;
  for (size_t f = 0; f < files_.size(); ++f) {
    const std::vector<Token>& t = files_[f].tokens;
    for (const Function& fn : files_[f].functions)
      for (size_t k = fn.body.begin; k < fn.body.end; ++k)
        for (const auto& [position, arg] : LoaderArguments(f, k)) {
          // The argument, or one outcome of a choice, is a parameter as it stands.
          std::vector<Span> outcomes = {Strip(t, arg)};
          // The list grows as choices are split, which also opens up nested ones; the unsplit
          // choice stays in it and is dropped below for being longer than one token.
          for (size_t i = 0; i < outcomes.size(); ++i) {
            Span yes, no;
            if (SplitChoice(t, outcomes[i], yes, no)) {
              outcomes.push_back(Strip(t, yes));
              outcomes.push_back(Strip(t, no));
            }
          }
          for (Span o : outcomes) {
            if (o.end != o.begin + 1) continue;
            const auto p = std::find(fn.params.begin(), fn.params.end(), t[o.begin].text);
            if (p == fn.params.end()) continue;
            const int index = int(p - fn.params.begin());
            const bool pack = !fn.params.empty() && fn.params.back() == "...";
            LoaderScope scope{
                {index}, ScopeOf(f, fn, index), fn.required, pack ? SIZE_MAX : fn.params.size()};
            // LoaderArguments returned a map of its own, so adding to loaders_ doesn't disturb the
            // loop around this.
            std::vector<LoaderScope>& known = loaders_[fn.name];
            // A scope already known must not count as a change, or the loop in Collect wouldn't
            // end.
            const bool seen = std::any_of(known.begin(), known.end(), [&](const LoaderScope& l) {
              return l.positions.count(index) && (l.files.empty() || l.files == scope.files) &&
                     l.minArgs == scope.minArgs && l.maxArgs == scope.maxArgs;
            });
            if (seen) continue;
            known.push_back(std::move(scope));
            changed = true;
          }
        }
  }
  return changed;
}

void IdCollector::CollectCall(size_t f, size_t at) {
  const std::map<int, Span> args = LoaderArguments(f, at);
  if (args.empty()) return;
  ++calls_;
  const std::vector<Token>& t = files_[f].tokens;
  const Site site{files_[f].path, t[at].line, Text(t, {at, std::min(Closing(t, at + 1) + 1, t.size())})};
  for (const auto& [position, arg] : args) {
    Values ids, bases;
    const Span a = Strip(t, arg);
    // A text (a quoted one, or one loaded there) in a place where an overload of the same
    // name takes an id.
    if (a.begin >= a.end ||
        (a.end > a.begin + 1 && loaders_.count(t[a.begin].text) && Is(t[a.begin + 1], "(")))
      continue;
    if (!IdsOf(f, arg, ids, bases)) {
      // A wrapper handing its own parameter on is followed at its callers.
      const bool passedOn =
          a.end == a.begin + 1 &&
          std::any_of(files_[f].functions.begin(), files_[f].functions.end(), [&](const Function& fn) {
            return at >= fn.body.begin && at < fn.body.end &&
                   std::find(fn.params.begin(), fn.params.end(), t[a.begin].text) != fn.params.end();
          });
      if (!passedOn) unresolved_.push_back(site);
    }
    for (int64_t id : ids)
      if (id != 0) ids_.push_back({id, site});
    for (int64_t base : bases) runtime_.push_back({base, site});
  }
}

// The wrappers have to be complete before any call is collected, or calls to a wrapper found later
// would be missed. Results are appended, so a second run would add every use again.
void IdCollector::Collect() {
  while (FindWrappers()) {
  }
  for (size_t f = 0; f < files_.size(); ++f)
    for (size_t k = 0; k < files_[f].tokens.size(); ++k) CollectCall(f, k);
}

// Needs an exact path match but no earlier Collect. The expression is parsed as a source of its
// own, while its names are resolved as the given file sees them.
std::vector<int64_t> IdCollector::Evaluate(const std::string& file, const std::string& expression) {
  for (size_t f = 0; f < files_.size(); ++f)
    if (files_[f].path == file) {
      const SourceFile e = ParseSource("", expression);
      return Eval(f, e.tokens, {0, e.tokens.size()});
    }
  return {};
}

}  // namespace stringids
