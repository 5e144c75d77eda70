#pragma once
// The main form online with a controller on 127.0.0.1 that keeps registers,
// for the system backup and restore commands: a link profile selected, the
// dialogs run through the modal hook answered by answerDialog (their object
// names kept in dialogs), message boxes recorded.
#include <QComboBox>
#include <QDialog>
#include <QTest>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "link/TFormLink.h"
#include "platform/StringTable.h"
#include "support/RegisterPeer.h"
#include "widgets/ModalHook.h"

class BackupPeerTest : public RegisterPeerTest {
 protected:
  void SetUp() override {
    RegisterPeerTest::SetUp();
    form->SetLinkState(2);
    TFormLink& link = form->LinkForm();
    if (link.SelectedProfile() == nullptr) {
      LinkIniInf p;
      p.Name = "PLC1";
      p.Type = "TCP";
      link.Profiles = {p};
      link.ComboBoxName->clear();
      link.ComboBoxName->addItem("PLC1");
      link.ComboBoxName->setCurrentIndex(0);
    }
    boxes.clear();
    captions.clear();
    previousModal = SetModalAnswer([this](QDialog& d) {
      dialogs.push_back(d.objectName());
      return answerDialog ? answerDialog(d) : int(QDialog::Rejected);
    });
  }
  void TearDown() override {
    SetModalAnswer(previousModal);
    RegisterPeerTest::TearDown();
  }
  // The boxes shown, for failure messages.
  std::string Boxes() const {
    std::string s;
    for (const QString& b : boxes) s += b.toStdString() + "|";
    return s;
  }
  static QString Text(int id) { return QString::fromStdString(LoadStrUtf8(id)); }

  TModalAnswer previousModal, answerDialog;
  std::vector<QString> dialogs;
};

inline std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

// The progress window as it runs: its own result once the transfer has
// closed it (Rejected when it never does).
inline int AwaitProgress(QDialog& d, const std::function<void()>& meanwhile = {}) {
  for (int i = 0; i < 1000 && d.isVisible(); ++i) {
    if (meanwhile) meanwhile();
    QTest::qWait(20);
  }
  return d.isVisible() ? int(QDialog::Rejected) : d.result();
}
