#pragma once
// Driving the dialogs of the later main units as a user does: the caller's
// buffers, opening a form, tab clicks, picks from drop-down lists, and the
// message boxes answered by the hook.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <array>
#include <memory>

#include "platform/Paths.h"
#include "support/TestBlocks.h"
#include "tviocfg/FormIOConfig4.h"
#include "tvutil/MsgBoxHook.h"

namespace {

using Regs = std::array<unsigned short, 128>;

// Every run starts without saved sizes and column widths.
[[maybe_unused]] const bool kFreshStore = QDir(QString::fromStdString(ConfigDir())).removeRecursively();

// The caller's buffers, with a pattern in every byte no page uses.
struct Caller {
  Block block = FreeBlock();
  Block block2{};
  Regs regs{};
  Caller() {
    for (int i = 0; i < 32; ++i) block[size_t(i)] = (unsigned char)(i * 3);
    for (int i = 216; i < 238; ++i) block[size_t(i)] = (unsigned char)i;
    block[164] = 0x0F;  // HSC0-HSC3 count
    block[165] = 0x8F;  // HSCT0 not used, HSCT1 not used
    block[166] = 0xFF;
    for (int i = 32; i < 36; ++i) block[size_t(i)] = 0xF0;
    for (size_t i = 0; i < block2.size(); ++i) block2[i] = (unsigned char)(i ^ 0x5A);
    for (size_t i = 0; i < regs.size(); ++i) regs[i] = (unsigned short)(i * 257);
  }
};

// What OK writes for module pages without tables or modules: no table starts,
// zero table words (MA55: the temperature table only).
inline Regs NoModuleTables(Regs regs, bool allPages = true) {
  std::fill_n(regs.begin(), 6, 0);
  if (allPages) {
    std::fill(regs.begin() + 64, regs.begin() + 84, 0);
    std::fill(regs.begin() + 96, regs.begin() + 103, 0);
  }
  return regs;
}
inline Block NoTableStarts(Block block2, bool allPages = true) {
  std::fill(block2.begin() + (allPages ? 250 : 254), block2.end(), 0xFF);
  return block2;
}

// Records the message boxes while it lives.
class Boxes {
 public:
  Boxes() {
    old_ = SetMsgBoxAnswer([this](QMessageBox& box) {
      texts << box.text();
      captions << box.windowTitle();
      return QMessageBox::Ok;
    });
  }
  ~Boxes() { SetMsgBoxAnswer(old_); }
  QStringList texts;
  QStringList captions;

 private:
  TMsgBoxAnswer old_;
};

[[maybe_unused]] const QString kInUse = QString::fromUtf8("输入资源已定义,无法重复定义!");

template <class Form>
std::unique_ptr<Form> Open(Caller& c, const IoModuleList* modules = nullptr,
                           const SYSAdTpDefInf2* names = nullptr) {
  auto form = std::make_unique<Form>();
  form->SetCode(c.block.data(), c.block2.data(), c.regs.data(), modules, names);
  form->show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  return form;
}

inline void ClickTab(QTabBar* bar, int index) {
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

inline void ShowPage(LaterIoConfigForm& form, int page) { ClickTab(form.PageControl->tabBar(), page); }

// Picks an item from the box's drop-down list: open it, move to the item,
// Enter. The box's handler may put another item back.
inline void Pick(QComboBox* box, const QString& text) {
  const int index = box->findText(text);
  ASSERT_GE(index, 0) << text.toStdString();
  box->showPopup();
  QAbstractItemView* view = box->view();
  view->setCurrentIndex(view->model()->index(index, 0));
  QTest::keyClick(view, Qt::Key_Return);
  if (view->isVisible()) box->hidePopup();
}

// Selects the edit's text and types over it as a user does.
inline void TypeOver(QLineEdit* edit, const char* text) {
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  if (*text)
    QTest::keyClicks(edit, text);
  else
    QTest::keyClick(edit, Qt::Key_Delete);
}

}  // namespace
