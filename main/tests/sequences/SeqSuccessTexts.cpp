/*
 * Sorts message texts into those that tell success and those that only look like it.
 * LooksLikeSuccess accepts a text with one of four words anywhere in it, while IsSuccessText goes
 * by the first table alone.
 */
#include "SeqSuccessTexts.h"

#include <QRegularExpression>
#include <algorithm>
#include <iterator>

#include "support/CommandFixture.h"

namespace sequences {

// clang-format off
const SuccessText kSuccessTexts[] = {
  {1061, "程序检查相同"},
  {1126, "已完成 %d 个编号替换!"},
  {1202, "系统初始化完成!"},
  {1210, "设定完成!"},
  {4000, "完成"},
  {4169, "PLC ID设定完成!"},
  {4172, "变更程序密码完成!"},
  {4175, "变更程序ID完成!"},
  {4322, "设定完成!"},
  {4355, "清除Flash完成!"},
  {4357, "烧录Flash完成!"},
  {4365, "清除MEMORY_PACK完成!"},
  {4367, "烧录MEMORY_PACK完成!"},
  {4414, "变更主程序密码完成!"},
  {4419, "变更数据密码完成!"},
  {4444, "备份完成!"},
  {4447, "还原完成!"},
  {4474, "通讯参数设定完成!"},
  {4478, "资料校正OK"},
  {6110, "传输(交易)成功"},
  {6150, "传输(交易)成功"},
  {6185, "单点定位完成"},
  {6200, "传输(交易)成功"},
  {6903, "完成汇入动作!"},
  {6905, "完成汇出动作!"},
};
// Counted here because the header declares the array without a length, so other files cannot take
// its size.
const size_t kSuccessTextCount = std::size(kSuccessTexts);

// Looking like success is what brings a text here; "未完成" contains "完成", for one.
const NoSuccess kNoSuccessTexts[] = {
  {1225, "a block left unfinished: a refusal to go offline cleanly"},
  {1226, "a block left unfinished: saving and editing refused"},
  {1227, "a download left unfinished"},
  {4453, "the controller runs with a syntax NOT_OK"},
  {4471, "参数设定未完成: the port settings refused"},
  {4483, "a memory pack with a syntax NOT_OK"},
  {4505, "reading the I/O units failed"},
};
const size_t kNoSuccessTextCount = std::size(kNoSuccessTexts);
// clang-format on

bool LooksLikeSuccess(const QString& text) {
  // Built once, at the first call.
  static const QRegularExpression pattern(QString::fromUtf8("完成|成功|相同|OK"));
  return pattern.match(text).hasMatch();
}

bool IsSuccessText(const QString& shown) {
  // Spaces around the text do not count, and %d matches a number: "已完成 12 个编号替换!" is entry 1126.
  const QString text = shown.trimmed();
  return std::any_of(std::begin(kSuccessTexts), std::end(kSuccessTexts),
                     [&text](const SuccessText& s) { return command_test::MatchesText(text, s.text); });
}

}  // namespace sequences
