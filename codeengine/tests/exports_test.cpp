// Every export of the engine resolves by its underscored name from the built library.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quillcore/Quillcore18.h"

namespace {

// Checks the built shared library from two sides. The first test loads it at run time and looks up
// each name in this table, so a dropped or renamed export shows as a failed lookup. The second
// calls one export directly through its header declaration and looks at what it leaves in the
// caller's buffers. The two tests share no state and can run in either order.
const char* const kExports[] = {
    "_GetNetLen",          "_CodeTranNode",       "_NodeTranCode",      "_CheckNodePara",
    "_CheckNodeParaCR",    "_CheckFunPara",       "_CheckFunParaCR",    "_GetLadScrnExp",
    "_GetLadScrnCmpr",     "_GetLadRowExp",       "_GetLadRowCmpr",     "_GetLadColExp",
    "_GetLadColCmpr",      "_GetLadInsCont",      "_GetLadDelCont",     "_GetNetNMneLen",
    "_GetNetNMne",         "_ChkEditLimit",       "_GetEditLimitCR",    "_GetFunParaCR",
    "_GetNetNdLabStr",     "_GetNetMcLabStr",     "_GetNetNdCJLabStr",  "_GetNetMcCJLabStr",
    "_SetLadSysPara",      "_GetLadVer",          "_ChgLadV30ToV20",    "_ChgLadV20ToV30",
    "_GetLadHeadSyntax",   "_GetLadIsMAMBType",   "_GetSTPSyntax",      "_GetLadSyntax",
    "_GetLadSyntaxDta",    "_MovCodeToLadBuf",    "_MovCodeForSyntax",  "_GetUsedChk",
    "_GetSchStrMask",      "_GetSchNetNode",      "_GetPanoHintMsg",    "_GetChgTMRCode",
    "_GetParaStrToDisp",   "_GetParaStrToDispAR", "_SetPLCCode",        "_CheckReplaceRef",
    "_NetReplaceRef",      "_GetBreakCnt",        "_GetBreakAddress",   "_GetMPARACntPSONo",
    "_TranLadderVer",      "_CheckNodeParaEx",    "_CheckNodeParaCREx", "_CheckFunParaEx",
    "_CheckFunParaCREx",   "_GetPanoHintMsgEx",   "_TranLadderVerEx",   "_ChangeLabel",
    "_GetFunPaLen",        "_ChkFunPaC32Bits",    "_GetLBLVectAddrChk", "_ChkMCV30ToV40Del",
    "_ChgMCV30ToV40",      "_ChgMCV30ToV40Net",   "_GetMCNodePosMov",   "_GetRunEditSyntax",
    "_GetRunEditCdSyntax", "_ChkFunPaFloatMsg",   "_CorrectLadCode",    "_GetCrossRefViewT",
    "_CodeTranXYAddrTab",  "_CodeTranNodeEdit",
};
// Adding or removing a name means changing this count too, so the table cannot shrink unnoticed.
static_assert(std::size(kExports) == 70);

TEST(Exports, EverySymbolResolvesFromTheBuiltLibrary) {
  const std::string path = std::string(QUILLON_BIN_DIR) + "/libQuillcore18.so";
  // RTLD_NOW binds the library's undefined functions at load, so a missing dependency fails here
  // and dlerror names it.
  void* lib = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  // EXPECT lets the loop go on after a miss, so one run reports every absent name.
  for (const char* name : kExports) EXPECT_NE(dlsym(lib, name), nullptr) << name;
  dlclose(lib);
}

// A search where no network starts finds nothing and leaves both texts empty rather than
// as the caller's buffers held them.
TEST(Exports, SearchWithoutANetworkFindsNothing) {
  std::vector<uint16_t> image(32768, 0xFFFF);
  char text[1024], text2[64];
  // Filling both buffers with 'x' first means a zero in front can only have been written by the
  // call.
  const auto dirty = [&] {
    std::fill(std::begin(text), std::end(text), 'x');
    std::fill(std::begin(text2), std::end(text2), 'x');
  };
  dirty();
  int32_t row = 0, column = 0, index = 0;
  EXPECT_FALSE(GetSchNetNode(image.data(), 10, 0, 0, 0, "X0", 0, 0, &row, &column, &index, text, text2));
  EXPECT_EQ(text[0], '\0');
  EXPECT_EQ(text2[0], '\0');
}

}  // namespace
