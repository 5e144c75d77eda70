#pragma once
// A host for the program model that records what the model shows and asks, and
// plays a link whose state the test sets.
#include <cstdint>
#include <string>
#include <vector>

#include "model/ModelHost.h"

namespace model_test {

class RecordingHost final : public ModelMessageWindow,
                            public ModelNotices,
                            public ModelBusyCursor,
                            public ModelStatusBar,
                            public ModelLink {
 public:
  struct Line {
    uint32_t message;
    uint32_t position;
    AnsiString text;
  };

  ModelHost Host() { return {this, this, this, this, this}; }

  // What the model did, in order: "clear", "dock", "line", "message", "busy", "idle".
  std::vector<std::string> events;
  std::vector<Line> lines;
  std::vector<AnsiString> messages;
  std::vector<AnsiString> debugMessages;
  int busyDepth = 0;
  AnsiString panel6;

  bool connected = false;
  bool simulating = false;
  uint16_t cpuType = 0;
  uint8_t status[4] = {0, 0, 0, 0};
  int projectResets = 0;
  bool downloadFinishes = true;
  std::vector<std::string> linkCalls;

  void ClearCheckMessages() override { events.push_back("clear"); }
  void ShowDocked() override { events.push_back("dock"); }
  void AddMessage(uint32_t message, uint32_t position, int32_t, const AnsiString& text) override {
    events.push_back("line");
    lines.push_back({message, position, text});
  }
  void ShowMessage(const AnsiString& text) override {
    events.push_back("message");
    messages.push_back(text);
  }
  void ShowDebugMessage(const AnsiString& text) override { debugMessages.push_back(text); }
  void SetBusy(bool busy) override {
    busyDepth += busy ? 1 : -1;
    events.push_back(busy ? "busy" : "idle");
  }
  void SetPanelText(int panel, const AnsiString& text) override {
    if (panel == 6) panel6 = text;
  }
  bool Connected() const override { return connected; }
  bool Simulating() const override { return simulating; }
  uint16_t CPUType() const override { return cpuType; }
  uint8_t StatusByte(int index) const override { return index >= 0 && index < 4 ? status[index] : 0; }
  void ResetForProject() override { ++projectResets; }
  bool DownloadProgram() override {
    linkCalls.push_back("download");
    return downloadFinishes;
  }
  void AbandonDownload() override { linkCalls.push_back("abandon"); }
};

}  // namespace model_test
