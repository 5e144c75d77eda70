#pragma once
// Ladder to code: compiling the node rows of one or more networks into code words.

namespace quillcore {

struct Workspace;

// Compiles the workspace's rows [firstRow, endRow) network by network into its
// emitted code (high byte first); 0 or an error code. The rows get their network
// numbers, start addresses and flags.
int NodeTranNets(Workspace& ws, int firstRow, int endRow);

}  // namespace quillcore
