#pragma once
// The order of a check's findings and the cells of their instructions.

namespace quillcore {

struct Workspace;

// Sorts the stored findings by place (for one place, a greater message number ahead of
// a smaller one where the selection meets it), then moves errors ahead of warnings.
// Text columns and cells move with their findings.
void SortFindings(Workspace& ws);

// Fills the cell (row in byte 0, column in byte 1) of every finding whose place lies in a
// network of the loaded program; others keep zero. Decodes the networks that hold
// findings into the workspace's rows.
void LocateFindingCells(Workspace& ws);

}  // namespace quillcore
