#include "model/Lzss.h"

#include <array>
#include <memory>

namespace {

constexpr int kRing = 4096;        // ring buffer size
constexpr int kMaxMatch = 18;      // longest match
constexpr int kThreshold = 2;      // a match must be longer than this
constexpr int kNil = kRing;        // "no node"
constexpr int kRoots = kRing + 1;  // the 256 tree roots follow kNil
constexpr int kSplayAfter = 30;    // an insertion this deep splays the new node up
constexpr int kFirstWrite = kRing - kMaxMatch;

// The encoder's ring and its binary search trees, one tree per first byte.
// Node r stands for the kMaxMatch bytes at ring position r; the slots
// kRoots + b hold the root of tree b in rson.
class Encoder {
 public:
  Encoder() {
    for (int i = kRoots; i < kRoots + 256; ++i) rson_[i] = kNil;
    for (int i = 0; i < kRing; ++i) dad_[i] = kNil;
  }

  std::vector<uint8_t> Run(const uint8_t* in, size_t size) {
    std::vector<uint8_t> out;
    if (size == 0) return out;
    out.reserve(size / 2 + 16);
    size_t next = 0;
    int s = 0, r = kFirstWrite, len = 0;
    for (; len < kMaxMatch && next < size; ++len) text_[r + len] = in[next++];
    for (int i = 1; i <= kMaxMatch; ++i) InsertNode(r - i);
    InsertNode(r);

    std::array<uint8_t, 17> group{};
    int used = 1;
    uint8_t mask = 1;
    do {
      if (matchLength_ > len) matchLength_ = len;
      if (matchLength_ <= kThreshold) {
        matchLength_ = 1;
        group[0] |= mask;
        group[used++] = text_[r];
      } else {
        group[used++] = uint8_t(matchPosition_);
        group[used++] = uint8_t(((matchPosition_ >> 4) & 0xF0) | (matchLength_ - (kThreshold + 1)));
      }
      mask = uint8_t(mask << 1);
      if (mask == 0) {
        out.insert(out.end(), group.begin(), group.begin() + used);
        group[0] = 0;
        used = 1;
        mask = 1;
      }
      int last = matchLength_, i = 0;
      for (; i < last && next < size; ++i) {
        uint8_t c = in[next++];
        DeleteNode(s);
        text_[s] = c;
        if (s < kMaxMatch - 1) text_[s + kRing] = c;  // mirror for keys that wrap
        s = (s + 1) & (kRing - 1);
        r = (r + 1) & (kRing - 1);
        InsertNode(r);
      }
      for (; i < last; ++i) {
        DeleteNode(s);
        s = (s + 1) & (kRing - 1);
        r = (r + 1) & (kRing - 1);
        if (--len) InsertNode(r);
      }
    } while (len > 0);
    out.insert(out.end(), group.begin(), group.begin() + used);
    return out;
  }

 private:
  // Puts node r into its tree and finds the longest match for its bytes.
  void InsertNode(int r) {
    const uint8_t* key = &text_[r];
    int p = kRoots + key[0];
    int cmp = 1, visited = 0;
    rson_[r] = lson_[r] = kNil;
    matchLength_ = 0;
    for (;;) {
      if (cmp >= 0) {
        if (rson_[p] == kNil) {
          rson_[p] = r;
          dad_[r] = p;
          break;
        }
        p = rson_[p];
      } else {
        if (lson_[p] == kNil) {
          lson_[p] = r;
          dad_[r] = p;
          break;
        }
        p = lson_[p];
      }
      ++visited;
      int i = 1;
      for (; i < kMaxMatch; ++i)
        if ((cmp = key[i] - text_[p + i]) != 0) break;
      if (i > matchLength_) {
        matchPosition_ = p;
        matchLength_ = i;
        if (matchLength_ >= kMaxMatch) {
          ReplaceNode(p, r);
          break;
        }
      }
    }
    if (visited >= kSplayAfter) Splay(r);
  }

  // r takes the place of p, which leaves the tree (same bytes, newer position).
  void ReplaceNode(int p, int r) {
    dad_[r] = dad_[p];
    lson_[r] = lson_[p];
    rson_[r] = rson_[p];
    dad_[lson_[p]] = r;
    dad_[rson_[p]] = r;
    if (rson_[dad_[p]] == p)
      rson_[dad_[p]] = r;
    else
      lson_[dad_[p]] = r;
    dad_[p] = kNil;
  }

  void DeleteNode(int p) {
    if (dad_[p] == kNil) return;
    int q;
    if (rson_[p] == kNil) {
      q = lson_[p];
    } else if (lson_[p] == kNil) {
      q = rson_[p];
    } else {
      q = lson_[p];
      if (rson_[q] != kNil) {
        do q = rson_[q];
        while (rson_[q] != kNil);
        rson_[dad_[q]] = lson_[q];
        dad_[lson_[q]] = dad_[q];
        lson_[q] = lson_[p];
        dad_[lson_[p]] = q;
      }
      rson_[q] = rson_[p];
      dad_[rson_[p]] = q;
    }
    dad_[q] = dad_[p];
    if (rson_[dad_[p]] == p)
      rson_[dad_[p]] = q;
    else
      lson_[dad_[p]] = q;
    dad_[p] = kNil;
  }

  static bool IsRootSlot(int n) { return n >= kRoots; }

  // Lifts x above its parent, keeping the in-order sequence.
  void Rotate(int x) {
    int p = dad_[x], g = dad_[p];
    if (lson_[p] == x) {
      lson_[p] = rson_[x];
      dad_[rson_[x]] = p;
      rson_[x] = p;
    } else {
      rson_[p] = lson_[x];
      dad_[lson_[x]] = p;
      lson_[x] = p;
    }
    dad_[p] = x;
    dad_[x] = g;
    if (IsRootSlot(g) || rson_[g] == p)
      rson_[g] = x;
    else
      lson_[g] = x;
  }

  // Zig, zig-zig and zig-zag steps until x is the root of its tree.
  void Splay(int x) {
    while (!IsRootSlot(dad_[x])) {
      int p = dad_[x], g = dad_[p];
      if (IsRootSlot(g)) {
        Rotate(x);
      } else if ((lson_[p] == x) == (lson_[g] == p)) {
        Rotate(p);
        Rotate(x);
      } else {
        Rotate(x);
        Rotate(x);
      }
    }
  }

  std::array<uint8_t, kRing + kMaxMatch - 1> text_{};
  std::array<int, kRoots + 256> lson_{}, rson_{}, dad_{};
  int matchPosition_ = 0, matchLength_ = 0;
};

}  // namespace

std::vector<uint8_t> LzssEncode(const uint8_t* data, size_t size) {
  auto encoder = std::make_unique<Encoder>();
  return encoder->Run(data, size);
}

std::vector<uint8_t> LzssDecode(const uint8_t* data, size_t size) {
  std::vector<uint8_t> out;
  out.reserve(size * 2);
  std::array<uint8_t, kRing> ring{};
  int r = kFirstWrite;
  unsigned flags = 0;
  size_t pos = 0;
  for (;;) {
    flags >>= 1;
    if ((flags & 0x100) == 0) {
      if (pos >= size) break;
      flags = data[pos++] | 0xFF00u;
    }
    if (flags & 1) {
      if (pos >= size) break;
      uint8_t c = data[pos++];
      out.push_back(c);
      ring[size_t(r)] = c;
      r = (r + 1) & (kRing - 1);
    } else {
      if (pos + 1 >= size) break;
      int i = data[pos] | ((data[pos + 1] & 0xF0) << 4);
      int j = (data[pos + 1] & 0x0F) + kThreshold;
      pos += 2;
      for (int k = 0; k <= j; ++k) {
        uint8_t c = ring[size_t((i + k) & (kRing - 1))];
        out.push_back(c);
        ring[size_t(r)] = c;
        r = (r + 1) & (kRing - 1);
      }
    }
  }
  return out;
}
