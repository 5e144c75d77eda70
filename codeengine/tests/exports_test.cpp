// Every export of the engine resolves by its underscored name from the built library.
#include <dlfcn.h>

#include <gtest/gtest.h>

#include <string>

namespace {

const char* const kExports[] = {
    "_GetNetLen",         "_CodeTranNode",      "_NodeTranCode",      "_CheckNodePara",
    "_CheckNodeParaCR",   "_CheckFunPara",      "_CheckFunParaCR",    "_GetLadScrnExp",
    "_GetLadScrnCmpr",    "_GetLadRowExp",      "_GetLadRowCmpr",     "_GetLadColExp",
    "_GetLadColCmpr",     "_GetLadInsCont",     "_GetLadDelCont",     "_GetNetNMneLen",
    "_GetNetNMne",        "_ChkEditLimit",      "_GetEditLimitCR",    "_GetFunParaCR",
    "_GetNetNdLabStr",    "_GetNetMcLabStr",    "_GetNetNdCJLabStr",  "_GetNetMcCJLabStr",
    "_SetLadSysPara",     "_GetLadVer",         "_ChgLadV30ToV20",    "_ChgLadV20ToV30",
    "_GetLadHeadSyntax",  "_GetLadIsMAMBType",  "_GetSTPSyntax",      "_GetLadSyntax",
    "_GetLadSyntaxDta",   "_MovCodeToLadBuf",   "_MovCodeForSyntax",  "_GetUsedChk",
    "_GetSchStrMask",     "_GetSchNetNode",     "_GetPanoHintMsg",    "_GetChgTMRCode",
    "_GetParaStrToDisp",  "_GetParaStrToDispAR", "_SetPLCCode",       "_CheckReplaceRef",
    "_NetReplaceRef",     "_GetBreakCnt",       "_GetBreakAddress",   "_GetMPARACntPSONo",
    "_TranLadderVer",     "_CheckNodeParaEx",   "_CheckNodeParaCREx", "_CheckFunParaEx",
    "_CheckFunParaCREx",  "_GetPanoHintMsgEx",  "_TranLadderVerEx",   "_ChangeLabel",
    "_GetFunPaLen",       "_ChkFunPaC32Bits",   "_GetLBLVectAddrChk", "_ChkMCV30ToV40Del",
    "_ChgMCV30ToV40",     "_ChgMCV30ToV40Net",  "_GetMCNodePosMov",   "_GetRunEditSyntax",
    "_GetRunEditCdSyntax", "_ChkFunPaFloatMsg", "_CorrectLadCode",    "_GetCrossRefViewT",
    "_CodeTranXYAddrTab",
};
static_assert(std::size(kExports) == 69);

TEST(Exports, EverySymbolResolvesFromTheBuiltLibrary) {
  const std::string path = std::string(QUILLON_BIN_DIR) + "/libQuillcore18.so";
  void* lib = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  for (const char* name : kExports) EXPECT_NE(dlsym(lib, name), nullptr) << name;
  dlclose(lib);
}

}  // namespace
