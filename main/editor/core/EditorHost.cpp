#include "editor/core/EditorHost.h"

namespace {

constexpr int kOk = 1;

class DetachedNotices final : public EditorNotices {
 public:
  int ShowMsgBox(int, int, int) override { return kOk; }
};

class DetachedFrame final : public EditorFrame {
 public:
  void SetModified(bool, char) override {}
  bool DebugMode() const override { return false; }
  bool IsRun() const override { return false; }
  void NoteBlockDirective(bool, bool) override {}
  void ShowMnemonicsOf(TTvSectionEdit*) override {}
};

DetachedNotices gDetachedNotices;
DetachedFrame gDetachedFrame;

}  // namespace

EditorHost CompleteEditorHost(const EditorHost& host) {
  EditorHost h = host;
  if (h.notices == nullptr) h.notices = &gDetachedNotices;
  if (h.frame == nullptr) h.frame = &gDetachedFrame;
  return h;
}
