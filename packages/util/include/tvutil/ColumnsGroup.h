#pragma once
// Column sets: stored descriptions of a report-style list view's columns.
// A group holds numbered sets; applying a set rebuilds the list view's
// columns (or only refreshes them when it is the set applied last), and the
// list view's current columns can be copied back into a set. TReg keeps the
// widths of a whole group (LoadColumnsGroup / SaveColumnsGroup).
//
// The list view is a QTreeWidget; a column's caption, alignment and width are
// its header's, auto-size is the header section's resize-to-contents mode,
// and the image index and width limits ride along as data of the header item.
#include <memory>
#include <vector>

#include "platform/AnsiString.h"

class QTreeWidget;

enum TTvAlignment : unsigned char { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };

class TTvColumn {
 public:
  TTvColumn() = default;
  TTvColumn(const AnsiString& caption, int width, TTvAlignment alignment);

  TTvAlignment Alignment = taLeftJustify;
  bool AutoSize = false;
  AnsiString Caption;
  int ImageIndex = -1;
  int MaxWidth = 0;
  int MinWidth = 0;
  int Width = 50;
};

class TTvColumns {
 public:
  // Appends a new column and returns it (owned by the set).
  TTvColumn* Add();
  TTvColumn* Add(const AnsiString& caption, int width, TTvAlignment alignment);
  // Frees every column, last first; the set is empty afterwards.
  void Clear();

  std::vector<std::unique_ptr<TTvColumn>> Columns;
};

class TTvColumnsGroup {
 public:
  // Appends a new empty set and returns it (owned by the group).
  TTvColumns* Add();
  // Destroys every set, last first; the group is empty and no set is current.
  void Clear();

  // Applies set n to the list view: when n is CurrentIndex the view's
  // existing columns are refreshed, otherwise they are rebuilt from the set
  // and n becomes current. False for a null view or a set number out of range
  // (nothing changed), and when refreshing finds fewer view columns than the
  // set has (the columns there are are refreshed).
  bool ReadColumns(int n, QTreeWidget* view);
  // Copies the view's columns (with their current widths) into set n's
  // existing columns; the set is not extended. False for a null view or a set
  // number out of range (nothing changed), and when the view has more
  // columns than the set (the set's columns are filled).
  bool WriteColumns(int n, QTreeWidget* view);

  std::vector<std::unique_ptr<TTvColumns>> Sets;
  int CurrentIndex = -1;  // the set ReadColumns last built into a list view
};

extern TTvColumnsGroup ColumnsGroup;
