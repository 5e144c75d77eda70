/*
 * Fills the gaps in an EditorHost, so that users of the completed copy can call its parts without
 * testing them for null. CompleteEditorHost copies the struct and points each null part at one
 * detached object of this file; parts that were given stay as they are. The detached objects hold
 * no data, so one instance of each can serve several editors at once.
 */
#include "editor/core/EditorHost.h"

namespace {

// The value of IDOK in Win32, so a caller that compares the answer with IDOK goes on.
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
  bool RedrawSuspended() const override { return false; }
  void RefreshProgramNodes() override {}
};

class DetachedSimulator final : public EditorSimulator {
 public:
  bool IsSimuFunctionSupported(uint8_t) const override { return true; }
  bool IsStepStopIn(const TTvNet&) const override { return false; }
  // Leaves column and row unwritten, so the result must be tested before they are read.
  bool StopPosition(int&, int&) const override { return false; }
  bool IsBreakHitIn(const TTvNet&) const override { return false; }
  bool FindDisabledBreakPoint(const TTvNet&) const override { return false; }
  bool FindBreakPoint(const TTvNet&) const override { return false; }
};

class DetachedGate final : public EditorGate {
 public:
  bool BlockPending() const override { return false; }
  bool BlockDeleting() const override { return false; }
  bool ControllerAllowsEdit() override { return true; }
  bool CheckRunEdit(bool, bool) override { return true; }
};

class DetachedTables final : public EditorTables {
 public:
  AnsiString FindByTypeRef(uint32_t, const AnsiString&) override { return {}; }
  void SetTableParameter(const AnsiString&, uint16_t) override {}
  void OpenTableEditor(const AnsiString&, const AnsiString&) override {}
  void AddTable(uint32_t, const AnsiString&, uint16_t, const AnsiString&, bool) override {}
  void AddInstructionTable(uint32_t, const AnsiString&, uint16_t, const AnsiString&) override {}
};

class DetachedLinkControl final : public EditorLinkControl {
 public:
  void CloseLink() override {}
  void SetLinkState(int) override {}
  void SetRunPopups(bool) override {}
};

// These live until the program ends and belong to no host: a holder must not delete them.
DetachedNotices gDetachedNotices;
DetachedTables gDetachedTables;
DetachedLinkControl gDetachedLinkControl;
DetachedFrame gDetachedFrame;
DetachedSimulator gDetachedSimulator;
DetachedGate gDetachedGate;

}  // namespace

int EditorNotices::ShowTextBox(const AnsiString&, const AnsiString&, int) { return kOk; }

// Works on a copy, so a part set in the caller's struct later does not reach it. A pointer added
// to EditorHost needs its own line here, or it stays null.
EditorHost CompleteEditorHost(const EditorHost& host) {
  EditorHost h = host;
  if (h.notices == nullptr) h.notices = &gDetachedNotices;
  if (h.frame == nullptr) h.frame = &gDetachedFrame;
  if (h.simulator == nullptr) h.simulator = &gDetachedSimulator;
  if (h.gate == nullptr) h.gate = &gDetachedGate;
  if (h.tables == nullptr) h.tables = &gDetachedTables;
  if (h.linkControl == nullptr) h.linkControl = &gDetachedLinkControl;
  return h;
}
