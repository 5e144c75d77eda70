#include "FormFrame.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

#include "FormBoxes.h"
#include "platform/QtGbk.h"
#include "tvwin/BtnPanel.h"

namespace iocfg {

QSplitter* NewUsageSplitter(QWidget* usage, QWidget* pages, int pagesWidth) {
  auto* splitter = new QSplitter(Qt::Horizontal);
  splitter->setObjectName("Splitter");
  splitter->setHandleWidth(3);
  splitter->setOpaqueResize(true);
  splitter->addWidget(usage);
  splitter->addWidget(pages);
  splitter->setStretchFactor(0, 1);
  splitter->setStretchFactor(1, 0);
  splitter->setSizes({180, pagesWidth});
  return splitter;
}

TTvBtnPanel* NewOkCancelPanel(QWidget* form, std::function<void(QObject*)> onOk) {
  auto* panel = new TTvBtnPanel(form);
  panel->setObjectName("TvBtnPanel");
  panel->setFixedHeight(39);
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
    boxes[size_t(r)] = NewFormBox(QStringLiteral("ComboBoxPara%1").arg(r), context, onChange);
    boxes[size_t(r)]->setProperty("Tag", r);
    grid->addWidget(labels[size_t(r)], 1 + r, 0);
    grid->addWidget(boxes[size_t(r)], 1 + r, 1);
  }
  return panel;
}

}  // namespace iocfg
