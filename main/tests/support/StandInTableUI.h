#pragma once
// The program's header dialog with an editor that stands in for a kind's
// editor the program has no maker for: it records the table it was opened on, fills it with
// the words the test gives and closes with OK or Cancel as the test says.
#include <string>
#include <vector>

#include "tables/FormTableUI.h"
#include "tables/core/TTableInf.h"

class StandInTableUI final : public TTableUI {
 public:
  bool ShowHeaderDialog(TTableInf& table, const AnsiString& ref) override {
    return real.ShowHeaderDialog(table, ref);
  }
  bool ShowEditor(TTableInf& table) override {
    edited.push_back(table.Name + " os " + std::to_string(table.OSVersion) + " [" + table.MonitorRef + "]");
    if (ok && !words.empty()) {
      StoreRecordWords(table.Data, words);
      StoreRecordWords(table.Source, words);
    }
    return ok;
  }
  void ReadTableData(TTableInf& table, bool fromPLC) override { real.ReadTableData(table, fromPLC); }

  FormTableUI real;
  bool ok = true;
  std::vector<uint16_t> words;      // the content the editor leaves, none to keep the table's
  std::vector<std::string> edited;  // name, OS version and result registers of each table opened
};
