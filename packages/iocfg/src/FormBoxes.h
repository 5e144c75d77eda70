#pragma once
// Combo boxes of the later dialogs: a box's handler sees item index -1 once
// the user typed into an editable one, until an item is chosen or set again.
#include <QComboBox>
#include <QLineEdit>
#include <functional>

namespace iocfg {

// A box named name whose change handler runs on every item change.
inline QComboBox* NewFormBox(const QString& name, QObject* context, std::function<void(QComboBox*)> handler) {
  auto* box = new QComboBox;
  box->setObjectName(name);
  // Registered first, so the handler sees the item, not the typed text.
  QObject::connect(box, &QComboBox::currentIndexChanged, context,
                   [box] { box->setProperty("typed", QVariant()); });
  QObject::connect(box, &QComboBox::currentIndexChanged, context, [box, handler] { handler(box); });
  return box;
}

// Lets the user type into box; each keystroke runs handler with no item selected.
inline void MakeTypable(QComboBox* box, QObject* context, std::function<void(QComboBox*)> handler) {
  box->setEditable(true);
  QObject::connect(box->lineEdit(), &QLineEdit::textEdited, context, [box, handler] {
    box->setProperty("typed", true);
    handler(box);
  });
  // Choosing the item that was current before the typing changes no index:
  // the choice still ends the typed text and reaches the handler.
  QObject::connect(box, &QComboBox::activated, context, [box, handler] {
    if (!box->property("typed").toBool()) return;
    box->setProperty("typed", QVariant());
    handler(box);
  });
}

}  // namespace iocfg
