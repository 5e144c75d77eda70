/*
 * Lists the network comments of one program unit at a time in a grid and lets the user edit them
 * in place. Showing the dialog rebuilds the tabs, and a tab change looks the unit up again and
 * refills the rows. Unit and HasNets carry the result of that lookup to the edit handler, so they
 * must be set before an edit is accepted.
 */
#include "editor/TFormNetQ.h"

#include <QTabBar>
#include <QVBoxLayout>

#include "editor/CommentGrid.h"
#include "editor/dialogs/CenterOnScreen.h"
#include "editor/dialogs/DialogPanels.h"
#include "model/TTvPLC.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "tvutil/Reg.h"
#include "tvwin/BtnPanel.h"
#include "tvwin/StringGrid.h"

namespace {

constexpr int kTextNetwork = 4054;  // "解题网络"
constexpr int kTextComment = 4033;  // "批注"
constexpr unsigned short kSize = 2, kColumnWidths = 1;
constexpr char kNoArea = char(0xFF);

}  // namespace

TFormNetQ::TFormNetQ(QWidget* owner, const EditorHost& host)
    : QDialog(owner), host_(CompleteEditorHost(host)) {
  setObjectName("FormNetQ");
  setWindowTitle(QString::fromUtf8("解题网络批注"));
  setMinimumSize(400, 200);
  resize(420, 320);
  TabControl = new QTabBar(this);
  TabControl->setObjectName("TabControl");
  TabControl->setExpanding(false);
  StringGrid = MakeCommentGrid(this, 100, 279, FromGbk(LoadStr(kTextNetwork)),
                               FromGbk(Format(" %s ", LoadStr(kTextComment).c_str())));
  TvBtnPanel = NewOkCancelPanel(this, false);
  TvBtnPanel->SetSizeGrip(true);
  auto* all = new QVBoxLayout(this);
  all->setContentsMargins(4, 4, 4, 0);
  all->setSpacing(0);
  all->addWidget(TabControl);
  all->addWidget(StringGrid, 1);
  all->addWidget(TvBtnPanel);
  connect(TabControl, &QTabBar::currentChanged, this, [this] { TabControlChange(); });
  ConnectCommentEditing(StringGrid, [this] { EditNetComment(StringGrid); });
  // Restoring comes last because it needs the finished grid, and so that stored values can replace
  // the default size set above.
  Reg.LoadForm(this, kSize);
  Reg.LoadControl(this, StringGrid, kColumnWidths);
}

// Saves under the same keys the constructor loads. The grid is still alive here, since Qt deletes
// child widgets only in the base class destructor, after this body.
TFormNetQ::~TFormNetQ() {
  Reg.SaveForm(this, kSize);
  Reg.SaveControl(this, StringGrid, kColumnWidths);
}

void TFormNetQ::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  CenterOnScreen(this);
  // Each opening shows the program as it is now; coming back from the comment
  // editor keeps the tab the user is on.
  RefreshTabs();
}

void TFormNetQ::RefreshTabs() {
  {
    // Removing and adding tabs would emit currentChanged and refill the grid repeatedly. Signals
    // stay blocked until this scope ends, then one explicit call below fills the grid, also when
    // no tab is left.
    const QSignalBlocker quiet(TabControl);
    while (TabControl->count() > 0) TabControl->removeTab(0);
    for (const SectionList* list : {&PLC->MainSections, &PLC->SubSections})
      for (int i = 0; i < list->Count(); ++i) TabControl->addTab(FromGbk(list->Strings(i)));
    if (TabControl->count() > 0) TabControl->setCurrentIndex(0);
  }
  TabControlChange();
}

void TFormNetQ::TabControlChange() {
  Unit = nullptr;
  HasNets = false;
  const int tab = TabControl->currentIndex();
  // The tab text doubles as the lookup key, converted back to the GBK it came from.
  if (tab >= 0) Unit = PLC->FindSection(ToGbk(TabControl->tabText(tab)));
  // The unit's networks are listed, not the placeholders after them (empty
  // networks between them have no code either).
  const int listed = Unit != nullptr ? Unit->CountOwnNets() : 0;
  HasNets = listed > 0;
  // One row stays even with nothing to list; HasNets is then false, which makes EditNetComment
  // refuse it. With three networks the rows are N0000 to N0002, so a row number is also the index
  // into Nets.
  SetCommentRows(StringGrid, HasNets ? listed : 1);
  for (int i = 0; i < listed; ++i)
    SetCommentRow(StringGrid, i, Format("N%04d", i), Unit->Nets[size_t(i)]->Comment);
}

bool TFormNetQ::EditNetComment(TTvStringGrid* grid) {
  const int row = grid->currentRow();
  if (!HasNets || Unit == nullptr || grid->currentColumn() != 1 || row < 0 || row >= int(Unit->Nets.size()))
    return false;
  TTvNet& net = *Unit->Nets[size_t(row)];
  // The editor works on a copy, so the network changes only through SetComment after the edit is
  // accepted.
  AnsiString text = net.Comment;
  if (EditCommentAtCell(grid, row, text)) {
    net.SetComment(text);
    SetCommentRow(grid, row, Format("N%04d", row), net.Comment);
  }
  host_.frame->SetModified(true, kNoArea);
  return true;
}
