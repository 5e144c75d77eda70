/*
 * Builds a modal-style dialog with a label, a text box for a file description and an OK/Cancel
 * panel; the text is left in Memo1 for the caller to fill and read.
 */
#include "frame/TFormFileDes.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "editor/dialogs/DialogPanels.h"
#include "tvwin/BtnPanel.h"
#include "widgets/NamedControls.h"

TFormFileDes* FormFileDes = nullptr;

TFormFileDes::TFormFileDes(QWidget* owner) : QDialog(owner) {
  setObjectName("FormFileDes");
  setWindowTitle(QString::fromUtf8("系统备份文件加注"));
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName("Memo1");
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  TvBtnPanel1 = NewOkCancelPanel(this);
  TvBtnPanel1->setObjectName("TvBtnPanel1");
  auto* all = new QVBoxLayout(this);
  all->addWidget(named_controls::NewLabel(this, "Label1", "档案说明:"));
  // The stretch factor gives the text box all extra height when the dialog grows.
  all->addWidget(Memo1, 1);
  all->addWidget(TvBtnPanel1);
  resize(360, 240);
}
