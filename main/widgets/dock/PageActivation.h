#pragma once
// A page's own activation: the keyboard focus comes into it from outside it
// (from another part of the window it is docked in, from another window, or
// from no focus at all), docked or floating alike. The activation of the
// window that holds a docked page is none of its own while the focus stays
// outside the page.
#include <functional>

class QWidget;

// Runs onActivate, for as long as page lives, each time the focus comes into it.
void OnPageActivation(QWidget& page, std::function<void()> onActivate);
