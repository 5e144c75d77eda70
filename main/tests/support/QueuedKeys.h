#pragma once
// Typing faster than the program answers: key presses and releases put in
// the queue of the window that has the keyboard, as a window system hands
// them over, none of them handled yet.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QString>
#include <QWindow>

namespace queued_keys {

// One key (with the text it types) waiting for the window with the keyboard.
inline void QueueKey(int key, const QString& text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QWindow* window = QGuiApplication::focusWindow();
  ASSERT_NE(window, nullptr);
  QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyPress, key, mods, text));
  QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyRelease, key, mods, text));
}

// The characters of text, the first with mods; '\r' is the Enter key.
inline void QueueKeys(const QString& text, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const bool enter = text[i] == QChar('\r');
    const int key = enter ? int(Qt::Key_Return) : int(text[i].toUpper().unicode());
    QueueKey(key, text.mid(i, 1), i == 0 ? mods : Qt::NoModifier);
  }
}

}  // namespace queued_keys
