/*
 * Keeps values of two types, integers and strings, under backslash-separated keys and stores them
 * as INI text. Load reads the whole file and hands it to FromText, which fills sections_; Save
 * turns sections_ back into text with ToText and replaces the file. Lookups ignore ASCII case and
 * normalize the key first, so different spellings reach one section. Lines that can't be parsed
 * stay as raw entries and are written back in place. modified_ is set by a new section or a
 * changed value and cleared by reading or by a successful save.
 */
#include "tvutil/IniStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "platform/AtomicFile.h"
#include "platform/Paths.h"

namespace {

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// Whole byte strings, ASCII case ignored: a 0 byte is compared like any other.
bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

constexpr char kHex[] = "0123456789ABCDEF";

// Takes an unsigned byte so that c >> 4 stays within 0..15; a negative char would index outside
// kHex. The byte 0x3D is written as %3D.
void AppendHexByte(std::string& out, unsigned char c) {
  out += '%';
  out += kHex[c >> 4];
  out += kHex[c & 15];
}

// Control bytes, '%' and the bytes of `extra` become %XX.
std::string Escape(std::string_view s, std::string_view extra) {
  std::string out;
  out.reserve(s.size());
  for (char ch : s) {
    unsigned char c = static_cast<unsigned char>(ch);
    // '%' is escaped whatever `extra` holds, because Unescape takes a bare '%' for the start of a
    // code. A raw line feed would split the line when FromText reads it back. Bytes from 0x80 up
    // pass unchanged, so UTF-8 text stays readable in the file.
    if (c < 0x20 || c == 0x7F || c == '%' || extra.find(ch) != std::string_view::npos)
      AppendHexByte(out, c);
    else
      out += ch;
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reverses Escape; false on a '%' that isn't followed by two hex digits.
bool Unescape(std::string_view s, std::string& out) {
  out.clear();
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') {
      out += s[i];
      continue;
    }
    // Both digits must exist: "%41" passes with i = 0 and size 3, "%4" fails. On false, `out` may
    // already hold the bytes decoded so far, so callers must not use it.
    if (i + 2 >= s.size()) return false;
    int hi = HexDigit(s[i + 1]);
    int lo = HexDigit(s[i + 2]);
    if (hi < 0 || lo < 0) return false;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return true;
}

// FromText splits a line at its first '=', so one inside a name has to be hidden: a=b is written
// as a%3Db.
std::string EscapeName(std::string_view name) {
  std::string out = Escape(name, "=");
  // A name must not make its line look like a header or a comment.
  if (!out.empty() && (out[0] == '[' || out[0] == ';' || out[0] == '#')) {
    std::string head;
    AppendHexByte(head, static_cast<unsigned char>(out[0]));
    out.replace(0, 1, head);
  }
  return out;
}

// Accepts one to eight hex digits after the prefix, so n can't overflow 32 bits. The bits are then
// taken as signed: dword:0000001f gives 31 and dword:ffffffff gives -1.
bool ParseDword(std::string_view v, int32_t& out) {
  constexpr std::string_view kPrefix = "dword:";
  if (v.size() <= kPrefix.size() || v.size() > kPrefix.size() + 8 || v.substr(0, kPrefix.size()) != kPrefix)
    return false;
  uint32_t n = 0;
  for (char c : v.substr(kPrefix.size())) {
    int d = HexDigit(c);
    if (d < 0) return false;
    n = n * 16 + uint32_t(d);
  }
  out = static_cast<int32_t>(n);
  return true;
}

bool ParseString(std::string_view v, std::string& out) {
  // The size check comes first because a lone quote would pass as both the front and the back one.
  if (v.size() < 2 || v.front() != '"' || v.back() != '"') return false;
  std::string_view inner = v.substr(1, v.size() - 2);
  // ToText writes a quote inside a string as %22, so a bare one means the line has another form;
  // FromText then keeps it as raw text.
  return inner.find('"') == std::string_view::npos && Unescape(inner, out);
}

// Part of a base key as a file name: safe bytes as they are, the rest %XX.
std::string FileNamePart(std::string_view part) {
  // Both names are made of bytes that count as safe below, yet in a path they would mean a
  // directory; they become "_" and "__".
  if (part == "." || part == "..") return std::string(part.size(), '_');
  std::string out;
  for (char ch : part) {
    unsigned char c = static_cast<unsigned char>(ch);
    bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                c == '_' || c == '-' || c == ' ';
    if (safe)
      out += ch;
    else
      AppendHexByte(out, c);
  }
  return out;
}

}  // namespace

TIniStore::TIniStore(std::string filePath) : path_(std::move(filePath)) {}

// Drops leading and repeated backslashes, so "\a\\b\" becomes "a\b". Runs are already collapsed in
// the loop, which is why removing one trailing backslash is enough.
std::string TIniStore::NormalizeKey(std::string_view key) {
  std::string out;
  for (char c : key) {
    if (c == '\\' && (out.empty() || out.back() == '\\')) continue;
    out += c;
  }
  if (!out.empty() && out.back() == '\\') out.pop_back();
  return out;
}

// Each key part but the last becomes a directory: the key "A\B" gives A/B.ini below ConfigDir(),
// and the empty key gives settings.ini. FileNamePart turns a '/' into %2F, so a part can't add a
// level of its own.
std::string TIniStore::PathForBaseKey(const std::string& baseKey) {
  std::string key = NormalizeKey(baseKey);
  std::string path = ConfigDir();
  if (key.empty()) return path + "/settings.ini";
  size_t start = 0;
  while (true) {
    size_t end = key.find('\\', start);
    path += '/';
    path += FileNamePart(std::string_view(key).substr(start, end == std::string::npos ? end : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return path + ".ini";
}

// A missing file counts as an empty store and returns true; other open or read errors return
// false. The old contents are dropped in either case, since clearing comes first.
bool TIniStore::Load() {
  sections_.clear();
  modified_ = false;
  int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT;
  std::string text;
  char buf[8192];
  bool ok = true;
  while (true) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    // A signal may interrupt the read before data arrives; that is no error, so the read is
    // repeated.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    text.append(buf, size_t(n));
  }
  ::close(fd);
  if (!ok) return false;
  FromText(text);
  return true;
}

// modified_ is cleared only after the write succeeds, so a failed save still counts as pending.
bool TIniStore::Save() {
  std::error_code ec;
  std::filesystem::path parent = std::filesystem::path(path_).parent_path();
  // The error code overload keeps this from throwing; success is judged by the write below alone.
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  std::string text = ToText();
  if (!WriteFileAtomic(path_, text.data(), text.size())) return false;
  modified_ = false;
  return true;
}

void TIniStore::FromText(std::string_view text) {
  sections_.clear();
  Section* current = nullptr;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    const std::string_view raw = text.substr(pos, end == std::string_view::npos ? end : end - pos);
    pos = end == std::string_view::npos ? text.size() : end + 1;
    // One CR before the line feed ends the line; a kept line keeps it, so it
    // is written back byte for byte.
    std::string_view line = raw;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;

    std::string decoded;
    // A bracketed line with a broken %XX code is no header; it falls through and is kept as a line
    // of the current section.
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']' &&
        Unescape(line.substr(1, line.size() - 2), decoded)) {
      // A header that appears twice leads to the same section, so its later lines are appended to
      // the earlier ones.
      current = &SectionFor(decoded);
      continue;
    }
    if (!current) current = &SectionFor("");
    Entry e;
    // The entry starts out holding the raw line, and only a value that parses replaces it. A name
    // with an unreadable value thus keeps both its name and its full text.
    e.text = std::string(raw);
    size_t eq = line.find('=');
    if (line[0] != ';' && line[0] != '#' && eq != std::string_view::npos &&
        Unescape(line.substr(0, eq), e.name)) {
      std::string_view v = line.substr(eq + 1);
      std::string str;
      if (ParseDword(v, e.integer)) {
        e.type = TIniValueType::Integer;
        e.text.clear();
      } else if (ParseString(v, str)) {
        e.type = TIniValueType::String;
        e.text = std::move(str);
      }
    } else {
      // Unescape may have stored part of the name before it failed. An empty name marks the entry
      // as a mere line that lookups pass over.
      e.name.clear();
    }
    current->entries.push_back(std::move(e));
  }
  // SectionFor sets the flag for each section it adds, but sections that came from the text are no
  // change to save.
  modified_ = false;
}

std::string TIniStore::ToText() const {
  std::string out;
  // Lines before the first header belong to the empty key; they must stay first.
  const Section* root = FindSection("");
  auto writeEntries = [&out](const Section& s) {
    for (const Entry& e : s.entries) {
      if (e.type == TIniValueType::Unknown) {
        // Raw text is written without escaping and may still end in its CR; the line feed is added
        // below as for other entries.
        out += e.text;
      } else if (e.type == TIniValueType::Integer) {
        char num[16];
        // The cast makes negative numbers print as their 32-bit pattern: -1 becomes ffffffff,
        // which ParseDword reads back as -1.
        std::snprintf(num, sizeof num, "%08x", static_cast<uint32_t>(e.integer));
        out += EscapeName(e.name) + "=dword:" + num;
      } else {
        out += EscapeName(e.name) + "=\"" + Escape(e.text, "\"") + "\"";
      }
      out += '\n';
    }
  };
  if (root) writeEntries(*root);
  for (const Section& s : sections_) {
    if (&s == root) continue;
    // FromText skips blank lines, so these separators don't pile up over repeated loads and saves.
    if (!out.empty()) out += '\n';
    out += "[" + Escape(s.key, "]") + "]\n";
    writeEntries(s);
  }
  return out;
}

const TIniStore::Section* TIniStore::FindSection(std::string_view key) const {
  std::string k = NormalizeKey(key);
  for (const Section& s : sections_)
    if (EqualNoCase(s.key, k)) return &s;
  return nullptr;
}

TIniStore::Section& TIniStore::SectionFor(std::string_view key) {
  if (const Section* s = FindSection(key)) return const_cast<Section&>(*s);
  sections_.push_back(Section{NormalizeKey(key), {}});
  modified_ = true;
  return sections_.back();
}

// Finds the first entry of that name, so with duplicates the earlier line wins. An untyped entry
// without a name is a comment or junk line and is skipped, while a typed value may have an empty
// name.
const TIniStore::Entry* TIniStore::FindEntry(std::string_view key, std::string_view name) const {
  const Section* s = FindSection(key);
  if (!s) return nullptr;
  for (const Entry& e : s->entries)
    if ((e.type != TIniValueType::Unknown || !e.name.empty()) && EqualNoCase(e.name, name)) return &e;
  return nullptr;
}

// Returns an existing entry or appends one of type Unknown. The caller must then set type and
// value, or ToText would write an empty line for it.
TIniStore::Entry& TIniStore::EntryFor(std::string_view key, std::string_view name) {
  Section& s = SectionFor(key);
  for (Entry& e : s.entries)
    if ((e.type != TIniValueType::Unknown || !e.name.empty()) && EqualNoCase(e.name, name)) return e;
  s.entries.push_back(Entry{std::string(name), TIniValueType::Unknown, 0, {}});
  return s.entries.back();
}

// A key also exists when it is only the parent of a stored one: with a section "A\B", "A" exists,
// but "A\Bc" doesn't, since the next character must be a backslash. The empty root key exists even
// in an empty store.
bool TIniStore::KeyExists(std::string_view key) const {
  std::string k = NormalizeKey(key);
  if (k.empty()) return true;
  for (const Section& s : sections_) {
    if (EqualNoCase(s.key, k)) return true;
    if (s.key.size() > k.size() && s.key[k.size()] == '\\' &&
        EqualNoCase(std::string_view(s.key).substr(0, k.size()), k))
      return true;
  }
  return false;
}

void TIniStore::CreateKey(std::string_view key) { SectionFor(key); }

std::vector<std::string> TIniStore::ValueNames(std::string_view key) const {
  std::vector<std::string> names;
  if (const Section* s = FindSection(key))
    for (const Entry& e : s->entries)
      if (e.type != TIniValueType::Unknown || !e.name.empty()) names.push_back(e.name);
  return names;
}

// None means there is no such entry; Unknown means the name is there but its value has neither of
// the two readable forms.
TIniValueType TIniStore::ValueType(std::string_view key, std::string_view name) const {
  const Entry* e = FindEntry(key, name);
  return e ? e->type : TIniValueType::None;
}

// Nothing is converted: a value stored as a string returns false here and leaves `out` as it was.
// ReadString treats integers the same way.
bool TIniStore::ReadInteger(std::string_view key, std::string_view name, int32_t& out) const {
  const Entry* e = FindEntry(key, name);
  if (!e || e->type != TIniValueType::Integer) return false;
  out = e->integer;
  return true;
}

bool TIniStore::ReadString(std::string_view key, std::string_view name, std::string& out) const {
  const Entry* e = FindEntry(key, name);
  if (!e || e->type != TIniValueType::String) return false;
  out = e->text;
  return true;
}

// Writing an equal value leaves modified_ alone. A fresh entry from EntryFor has type Unknown, so
// it can't take the early return, even for the value 0. An existing entry keeps its place and the
// spelling of its name.
void TIniStore::WriteInteger(std::string_view key, std::string_view name, int32_t value) {
  Entry& e = EntryFor(key, name);
  if (e.type == TIniValueType::Integer && e.integer == value) return;
  e.type = TIniValueType::Integer;
  e.integer = value;
  e.text.clear();
  modified_ = true;
}

void TIniStore::WriteString(std::string_view key, std::string_view name, const std::string& value) {
  Entry& e = EntryFor(key, name);
  if (e.type == TIniValueType::String && e.text == value) return;
  e.type = TIniValueType::String;
  e.integer = 0;
  e.text = value;
  modified_ = true;
}
