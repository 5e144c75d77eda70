#pragma once
// How the flat look recognises the form's parts in Qt: the Tag mark, the
// handler slots, the kinds of controls and of the containers they sit in.
#include <optional>

#include "tvwin/XPMenu.h"

class QMenu;
class QObject;
class QWidget;

// An object's "Tag" (0 when it has none).
int TagOf(const QObject* object);
bool KeptOut(const QObject* object);
// The component named in a handler slot (null when empty or gone).
QObject* HandlerOf(const QObject* object, const char* slot);
void SetHandler(QObject* object, const char* slot, QObject* handler);

// The kind of a control the component can repaint flat, if it is one.
std::optional<TXPControl> ControlKind(const QWidget* control);
// The kind of container a control's parent is, if it is one.
std::optional<TXPContainer> ContainerKind(const QWidget* parent);
// A control that paints nothing of its own while subclassed (the speed
// button, a graphic control).
bool IsGraphicControl(const QWidget* control);
// A menu that is no item's sub-menu.
bool IsPopupMenu(const QMenu* menu);
// The separator widget of a tool bar.
bool IsToolBarSeparator(const QWidget* widget);
// A tool bar docked in a main window: a band of its control bar.
bool IsBand(const QWidget* toolBar);
