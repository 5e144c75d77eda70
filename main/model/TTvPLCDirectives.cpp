// Directives in text networks: protected blocks and their passwords, the
// questions the save, copy, edit and delete commands ask, the unit-splitting
// "SECT:" directive, the file-version network and the protection marks.
#include <cstring>
#include <string_view>

#include "model/ImageBytes.h"
#include "model/ImageLayout.h"
#include "model/NetText.h"
#include "model/TTvPLC.h"
#include "quillcore/Quillcore18.h"

using namespace image_layout;

namespace {

// A text network acts as a directive when its text begins with one of these; where the keyword
// ends in a colon, the value follows directly, so "PSW:abc" carries "abc".
constexpr std::string_view kPassword = "PSW:";
constexpr std::string_view kSaveClosed = "LADSAVE:CLOSE";
constexpr std::string_view kCopyClosed = "LADCOPY:CLOSE";
constexpr std::string_view kEditClosed = "LADEDIT:CLOSE";
constexpr std::string_view kDeleteClosed = "BLOCKDEL:CLOSE";
constexpr std::string_view kSection = "SECT:";
constexpr std::string_view kFileVersion = "FILEVER:";

template <class F>
bool AnyNet(const SectionList& list, F f) {
  for (int i = 0; i < list.Count(); ++i)
    for (const auto& net : list.Objects(i)->Nets)
      if (f(*net)) return true;
  return false;
}

// The subroutine start as the image holds it.
uint16_t SubroutineStart(const TPLCMem& m) { return m.IsNewLayout() ? m.GetSubRoutineStart() : m.SubStart; }

}  // namespace

// Names are unique across both lists: the new one must be absent from main and subroutine units
// alike. A name equal under SameTextGbk passes at once, without a lookup.
bool TTvPLC::CanRenameSection(const AnsiString& oldName, const AnsiString& newName) const {
  if (SameTextGbk(oldName, newName)) return true;
  const bool known = MainSections.IndexOf(oldName) >= 0 || SubSections.IndexOf(oldName) >= 0;
  const bool taken = MainSections.IndexOf(newName) >= 0 || SubSections.IndexOf(newName) >= 0;
  return known && !taken;
}

// Makes no check itself, so CanRenameSection has to be asked first. The name is held twice, as the
// list's string and in the unit, and both must change together.
void TTvPLC::RenameSection(const AnsiString& oldName, const AnsiString& newName) {
  for (SectionList* list : {&MainSections, &SubSections}) {
    const int i = list->IndexOf(oldName);
    if (i < 0) continue;
    list->SetString(i, newName);
    list->Objects(i)->Name = newName;
    return;
  }
}

// Sets or clears the lock on whole blocks, starting at the networks from the given offset. The
// block state starts afresh in each unit, so a block cannot span two. With all set, the walk runs
// to the end and the result is false even when blocks were changed; true comes only from the
// single-block mode, at the first closer.
bool TTvPLC::LockBlocks(SectionList& list, uint16_t from, bool all, bool lock) {
  for (int si = 0; si < list.Count(); ++si) {
    TTvSection& s = *list.Objects(si);
    bool inside = false, passwordFound = false;
    AnsiString password;
    size_t first = 0;
    for (size_t k = 0; k < s.Nets.size(); ++k) {
      TTvNet& net = *s.Nets[k];
      if (net.Start < from) continue;
      const NetText t = TextOf(net);
      if (!t.isText) continue;
      if (t.opener) {
        // A second opener before the closer ends the single-block mode with nothing changed. With
        // all set, the later opener takes over: openers at 2 and 4 with a closer at 7 change
        // networks 4 to 7.
        if (inside && !all) return false;
        inside = true;
        first = k;
      } else if (t.closer) {
        if (inside) {
          // Flags change only once the closer is found, so an unclosed block stays as it was.
          // Opener, closer and the networks between that are not text are included.
          for (size_t j = first; j <= k; ++j) s.Nets[j]->Locked = lock;
          s.Nets[first]->BlockPassword = password;
        }
        inside = passwordFound = false;
        password.clear();
        if (!all) return true;
      } else if (!passwordFound && t.StartsWith(kPassword)) {
        password = AnsiString(t.text.substr(kPassword.size()));
        passwordFound = true;
      }
    }
  }
  return false;
}

bool TTvPLC::LockMainBlocks(uint16_t from, bool all, bool lock) {
  return LockBlocks(MainSections, from, all, lock);
}
bool TTvPLC::LockSubBlocks(uint16_t from, bool all, bool lock) {
  return LockBlocks(SubSections, from, all, lock);
}

// LockBlocks flags the opener too, but it is reported as not locked here; the closer is reported
// as locked.
bool TTvPLC::IsNetLocked(const TTvNet& net) const { return net.Locked && !TextOf(net).opener; }

bool TTvPLC::HasMarkerNet(int kind) const {
  auto test = [kind](const TTvNet& net) {
    const NetText t = TextOf(net);
    switch (kind) {
      case 0:
        return t.isText;
      case 1:
        return t.opener;
      case 2:
        return t.closer;
      case 3:
        return t.StartsWith(kSaveClosed);
      case 4:
        return net.Locked;
      case 5:
        return !net.Locked && t.StartsWith(kSection);
      default:
        return false;
    }
  };
  return AnyNet(MainSections, test) || AnyNet(SubSections, test);
}

namespace {

// Only a directive in a locked network counts; the same text outside a locked block has no effect.
bool LockedTextBegins(const SectionList& main, const SectionList& sub, std::string_view keyword) {
  auto test = [keyword](const TTvNet& net) { return net.Locked && TextOf(net).StartsWith(keyword); };
  return AnyNet(main, test) || AnyNet(sub, test);
}

}  // namespace

bool TTvPLC::IsLadSaveClosed() const {
  // Bit 0 is set by UpdateProtectMarks when there is no text network at all, which spares the
  // walk.
  if (ProjectMem->Image[sys::kProtectMarks] & 0x01) return false;
  return LockedTextBegins(MainSections, SubSections, kSaveClosed);
}

bool TTvPLC::IsLadCopyClosed() const {
  if (ProjectMem->Image[sys::kProtectMarks] & 0x01) return false;
  return LockedTextBegins(MainSections, SubSections, kCopyClosed);
}

bool TTvPLC::IsLadEditClosed() const { return LockedTextBegins(MainSections, SubSections, kEditClosed); }

const SectionList& TTvPLC::ListOfOffset(uint16_t offset) const {
  return offset < SubroutineStart(*ProjectMem) ? MainSections : SubSections;
}

// Networks in the other lock state are passed over entirely, even openers and closers. The keyword
// counts only after an opener, and the first closer ends the search, so an offset already inside a
// block yields false.
bool TTvPLC::WalkFirstBlock(uint16_t offset, bool locked, const char* keyword) const {
  const SectionList& list = ListOfOffset(offset);
  bool inside = false;
  for (int i = 0; i < list.Count(); ++i) {
    for (const auto& net : list.Objects(i)->Nets) {
      if (net->Start < offset || net->Locked != locked) continue;
      const NetText t = TextOf(*net);
      if (!t.isText) continue;
      if (t.closer) return false;
      if (t.opener)
        inside = true;
      else if (inside && t.StartsWith(keyword))
        return true;
    }
  }
  return false;
}

bool TTvPLC::IsBlockDelClosed(uint16_t offset) const {
  // The walk takes a C string; data() serves because the view covers a whole literal, with its
  // terminating zero.
  return WalkFirstBlock(offset, true, kDeleteClosed.data());
}

bool TTvPLC::HasSectDirective(uint16_t offset) const {
  return WalkFirstBlock(offset, false, kSection.data());
}

// The found flag tells an unlocked network from an offset at which no network starts; both return
// false.
bool TTvPLC::IsNetInLockedBlock(uint16_t offset, bool& found) const {
  const SectionList& list = ListOfOffset(offset);
  bool locked = false;
  found = false;
  for (int i = 0; i < list.Count(); ++i) {
    for (const auto& net : list.Objects(i)->Nets) {
      if (net->Start != offset) continue;
      found = true;
      if (IsNetLocked(*net)) locked = true;
    }
  }
  return locked;
}

bool TTvPLC::UpdateFileVerNet() {
  if (MainSections.Count() == 0) return false;
  TTvSection& section = *MainSections.Objects(0);
  for (size_t k = 0; k < section.Nets.size(); ++k) {
    TTvNet& net = *section.Nets[k];
    const NetText t = TextOf(net);
    if (!t.StartsWith(kFileVersion)) continue;
    TPLCMem& m = *ProjectMem;
    const size_t w = m.FileVersion.size();
    // The digits are written over the text, never past it.
    if (w == 0 || w > 3 || kFileVersion.size() + w > t.text.size()) return false;
    // The last w digits are used: counter 7 gives "007", of which a two-character version takes
    // "07". The padding to three digits guarantees enough characters for w up to 3.
    const AnsiString digits = Format("%03u", unsigned(m.VersionCounter));
    // The edit is made on a copy of the rows, so a refused encoding leaves the network untouched.
    std::vector<quillcore::NetNodeRow> rows(quillcore::kMaxRows);
    std::copy(net.Rows.begin(), net.Rows.end(), rows.begin());
    std::memcpy(rows[0].text + kFileVersion.size(), digits.data() + digits.size() - w, w);
    alignas(2) uint8_t code[TTvNet::kMaxCode];
    std::memset(code, 0xFF, sizeof code);
    int32_t words = 0;
    // The code goes back to the same place without moving what follows, so its length in bytes,
    // twice the words, must be unchanged.
    if (NodeTranCode(rows.data(), int32_t(net.Rows.size()), CodeWords(code), &words) != 0 ||
        2 * words != net.Length)
      return false;
    net.SetCode(code, net.Start, net.Length);
    std::memcpy(m.Image + net.Start, code, net.Length);
    m.UpdateChecksums(false);
    host_.editors->ShowNetwork(&section, int(k));
    return true;
  }
  return false;
}

int TTvPLC::ApplySectDirectivesOf(SectionList& list, uint16_t firstStart, bool main) {
  int count = 0;
  for (int si = 0; si < list.Count(); ++si) {  // units split off are appended and walked too
    TTvSection* section = list.Objects(si);
    for (size_t k = 0; k < section->Nets.size(); ++k) {
      const TTvNet& net = *section->Nets[k];
      const NetText t = TextOf(net);
      if (!t.StartsWith(kSection) || net.Locked) continue;
      const std::string_view rest = t.text.substr(kSection.size());
      // "SECT:Pump:Feed line" gives the name "Pump" and the description "Feed line". Without a
      // second colon the whole rest is the name and the description is empty.
      const size_t colon = rest.find(':');
      const AnsiString name(rest.substr(0, colon));
      const AnsiString description(colon == std::string_view::npos ? std::string_view()
                                                                   : rest.substr(colon + 1));
      // Nothing precedes the area's first network, so its directive renames the unit instead of
      // splitting it.
      if (net.Start == firstStart) {
        const AnsiString oldName = list.Strings(si);
        if (!CanRenameSection(oldName, name)) continue;
        RenameSection(oldName, name);
        host_.editors->RenameSection(oldName, name);
        section->SetComment(description);
        ++count;
        continue;
      }
      // A directive already heading its unit has done its work. Without this test, the unit split
      // off below would be split again at its first network when the walk reaches it.
      if (k == 0 && section->Start == net.Start) continue;
      auto split = std::make_unique<TTvSection>();
      split->Name = name;
      split->SetComment(description);
      split->Start = net.Start;
      split->IsMain = main;
      auto from = section->Nets.begin() + std::ptrdiff_t(k);
      split->Nets.assign(std::make_move_iterator(from), std::make_move_iterator(section->Nets.end()));
      // The moved networks must leave the old unit, so that each belongs to one unit only.
      section->Nets.erase(from, section->Nets.end());
      section->AddEmptyNets(kEmptyNetsPerSection);
      list.Add(std::move(split));
      ++count;
      break;  // only the new empty networks are left in this unit
    }
  }
  return count;
}

bool TTvPLC::ApplySectDirectives(int& mainCount, int& subCount) {
  const TPLCMem& m = *ProjectMem;
  mainCount = ApplySectDirectivesOf(MainSections, m.GetLadderHead(), true);
  subCount = ApplySectDirectivesOf(SubSections, SubroutineStart(m), false);
  if (mainCount == 0 && subCount == 0) return false;
  // Both lists are finished before the image is rebuilt, since the walks compare against the
  // starts of the present layout.
  SectionsToImage();
  return true;
}

void TTvPLC::UpdateProtectMarks() {
  TPLCMem& m = *ProjectMem;
  if (!m.IsNewLayout()) return;
  // The top two bits are kept and bit 4 is set; the others record what is absent. With the top
  // bits clear, a program without any markers gives 0x3F, and one with only plain text networks
  // 0x1E. Stale marks matter: bit 0 left set would hide a save or copy directive added later.
  uint8_t marks = uint8_t((m.Image[sys::kProtectMarks] & 0xC0) | 0x10);
  if (!HasMarkerNet(0)) marks |= 0x21;
  if (!HasMarkerNet(1)) marks |= 0x02;
  if (!HasMarkerNet(2)) marks |= 0x04;
  if (!HasMarkerNet(3)) marks |= 0x08;
  m.Image[sys::kProtectMarks] = marks;
  m.UpdateChecksums(false);
}

// The kinds answered here have to stay in step with those of GetCryptKeyPart1.
AnsiString TTvPLC::GetCryptKeyPart2(int kind) const {
  if (kind == 1) return "Wq4T";
  if (kind == 2) return "Zc8M";
  return "";
}
