#pragma once
// The test hook of the message boxes: while an answer is installed, MsgBox
// builds the box as it would show it (text, caption, icon, buttons, default
// button) and asks the answer for the button pressed instead of showing it.
#include <QMessageBox>
#include <functional>

using TMsgBoxAnswer = std::function<QMessageBox::StandardButton(QMessageBox& box)>;

// Installs answer (an empty one shows boxes again); returns the previous one.
TMsgBoxAnswer SetMsgBoxAnswer(TMsgBoxAnswer answer);
