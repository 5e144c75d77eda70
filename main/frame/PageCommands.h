#pragma once
// The add and delete commands of the page windows (status pages, diagnosis
// pages): the name dialog until a new page is made, the list to choose the
// page to delete. Each window gives its texts.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>

#include "editor/dialogs/TFormInputName.h"
#include "frame/TFormSectionSeq.h"
#include "frame/TQuillon.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "tvutil/MsgBox.h"
#include "widgets/CommandForms.h"
#include "widgets/ModalHook.h"

struct PageCommandTexts {
  int Proposal;    // the name proposed, with the counter ("StatusPage%d")
  int AddCaption;  // the name dialog's caption
  int NameLabel;
  int NameTaken;  // the warning for a taken name
  int DeleteCaption;
};

// Asks for a name (the first free one proposed) until the window made a page
// of it or the user cancels; a new page marks the project modified, shows
// the window with the focus in its grid and raises the counter.
template <class Window>
bool AddPageAsked(TQuillon& main, Window& pages, const PageCommandTexts& t, int& counter) {
  TFormInputName& form = FormOf(FormInputName);
  form.setWindowTitle(FromGbk(LoadStr(t.AddCaption)));
  form.LabelName->setText(FromGbk(LoadStr(t.NameLabel)));
  const AnsiString proposal = Format(LoadStr(t.Proposal).c_str(), counter);
  form.EditName->setText(FromGbk(pages.GetUniquePageName(proposal)));
  for (;;) {
    if (ExecModal(form) != QDialog::Accepted) return false;
    if (pages.AddPage(ToGbk(form.EditName->text()))) {
      main.SetModified(true, kNoArea);
      main.ShowDockForm(&pages, pages.StringGrid);
      ++counter;
      return true;
    }
    WarningBox(t.NameTaken, t.AddCaption);
  }
}

// The page the user picks from the window's list; empty when none.
template <class PageList>
AnsiString ChoosePage(const PageList& pages, int caption) {
  TFormSectionSeq& form = FormOf(FormSectionSeq);
  form.Prepare(FromGbk(LoadStr(caption)), false);
  for (int i = 0; i < pages.Count(); ++i) form.AddItem(FromGbk(pages.Name(i)), pages.Page(i));
  if (ExecModal(form) != QDialog::Accepted) return {};
  const int chosen = form.ItemIndex();
  return chosen >= 0 ? ToGbk(form.ListBoxItem->item(chosen)->text()) : AnsiString();
}
