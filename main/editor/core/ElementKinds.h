#pragma once
// The element kinds of the element dialog: the eight contacts and coils it
// handles with their pictures, menu items and keys, and the check of an
// operand text against a kind.
#include <array>
#include <cstddef>
#include <cstdint>

// One kind the dialog handles, in the order its kind button steps through them.
struct TElementKindRow {
  uint8_t kind;         // TCellKind
  int image;            // picture in the dialog's image list
  const char* item;     // pop-up menu item
  const char* caption;  // its text (UTF-8)
  char key;             // the letter that selects it in the name field
};

// clang-format off
inline constexpr std::array<TElementKindRow, 8> kElementKinds = {{
  // kind image item         caption             key
  {3,    1,    "PMGateA",    "A 接点",           'A'},
  {4,    2,    "PMGateB",    "B 接點",           'B'},
  {5,    3,    "PMGateTU",   "上微分接点",       'U'},
  {6,    4,    "PMGateTD",   "下微分接点",       'D'},
  {7,    5,    "PMOut",      "线圈输出",         'O'},
  {8,    6,    "PMOutNot",   "线圈反相输出",     'Q'},
  {18,   9,    "PMOutSet",   "线圈设定",         'E'},
  {19,   10,   "PMOutRst",   "复归线圈",         'R'},
}};

// Picture of each kind 0..19 (-1: none), and the kind of each picture 0..10;
// pictures 7 and 8 are the expand and help buttons'.
inline constexpr std::array<int32_t, 20> kKindToImage = {
  -1, -1, -1, 1, 2, 3, 4, 5, 6, -1, -1, -1, -1, -1, -1, -1, -1, -1, 9, 10};
inline constexpr std::array<int32_t, 11> kImageToKind = {0, 3, 4, 5, 6, 7, 8, -1, -1, 18, 19};
// clang-format on

inline constexpr int kExpandImage = 7;
inline constexpr int kHelpImage = 8;
inline constexpr int kElementImageCount = 11;

// The two tables and the rows agree with each other.
consteval bool ElementKindTablesAgree() {
  for (const TElementKindRow& row : kElementKinds)
    if (kKindToImage[row.kind] != row.image || kImageToKind[std::size_t(row.image)] != row.kind) return false;
  int pictured = 0;
  for (int32_t image : kKindToImage) pictured += image >= 0;
  return pictured == int(kElementKinds.size());
}
static_assert(ElementKindTablesAgree());

// The picture of a kind; -1 for a kind the dialog does not handle.
int ElementImageOf(int kind);
// The kind after this one in the button's order: from the reset coil, and
// from any kind outside the eight, back to the A contact.
int NextElementKind(int kind);
// The kind an upper-case letter selects; -1 for another letter.
int ElementKindOfKey(char key);
// The operand types a kind accepts: contacts X, Y, M, S, T and C (contacts
// and values, 32-bit C values); coils Y, M and S; other kinds nothing.
bool IsTypeAllowedForKind(int kind, unsigned char type);

// The controller parameters an operand is checked under.
struct TLadderParams {
  uint8_t model;
  uint16_t os;
  uint8_t flags;
};

// The live check of an operand text for a kind: it parses, the code engine
// accepts it for the kind under the parameters, its type suits the kind and
// it prints back; canonical (16 bytes at least) then holds the printed form.
bool CheckElementText(const char* text, int kind, const TLadderParams& params, char* canonical);
