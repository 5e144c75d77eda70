#pragma once
// Centres a top-level form on its screen's available area.
class QWidget;

void CenterOnScreen(QWidget* form);
