#include "tvwin/DirDialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>

#include "platform/QtGbk.h"

namespace {

// The folder to open on: the current one for an empty text, without a final
// separator (the root keeps its one).
QString StartFolder(const AnsiString& directory) {
  QString path =
      directory.empty() ? QDir::currentPath() : QFile::decodeName(QByteArray::fromStdString(directory));
  while (path.size() > 1 && path.endsWith('/')) path.chop(1);
  return path;
}

AnsiString Encoded(const QString& path) { return QFile::encodeName(path).toStdString(); }

// What a browse type lets the user pick: folders, or files as well.
bool Choosable(const QString& path, TDirDialogBrowseType type) {
  const QFileInfo info(path);
  return type == dbtEverything ? info.exists() : info.isDir();
}

// The browse dialog. Qt's folder mode only opens a picked file's folder and
// turns Choose off while a file is picked; when files may be chosen too, a
// picked file is taken as the choice and Choose stays on for it.
class BrowseDialog : public QFileDialog {
 public:
  BrowseDialog(QWidget* parent, const QString& title, TDirDialogBrowseType type)
      : QFileDialog(parent, title), type_(type) {
    setOption(QFileDialog::DontUseNativeDialog);
    setFileMode(QFileDialog::Directory);
    setOption(QFileDialog::ShowDirsOnly, type == dbtDir);
    if (type != dbtEverything) return;
    if (auto* box = findChild<QDialogButtonBox*>()) choose_ = box->button(QDialogButtonBox::Open);
    if (choose_) choose_->installEventFilter(this);
  }

  void accept() override {
    if (PickedFile())
      QDialog::accept();
    else
      QFileDialog::accept();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == choose_ && event->type() == QEvent::EnabledChange && !choose_->isEnabled() && PickedFile())
      choose_->setEnabled(true);
    return QFileDialog::eventFilter(watched, event);
  }

 private:
  bool PickedFile() const {
    if (type_ != dbtEverything) return false;
    const QStringList picked = selectedFiles();
    return !picked.isEmpty() && QFileInfo(picked.front()).isFile();
  }

  TDirDialogBrowseType type_;
  QPushButton* choose_ = nullptr;
};

}  // namespace

TDirDialog::TDirDialog(QObject* owner) : QObject(owner) {}

void TDirDialog::Selected(const QString& path) {
  if (Choosable(path, BrowseType)) Directory = Encoded(path);
}

bool TDirDialog::Execute() {
  if (BrowseType == dbtComputer || BrowseType == dbtPrinter) return false;
  BrowseDialog dialog(QApplication::activeWindow(), FromGbk(Title), BrowseType);
  dialog_ = &dialog;
  connect(&dialog, &QFileDialog::currentChanged, this, &TDirDialog::Selected);
  connect(&dialog, &QFileDialog::directoryEntered, this, &TDirDialog::Selected);
  const QString start = StartFolder(Directory);
  Directory = Encoded(start);
  dialog.setDirectory(start);
  const bool accepted = dialog.exec() == QDialog::Accepted;
  dialog_ = nullptr;
  // What is selected when the dialog closes counts as a selection too.
  const QStringList selected = dialog.selectedFiles();
  const bool chosen = !selected.isEmpty() && Choosable(selected.front(), BrowseType);
  if (chosen) Selected(selected.front());
  return accepted && chosen;
}
