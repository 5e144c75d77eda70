/*
 * Keeps a list of syntax-check and search messages and leads from a line back to the network it
 * concerns. AddMessage unpacks a message, finds its network by address and gives that network a
 * mark, which the message remembers; a double click looks the network up again by that mark. Check
 * and find results have separate marks and counters, so one kind can be cleared without the other.
 * Marks in the networks, lines in the list and the counters must be cleared together.
 */
#include "editor/TFormDockMessage.h"

#include <QAction>
#include <QFileDialog>
#include <QListWidget>
#include <QMenu>
#include <QVBoxLayout>
#include <algorithm>

#include "editor/EditorFileDialogs.h"
#include "editor/core/CommentFile.h"
#include "platform/QtGbk.h"
#include "platform/StringList.h"
#include "tvutil/MsgBox.h"
#include "widgets/ModalHook.h"
#include "widgets/dock/DockOps.h"

TFormDockMessage* FormDockMessage = nullptr;

namespace {

constexpr int kTextNotWritten = 4452;  // "档案无法写入!"

// A line of the list with the message it shows.
class TMessageItem : public QListWidgetItem {
 public:
  // The item displays the decoded text, while Line keeps the GBK bytes so that saving writes them
  // without converting back.
  TMessageItem(const AnsiString& line, TTvMessage message)
      : QListWidgetItem(FromGbk(line)), Line(line), Message(std::move(message)) {}
  AnsiString Line;  // as shown, GBK
  TTvMessage Message;
};

}  // namespace

// The controller object is held by reference and must outlive this form, whose destructor still
// clears marks in it.
TFormDockMessage::TFormDockMessage(QWidget* parent, TTvPLC& plc) : TFormDock(parent), plc_(plc) {
  setObjectName("FormDockMessage");
  setWindowTitle(QString::fromUtf8("讯息视窗"));
  ListBox = new QListWidget(Client());
  ListBox->setObjectName("ListBox");
  ListBox->setContextMenuPolicy(Qt::CustomContextMenu);
  ListBox->setUniformItemSizes(true);
  auto* layout = new QVBoxLayout(Client());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(ListBox);

  ActionClearCheck = new QAction(QString::fromUtf8("清除语法检查结果"), this);
  ActionClearCheck->setObjectName("ActionClearCheck");
  ActionClearFind = new QAction(QString::fromUtf8("清除寻找资料结果"), this);
  ActionClearFind->setObjectName("ActionClearFind");
  ActionSaveFile = new QAction(QString::fromUtf8("储存讯息"), this);
  ActionSaveFile->setObjectName("ActionSaveFile");
  PopupMenu = new QMenu(this);
  PopupMenu->setObjectName("PopupMenu");
  PopupMenu->addAction(ActionClearCheck);
  PopupMenu->addAction(ActionClearFind);
  PopupMenu->addSeparator();
  PopupMenu->addAction(ActionSaveFile);
  SaveDialog =
      NewTextFileDialog(this, "SaveDialog", true, "txt", "Text File [*.txt]|*.txt|All File [*.*]|*.*");
  SaveDialog->setWindowTitle(ActionSaveFile->text());

  connect(ActionClearCheck, &QAction::triggered, this, [this] { ActionClearCheckExecute(); });
  connect(ActionClearFind, &QAction::triggered, this, [this] { ActionClearFindExecute(); });
  connect(ActionSaveFile, &QAction::triggered, this, [this] { ActionSaveFileExecute(); });
  connect(ListBox, &QListWidget::itemDoubleClicked, this, [this] { ListBoxDblClick(); });
  connect(ListBox, &QWidget::customContextMenuRequested, this,
          [this](QPoint at) { PopupMenu->popup(ListBox->viewport()->mapToGlobal(at)); });
  connect(PopupMenu, &QMenu::aboutToShow, this, [this] { ActionSaveFileUpdate(); });
  ActionSaveFileUpdate();
}

TFormDockMessage::~TFormDockMessage() { ClearAll(); }

// The cast holds because AddMessage, the one place that fills the list, adds only TMessageItem. A
// row out of range, such as -1 for no current row, gives null.
TTvMessage* TFormDockMessage::MessageAt(int line) const {
  auto* item = static_cast<TMessageItem*>(ListBox->item(line));
  return item != nullptr ? &item->Message : nullptr;
}

// Takes the larger of the line count and the counter, so a mark isn't given twice after lines were
// removed. With 5 lines the first mark is 5 and the counter 6; if the list then shrinks to 2, the
// next mark is 6, not 2. Past 32767 it returns -1, the value for no mark.
int16_t TFormDockMessage::NewMark(bool findResults, int line) {
  int& next = nextMark_[findResults ? 1 : 0];
  const int mark = std::max(line, next);
  if (mark > INT16_MAX) return -1;
  next = mark + 1;
  return int16_t(mark);
}

void TFormDockMessage::AddMessage(uint32_t value, uint32_t position, int32_t, const AnsiString& text) {
  TTvMessage m;
  // The code is in the high half and the address in the low half: 0x00120034 gives code 0x12 and
  // address 0x34.
  m.Code = uint16_t(value >> 16);
  m.Address = uint16_t(value);
  m.SetText(text);
  m.Position = uint16_t(position);
  TTvSection* unit = nullptr;
  TTvNet* net = nullptr;
  int index = -1;
  if (m.Address != kNoMessageAddress) {
    unit = plc_.FindSectionByAddress(m.Address);
    if (unit != nullptr) net = unit->FindNetAt(m.Address, index);
    // A message whose address lies in no network is dropped without a line.
    if (net == nullptr) return;
  }
  const AnsiString line = ComposeMessageLine(m, unit != nullptr ? unit->Name : AnsiString(), index);
  if (net != nullptr) {
    const bool find = IsFindMessage(m.Code);
    int16_t& mark = find ? net->FindMark : net->CheckMark;
    // The first message of a network sets its mark and later ones of the same kind share it, so
    // all of them lead to the same place.
    if (mark == -1) mark = NewMark(find, ListBox->count());
    m.FirstLine = mark;
  }
  ListBox->addItem(new TMessageItem(line, std::move(m)));
  ActionSaveFileUpdate();
}

void TFormDockMessage::RemoveLines(bool findResults) {
  // Runs from the end because taking a row out shifts those below it. takeItem hands over
  // ownership, hence the delete.
  for (int i = ListBox->count() - 1; i >= 0; --i)
    if (IsFindMessage(MessageAt(i)->Code) == findResults) delete ListBox->takeItem(i);
  nextMark_[findResults ? 1 : 0] = 0;
  ActionSaveFileUpdate();
}

void TFormDockMessage::ActionClearCheckExecute() {
  // The marks go before the counter restarts at 0; a network that kept an old mark could otherwise
  // share its number with a newly marked one.
  plc_.ClearCheckMarks();
  RemoveLines(false);
}

void TFormDockMessage::ActionClearFindExecute() {
  plc_.ClearFindMarks();
  RemoveLines(true);
}

void TFormDockMessage::ClearFindMessages() { ActionClearFindExecute(); }

void TFormDockMessage::ClearCheckMessages() { ActionClearCheckExecute(); }

void TFormDockMessage::ClearAll() {
  plc_.ClearFindMarks();
  plc_.ClearCheckMarks();
  ListBox->clear();
  nextMark_[0] = nextMark_[1] = 0;
  ActionSaveFileUpdate();
}

void TFormDockMessage::ShowDocked() {
  // A page that is already open stays where the user put it; only a hidden one is docked at the
  // bottom.
  if (!isHidden()) return;
  if (DockTarget != nullptr) ManualDock(this, DockTarget, alBottom);
  ShowDockForm(this);
}

void TFormDockMessage::ActionSaveFileUpdate() { ActionSaveFile->setEnabled(ListBox->count() > 0); }

void TFormDockMessage::ActionSaveFileExecute() {
  if (ListBox->count() == 0) return;
  if (ExecModal(*SaveDialog) != QDialog::Accepted || SaveDialog->selectedFiles().isEmpty()) return;
  TStringList lines;
  for (int i = 0; i < ListBox->count(); ++i) lines.Add(static_cast<TMessageItem*>(ListBox->item(i))->Line);
  if (!WriteTextLines(LocalFilePath(SaveDialog->selectedFiles().first()), lines))
    MsgBoxCaption(kTextNotWritten, ToGbk(ActionSaveFile->text()), MB_OK | MB_ICONSTOP);
}

void TFormDockMessage::ListBoxDblClick() {
  const TTvMessage* m = MessageAt(ListBox->currentRow());
  // FirstLine is a mark, not a row of the list; -1 means there is no network to go to.
  if (m == nullptr || m->FirstLine == -1) return;
  TTvSection* unit = nullptr;
  int index = -1;
  const bool found = IsFindMessage(m->Code) ? plc_.FindNetByFindMark(m->FirstLine, unit, index)
                                            : plc_.FindNetByCheckMark(m->FirstLine, unit, index);
  // Position packs two numbers: 0x0305 is passed on as 3 and 5. Nothing happens when no network
  // carries the mark any more.
  if (found && OnGotoNet) OnGotoNet(unit, index, m->Position >> 8, m->Position & 0xFF);
}
