#pragma once
// TFormDockProjView: the project tree, the dock page "专案管理": the root, 23
// fixed branches (configuration, program areas, tables by kind, comments,
// status pages, the I/O numbering of project and PLC) and the project's units,
// labelled and step networks, tables, status pages and module lines. Units,
// tables and pages are renamed in place; the context menu offers the
// commands of the branch, forwarding to the main window's actions.
//
// Every node carries its picture number (also its kind) and, for units,
// tables and pages, the name of its entry, which commands look it up by.
#include <QIcon>
#include <vector>

#include "platform/AnsiString.h"
#include "widgets/dock/TFormDock.h"

class QAction;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

class TFormDockProjView : public TFormDock {
  Q_OBJECT
 public:
  static constexpr int kFixedNodes = 24;  // the root and 23 fixed nodes

  explicit TFormDockProjView(QWidget* parent = nullptr);
  ~TFormDockProjView() override;

  QTreeWidget* TreeView = nullptr;
  std::vector<QIcon> ImageList;  // the node pictures by number
  QMenu* PopupMenu = nullptr;
  QAction* ActionRename = nullptr;
  QList<QAction*> ForwardActions;  // in the order of their table

  // --- data of a node ---
  static int ImageOf(const QTreeWidgetItem* node);
  // Sets the node's picture number and its picture from ImageList.
  void SetImage(QTreeWidgetItem* node, int image) const;
  // The fixed index of a fixed node, -1 for others.
  static int FixedIndexOf(const QTreeWidgetItem* node);
  // The name of the node's entry (unit, table, page), GBK bytes.
  static AnsiString EntryName(const QTreeWidgetItem* node);
  // The unit or network a node stands for, null for others.
  static void* ObjectOf(const QTreeWidgetItem* node);
  // The picture of a label node: 48 for a system vector's name, else 46.
  static int LabelImage(const AnsiString& label);
  // Depth below the root (the root is 0).
  static int Level(const QTreeWidgetItem* node);

  // --- operations ---
  bool NewTree(const AnsiString& rootText);
  void ClearTree();
  void SetRootText(const AnsiString& text);
  QTreeWidgetItem* FindFixedNode(int index) const;
  void RefreshProgramNodes();
  void RefreshTableNodes();
  void RefreshStatusPageNodes();
  void AddModuleNode(bool plcList, bool mainUnit, const AnsiString& line);
  void ClearModuleNodes(bool plcList);
  void SelectModuleList(bool plcList);
  bool HasProjectModules() const;
  // True when the project list differs from a non-empty PLC list; with mark
  // the differing project nodes and the list node get their pictures.
  bool CompareModuleLists(bool mark, bool& analogDifference);
  void MarkUnknownModules(bool withPLCList);
  void ResetProjectModulesMark();
  void MarkPLCModulesVersion();
  // True when a '.' in the first length bytes of text is followed by one of
  // the analog-module names of the naming table.
  static bool IsAnalogModuleText(const char* text, int length);

  // --- handlers ---
  void FormCreate() {}
  void FormDestroy() {}
  void TreeViewChange(QTreeWidgetItem* node);
  void TreeViewDblClick();
  // The in-place edit of node ended with text; a refused name puts the old
  // caption back into text (and the node).
  void TreeViewEdited(QTreeWidgetItem* node, QString& text);
  void PopupMenuPopup();
  void ActionRenameExecute();
  void ActionRenameUpdate() {}
  // The main form comes apart: a name still being typed into a node is
  // dropped, not taken, when its editor closes with the window.
  void DropEdits() { dropEdits_ = true; }
  bool ReadOnly() const { return readOnly_; }
  QSize sizeHint() const override;

 private:
  QTreeWidgetItem* MakeNode(const AnsiString& caption, int image) const;
  // A new node under parent (the root for none).
  QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const AnsiString& caption, int image);
  void AddUnitNodes(QTreeWidgetItem* area, bool mainArea, uint16_t& stepCounter);
  void MarkModule(QTreeWidgetItem* node, bool mark);

  bool readOnly_ = true;
  bool building_ = false;  // node changes of the program, not of an edit
  bool dropEdits_ = false;
};

// The form variable, made at start-up.
extern TFormDockProjView* FormDockProjView;
