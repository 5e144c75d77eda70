#pragma once
// TFormSchPLCSTs: finds which stations answer on a multi-drop serial line and
// lets the user pick one for the connection manager's selected profile. It
// keeps a default set of stations (edited here, saved to and loaded from
// station files, rebuilt from the last check), the last check's results and
// the chosen station in the settings store.
#include <QDialog>

#include "link/core/StationSets.h"

class LinkManagerHost;
class QFileDialog;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTreeWidget;
class TFormLink;
class TFormSchPLCSer;

class TFormSchPLCSTs : public QDialog {
 public:
  // The check opens links through host, on the profile selected in manager,
  // with the station range and timing asked in search.
  TFormSchPLCSTs(LinkManagerHost& host, TFormLink& manager, TFormSchPLCSer& search, QWidget* owner = nullptr);
  ~TFormSchPLCSTs() override;

  TStationSet DefaultSet{};  // 1: in the default set
  TStationSet ScanResult{};  // 0 silent, 1 answered, 2 questionable
  int SelectedStation = 0;   // 0: none chosen

  QGroupBox* GroupBox1;
  QListWidget* CheckListBox;  // "1" to "254"
  QPushButton* ButtonRstAll;
  QPushButton* ButtonSetAll;
  QPushButton* ButtonLoadSTs;
  QPushButton* ButtonSaveSTs;
  QGroupBox* GroupBox2;
  QLabel* LabelSelectSTNo;
  QTreeWidget* ListView;
  QPushButton* ButtonSTsCheck;
  QPushButton* ButtonRefashDef;
  QPushButton* BitBtnOK;
  QPushButton* BitBtnCancel;
  QPushButton* BitBtnHelp;  // "辅助(&H)": the window has no help topic
  QFileDialog* OpenDialogSTs;
  QFileDialog* SaveDialogSTs;

  void LoadSettings();
  void SaveSettings();
  void FormActivate();
  void FillDefaultList();
  void FillResultList();
  // Takes entry index's check mark into the default set (station index + 1).
  void CheckListBoxClick(int index);
  void ButtonRstAllClick();
  void ButtonSetAllClick();
  void ButtonRefashDefClick();
  void ListViewClick();
  void ListViewDblClick();
  void ButtonSaveSTsClick();
  void ButtonLoadSTsClick();
  void ButtonSTsCheckClick();
  // Probes each station of the search window's range on the selected
  // profile, under the progress window; the profile's line settings and the
  // clock period come back afterwards.
  void CheckStations();
  void TvBtnPanel1OkClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  LinkManagerHost& host_;
  TFormLink& manager_;
  TFormSchPLCSer& search_;
  bool placed_ = false;  // a stored position, or shown in this run
};

extern TFormSchPLCSTs* FormSchPLCSTs;
