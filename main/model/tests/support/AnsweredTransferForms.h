#pragma once
// The transfer forms of a model test: the program password dialog answered
// from a queue (empty: cancelled) and recorded, no transfer window.
#include <deque>
#include <string>
#include <vector>

#include "model/TTvPLC.h"

namespace model_test {

struct AnsweredTransferForms final : ModelTransferForms {
  std::deque<AnsiString> answers;  // empty: cancelled
  std::vector<std::string> asked;  // "<caption>/<length>"
  int modified = 0;
  bool AskProgramPassword(int captionId, int maxLength, AnsiString& text) override {
    asked.push_back(std::to_string(captionId) + "/" + std::to_string(maxLength));
    if (answers.empty()) return false;
    text = answers.front();
    answers.pop_front();
    return true;
  }
  int RunTransferWindow() override { return -1; }
  void SetProjectModified(uint8_t) override { ++modified; }
};

}  // namespace model_test
