#pragma once
// Driving the dialogs of the early main units as a user does (the helpers of
// LaterForms.h: picks, tab clicks, message boxes answered by the hook).
#include <QListWidget>
#include <QTreeWidget>

#include "support/LaterForms.h"
#include "tviocfg/FormIOConfigEarly.h"
#include "tviocfg/IoPoints.h"

namespace {

// A caller's block as the early units store it: inputs undefined (0), every
// hardware counter not used, a pattern in every byte no dialog uses.
inline Block EarlyBlock() {
  Block b;
  for (size_t i = 0; i < b.size(); ++i) b[i] = (unsigned char)(i * 37 + 11);
  for (int n = 0; n < 16; ++n) *GetXDefPoint(b.data(), n) = 0;
  b[164] = 0x0F;  // HSCT0-HSCT3 count, polarities inverted
  b[165] = 0xFF;  // HSCT0, HSCT1 not used
  b[166] = 0xFF;  // HSCT2, HSCT3 not used
  b[169] = 0xFF;  // pulse outputs not used
  b[170] = 0xE0;
  b[171] = 0xFF;
  for (int i = 176; i < 208; ++i) b[size_t(i)] = 0;
  return b;
}

template <class Form>
std::unique_ptr<Form> OpenEarly(Block& block) {
  auto form = std::make_unique<Form>();
  form->SetCode(block.data());
  form->show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  return form;
}

inline unsigned char X(const EarlyIoConfigForm& form, int n) {
  return *GetXDefPoint(const_cast<unsigned char*>(form.BlockCopy()), n);
}

inline Block Copy(const EarlyIoConfigForm& form) {
  Block b;
  std::copy_n(form.BlockCopy(), b.size(), b.begin());
  return b;
}

inline QString Row(const EarlyIoConfigForm& form, int row) {
  return form.ListView->topLevelItem(row)->text(1);
}

inline void ShowEarlyPage(EarlyIoConfigForm& form, int page) { ClickTab(form.PageControl->tabBar(), page); }

// The item texts of a box.
inline QStringList Items(const QComboBox* box) {
  QStringList items;
  for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
  return items;
}

}  // namespace
