#pragma once
// TNotifyEvent: the plain event of the components, called with the object
// that raised it.
#include <functional>

class QObject;

using TNotifyEvent = std::function<void(QObject* Sender)>;
