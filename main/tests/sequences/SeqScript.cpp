/*
 * Turns replay scripts into line-based text and back, and moves that text to and from disk.
 * Writing goes from SaveScript through FormatScript and FormatStep to EscapeWord; reading goes
 * from LoadScript through ParseScript to UnescapeWord. Both directions rely on words being split
 * at whitespace and faults following a lone '|', so a change to a key, a number base or the
 * escaping has to be made on both sides.
 */
#include "SeqScript.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace sequences {

namespace {

// Whitespace would split a word when ParseScript reads it with >>, a lone '|' would start the
// faults, and '%' starts an escape.
bool NeedsEscape(char c) { return c == ' ' || c == '|' || c == '%' || c == '\n' || c == '\r' || c == '\t'; }

}  // namespace

std::string EscapeWord(const std::string& word) {
  // An empty word would vanish between two spaces, so it becomes a lone '%'. That stays
  // unambiguous because a real '%' is written as %25.
  if (word.empty()) return "%";
  std::string out;
  for (char c : word) {
    if (!NeedsEscape(c)) {
      out += c;
      continue;
    }
    char hex[4];
    // A space becomes %20: three characters and the terminator fill hex exactly.
    std::snprintf(hex, sizeof hex, "%%%02X", unsigned(uint8_t(c)));
    out += hex;
  }
  return out;
}

std::string UnescapeWord(const std::string& word) {
  if (word == "%") return {};
  std::string out;
  for (size_t i = 0; i < word.size(); ++i) {
    // An escape needs two characters after its '%'; a '%' nearer the end is copied as it is.
    if (word[i] == '%' && i + 2 < word.size()) {
      out += char(std::strtoul(word.substr(i + 1, 2).c_str(), nullptr, 16));
      i += 2;
    } else {
      out += word[i];
    }
  }
  return out;
}

std::string FormatStep(const SeqStep& step) {
  char seed[16];
  // Hex here, read back in base 16 by ParseScript, while the script's own seed is decimal.
  std::snprintf(seed, sizeof seed, "%08x", step.seed);
  // The name goes out unescaped, unlike the words, so it must hold no whitespace.
  std::string line = std::string(seed) + " " + step.name;
  for (const std::string& w : step.words) line += " " + EscapeWord(w);
  if (!step.faults.empty()) {
    line += " |";
    for (const peer::PeerFault& f : step.faults) line += " " + peer::FormatFault(f);
  }
  return line;
}

std::string FormatScript(const SeqScript& script) {
  std::ostringstream out;
  out << "# The main form's sequence tester: replay with\n"
      << "#   QUILLON_SEQ_SCRIPT=<this file> scripts/sequences.sh replay\n"
      << "seed " << script.seed << "\n"
      << "fixture " << script.fixture << "\n";
  if (script.boxMs >= 0) out << "boxes " << script.boxMs << "\n";
  for (const std::string& name : script.ignore) out << "ignore " << name << "\n";
  // A box's text may run over lines; the script keeps one line per entry.
  if (!script.broke.empty()) {
    std::string broke = script.broke;
    // Searching on from at + 2 steps over the two characters just put in. ParseScript doesn't turn
    // them back into a line end.
    for (size_t at = broke.find('\n'); at != std::string::npos; at = broke.find('\n', at + 2))
      broke.replace(at, 1, "\\n");
    out << "broke " << broke << "\n";
  }
  if (script.tries > 0) out << "fails " << script.fails << "/" << script.tries << "\n";
  for (const SeqStep& step : script.steps) out << "step " << FormatStep(step) << "\n";
  return out.str();
}

std::optional<SeqScript> ParseScript(const std::string& text, std::string& error) {
  SeqScript script;
  std::istringstream lines(text);
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string key;
    words >> key;
    const auto bad = [&](const std::string& why) {
      error = "line " + std::to_string(number) + ": " + why;
      return std::nullopt;
    };
    if (key == "seed") {
      if (!(words >> script.seed)) return bad("no seed");
    } else if (key == "fixture") {
      if (!(words >> script.fixture)) return bad("no fixture");
    } else if (key == "boxes") {
      if (!(words >> script.boxMs) || script.boxMs < 0) return bad("boxes n");
    } else if (key == "ignore") {
      std::string name;
      if (!(words >> name)) return bad("ignore what");
      script.ignore.push_back(name);
    } else if (key == "broke") {
      // Takes the rest of the line with its spaces, where >> would stop at the first one.
      std::getline(words >> std::ws, script.broke);
    } else if (key == "fails") {
      std::string ratio;
      words >> ratio;
      if (std::sscanf(ratio.c_str(), "%d/%d", &script.fails, &script.tries) != 2) return bad("fails n/m");
    } else if (key == "step") {
      SeqStep step;
      std::string seed;
      if (!(words >> seed >> step.name)) return bad("a step needs a seed and a name");
      char* end = nullptr;
      step.seed = uint32_t(std::strtoul(seed.c_str(), &end, 16));
      // strtoul stops at the first character that is no hex digit: for "12g4" end points at the
      // 'g' and the line is refused.
      if (*end != '\0') return bad("seed " + seed);
      bool faults = false;
      for (std::string w; words >> w;) {
        // Only the bare separator matches, since a word that is itself '|' was written as %7C.
        if (w == "|") {
          faults = true;
        } else if (faults) {
          const auto f = peer::ParseFault(w);
          if (!f) return bad("fault " + w);
          step.faults.push_back(*f);
        } else {
          step.words.push_back(UnescapeWord(w));
        }
      }
      script.steps.push_back(std::move(step));
    } else {
      return bad("unknown " + key);
    }
  }
  // The one key a script must have; an empty file is refused here too.
  if (script.fixture.empty()) {
    error = "no fixture";
    return std::nullopt;
  }
  return script;
}

std::optional<SeqScript> LoadScript(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "can't read " + path;
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  return ParseScript(text.str(), error);
}

bool SaveScript(const std::string& path, const SeqScript& script, std::string& error) {
  // Written beside and renamed over, so that a run ended half-way leaves the
  // last whole script.
  const std::string temporary = path + ".part";
  {
    std::ofstream out(temporary, std::ios::trunc);
    out << FormatScript(script);
    // Flushed before the test, so that a failure to write buffered text shows while the last
    // script is still in place.
    out.flush();
    if (!out) {
      error = "can't write " + temporary;
      return false;
    }
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    error = "can't rename " + temporary;
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace sequences
