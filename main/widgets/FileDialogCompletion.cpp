#include "widgets/FileDialogCompletion.h"

#include <QCompleter>
#include <QEvent>
#include <QFileDialog>
#include <QListView>

namespace {

// The list Qt makes for a completer, that stays hidden while the completer's
// field is, and goes when the dialog does.
class FieldBoundList final : public QListView {
 public:
  FieldBoundList(const QCompleter& completer, QFileDialog& dialog) : completer_(completer) {
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    dialog.installEventFilter(this);
  }
  void setVisible(bool visible) override {
    const QWidget* field = completer_.widget();
    if (visible && (field == nullptr || !field->isVisible())) return;
    QListView::setVisible(visible);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Hide && watched != this) hide();
    return QListView::eventFilter(watched, event);
  }

 private:
  const QCompleter& completer_;
};

}  // namespace

void KeepCompletionWithField(QFileDialog& dialog) {
  for (QCompleter* completer : dialog.findChildren<QCompleter*>()) {
    if (completer->completionMode() == QCompleter::InlineCompletion) continue;
    if (dynamic_cast<FieldBoundList*>(completer->popup()) != nullptr) continue;
    // The completer owns the list from here on.
    completer->setPopup(new FieldBoundList(*completer, dialog));
  }
}
