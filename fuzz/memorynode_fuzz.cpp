// Memory-node records read from a stream (TMemoryNode, TvMNode10).
//
// Input: a script (a length byte and that many operation bytes), then the
// stream's bytes. Operations (low 3 bits; bit 3 = rewind): 0 GetData,
// 1 GetNode, 2 ReadDWord, 3 ReadWord, 4 ReadByte, 5 ReadAnsiString, 6 the
// node written by PutData and read back, 7 the same by PutNode.
//
// Contracts: GetData answers -1 or the length it took, GetNode also -2, and
// the node then holds exactly those bytes (Id set only on success); a short
// field raises EReadError and nothing else; a node written and read back is
// the same node.
#include <cstring>
#include <string>

#include "support/Contract.h"
#include "support/FuzzInput.h"
#include "tvmnode/MemoryNode.h"

namespace {

std::string NodeBytes(TMemoryNode& node) {
  return std::string(reinterpret_cast<const char*>(node.Stream->Memory()), size_t(node.Stream->GetSize()));
}

void CheckTaken(TMemoryNode& node, int result, int64_t remainingBefore, const char* what) {
  if (result < 0) return;
  if (node.Stream->GetSize() != result || node.Stream->GetPosition() != 0 || result > remainingBefore)
    fuzz::Fail(std::string(what) + " answers a length the node doesn't hold", std::to_string(result));
}

void Run(const uint8_t* data, size_t size) {
  fuzz::FuzzInput in(data, size);
  const std::string script = in.Text(in.U8());
  const std::string bytes = in.Rest();
  TMemoryStream source;
  if (!bytes.empty()) source.WriteBuffer(bytes.data(), int32_t(bytes.size()));
  source.SetPosition(0);
  TMemoryNode node;

  for (char op : script) {
    const bool rewind = op & 8;
    try {
      const int64_t remaining = source.GetSize() - (rewind ? 0 : source.GetPosition());
      switch (op & 7) {
        case 0:
          CheckTaken(node, node.GetData(&source, rewind), remaining, "GetData");
          break;
        case 1: {
          const int result = node.GetNode(&source, rewind);
          if (result < -2 || (result < 0 && node.Id != 0))
            fuzz::Fail("GetNode answers a bad result or Id", "");
          if (result == -1 && node.Stream->GetSize() != 0) fuzz::Fail("GetNode -1 keeps bytes", "");
          CheckTaken(node, result, remaining, "GetNode");
          break;
        }
        case 2:
          node.ReadDWord();
          break;
        case 3:
          node.ReadWord();
          break;
        case 4:
          node.ReadByte();
          break;
        case 5:
          node.ReadAnsiString();
          break;
        case 6: {
          TMemoryStream copy;
          node.PutData(&copy, rewind);
          TMemoryNode back;
          if (back.GetData(&copy, true) != node.Stream->GetSize() || NodeBytes(back) != NodeBytes(node))
            fuzz::Fail("a data block written and read back differs", "");
          break;
        }
        case 7: {
          TMemoryStream copy;
          const uint32_t id = uint32_t(op) * 0x01010101u;
          node.PutNode(&copy, id, rewind);
          TMemoryNode back;
          if (back.GetNode(&copy, true) != node.Stream->GetSize() || back.Id != id ||
              NodeBytes(back) != NodeBytes(node))
            fuzz::Fail("a tagged block written and read back differs", "");
          break;
        }
      }
    } catch (const EReadError&) {
      // A short source or node: the reader's documented refusal.
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunInput(data, size, Run);
}
