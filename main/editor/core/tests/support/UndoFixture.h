#pragma once
// A section editor inside one editor window, as the window list sees it: the
// window's edit commands and network operations on the real engine and model,
// the window list's Delete and Undo over that window, and the main window's
// commands that set the command kind and the undo records before calling in.
#include <memory>
#include <vector>

#include "editor/core/EditCommands.h"
#include "editor/core/NetCommands.h"
#include "editor/core/WindowListUndo.h"
#include "support/SectionFixture.h"
#include "tvutil/MsgBox.h"

namespace editor_test {

// ORG X0 and contacts in series on each row, the rows joined by ORB, OUT Y0:
// rows x (contacts + 1) words.
inline Words BlockNet(int rows, int contacts) {
  Words w;
  for (int r = 0; r < rows; ++r) {
    w.push_back(uint16_t((r == 0 ? 0x4000 : 0x6000) | (r * 10)));
    for (int i = 1; i < contacts; ++i) w.push_back(uint16_t(0x8000 | (r * 10 + i)));
    if (r > 0) w.push_back(0xE400);
  }
  w.push_back(0xC100);
  return w;
}

// The one window: its tab and refreshes counted; the list sees it as active
// unless told otherwise.
class OneWindow final : public EditCommandWindow, public UndoWindows {
 public:
  OneWindow(TTvSectionEdit& edit, const EditorHost& host, TTvPLC& plc)
      : edit_(edit), commands(*this, host, plc), net(*this, commands, host, plc) {}

 private:
  TTvSectionEdit& edit_;

 public:
  bool active = true;
  int tab = 0;
  int refreshes = 0, treeRefreshes = 0;
  TEditCommands commands;
  TNetCommands net;

  TTvSectionEdit* CurrentEdit() override { return edit_.Section != nullptr ? &edit_ : nullptr; }
  int SelectedTab() const override { return tab; }
  bool RunElementDialog(uint8_t&, uint16_t&, const AnsiString&, bool) override { return false; }
  void RefreshAll() override { ++refreshes; }
  void RefreshProjectTree() override { ++treeRefreshes; }

  TNetCommands* ActiveWindow() override { return active ? &net : nullptr; }
  bool GotoNet(TTvSection* unit, int index, int column, int row) override {
    if (!active) return false;
    edit_.SetSection(unit);
    edit_.UpdateViewSize();
    return net.GotoNet(index, column, row);
  }
  void RefreshAll(bool) override { ++refreshes; }
};

class UndoFixture : public SectionFixture {
 protected:
  void SetUp() override {
    SectionFixture::SetUp();
    window = std::make_unique<OneWindow>(*edit, host.Editor(), *plc);
    list = std::make_unique<TWindowListUndo>(*window, host.Editor(), *plc);
    host.answers[4402] = IDYES;
  }

  // The main window's commands, as they set the kind and records around the call.
  bool AddNets(bool below, int count) {
    plc->EditCommandKind = 16;
    window->net.PrepareNetCommand();
    TNetCommandRecord& r = plc->NetCommandRecord;
    r.AddedCount = uint16_t(count);
    r.Below = below;
    const bool done = below ? window->net.AddNetsBelow(count) : window->net.AddNetsAbove(count);
    plc->EditCommandKind = 0;
    return done;
  }
  bool DeleteSelection() {
    plc->EditCommandKind = 14;
    window->net.PrepareNetCommand();
    list->SaveDeletedNets();
    const bool done = list->Delete();
    plc->EditCommandKind = 0;
    return done;
  }
  // A command of that kind around one edit of the section editor.
  template <class Edit>
  bool Command(uint8_t kind, Edit edit) {
    plc->EditCommandKind = kind;
    const bool done = edit();
    plc->EditCommandKind = 0;
    return done;
  }

  std::unique_ptr<OneWindow> window;
  std::unique_ptr<TWindowListUndo> list;
};

}  // namespace editor_test
