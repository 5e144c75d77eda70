// The one workspace of the exports: the engine's process-wide working buffers.
#include "frame/Workspace.h"

namespace quillcore {

namespace {
Workspace gWorkspace;
}  // namespace

Workspace& EngineWorkspace() { return gWorkspace; }

}  // namespace quillcore
