#include "editor/TFormDockInstCode.h"

#include <QFontDatabase>
#include <QListWidget>
#include <QVBoxLayout>
#include <cstring>
#include <vector>

#include "editor/core/TTvSectionEdit.h"
#include "model/ImageBytes.h"
#include "platform/QtGbk.h"
#include "platform/StringList.h"
#include "quillcore/Quillcore18.h"

TFormDockInstCode* FormDockInstCode = nullptr;

namespace {

constexpr unsigned short kPlacement = 3;  // position and size
// A listing line is 28 bytes and an instruction lists at most two lines per
// code word it takes, so a network of 128 words lists in fewer than 8192
// bytes (the zero byte included).
constexpr size_t kListingBuffer = 8192;

}  // namespace

TFormDockInstCode::TFormDockInstCode(QWidget* parent) : TFormDock(parent) {
  setObjectName("FormDockInstCode");
  setWindowTitle(QString::fromUtf8("助忆码"));
  ListBoxCode = new QListWidget(Client());
  ListBoxCode->setObjectName("ListBoxCode");
  ListBoxCode->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ListBoxCode->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  auto* layout = new QVBoxLayout(Client());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(ListBoxCode);
  LoadPlacement(kPlacement);
  Forget();
}

TFormDockInstCode::~TFormDockInstCode() { SavePlacement(kPlacement); }

void TFormDockInstCode::Forget() {
  std::memset(ShownCode, 0xFF, sizeof ShownCode);
  ShownNet = nullptr;
  ListBoxCode->clear();
}

void TFormDockInstCode::SetSectionEdit(TTvSectionEdit* edit) {
  SectionEdit = edit;
  Refresh();
}

void TFormDockInstCode::showEvent(QShowEvent* event) {
  TFormDock::showEvent(event);
  Refresh();
}

bool TFormDockInstCode::Refresh() {
  if (isHidden()) return true;
  if (SectionEdit == nullptr) {
    ListBoxCode->clear();
    return true;
  }
  const TTvNet* net = SectionEdit->CurrentNet;
  if (ShownNet == nullptr && net == nullptr) return false;
  // The line numbers count too: networks added or removed above renumber it.
  if (net == ShownNet && net->MneStart == shownStart_ &&
      std::memcmp(net->Code, ShownCode, sizeof ShownCode) == 0)
    return true;
  if (net == nullptr) return false;
  std::memcpy(ShownCode, net->Code, sizeof ShownCode);
  ShownNet = net;
  shownStart_ = net->MneStart;
  if (net->Length == 0) {
    ListBoxCode->clear();
    return true;
  }
  std::vector<char> listing(kListingBuffer, '\0');
  if (GetNetNMne(CodeWords(net->Code), net->Length / 2, net->MneStart, listing.data()) == 0) return false;
  TStringList lines;
  lines.SetText(listing.data());
  QStringList items;
  for (int i = 0; i < lines.Count(); ++i) items << FromGbk(lines[i]);
  ListBoxCode->clear();
  ListBoxCode->addItems(items);
  return true;
}
