// The network clipboard of the window list: Copy, Cut and Paste of whole
// networks through the system clipboard, of cells through the cell
// clipboard, and of comments as plain text.
//
// The private data and its picture go in one QMimeData, so that the picture
// stays beside the data; the data is framed as the binary clipboard frames
// it (a 32-bit length, then the bytes), so either reads what the other wrote.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <algorithm>

#include "editor/LadderBitmap.h"
#include "editor/TFormLadderEdit.h"
#include "editor/TTvSectionList.h"
#include "editor/core/EditorCodes.h"
#include "editor/core/NetClipboard.h"
#include "editor/core/NetCommands.h"
#include "editor/core/TTvSectionEdit.h"
#include "editor/core/UndoSupport.h"
#include "model/ChangedAreas.h"
#include "platform/QtGbk.h"
#include "platform/Streams.h"
#include "tvutil/MsgBox.h"
#include "tvwin/BinClipboard.h"

namespace {

// A unit comment of exactly "0" is what deleting it leaves: no comment.
constexpr const char* kNoUnitComment = "0";

QClipboard* Clipboard() { return qApp != nullptr ? QGuiApplication::clipboard() : nullptr; }

AnsiString ClipboardText() {
  QClipboard* clipboard = Clipboard();
  return clipboard != nullptr ? ToGbk(clipboard->text()) : AnsiString();
}

void SetClipboardText(const AnsiString& text) {
  if (QClipboard* clipboard = Clipboard()) clipboard->setText(FromGbk(text));
}

// The bytes behind the length word of the private data; empty when there is
// none or its block is shorter than its length word says.
std::vector<uint8_t> PrivateData() {
  TMemoryStream stream;
  try {
    if (!BinClipboardPaste(kNetClipboardFormat, &stream)) return {};
  } catch (const EBinClipboardError&) {
    return {};
  }
  const auto* bytes = stream.Memory();
  return {bytes, bytes + stream.GetSize()};
}

}  // namespace

bool TTvSectionList::Copy() {
  TFormLadderEdit* window = GetActiveEdit();
  TTvSectionEdit* edit = window != nullptr ? window->CurEdit : nullptr;
  if (edit == nullptr || edit->Section == nullptr) return false;
  // A later Paste in the cells takes networks unless cells are copied again.
  plc_.CellClipboard.Filled = 0;
  const TTvSection& unit = *edit->Section;

  if (edit->NetSelectMode) {
    const std::vector<const TTvNet*> nets = SelectedNets(unit);
    const bool running = host_.frame->IsRun();
    if (plc_.Host().link->Connected() && running && ExceedsRunCopyLimit(nets)) {
      host_.notices->ShowMsgBox(kTextRunEditTooLong, kTextRunEditCaption, MB_ICONEXCLAMATION);
      return false;
    }
    QClipboard* clipboard = Clipboard();
    if (clipboard == nullptr) return true;
    auto* mime = new QMimeData;
    const TNetPictureLayout layout = LayoutNetPicture(unit, config_);
    if (layout.Rows > 0) mime->setImageData(PaintNetPicture(unit, layout, config_, plc_, running));
    const std::vector<uint8_t> block = BuildNetClipboardData(nets);
    mime->setData(FromGbk(kNetClipboardFormat),
                  QByteArray(reinterpret_cast<const char*>(block.data()), qsizetype(block.size())));
    clipboard->setMimeData(mime);
    return true;
  }

  switch (edit->CursorPlace) {
    case cpCell:
      edit->CopyCells();
      break;
    case cpUnitComment:
      if (unit.Comment != kNoUnitComment) SetClipboardText(unit.Comment);
      break;
    case cpNetComment:
      if (edit->CurrentNet != nullptr && !edit->CurrentNet->Comment.empty())
        SetClipboardText(edit->CurrentNet->Comment);
      break;
    default:
      break;
  }
  return true;
}

bool TTvSectionList::Cut() {
  if (GetActiveEdit() == nullptr) return false;
  return Copy() && Delete();
}

bool TTvSectionList::Paste() {
  TFormLadderEdit* window = GetActiveEdit();
  TTvSectionEdit* edit = window != nullptr ? window->CurEdit : nullptr;
  if (edit == nullptr || edit->Section == nullptr) return false;
  if (edit->CursorPlace != cpUnitComment && !window->CheckEditable()) return false;
  // A comment takes the clipboard's text: with none there it stays as it is,
  // and so does the undo of the edit before.
  const bool onComment = edit->CursorPlace == cpUnitComment || edit->CursorPlace == cpNetComment;
  const AnsiString text = onComment ? ClipboardText() : AnsiString();
  if (onComment && text.empty()) return true;
  const BusyScope busy(*plc_.Host().busy);
  window->TakeUndoSnapshot();
  plc_.NetCommandRecord.CursorIndex = uint16_t(std::max(edit->NetIndex, 0));
  plc_.NetCommandRecord.PasteCount = 0;

  switch (edit->CursorPlace) {
    case cpUnitComment:
      edit->Section->SetComment(text);
      host_.frame->SetModified(true, kNoArea);
      break;
    case cpNetComment:
      if (edit->CurrentNet != nullptr) {
        edit->CurrentNet->SetComment(text);
        host_.frame->SetModified(true, kNoArea);
      }
      break;
    default:
      if (plc_.CellClipboard.Filled) {
        TTvNet pasted;
        if (!edit->PasteCells(pasted)) return false;
        // The network must not be lost when the pasted copy cannot take its place.
        if (!undo_.ReplaceCurrentNet(window->NetCommands(), pasted)) return false;
      } else {
        const bool done = PasteNets();
        host_.frame->RefreshProgramNodes();
        if (!done) return false;
      }
      break;
  }
  RefreshAll(true);
  return true;
}

bool TTvSectionList::PasteNets() {
  TFormLadderEdit* window = GetActiveEdit();
  TTvSectionEdit* edit = window != nullptr ? window->CurEdit : nullptr;
  if (edit == nullptr) return false;
  const std::vector<uint8_t> data = PrivateData();

  if (data.empty()) {
    const AnsiString text = ClipboardText();
    if (text.empty()) return true;
    if (edit->CurrentNet == nullptr || edit->CurrentNet->Length == 0) {
      TTvNet empty;
      if (!empty.SetCode(nullptr, 0, 0) || !window->InsertNet(empty)) return false;
      ++plc_.NetCommandRecord.PasteCount;
    }
    if (edit->CurrentNet == nullptr) return false;
    edit->CurrentNet->SetComment(text);
    host_.frame->SetModified(true, kNoArea);
    return true;
  }

  // Each network lands above the cursor's: written last first, they come
  // back in their former order.
  const TNetClipContents contents = ParseNetClipboardRecords(data.data(), data.size());
  for (const TClipNet& clip : contents.Nets) {
    TTvNet net;
    const auto length = uint16_t(clip.Code.size());
    if (!net.SetCode(length != 0 ? clip.Code.data() : nullptr, 0, length)) return false;
    net.SetComment(clip.Comment);
    // Counted as it goes in, also when the controller refused it (it stays).
    const uint32_t put = edit->NetsPutIn();
    const bool inserted = window->InsertNet(net);
    plc_.NetCommandRecord.PasteCount = uint16_t(plc_.NetCommandRecord.PasteCount + edit->NetsPutIn() - put);
    if (!inserted) return false;
  }
  if (contents.Damaged) {
    // The networks before the damaged record stay.
    plc_.Host().notices->ShowMessage(kBinClipboardInvalidData);
    return false;
  }
  return true;
}

void TTvSectionList::SetRunPopup(bool running) {
  for (TFormLadderEdit* window : Windows) window->SetRunPopup(running);
}
