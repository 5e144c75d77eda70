#pragma once
// Finds the string ids a program's sources load. A loader is LoadStr, LoadStrUtf8 or a
// message-box helper, at the argument positions that take an id, and any function that
// passes one of its parameters on to a loader at such a position (where the file
// defining it or a header declaring it is seen). An id argument is followed through
// integer literals, named constants and enumerators, both outcomes of a choice
// (a ? b : c), the values a function returns, tables of ids (every value of a table
// indexed or looped over) and fields of table rows (row.captionId: that field of every
// row of a table of the row's type). An argument that adds a run-time index to a base
// is a run-time id: its base is reported for the table of such ids.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "SourceIndex.h"

namespace stringids {

struct Site {
  std::string file;
  int line = 0;
  std::string call;  // the call's text, shortened
};

struct IdUse {
  int64_t id;
  Site site;
};

struct RuntimeUse {
  int64_t base;
  Site site;
};

class IdCollector {
 public:
  explicit IdCollector(std::vector<SourceFile> files);

  // Scans every loader call. Ids of 0 (no text) are left out.
  void Collect();

  const std::vector<IdUse>& Ids() const { return ids_; }
  const std::vector<RuntimeUse>& RuntimeIds() const { return runtime_; }
  // Calls whose id the check could not follow (a variable, a value computed otherwise).
  const std::vector<Site>& Unresolved() const { return unresolved_; }
  size_t CallCount() const { return calls_; }

  // The values of an integer expression written in the given file (as the run-time
  // table names a base); empty when it has none the check can tell.
  std::vector<int64_t> Evaluate(const std::string& file, const std::string& expression);

 private:
  using Values = std::vector<int64_t>;  // the values an expression may take; empty: unknown
  struct Ref {
    size_t file;
    const Aggregate* aggregate;
  };
  // A loader's id positions where it is known: the whole tree, or the files that see the
  // file defining it or a header declaring it; for the argument counts it takes.
  struct LoaderScope {
    std::set<int> positions;
    std::vector<char> files;  // empty: every file
    size_t minArgs = 0, maxArgs = SIZE_MAX;
  };

  void LinkIncludes();
  std::vector<char> ScopeOf(size_t f, const Function& fn, int position) const;
  bool FindWrappers();
  std::map<int, Span> LoaderArguments(size_t f, size_t at) const;
  void CollectCall(size_t f, size_t at);

  Values Eval(size_t f, const std::vector<Token>& t, Span s, int depth = 0);
  Values Constant(size_t f, const std::string& name, int depth);
  std::optional<Ref> FindAggregate(size_t f, const std::string& name);
  const std::vector<std::string>* FindStruct(size_t f, const std::string& type);

  // The ids an argument names; false when it could not be followed.
  bool IdsOf(size_t f, Span s, Values& ids, Values& bases, int depth = 0);
  bool NameIds(size_t f, Span s, Values& ids);
  bool ReturnedIds(size_t f, const std::string& name, Values& ids, Values& bases, int depth);
  void AllValues(size_t f, Span s, Values& out);
  bool FieldValues(Ref table, const std::string& field, Values& out);

  std::vector<SourceFile> files_;
  std::vector<std::vector<size_t>> visible_;  // each file, then what it includes
  std::vector<std::vector<char>> sees_;       // sees_[f][g]: g is in visible_[f]
  std::map<std::string, std::vector<LoaderScope>> loaders_;
  std::map<std::string, Values> outOfSight_;  // constants found across the tree
  std::vector<IdUse> ids_;
  std::vector<RuntimeUse> runtime_;
  std::vector<Site> unresolved_;
  size_t calls_ = 0;
};

}  // namespace stringids
