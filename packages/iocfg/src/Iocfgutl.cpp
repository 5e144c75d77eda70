// The widget fillers of the point-definition functions.
#include "tviocfg/Iocfgutl.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <algorithm>

#include "IoStrings.h"
#include "platform/QtGbk.h"
#include "tviocfg/IoConfigBlock.h"
#include "tvutil/MsgBox.h"

namespace {

// A widget being refilled: no repaint and no change signal until done.
class Refill {
 public:
  // The signal blocker is a member, so signals are already off when this body stops the repaints.
  explicit Refill(QWidget* w) : widget_(w), signals_(w) { widget_->setUpdatesEnabled(false); }
  // The body runs before the members are destroyed: repainting comes back first, while signals are
  // still blocked, and the blocker then restores their earlier state.
  ~Refill() { widget_->setUpdatesEnabled(true); }
  // A copy would switch repainting back on when it is destroyed, in the middle of the refill.
  Refill(const Refill&) = delete;
  Refill& operator=(const Refill&) = delete;

 private:
  QWidget* widget_;
  QSignalBlocker signals_;
};

// The role is kept in the dynamic property "Tag". A box without it reads as role 0.
int RoleOf(const QComboBox* box) { return box->property("Tag").toInt(); }

// Selects the item of text; item 0 for an empty text; none when text is missing.
void SelectInput(QComboBox* box, const AnsiString& text) {
  // Setting an invalid QVariant removes the property, so LaterIoConfigForm::ItemIndex returns the
  // current index again.
  box->setProperty("typed", QVariant());  // a dialog's box: no typed text stands any more
  box->setCurrentIndex(text.empty() ? 0 : box->findText(FromGbk(text)));
}

void FillRows(QTreeWidget* view, const std::vector<DefRow>& rows) {
  // A null view is allowed; the callers that change the block then do so without showing it.
  if (!view) return;
  Refill refill(view);
  view->clear();
  if (view->columnCount() < 2) view->setColumnCount(2);
  QList<QTreeWidgetItem*> items;
  for (const DefRow& row : rows)
    items.append(new QTreeWidgetItem(QStringList{FromGbk(row.caption), FromGbk(row.text)}));
  // The view takes ownership of the items, and one call inserts them together.
  view->addTopLevelItems(items);
}

// True means that the input can be taken. The message appears for InUse alone; any other refusal
// returns false without a message.
bool Warned(InputCheck check) {
  if (check == InputCheck::InUse) WarningBox(iocfg::str::kInputInUse, iocfg::str::kInputCaption);
  return check == InputCheck::Free;
}

// Keeps the item count within the retentive bits of the block; a negative count becomes 0.
int LatchItems(int count) { return std::clamp(count, 0, iocfg::kLatchCoilBytes * 8); }

}  // namespace

bool ClearHSCTDef(unsigned char* block, int count, int n, QTreeWidget* view, unsigned char value) {
  // The bytes must change first, since the list is rebuilt from the block.
  ClearHSCTDefBytes(block, count, n, value);
  return CodeToXDef(block, count, view);
}

bool SetHSCTDefault(unsigned char* block, int count, int n, unsigned char kind, QComboBox* box) {
  // The selection is taken from the block, so it must not be reported as a choice of the user.
  const QSignalBlocker blocker(box);
  SelectInput(box, SetHSCStr(block, count, n, kind, RoleOf(box)));
  return true;
}

bool SetHSC(unsigned char generation, unsigned char* block, int count, bool hardware, int n,
            unsigned char kind, QComboBox* box) {
  // Worked out from the block before the box is emptied; the old selection of the box plays no
  // part.
  const HscBoxContent content = HscBoxItems(generation, block, count, hardware, n, kind, RoleOf(box));
  Refill refill(box);
  box->clear();
  for (const AnsiString& item : content.items) box->addItem(FromGbk(item));
  box->setEnabled(content.enabled);
  QPalette palette = box->palette();
  // Colours come from the application palette and not from the box, whose Base may still be the
  // grey of an earlier call.
  const QPalette normal = QApplication::palette(box);
  palette.setColor(QPalette::Base, normal.color(content.enabled ? QPalette::Base : QPalette::Button));
  box->setPalette(palette);
  // Must follow the filling, because the text is looked up among the new items.
  SelectInput(box, content.current);
  return true;
}

bool GetXIntDef(unsigned char* block, int, int n, QCheckBox* box, QComboBox* edge) {
  const InterruptState state = XIntState(block, n);
  // An input without a definition byte leaves both widgets as they were.
  if (!state.hasByte) return false;
  // The signals of the check box are not blocked here, unlike those of the edge box, so a caller
  // that fills its dialog must expect a change signal; SetCode sets loading_ around its calls.
  box->setChecked(state.interrupt);
  if (edge) {
    const QSignalBlocker blocker(edge);
    // The stored edge is used directly as the index, so the items must stand in the order of the
    // edge codes.
    edge->setCurrentIndex(state.interrupt ? state.edge : 0);
    edge->setEnabled(state.interrupt);
  }
  return true;
}

bool SetXIntDef(unsigned char* block, int count, int n, unsigned char edge, QTreeWidget* view) {
  // When the byte cannot be set, the list is left alone and false is returned.
  if (!SetXIntDefByte(block, n, edge)) return false;
  return CodeToXDef(block, count, view);
}

bool SetXYIntDef(unsigned char* block, int count, int ycount, int n, unsigned char edge, QTreeWidget* view) {
  if (!SetXIntDefByte(block, n, edge)) return false;
  return CodeToXYDef(block, count, ycount, view);
}

bool ClearIntDef(unsigned char* block, int count, int n, QTreeWidget* view, unsigned char value) {
  if (!ClearIntDefByte(block, n, value)) return false;
  return CodeToXDef(block, count, view);
}

bool ClearXYIntDef(unsigned char* block, int count, int ycount, int n, QTreeWidget* view,
                   unsigned char value) {
  // As in ClearIntDef, the list is redrawn after a successful change; here it also holds the
  // outputs.
  if (!ClearIntDefByte(block, n, value)) return false;
  return CodeToXYDef(block, count, ycount, view);
}

bool CheckResource(unsigned char* block, int count, const char* text) {
  return Warned(CheckInput(block, count, text));
}

bool CheckResourceEx(unsigned char* block, int count, const char* text) {
  return Warned(CheckInputPair(block, count, text));
}

bool CodeToXDef(unsigned char* block, int count, QTreeWidget* view) {
  FillRows(view, XDefRows(block, count));
  return true;
}

bool CodeToXYDef(unsigned char* block, int count, int ycount, QTreeWidget* view) {
  FillRows(view, XYDefRows(block, count, ycount));
  return true;
}

bool CodeToLatchCoil(unsigned char* block, QListWidget* box, int count) {
  Refill refill(box);
  box->clear();
  for (int i = 0; i < LatchItems(count); ++i) {
    // Passing the box as parent appends the item, so its index equals the output number.
    // LatchCoilToCode relies on this.
    auto* item = new QListWidgetItem(QStringLiteral("Y%1").arg(i), box);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(LatchCoilBit(block, i) ? Qt::Checked : Qt::Unchecked);
  }
  return true;
}

bool LatchCoilToCode(unsigned char* block, QListWidget* box, int count) {
  // Rounds down to whole bytes: a count of 20 stores outputs 0 to 15. Outputs beyond this, or
  // without an item in the box, keep their bits.
  const int outputs = LatchItems(count) / 8 * 8;
  for (int i = 0; i < outputs && i < box->count(); ++i)
    SetLatchCoilBit(block, i, box->item(i)->checkState() == Qt::Checked);
  return true;
}

bool GetXFiltDef(unsigned char* block, int k, int bit, QCheckBox* box) {
  const std::optional<bool> capture = XFiltCapture(block, k, bit);
  // Without a stored state the check box is not touched, and false tells the caller so.
  if (!capture) return false;
  box->setChecked(*capture);
  return true;
}
