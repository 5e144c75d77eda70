/*
 * Builds the widgets the I/O dialogs have in common and arranges them in a form. The usage box and
 * the dialog's pages go into the splitter, and LayOutFormBody then stacks that splitter over the
 * button panel. Most pieces are made without a parent and get their owner when a layout or
 * splitter takes them in. LayOutFormBody installs the form's only top-level layout, so it is
 * called once per form. Loading and saving the layout pass the same flags, so what is restored is
 * what was stored.
 */
#include "FormFrame.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "FormBoxes.h"
#include "platform/QtGbk.h"
#include "tvutil/Reg.h"
#include "tvwin/BtnPanel.h"

namespace iocfg {

namespace {

constexpr unsigned short kSizeOnly = 2;
constexpr unsigned short kColumnWidths = 1;

}  // namespace

void SetUpFormWindow(QWidget* form, const char* caption) {
  form->setWindowTitle(QString::fromUtf8(caption));
  // This replaces all window flags, and Qt hides a visible widget when they change, so call it
  // before the form is shown.
  form->setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  QFont f(QString::fromUtf8("宋体"));
  // A size in pixels keeps the text height independent of the screen's DPI setting.
  f.setPixelSize(12);
  form->setFont(f);
}

QGroupBox* NewUsageBox(QTreeWidget*& list) {
  auto* box = new QGroupBox(QString::fromUtf8("介面使用情形"));
  box->setObjectName("GroupBoxUse");
  list = new QTreeWidget;
  list->setObjectName("ListView");
  list->setColumnCount(2);
  list->setHeaderLabels({QString::fromUtf8("编号"), QString::fromUtf8("使用情况")});
  list->setRootIsDecorated(false);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->header()->setSectionsClickable(false);
  list->setColumnWidth(0, 48);
  list->setColumnWidth(1, 100);
  (new QVBoxLayout(box))->addWidget(list);
  return box;
}

void LoadFormLayout(QWidget* form, QTreeWidget* list) {
  Reg.LoadForm(form, kSizeOnly);
  Reg.LoadControl(form, list, kColumnWidths);
}

void SaveFormLayout(QWidget* form, QTreeWidget* list) {
  Reg.SaveForm(form, kSizeOnly);
  Reg.SaveControl(form, list, kColumnWidths);
}

QSplitter* NewUsageSplitter(QWidget* usage, QWidget* pages, int pagesWidth) {
  auto* splitter = new QSplitter(Qt::Horizontal);
  splitter->setObjectName("Splitter");
  splitter->setHandleWidth(3);
  splitter->setOpaqueResize(true);
  splitter->addWidget(usage);
  splitter->addWidget(pages);
  // Extra width goes to the usage list when the form grows; the pages keep theirs.
  splitter->setStretchFactor(0, 1);
  splitter->setStretchFactor(1, 0);
  splitter->setSizes({180, pagesWidth});
  return splitter;
}

TTvBtnPanel* NewOkCancelPanel(QWidget* form, std::function<void(QObject*)> onOk) {
  auto* panel = new TTvBtnPanel(form);
  panel->setObjectName("TvBtnPanel");
  panel->setFixedHeight(39);
  // The panel takes its captions as GBK bytes, unlike the Qt widgets here, which get a QString.
  panel->SetOkCaption(Utf8ToGbk("确定"));
  panel->SetCancelCaption(Utf8ToGbk("取消"));
  panel->SetHelpBtn(false);
  panel->OnOkClick = std::move(onOk);
  return panel;
}

void LayOutFormBody(QWidget* form, QSplitter* splitter, TTvBtnPanel* panel) {
  auto* all = new QVBoxLayout(form);
  all->setContentsMargins(0, 0, 0, 0);
  all->setSpacing(0);
  all->addWidget(splitter, 1);
  all->addWidget(panel);
}

QWidget* NewSignalPanel(QObject* context, QLabel*& image, std::array<QLabel*, 4>& labels,
                        std::array<QComboBox*, 4>& boxes, std::function<void(QComboBox*)> onChange) {
  auto* panel = new QWidget;
  panel->setObjectName("PanelHSCT");
  image = new QLabel;
  image->setObjectName("ImageHSC");
  image->setFixedSize(100, 50);
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->addWidget(image, 0, 0, 1, 2);
  for (int r = 0; r < 4; ++r) {
    labels[size_t(r)] = new QLabel;
    labels[size_t(r)]->setObjectName(QStringLiteral("LabelPara%1").arg(r));
    // Each box gets its own copy of onChange. The box is still empty, so no change can reach the
    // handler before Tag is set on the next line.
    boxes[size_t(r)] = NewFormBox(QStringLiteral("ComboBoxPara%1").arg(r), context, onChange);
    boxes[size_t(r)]->setProperty("Tag", r);
    grid->addWidget(labels[size_t(r)], 1 + r, 0);
    grid->addWidget(boxes[size_t(r)], 1 + r, 1);
  }
  return panel;
}

}  // namespace iocfg
