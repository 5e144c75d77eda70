/*
 * Keeps one replaceable finder function and asks it afresh on each call.
 */
#include "print/PrintHost.h"

namespace {

PrintHost* (*findHost)() = nullptr;

}  // namespace

PrintHost* PrintForms() { return findHost ? findHost() : nullptr; }

void SetPrintHost(PrintHost* (*find)()) { findHost = find; }
