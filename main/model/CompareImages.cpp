// The program comparison of the project image with the controller's copy.
#include "model/CompareImages.h"

#include <algorithm>
#include <cstring>

#include "model/DocArea.h"
#include "model/NetLength.h"
#include "tvutil/OperandRef.h"
#include "tvutil/RefCodes.h"

namespace plc_compare {

namespace {

// CPU types from here on get the finer split of the system block. The memory layout is a separate
// question, answered by IsNewLayout.
constexpr uint16_t kNewCpuFamily = 1024;
constexpr uint32_t kImageEnd = TPLCMem::kImageSize;

// Program memory areas of the newer layouts by OS version family.
struct NewAreas {
  uint32_t programAreaEnd;  // last byte of the program area
  uint32_t rorEnd;          // last byte of the ROR area (from 0xA800)
  uint32_t commentsFirst;   // the comment area runs to 0xFFFF
  uint32_t lblFirst;        // the label-vector area runs to 0xA7FF
};
NewAreas AreasOf(uint16_t os) {
  // Versions below 0x500 match neither test and take the last row. Version 0x560, for example, has
  // its program up to 0x3FFF and its comments from 0xE000.
  if (os >= 0x500 && os < 0x550) return {0x1FFF, 0xA9FF, 0xF000, 0xA400};
  if (os >= 0x550) return {0x3FFF, 0xBFFF, 0xE000, 0xA000};
  return {0x9FFF, 0xBFFF, 0xC000, 0xA000};
}
constexpr uint32_t kNewSysEnd = 511, kNewProgram = 512, kRorFirst = 0xA800, kLblLast = 0xA7FF;
// The older layout puts the system block directly behind the label vectors, which end at 0x672F.
constexpr uint32_t kOldSysFirst = 0x6730, kOldSysLast = 0x67FF, kOldVectorLast = 0x672F;

// Both ends belong to the range.
bool In(uint32_t a, uint32_t first, uint32_t last) { return a >= first && a <= last; }

// System-block bytes of the newer CPUs that the comparison does not count,
// and those it counts apart.
bool IsIgnoredSysByte(uint32_t a) { return a <= 129 || In(a, 192, 201); }
bool IsIntVectorByte(uint32_t a) { return In(a, 304, 409); }
bool IsSysSetByte(uint32_t a) { return a == 257 || a == 259 || a == 424; }
bool IsSysUserByte(uint32_t a) {
  struct Range {
    uint32_t first, last;
  };
  static constexpr Range kRanges[] = {{254, 255}, {288, 295}, {412, 422}, {432, 471},
                                      {474, 489}, {494, 498}, {500, 505}};
  return std::any_of(std::begin(kRanges), std::end(kRanges), [a](Range r) { return In(a, r.first, r.last); });
}

// Bits count from the lowest of each byte: n = 10 sets bit 2 of byte 1. The caller keeps n inside
// the map.
void SetBit(uint8_t* map, size_t n) { map[n / 8] = uint8_t(map[n / 8] | 1 << (n % 8)); }

// Lengths are in bytes and are compared first, so memcmp stays within both networks.
bool SameCode(const TPLCMem& a, const NetSpan& x, const TPLCMem& b, const NetSpan& y) {
  return x.length == y.length && std::memcmp(a.Image + x.address, b.Image + y.address, x.length) == 0;
}

// The project's program start, the first network of the main program.
uint32_t ProgramStartOf(const TPLCMem& m) {
  return m.IsNewLayout() ? m.GetProgramStart() : m.GetLadderHead();
}

// The label-vector area and the program area of the project image.
bool IsVectorAddressDiff(const TPLCMem& project, const CompareOutcome& out, uint32_t a) {
  uint32_t areaFirst, areaLast, vectorFirst, vectorLast;
  if (project.IsNewLayout()) {
    const NewAreas areas = AreasOf(project.OSVersion);
    areaFirst = kNewProgram;
    areaLast = areas.programAreaEnd;
    vectorFirst = areas.lblFirst == 0xA400 ? 0xA400 : 0xA000;
    vectorLast = kLblLast;
  } else {
    areaFirst = project.GetLadderHead();
    areaLast = uint32_t(project.GetDocHead()) - 1;
    vectorFirst = project.GetVectorHead();
    vectorLast = kOldVectorLast;
  }
  // The second test keeps the two-byte read below inside the image.
  if (!In(a, areaFirst, areaLast) || a + 1 >= kImageEnd) return false;
  // Words start at even addresses, high byte first, so 0x0215 is judged by the word at 0x0214.
  const uint32_t even = a & ~1u;
  const uint16_t word = ReadWordBE(project.Image + even);
  if (!In(word, vectorFirst, vectorLast)) return false;
  const auto contains = [a](const NetSpan& n) {
    return a >= n.address && a < uint32_t(n.address) + n.length;
  };
  return std::any_of(out.projectMain.begin(), out.projectMain.end(), contains) ||
         std::any_of(out.projectSub.begin(), out.projectSub.end(), contains);
}

// Turns a comment's reference into a register reference, which is its bit number in the map. A
// reference that cannot be converted, or lies beyond the map, is not counted.
void MarkComment(CompareResult& result, uint16_t docRef) {
  unsigned char type = 0;
  uint32_t number = 0;
  unsigned short regRef = 0;
  if (!DocRefToType(docRef, type, number) || !TypeToRegRef(type, number, regRef) || regRef >= kCommentBits)
    return;
  // A comment that differs is met once from each side; the set bit keeps it from being counted
  // twice.
  if (TestBit(result.commentBitmap, regRef)) return;
  SetBit(result.commentBitmap, regRef);
  ++result.comments;
}

}  // namespace

// An empty network is the single word 5F EB. The length is tested first, so shorter code is not
// read.
bool IsEmptyNetCode(uint16_t length, const uint8_t* code) {
  return length == 2 && code[0] == 0x5F && code[1] == 0xEB;
}

// Walks from one network to the next by their lengths, given in words and stored in bytes: 3 words
// at 0x0200 give {0x0200, 6} and the next starts at 0x0206. A length of zero or less, or one
// reaching past the image, ends the list. end is then the address of the word that stopped it,
// which is how the caller finds the following list.
std::vector<NetSpan> BuildNetList(const TPLCMem& image, uint32_t from, uint32_t& end) {
  std::vector<NetSpan> list;
  uint32_t p = from;
  while (p + 1 < kImageEnd) {
    const int32_t words = NetLenAt(image, p);
    if (words <= 0 || p + 2 * uint32_t(words) > kImageEnd) break;
    list.push_back({uint16_t(p), uint16_t(2 * words)});
    p += 2 * uint32_t(words);
  }
  end = p;
  return list;
}

// Pairs the two lists in order, in one pass that does not go back. A record with both addresses is
// a changed network; a 0 on one side means the network exists only on the other. With A C in the
// project and A B C in the controller, A matches, B is recorded as the controller's own and C
// matches again. records needs room for kMaxNetDiffs entries.
int AlignNetworks(const TPLCMem& project, const std::vector<NetSpan>& p, const TPLCMem& plc,
                  const std::vector<NetSpan>& q, NetDiffRecord* records) {
  int count = 0;
  const auto record = [&](uint16_t pa, uint16_t qa, size_t i, size_t j) {
    // A full table drops further records, and the outer loops stop on the same count.
    if (count < kMaxNetDiffs) records[count++] = {pa, qa, uint16_t(i), uint16_t(j)};
  };
  const auto empty = [](const TPLCMem& m, const NetSpan& n) {
    return IsEmptyNetCode(n.length, m.Image + n.address);
  };
  size_t i = 0, j = 0;
  while (i < p.size() && count < kMaxNetDiffs) {
    const NetSpan& net = p[i];
    size_t k = j;
    while (k < q.size() && !SameCode(project, net, plc, q[k])) ++k;
    if (k < q.size() && k > j) {
      // The controller's networks before the match are extra.
      bool stopped = false;
      while (true) {
        // An empty network is too common a match to skip ahead for. It is recorded as the
        // project's own and j stays, so the next project network can still match from there.
        if (empty(project, net)) {
          record(net.address, 0, i, j);
          stopped = true;
          break;
        }
        record(0, q[j].address, i, j);
        if (++j == k) break;
      }
      // j stands on the matching network itself here and must move past it.
      if (!stopped) ++j;
    } else if (k < q.size()) {
      ++j;
    } else if (empty(project, net) || j >= q.size()) {
      record(net.address, 0, i, j);
    } else {
      const NetSpan& other = q[j];
      if (empty(plc, other)) {
        record(0, other.address, i, j);
        ++j;
        continue;  // the same project network again
      }
      // The other direction: if the first later project network of this length has the same code,
      // the ones before it are extra and i jumps to the match. Otherwise the two current networks
      // count as one changed pair.
      size_t m = i + 1;
      while (m < p.size() && p[m].length != other.length) ++m;
      if (m < p.size() && SameCode(project, p[m], plc, other)) {
        for (size_t t = i; t < m; ++t) record(p[t].address, 0, t, j);
        i = m;
      } else {
        record(net.address, other.address, i, j);
      }
      ++j;
    }
    ++i;
  }
  // Whatever the controller still has after the project's last network is its own.
  while (j < q.size() && count < kMaxNetDiffs) {
    record(0, q[j].address, i, j);
    ++j;
  }
  return count;
}

// Counts a differing byte for the area it lies in, with the bounds taken from the project image.
// Bytes inside the program are passed over because AlignNetworks reports those by network.
void ClassifyByteDiff(CompareResult& r, const TPLCMem& project, uint16_t cpuType, uint32_t a) {
  const bool newCpu = cpuType >= kNewCpuFamily;
  if (!project.IsNewLayout()) {
    // The older areas follow each other upwards: ROR, ladder, free space, comments, label vectors,
    // system block. ROR bits stand for words, and numbers past the map fall on its last bit.
    const uint32_t ror = project.GetRORHead(), ladder = project.GetLadderHead();
    const uint32_t docHead = project.GetDocHead(), vectorHead = project.GetVectorHead();
    if (In(a, kOldSysFirst, kOldSysLast))
      ++r.sysArch;
    else if (a >= ror && a < ladder)
      SetBit(r.rorBitmap, std::min<size_t>((a - ror) / 2, kRorBits - 1));
    else if (a >= ladder && a < project.ProgramEnd)
      return;
    else if (a >= project.ProgramEnd && a < docHead)
      ++r.otherArea;
    else if (a >= docHead && a < vectorHead)
      ++r.comments;
    else if (a >= vectorHead && a <= kOldVectorLast)
      ++r.lblVectors;
    return;
  }
  const NewAreas areas = AreasOf(project.OSVersion);
  if (a <= kNewSysEnd) {
    // On older CPU types the whole block counts as sysArch. On newer ones that is the remainder:
    // byte 300 lies in none of the special ranges and ends up there.
    if (newCpu && IsIgnoredSysByte(a)) return;
    if (newCpu && IsIntVectorByte(a))
      ++r.intVectors;
    else if (newCpu && IsSysSetByte(a))
      ++r.sysSet;
    else if (newCpu && IsSysUserByte(a))
      ++r.sysUser;
    else
      ++r.sysArch;
  } else if (In(a, kRorFirst, areas.rorEnd)) {
    // Two bytes share a register bit: 0xA802 and 0xA803 both set bit 1.
    SetBit(r.rorBitmap, (a - kRorFirst) / 2);
  } else if (a >= kNewProgram && a < project.ProgramEnd) {
    return;
  } else if (a >= project.ProgramEnd && a <= areas.programAreaEnd) {
    ++r.otherArea;
  } else if (In(a, areas.commentsFirst, 0xFFFF)) {
    ++r.comments;
  } else if (In(a, areas.lblFirst, kLblLast)) {
    ++r.lblVectors;
  }
}

std::vector<CommentEntry> ParseComments(const TPLCMem& image) {
  std::vector<CommentEntry> out;
  DocAreaRange area;
  if (!DocAreaOf(image, area)) return out;
  for (const DocEntry& e : ReadDocEntries(image, area)) {
    const uint32_t text = e.at + 3;
    // The text begins 3 bytes into the entry. Entries without text are left out, so an empty
    // comment equals a missing one, and the subtraction cannot wrap.
    if (e.textEnd > text) out.push_back({e.ref, text, e.textEnd - text});
  }
  return out;
}

// The result points into the list and is valid only as long as the list is unchanged. Of several
// entries with the same reference, the first is found.
const CommentEntry* FindComment(const std::vector<CommentEntry>& entries, uint16_t docRef) {
  const auto it = std::find_if(entries.begin(), entries.end(),
                               [docRef](const CommentEntry& e) { return e.docRef == docRef; });
  return it == entries.end() ? nullptr : &*it;
}

std::string CommentText(const TPLCMem& image, const CommentEntry* entry) {
  if (entry == nullptr) return {};
  // At most 16 bytes are shown; a null entry has already given an empty text.
  const uint32_t length = std::min<uint32_t>(entry->length, 16);
  return std::string(reinterpret_cast<const char*>(image.Image + entry->text), length);
}

int CompareComments(CompareResult& result, const TPLCMem& project, const TPLCMem& plc) {
  // Starts again from zero, so the count is of differing comments and not of bytes that
  // ClassifyByteDiff may have added.
  result.comments = 0;
  std::fill(std::begin(result.commentBitmap), std::end(result.commentBitmap), uint8_t(0));
  const std::vector<CommentEntry> mine = ParseComments(project), theirs = ParseComments(plc);
  const auto differs = [](const TPLCMem& a, const CommentEntry& x, const TPLCMem& b, const CommentEntry* y) {
    return y == nullptr || x.length != y->length ||
           std::memcmp(a.Image + x.text, b.Image + y->text, x.length) != 0;
  };
  for (const CommentEntry& e : mine)
    if (differs(project, e, plc, FindComment(theirs, e.docRef))) MarkComment(result, e.docRef);
  // The second pass finds the comments that only the controller has.
  for (const CommentEntry& e : theirs)
    if (differs(plc, e, project, FindComment(mine, e.docRef))) MarkComment(result, e.docRef);
  return result.comments;
}

void CompareImages(const CompareInput& in, CompareOutcome& out) {
  out = CompareOutcome{};
  CompareResult& r = out.result;
  // The project's start is used for both images, so the two lists begin at the same address.
  const uint32_t p0 = ProgramStartOf(in.project);
  uint32_t end = 0, projectEnd = 0, plcEnd = 0;
  out.projectMain = BuildNetList(in.project, p0, end);
  // The 2 steps over the word that ended the main list.
  out.projectSub = BuildNetList(in.project, end + 2, projectEnd);
  const std::vector<NetSpan> plcMain = BuildNetList(in.plc, p0, end);
  const std::vector<NetSpan> plcSub = BuildNetList(in.plc, end + 2, plcEnd);
  // Takes the longer program, so leftover code behind the shorter one is not counted byte by byte.
  const uint32_t programEnd = std::max(projectEnd, plcEnd);

  // The comment area is compared entry by entry below.
  const uint32_t docLow = std::min(in.project.GetDocHead(), in.plc.GetDocHead());
  const uint32_t docHigh =
      in.project.IsNewLayout() ? in.project.GetDocEnd() : uint32_t(in.project.GetVectorHead()) - 1;
  for (uint32_t i = 0; i < in.length; ++i) {
    const uint32_t a = in.start + i;
    if (a >= kImageEnd) break;
    // The program and the comments are compared by network and by entry, since one insertion would
    // shift all the bytes behind it.
    if (In(a, p0, programEnd) || In(a, docLow, docHigh)) continue;
    if (in.project.Image[a] == in.plc.Image[a]) continue;
    if (IsVectorAddressDiff(in.project, out, a)) continue;
    if (in.onByte) in.onByte(uint16_t(a), in.project.Image[a], in.plc.Image[a]);
    ClassifyByteDiff(r, in.project, in.cpuType, a);
    out.different = true;
  }
  // Must follow the byte loop, because it resets the comment count.
  if (CompareComments(r, in.project, in.plc) != 0) out.different = true;

  r.mainNets = AlignNetworks(in.project, out.projectMain, in.plc, plcMain, out.mainRecords);
  r.subNets = AlignNetworks(in.project, out.projectSub, in.plc, plcSub, out.subRecords);
  if (r.mainNets != 0 || r.subNets != 0) out.different = true;
  // Protected subroutines make the images count as different whatever their code. The count is set
  // to 0, so the entries already in subRecords are not to be used.
  if (in.subProtected) {
    r.subProtected = true;
    r.subNets = 0;
    out.different = true;
  }
}

}  // namespace plc_compare
