#pragma once
// The page commands the page windows (status pages, diagnosis pages) share:
// a tab per page of their TTvPageList, the selected tab's page shown in the
// grid, the window closed when its last page goes. Window has Pages, TabSet,
// ClearGrid(), LoadPage(tab) and close().
#include <QAction>
#include <QHeaderView>
#include <QKeySequence>
#include <QMenu>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "monitor/GridTitles.h"
#include "platform/AnsiString.h"
#include "platform/QtGbk.h"

// The window's grid StringGrid over its GridModel (the title row, no row
// numbers, rows of rowHeight, one cell selected, no editing in place, a
// context menu of its own), the page tabs TabSet below it and the refresh
// timer TimerRefresh.
template <class Window>
void LayPageGrid(Window& w, int rowHeight) {
  w.StringGrid = new QTableView(w.Client());
  w.StringGrid->setObjectName("StringGrid");
  w.StringGrid->setModel(w.GridModel);
  ShowTitleRow(*w.StringGrid);
  w.StringGrid->verticalHeader()->hide();
  w.StringGrid->verticalHeader()->setDefaultSectionSize(rowHeight);
  w.StringGrid->verticalHeader()->setMinimumSectionSize(rowHeight);
  w.StringGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  w.StringGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  w.StringGrid->setContextMenuPolicy(Qt::CustomContextMenu);
  w.TabSet = new QTabBar(w.Client());
  w.TabSet->setObjectName("TabSet");
  w.TabSet->setShape(QTabBar::RoundedSouth);
  w.TabSet->setExpanding(false);
  auto* layout = new QVBoxLayout(w.Client());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(w.StringGrid);
  layout->addWidget(w.TabSet);
  w.TimerRefresh = new QTimer(&w);
  w.TimerRefresh->setObjectName("TimerRefresh");
}

// The window's context menu PopupMenu from its table of entries (action
// member, object name, caption, shortcut): a separator for an entry without
// an action; a shortcut works while the window or a child has the focus.
// each(entry, action) runs for every action made.
template <class Window, class Entry, class Each>
void BuildPagePopupMenu(Window& w, const Entry* begin, const Entry* end, Each each) {
  w.PopupMenu = new QMenu(&w);
  w.PopupMenu->setObjectName("PopupMenu");
  for (const Entry* p = begin; p != end; ++p) {
    if (!p->action) {
      w.PopupMenu->addSeparator();
      continue;
    }
    auto* a = new QAction(QString::fromUtf8(p->caption), &w);
    a->setObjectName(p->name);
    if (p->shortcut) {
      a->setShortcut(QKeySequence(p->shortcut));
      a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
      w.addAction(a);
    }
    w.PopupMenu->addAction(a);
    w.*(p->action) = a;
    each(*p, a);
  }
}

// The tab's page shown (-1: none), the tab bar following the selection.
template <class Window>
void SelectPageTab(Window& w, int tab) {
  w.Pages.Select(tab);
  if (w.TabSet->currentIndex() != w.Pages.Selected()) {
    const QSignalBlocker quiet(w.TabSet);
    w.TabSet->setCurrentIndex(w.Pages.Selected());
  }
  w.ClearGrid();
  w.LoadPage(w.Pages.Selected());
}

// The tabs again from the pages, the selected one current.
template <class Window>
void RebuildPageTabs(Window& w) {
  const QSignalBlocker quiet(w.TabSet);
  while (w.TabSet->count() > 0) w.TabSet->removeTab(w.TabSet->count() - 1);
  for (int i = 0; i < w.Pages.Count(); ++i) w.TabSet->addTab(FromGbk(w.Pages.Name(i)));
  w.TabSet->setCurrentIndex(w.Pages.Selected());
}

// A new empty page with its tab, selected; null, with the page of that name
// selected, when the name is taken.
template <class Window>
auto* AddPageTab(Window& w, const AnsiString& name) {
  auto* page = w.Pages.AddPage(name);
  if (page) {
    const QSignalBlocker quiet(w.TabSet);
    w.TabSet->addTab(FromGbk(name));
  }
  SelectPageTab(w, w.Pages.Selected());
  return page;
}

template <class Window>
int ShowPageTab(Window& w, const AnsiString& name) {
  if (!w.Pages.ShowPage(name)) return 0;
  SelectPageTab(w, w.Pages.Selected());
  return 1;
}

// 0 when no page has the name; else the page and its tab go and 1; the
// window closes when no page is left.
template <class Window>
int DeletePageTab(Window& w, const AnsiString& name) {
  const int index = w.Pages.IndexOf(name);
  if (index < 0) return 0;
  w.Pages.DeletePage(name);
  {
    const QSignalBlocker quiet(w.TabSet);
    w.TabSet->removeTab(index);
  }
  if (w.Pages.Count() > 0) {
    SelectPageTab(w, w.Pages.Selected());
  } else {
    w.ClearGrid();
    w.LoadPage(-1);
    w.close();
  }
  return 1;
}
