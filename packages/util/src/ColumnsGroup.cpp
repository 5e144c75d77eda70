/*
 * Builds and empties column sets; the group owns its sets and a set owns its columns, so a pointer
 * from Add survives later additions but not Clear.
 */
#include "tvutil/ColumnsGroup.h"

TTvColumnsGroup ColumnsGroup;

TTvColumn::TTvColumn(const AnsiString& caption, int width, TTvAlignment alignment)
    : Alignment(alignment), Caption(caption), Width(width) {}

TTvColumn* TTvColumns::Add() {
  Columns.push_back(std::make_unique<TTvColumn>());
  return Columns.back().get();
}

TTvColumn* TTvColumns::Add(const AnsiString& caption, int width, TTvAlignment alignment) {
  Columns.push_back(std::make_unique<TTvColumn>(caption, width, alignment));
  return Columns.back().get();
}

void TTvColumns::Clear() {
  while (!Columns.empty()) Columns.pop_back();
}

TTvColumns* TTvColumnsGroup::Add() {
  Sets.push_back(std::make_unique<TTvColumns>());
  return Sets.back().get();
}

void TTvColumnsGroup::Clear() {
  while (!Sets.empty()) Sets.pop_back();
  // Otherwise ReadColumns could take a new set for the one shown and skip rebuilding the view.
  CurrentIndex = -1;
}
