#pragma once
// TFormDockInstCode "助忆码": the dock page that lists the mnemonics of the
// network under the ladder editor's cursor and follows the cursor from
// network to network. The list is rebuilt only when the network or its code
// changed; while the page is hidden nothing is listed, and showing it lists
// the current network at once.
#include <cstdint>

#include "widgets/dock/TFormDock.h"

class QListWidget;
class TTvNet;
class TTvSectionEdit;

class TFormDockInstCode : public TFormDock {
 public:
  explicit TFormDockInstCode(QWidget* parent = nullptr);
  // Saves the page's position and size.
  ~TFormDockInstCode() override;

  QListWidget* ListBoxCode = nullptr;     // several lines selectable
  TTvSectionEdit* SectionEdit = nullptr;  // whose current network is shown; not owned
  const TTvNet* ShownNet = nullptr;       // listed last; only compared, never read
  uint8_t ShownCode[256];                 // its code as it was listed

  // The editor shows another unit, moved its cursor, or closed (null).
  void SetSectionEdit(TTvSectionEdit* edit);
  // Brings the list up to date with SectionEdit's current network; false
  // when there is none to list or the engine could not list it (the lines
  // shown stay).
  bool Refresh();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Forget();

  uint16_t shownStart_ = 0;  // the first line number ShownNet was listed with
};

// Made at start-up, kept until the program ends.
extern TFormDockInstCode* FormDockInstCode;
