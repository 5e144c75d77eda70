/*
 * Keeps the installed finder and asks it anew at each call, so no host pointer is cached here.
 */
#include "link/LinkFormsHost.h"

namespace {

LinkFormsHost* (*findHost)() = nullptr;

}  // namespace

LinkFormsHost* LinkForms() { return findHost ? findHost() : nullptr; }

void SetLinkFormsHost(LinkFormsHost* (*find)()) { findHost = find; }

QWidget* LinkFormsOwner() {
  LinkFormsHost* host = LinkForms();
  return host ? &host->Owner() : nullptr;
}
