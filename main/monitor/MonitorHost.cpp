/*
 * Looks the host up through an installed function, null without one.
 */
#include "monitor/MonitorHost.h"

namespace {

MonitorHost* (*findHost)() = nullptr;

}  // namespace

MonitorHost* MonitorForms() { return findHost ? findHost() : nullptr; }

void SetMonitorHost(MonitorHost* (*find)()) { findHost = find; }
