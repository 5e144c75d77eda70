#pragma once
// A host for the section editing engine and the program model that records what
// they show and ask, with a link and a controller whose state the test sets.
#include <map>
#include <vector>

#include "editor/core/EditorHost.h"
#include "model/ModelHost.h"

namespace editor_test {

class EditorTestHost final : public EditorNotices,
                             public EditorFrame,
                             public ModelStatusBar,
                             public DetachedLink {
 public:
  struct Box {
    int text, caption, flags;
    bool operator==(const Box&) const = default;
  };

  EditorHost Editor() { return {this, this}; }
  // The model's host: status bar and link recorded here, the rest detached.
  ModelHost Model() {
    ModelHost h;
    h.statusBar = this;
    h.link = this;
    return h;
  }

  std::vector<Box> boxes;
  std::map<int, AnsiString> panels;
  std::vector<char> modified;  // change areas, in order
  int mnemonicHandovers = 0;
  bool lastDirective = false;
  bool debugMode = false;
  bool connected = false;
  bool running = false;

  int ShowMsgBox(int text, int caption, int flags) override {
    boxes.push_back({text, caption, flags});
    return 1;
  }
  void SetModified(bool, char area) override { modified.push_back(area); }
  bool DebugMode() const override { return debugMode; }
  bool IsRun() const override { return connected && running; }
  void NoteBlockDirective(bool directive, bool) override { lastDirective = directive; }
  void ShowMnemonicsOf(TTvSectionEdit*) override { ++mnemonicHandovers; }

  void SetPanelText(int panel, const AnsiString& text) override { panels[panel] = text; }

  bool Connected() const override { return connected; }
  bool Simulating() const override { return false; }
  uint16_t CPUType() const override { return 0x400; }
  uint8_t StatusByte(int index) const override { return index == 0 && running ? 1 : 0; }
};

}  // namespace editor_test
