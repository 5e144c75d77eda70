#pragma once
// The one place GBK bytes meet QString. Header-only so the platform library
// itself stays free of Qt; include it only from Qt code.
#include <QString>

#include "platform/AnsiString.h"
#include "platform/Gbk.h"

inline QString FromGbk(const AnsiString& s) { return QString::fromStdString(GbkToUtf8(s)); }
inline AnsiString ToGbk(const QString& s) { return Utf8ToGbk(s.toStdString()); }
