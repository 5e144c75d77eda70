// Element comments: the project's sorted list, the per-element marks and the
// entries of the image's comment area that travel with the program.
#include "model/DocArea.h"
#include "model/TTvPLC.h"
#include "platform/StringTable.h"
#include "tvutil/MsgBox.h"
#include "tvutil/OperandRef.h"
#include "tvutil/RefCodes.h"

namespace {

constexpr size_t kMaxComment = 16;
constexpr int kDocAreaFull = 4239;  // "批注容量不足"
constexpr int kDocCaption = 4050;   // "编辑组件批注"
constexpr int kDocsUnreadable = 4237;
constexpr int kDocsDisagree = 4238;
constexpr int kStatusPanel = 6;

// The key form of a reference. SetDocText, SetDocDescription and FindDoc all go through it, so
// different spellings that normalize alike reach the same record; on failure out stays untouched.
bool Normalize(const AnsiString& ref, AnsiString& out) {
  char buffer[32] = {};
  if (!StrNormalize(buffer, ref.c_str())) return false;
  out = buffer;
  return true;
}

// The first 16 bytes of a comment; a two-byte character is not split.
AnsiString CutComment(const AnsiString& text) {
  size_t n = 0;
  while (n < text.size()) {
    // A byte from 0x81 up opens a pair, unless it is the last byte. After 15 single bytes a pair
    // would end at 17, so the cut falls at 15.
    const size_t width = uint8_t(text[n]) >= 0x81 && n + 1 < text.size() ? 2 : 1;
    if (n + width > kMaxComment) break;
    n += width;
  }
  return text.substr(0, n);
}

// The reference an image entry names; false for DocRefs no comment is kept under.
bool EntryRefText(uint16_t docRef, AnsiString& out) {
  if (docRef < 0x1000) {
    char buffer[32] = {};
    if (!DRefToStr(buffer, docRef)) return false;
    out = buffer;
    return true;
  }
  if (docRef >= 0x3000 && docRef <= 0x3FFF) {
    out = Format("D%d", docRef & 0xFFF);
    return true;
  }
  // The mask keeps 13 bits, so the range runs on across 0x5000: 0x4005 gives R5 and 0x5000 gives
  // R4096.
  if (docRef >= 0x4000 && docRef <= 0x5FFF) {
    out = Format("R%d", docRef & 0x1FFF);
    return true;
  }
  return false;
}

}  // namespace

int TTvPLC::ShowBoxText(const AnsiString& text, int captionId, int flags) {
  host_.link->SetMessageBoxShown(true);
  const int answer = host_.notices->ShowBox(text, captionId, flags);
  host_.link->SetMessageBoxShown(false);
  return answer;
}

int TTvPLC::ShowBox(int textId, int captionId, int flags) {
  return ShowBoxText(LoadStr(textId), captionId, flags);
}

// The pointer leads into DocList itself and must not be kept over a SetDocText or
// SetDocDescription that may erase the record.
TvDocInf* TTvPLC::FindDoc(const AnsiString& ref) {
  AnsiString key;
  if (!Normalize(ref, key)) return nullptr;
  auto it = DocList.find(key);
  return it == DocList.end() ? nullptr : &it->second;
}

// Maps an element to its cell in DocFlagTable. Each kind starts at a fixed base, so D5 lands at
// 12168 + 5 = 12173; timer contacts and values with the same number share a cell, and so do
// counters.
bool TTvPLC::GetDocIndex(unsigned char type, uint32_t n, uint16_t& index) const {
  uint32_t i;
  switch (type) {
    case otX:
      i = n;
      break;
    case otY:
      i = 256 + n;
      break;
    case otTC:
    case otTV:
      i = 512 + n;
      break;
    case otCC:
    case otCV:
    case otC32:
      i = 768 + n;
      break;
    case otS:
      i = 1064 + n;
      break;
    case otM:
    case otM2:
      i = 2064 + n;
      break;
    case otD:
      i = 12168 + n;
      break;
    default:
      if (!IsRType(type)) return false;
      i = 4096 + n;
  }
  // Checked in 32 bits, before the narrowing could wrap a large number onto another element's
  // cell.
  if (i >= kElementIndexCells) return false;
  index = uint16_t(i);
  return true;
}

bool TTvPLC::IsDocInProgram(const AnsiString& ref) const {
  unsigned char type;
  uint32_t n;
  uint16_t index;
  if (!StrToType(ref.c_str(), type, n) || !GetDocIndex(type, n, index)) return false;
  // Bit 0 set keeps the element's comment out of the image; a clear bit lets it in.
  return (DocFlagTable[index] & 1) == 0;
}

// Keeps the list and, with writeImage, the image in step. An empty text removes the comment, and
// the whole record if no description is left.
bool TTvPLC::SetDocText(const AnsiString& ref, const AnsiString& text0, bool writeImage) {
  AnsiString key;
  if (!Normalize(ref, key)) return false;
  const AnsiString text = CutComment(text0);
  auto it = DocList.find(key);
  if (writeImage && IsDocInProgram(key)) {
    // GetDocFree counts words, while an entry takes 3 bytes plus its text. With 4 words free, a
    // 5-byte text just fits and a 6-byte one does not.
    const uint32_t room = 2u * ProjectMem->GetDocFree();
    if (room < text.size() + 3) {
      // A text no longer than the old one always fits where the old one was.
      const bool noRecord = it == DocList.end();
      if (noRecord || it->second.Comment.size() < text.size()) {
        if (!noRecord || !text.empty()) ShowBox(kDocAreaFull, kDocCaption, MB_OK | MB_ICONEXCLAMATION);
        return false;
      }
    }
  }
  if (it != DocList.end()) {
    TvDocInf& doc = it->second;
    if (!text.empty() || !doc.Description.empty()) {
      if (writeImage) {
        // The old entry goes first so that its room can serve the new one. The list is changed
        // only after the write succeeds.
        DeleteDocFromImage(key);
        if (!WriteDocToImage(key, text)) {
          WriteDocToImage(key, doc.Comment);  // the old entry fits where it was
          return false;
        }
      }
      doc.Comment = text;
    } else {
      DocList.erase(it);
      if (writeImage) DeleteDocFromImage(key);
    }
  } else if (!text.empty()) {
    // The image comes first here too: a refused write leaves no record behind.
    if (writeImage && !WriteDocToImage(key, text)) return false;
    DocList[key] = TvDocInf{text, ""};
  }
  host_.statusBar->SetPanelText(kStatusPanel, ProjectMem->GetUsageText());
  return true;
}

bool TTvPLC::SetDocDescription(const AnsiString& ref, const AnsiString& description) {
  AnsiString key;
  if (!Normalize(ref, key)) return false;
  auto it = DocList.find(key);
  if (it != DocList.end()) {
    if (!it->second.Comment.empty() || !description.empty())
      it->second.Description = description;
    else
      DocList.erase(it);
  } else if (!description.empty()) {
    DocList[key] = TvDocInf{"", description};
  }
  return true;
}

bool TTvPLC::SetDoc(const AnsiString& ref, const AnsiString& comment, const AnsiString& description) {
  // The comment goes first, and a refused one leaves the description as it was. If an empty
  // comment erased the record, a non-empty description creates it again.
  return SetDocText(ref, comment, true) && SetDocDescription(ref, description);
}

bool TTvPLC::WriteDocToImage(const AnsiString& ref, const AnsiString& text0) {
  uint16_t docRef;
  if (!StrToDocRef(ref.c_str(), docRef)) return false;
  // Nothing to write counts as success, so callers need not check the mark themselves.
  const AnsiString text = CutComment(text0);
  // An empty comment needs no entry.
  if (!IsDocInProgram(ref) || text.empty()) return true;
  TPLCMem& m = *ProjectMem;
  uint32_t at = 0;
  if (!PutDocEntry(m, docRef, text, at)) {
    ShowBox(kDocAreaFull, kDocCaption, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  m.UpdateChecksums(false);
  // PutDocEntry has set at to the entry's offset; the run sent covers the 3 leading bytes and the
  // text.
  if (host_.link->Connected()) WriteDocBytes({{at, at + uint32_t(text.size()) + 3}});
  return true;
}

// The mark is not consulted, so an entry is removed even if its element is now kept out of the
// image.
bool TTvPLC::DeleteDocFromImage(const AnsiString& ref) {
  uint16_t docRef;
  if (!StrToDocRef(ref.c_str(), docRef)) return false;
  TPLCMem& m = *ProjectMem;
  const auto erased = EraseDocEntries(m, docRef);
  if (erased.empty()) return true;
  m.UpdateChecksums(false);
  if (host_.link->Connected()) WriteDocBytes(erased);
  return true;
}

void TTvPLC::WriteDocBytes(const std::vector<std::pair<uint32_t, uint32_t>>& runs) {
  // The project keeps the comment the controller refused: that is told.
  TellRefusedWrite([&] {
    for (const auto& [from, to] : runs) host_.link->WriteImageBytes(uint16_t(from), uint16_t(to - from));
    return true;
  });
}

bool TTvPLC::LoadDocsFromImage() {
  if (!host_.mainWindow->CommentsInProgram()) return true;
  const TPLCMem& m = *ProjectMem;
  DocAreaRange area;
  bool failed = !DocAreaOf(m, area);
  bool conflict = false;
  if (!failed) {
    for (const DocEntry& e : ReadDocEntries(m, area)) {
      // An entry without text is skipped and so cannot blank a comment the project holds.
      if (e.textEnd == e.at + 3) continue;
      AnsiString ref;
      if (!EntryRefText(e.ref, ref)) continue;
      const AnsiString text(reinterpret_cast<const char*>(m.Image + e.at + 3), e.textEnd - e.at - 3);
      auto it = DocList.find(ref);
      // Compared after the cut, since the list holds cut texts: a longer image text that agrees in
      // the kept part is no conflict. On a real conflict the image's text still replaces the
      // project's.
      if (it != DocList.end() && !it->second.Comment.empty() && it->second.Comment != CutComment(text))
        conflict = true;
      // Without writeImage, as the text just came from the image.
      if (!SetDocText(ref, text, false)) failed = true;
    }
  }
  if (failed)
    ShowBox(kDocsUnreadable, kDocCaption, MB_OK | MB_ICONEXCLAMATION);
  else if (conflict)
    ShowBox(kDocsDisagree, kDocCaption, MB_OK | MB_ICONEXCLAMATION);
  // Trouble is only told to the user; the result is true in every case.
  return true;
}
