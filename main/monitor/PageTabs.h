#pragma once
// The page commands the page windows (status pages, diagnosis pages) share:
// a tab per page of their TTvPageList, the selected tab's page shown in the
// grid, the window closed when its last page goes. Window has Pages, TabSet,
// ClearGrid(), LoadPage(tab) and close().
#include <QSignalBlocker>
#include <QTabBar>

#include "platform/AnsiString.h"
#include "platform/QtGbk.h"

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
