#pragma once
// TReg: the settings object. Typed values, form placement, column widths,
// string lists, fonts and column sets under one base key of the settings
// store (an INI file per base key, see IniStore.h).
//
// Every key is BaseKey + the fixed parts + the caller's section, joined as
// they are: no separator is added or removed. Opening a key creates it, so a
// load also creates a missing key. Operations report failure only by false:
// a key that can't be created, a store that can't be read or written, and a
// value stored with another type than the one read (the value is skipped,
// its target untouched). Loads leave targets of missing values untouched.
// User-interface thread only.
#include <functional>

#include "platform/AnsiString.h"

class QTableView;
class QTreeView;
class QWidget;
class TFont;
class TIniStore;
class TStrings;
class TTvColumnsGroup;

class TReg {
 public:
  TReg();  // BaseKey "Software\Tovrin\Reg\v1.0"
  explicit TReg(const AnsiString& baseKey);

  // Replaced by the owner at any time; read by every operation.
  AnsiString BaseKey;

  // Key BaseKey + "\Form\" + the form's objectName; values "Left", "Top"
  // (flags bit 0) and "Width", "Height" (bit 1).
  bool LoadForm(QWidget* form, unsigned short flags);
  bool SaveForm(QWidget* form, unsigned short flags);

  // Column widths ("ColWidth%d") of a list view (QTreeView) or string grid
  // (QTableView), classes derived from them included, under the form's key +
  // "\" + the control's objectName; flags bit 0. Any other control: false,
  // the store untouched. Loading stops at the first missing column.
  bool LoadControl(QWidget* form, QWidget* control, unsigned short flags);
  bool SaveControl(QWidget* form, QWidget* control, unsigned short flags);
  bool LoadListView(QWidget* form, QTreeView* control, unsigned short flags);
  bool SaveListView(QWidget* form, QTreeView* control, unsigned short flags);
  bool LoadStringGrid(QWidget* form, QTableView* control, unsigned short flags);
  bool SaveStringGrid(QWidget* form, QTableView* control, unsigned short flags);

  // "ItemCnt" and "Item%d". Loading appends to the list; saving leaves item
  // values beyond the new count in the store (they are never read).
  bool LoadStrings(const AnsiString& section, TStrings* list);
  bool SaveStrings(const AnsiString& section, TStrings* list);

  // Single values: a load returns false, the target untouched, when the
  // value is missing or of another type. Booleans are integers, non-zero true.
  bool LoadInteger(const AnsiString& section, const AnsiString& name, int& value);
  bool SaveInteger(const AnsiString& section, const AnsiString& name, int value);
  bool LoadStringA(const AnsiString& section, const AnsiString& name, AnsiString& value);
  bool SaveString(const AnsiString& section, const AnsiString& name, const AnsiString& value);
  bool LoadBoolean(const AnsiString& section, const AnsiString& name, bool& value);
  bool SaveBoolean(const AnsiString& section, const AnsiString& name, bool value);

  // Key BaseKey + section + "\" + name: "Charset", "Color", "Height", "Name",
  // "Pitch", "Size" (Size last, so it wins over Height). The style is not kept.
  bool LoadFont(const AnsiString& section, const AnsiString& name, TFont* font);
  bool SaveFont(const AnsiString& section, const AnsiString& name, const TFont* font);

  // Key BaseKey + section + "\" + name: "Column[set.column].Width" per column.
  bool LoadColumnsGroup(const AnsiString& section, const AnsiString& name, TTvColumnsGroup* group);
  bool SaveColumnsGroup(const AnsiString& section, const AnsiString& name, TTvColumnsGroup* group);

 private:
  // Opens (creating) key in the store of BaseKey, runs work, writes the store
  // back when something changed. False when the store can't be read or
  // written; otherwise work's result.
  bool Access(const AnsiString& key, const std::function<bool(TIniStore&)>& work);
  // Loads or saves the column widths of a list view or string grid.
  template <class View>
  bool ColumnWidths(QWidget* form, View* control, unsigned short flags, bool save);
  AnsiString FormKey(QWidget* form) const;
  AnsiString ControlKey(QWidget* form, QWidget* control) const;
};

// The settings object of the whole program.
extern TReg Reg;
