#pragma once
// What the user typed before its field's dialog opened (a key's character,
// or the text an input method committed): posted to the field as a key
// press, so it lands once the dialog runs and typing goes on after it.
#include <QString>

class QWidget;

void PostTypedKey(QWidget* field, const QString& typed);
