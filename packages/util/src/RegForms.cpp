// The settings object's form and control operations: the only part of TReg
// that touches Qt widgets.
#include <QAbstractItemModel>
#include <QTableView>
#include <QTreeView>
#include <QWidget>

#include "platform/QtGbk.h"
#include "tvutil/IniStore.h"
#include "tvutil/Reg.h"

namespace {

// Flag bits for forms; kColumnWidths has the same value as kPosition but belongs to the separate
// flags of controls.
constexpr unsigned short kPosition = 1;
constexpr unsigned short kSize = 2;
constexpr unsigned short kColumnWidths = 1;

// Applies a stored integer when present; false when it is stored with another type.
template <class Apply>
bool ApplyInt(const TIniStore& s, const AnsiString& key, const char* name, Apply apply) {
  if (s.ValueType(key, name) == TIniValueType::None) return true;
  int32_t v;
  if (!s.ReadInteger(key, name, v)) return false;
  apply(v);
  return true;
}

template <class View>
int ColumnCount(View* view) {
  // A view without a model has no columns, so loading and saving widths do nothing.
  return view->model() ? view->model()->columnCount(view->rootIndex()) : 0;
}

template <class View>
bool LoadWidths(const TIniStore& s, const AnsiString& key, View* view) {
  for (int i = 0; i < ColumnCount(view); ++i) {
    AnsiString name = Format("ColWidth%d", i);
    // Widths are saved from column 0 without gaps, so the first missing one ends the stored set
    // and later columns keep their width.
    if (s.ValueType(key, name) == TIniValueType::None) break;
    int32_t w;
    // Columns already set keep their new width when a later value has the wrong type.
    if (!s.ReadInteger(key, name, w)) return false;
    view->setColumnWidth(i, w < 0 ? 0 : w);
  }
  return true;
}

template <class View>
void SaveWidths(TIniStore& s, const AnsiString& key, View* view) {
  for (int i = 0; i < ColumnCount(view); ++i)
    s.WriteInteger(key, Format("ColWidth%d", i), view->columnWidth(i));
}

}  // namespace

// Forms are told apart only by objectName, so two with the same name, or with none, share their
// settings.
AnsiString TReg::FormKey(QWidget* form) const { return BaseKey + "\\Form\\" + ToGbk(form->objectName()); }

// Nests the control's key under its form's, so equal control names on differently named forms do
// not clash.
AnsiString TReg::ControlKey(QWidget* form, QWidget* control) const {
  return FormKey(form) + "\\" + ToGbk(control->objectName());
}

bool TReg::LoadForm(QWidget* form, unsigned short flags) {
  if (!form) return false;
  AnsiString key = FormKey(form);
  return Access(key, [&](TIniStore& s) {
    bool ok = true;
    if (flags & kPosition) {
      // Each coordinate is applied on its own with the other taken from the form, so a missing one
      // leaves that axis in place.
      ok &= ApplyInt(s, key, "Left", [&](int v) { form->move(v, form->y()); });
      ok &= ApplyInt(s, key, "Top", [&](int v) { form->move(form->x(), v); });
    }
    if (flags & kSize) {
      ok &= ApplyInt(s, key, "Width", [&](int v) { form->resize(v, form->height()); });
      ok &= ApplyInt(s, key, "Height", [&](int v) { form->resize(form->width(), v); });
    }
    return ok;
  });
}

bool TReg::SaveForm(QWidget* form, unsigned short flags) {
  if (!form) return false;
  AnsiString key = FormKey(form);
  return Access(key, [&](TIniStore& s) {
    if (flags & kPosition) {
      // For a window, x() and y() include the frame, as move() expects; width() and height() leave
      // it out, as resize() does.
      s.WriteInteger(key, "Left", form->x());
      s.WriteInteger(key, "Top", form->y());
    }
    if (flags & kSize) {
      s.WriteInteger(key, "Width", form->width());
      s.WriteInteger(key, "Height", form->height());
    }
    return true;
  });
}

// Picks the handler by the control's actual class; a null or any other widget matches neither cast
// and returns false.
bool TReg::LoadControl(QWidget* form, QWidget* control, unsigned short flags) {
  if (auto* list = qobject_cast<QTreeView*>(control)) return LoadListView(form, list, flags);
  if (auto* grid = qobject_cast<QTableView*>(control)) return LoadStringGrid(form, grid, flags);
  return false;
}

bool TReg::SaveControl(QWidget* form, QWidget* control, unsigned short flags) {
  if (auto* list = qobject_cast<QTreeView*>(control)) return SaveListView(form, list, flags);
  if (auto* grid = qobject_cast<QTableView*>(control)) return SaveStringGrid(form, grid, flags);
  return false;
}

// Shared by the four functions below, which fix the view class and the direction.
template <class View>
bool TReg::ColumnWidths(QWidget* form, View* control, unsigned short flags, bool save) {
  if (!form || !control) return false;
  AnsiString key = ControlKey(form, control);
  return Access(key, [&](TIniStore& s) {
    // Without the flag there is nothing to do, which counts as success as long as Access itself
    // succeeds.
    if (!(flags & kColumnWidths)) return true;
    if (!save) return LoadWidths(s, key, control);
    SaveWidths(s, key, control);
    return true;
  });
}

bool TReg::LoadListView(QWidget* form, QTreeView* control, unsigned short flags) {
  return ColumnWidths(form, control, flags, false);
}

bool TReg::SaveListView(QWidget* form, QTreeView* control, unsigned short flags) {
  return ColumnWidths(form, control, flags, true);
}

bool TReg::LoadStringGrid(QWidget* form, QTableView* control, unsigned short flags) {
  return ColumnWidths(form, control, flags, false);
}

bool TReg::SaveStringGrid(QWidget* form, QTableView* control, unsigned short flags) {
  return ColumnWidths(form, control, flags, true);
}
