// Every string id the program loads has a text in the string table.
//
//   quillon_string_ids <source root> [--strings <table>] [--runtime <table>] [--verbose]
//
// Reads the C++ sources of the program (test, fuzz and benchmark code left out), finds
// the ids they load (IdCollector.h) and fails, naming the id and the file, for each one
// that resources/strings.tsv lacks. Ids built at run time from a base are listed in
// testing/stringids/runtime-ids.tsv (file, base as written there, the indexes added to
// it such as 0-4,7, what they are): every such base in the code must be listed, and
// every id of a listed row must have a text.
// --verbose also lists the calls whose id could not be followed.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "IdCollector.h"

namespace fs = std::filesystem;
using namespace stringids;

namespace {

// Folders of code that the program does not run.
bool LeftOut(const fs::path& relative) {
  for (const fs::path& part : relative) {
    const std::string p = part.string();
    if (p == "tests" || p == ".git" || p.rfind("build", 0) == 0) return true;
  }
  const std::string top = relative.begin()->string();
  return top == "testing" || top == "fuzz" || top == "bench";
}

std::vector<SourceFile> ReadSources(const fs::path& root) {
  std::vector<SourceFile> files;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const fs::path relative = fs::relative(it->path(), root);
    if (it->is_directory() && LeftOut(relative)) {
      it.disable_recursion_pending();
      continue;
    }
    const std::string ext = it->path().extension().string();
    if (!it->is_regular_file() || (ext != ".cpp" && ext != ".h") || LeftOut(relative)) continue;
    std::ifstream in(it->path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    files.push_back(ParseSource(relative.generic_string(), text.str()));
  }
  std::sort(files.begin(), files.end(),
            [](const SourceFile& a, const SourceFile& b) { return a.path < b.path; });
  return files;
}

std::set<int64_t> ReadStringIds(const fs::path& table) {
  std::set<int64_t> ids;
  std::ifstream in(table);
  for (std::string line; std::getline(in, line);) {
    const size_t tab = line.find('\t');
    if (tab == 0 || tab == std::string::npos) continue;
    if (auto id = NumberValue(line.substr(0, tab))) ids.insert(*id);
  }
  return ids;
}

// A row of the run-time table: the ids base + i for each index i it lists.
struct RuntimeRange {
  std::string file, base, what;
  std::vector<int64_t> indexes;
  int line = 0;
};

// "0-5,8,10-12" as the numbers it names; empty when it is no such list.
std::vector<int64_t> IndexList(const std::string& text) {
  std::vector<int64_t> out;
  std::stringstream parts(text);
  for (std::string part; std::getline(parts, part, ',');) {
    const size_t dash = part.find('-');
    const std::optional<int64_t> from = NumberValue(part.substr(0, dash));
    const std::optional<int64_t> to = dash == std::string::npos ? from : NumberValue(part.substr(dash + 1));
    if (!from || !to || *to < *from) return {};
    for (int64_t i = *from; i <= *to; ++i) out.push_back(i);
  }
  return out;
}

std::vector<RuntimeRange> ReadRuntimeTable(const fs::path& table) {
  std::vector<RuntimeRange> ranges;
  std::ifstream in(table);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    std::stringstream split(line);
    for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
    fields.resize(4);
    ranges.push_back({fields[0], fields[1], fields[3], IndexList(fields[2]), number});
  }
  return ranges;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <source root> [--strings <table>] [--runtime <table>] [--verbose]\n",
                 argv[0]);
    return 2;
  }
  const fs::path root = argv[1];
  fs::path strings = root / "resources/strings.tsv", runtime = root / "testing/stringids/runtime-ids.tsv";
  bool verbose = false;
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--strings" && i + 1 < argc) strings = argv[++i];
    if (a == "--runtime" && i + 1 < argc) runtime = argv[++i];
    if (a == "--verbose") verbose = true;
  }
  const std::string tableName = runtime.lexically_proximate(root).generic_string();
  const std::set<int64_t> texts = ReadStringIds(strings);
  if (texts.empty()) {
    std::fprintf(stderr, "%s: no string ids read\n", strings.c_str());
    return 2;
  }
  IdCollector collector(ReadSources(root));
  collector.Collect();

  int failures = 0;
  std::set<std::pair<std::string, int64_t>> reported;
  for (const IdUse& use : collector.Ids()) {
    if (texts.count(use.id) || !reported.insert({use.site.file, use.id}).second) continue;
    std::printf("%s:%d: string id %lld has no text in the string table (%s)\n", use.site.file.c_str(),
                use.site.line, (long long)use.id, use.site.call.c_str());
    ++failures;
  }

  const std::vector<RuntimeRange> ranges = ReadRuntimeTable(runtime);
  std::vector<std::vector<int64_t>> bases;
  for (const RuntimeRange& range : ranges) bases.push_back(collector.Evaluate(range.file, range.base));
  std::vector<bool> used(ranges.size(), false);
  for (const RuntimeUse& use : collector.RuntimeIds()) {
    bool listed = false;
    for (size_t r = 0; r < ranges.size(); ++r)
      if (ranges[r].file == use.site.file && std::count(bases[r].begin(), bases[r].end(), use.base))
        listed = used[r] = true;
    if (listed) continue;
    std::printf("%s:%d: a string id built at run time from base %lld is not listed in %s (%s)\n",
                use.site.file.c_str(), use.site.line, (long long)use.base, tableName.c_str(),
                use.site.call.c_str());
    ++failures;
  }
  for (size_t r = 0; r < ranges.size(); ++r) {
    const RuntimeRange& range = ranges[r];
    if (!used[r] || bases[r].size() != 1 || range.indexes.empty()) {
      std::printf("%s:%d: no string id of %s is built from base %s with the indexes listed\n",
                  tableName.c_str(), range.line, range.file.c_str(), range.base.c_str());
      ++failures;
      continue;
    }
    for (int64_t i : range.indexes)
      if (!texts.count(bases[r][0] + i)) {
        std::printf("%s: string id %lld (%s, %s + %lld) has no text in the string table\n",
                    range.file.c_str(), (long long)(bases[r][0] + i), range.what.c_str(), range.base.c_str(),
                    (long long)i);
        ++failures;
      }
  }

  if (verbose)
    for (const Site& s : collector.Unresolved())
      std::printf("%s:%d: id not followed: %s\n", s.file.c_str(), s.line, s.call.c_str());
  std::printf("%zu loader calls, %zu ids, %zu run-time bases, %zu calls not followed; %d missing\n",
              collector.CallCount(), collector.Ids().size(), collector.RuntimeIds().size(),
              collector.Unresolved().size(), failures);
  return failures == 0 ? 0 : 1;
}
