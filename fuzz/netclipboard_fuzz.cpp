// The network clipboard's records as another program may have left them
// (ParseNetClipboardRecords, QuillonEditorCore).
//
// Input: the bytes behind the block's length word.
//
// Contracts: reading stays inside the bytes; every network read has at most
// 256 code bytes and a comment without a 0 byte; the networks read, written
// again as a block and read back, are the same networks in the same order,
// and that block reads without damage or skipped records.
#include <cstring>
#include <string>
#include <vector>

#include "editor/core/NetClipboard.h"
#include "model/ImageBytes.h"
#include "support/Contract.h"

namespace {

void Run(const uint8_t* data, size_t size) {
  const TNetClipContents read = ParseNetClipboardRecords(data, size);
  std::vector<TTvNet> nets(read.Nets.size());
  std::vector<const TTvNet*> list;
  for (size_t i = 0; i < read.Nets.size(); ++i) {
    const TClipNet& n = read.Nets[i];
    fuzz::Check(n.Code.size() <= size_t(TTvNet::kMaxCode), "a network with more than 256 code bytes");
    fuzz::Check(n.Comment.find('\0') == AnsiString::npos, "a comment holding a 0 byte");
    if (!n.Code.empty()) std::memcpy(nets[i].Code, n.Code.data(), n.Code.size());
    nets[i].Length = uint16_t(n.Code.size());
    nets[i].Comment = n.Comment;
    list.push_back(&nets[i]);
  }
  // Written last first: reversed, they come back in the order read.
  std::vector<const TTvNet*> reversed(list.rbegin(), list.rend());
  const std::vector<uint8_t> block = BuildNetClipboardData(reversed);
  fuzz::Check(block.size() >= 4 && ReadDWordLE(block.data()) == block.size() - 4,
              "a block whose length word is wrong");
  const TNetClipContents again = ParseNetClipboardRecords(block.data() + 4, block.size() - 4);
  fuzz::Check(!again.Damaged && again.Skipped == 0, "a written block reads as damaged");
  fuzz::Check(again.Nets.size() == read.Nets.size(), "a written block holds another number of networks");
  for (size_t i = 0; i < again.Nets.size(); ++i)
    if (again.Nets[i].Code != read.Nets[i].Code || again.Nets[i].Comment != read.Nets[i].Comment)
      fuzz::Fail("a network written and read back differs", std::to_string(i));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunInput(data, size, Run);
}
