// The status pictures, the status bar's text panels, the modified flag, the
// link state and the window caption.
#include <QFileInfo>
#include <QLabel>

#include "editor/core/EditConfig.h"
#include "frame/TQuillon.h"
#include "frame/core/StatusPictures.h"
#include "model/TTvPLC.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"

namespace {

// The flash of an OS 0x500-0x54F controller must be written again after a change.
constexpr uint16_t kFlashFirst = 1280, kFlashLast = 1359;

void ShowPicture(QLabel* label, const TStatusPicture& picture, const std::vector<QIcon>& images,
                 const AnsiString& linkText, bool shows = true) {
  if (!picture.Visible() || size_t(picture.Image) >= images.size()) {
    label->hide();
    label->setToolTip(QString());
    return;
  }
  label->setPixmap(images[size_t(picture.Image)].pixmap(16, 16));
  const AnsiString hint = LoadStr(picture.Hint);
  label->setToolTip(FromGbk(picture.WithLinkText ? Format(hint.c_str(), linkText.c_str()) : hint));
  label->setVisible(shows);
}

}  // namespace

void TQuillon::SetStatusPanelText(int panel, const AnsiString& text) {
  if (panel < 3 || size_t(panel) >= StatusPanels.size()) return;
  QLabel* label = StatusPanels[size_t(panel)];
  label->setText(FromGbk(text));
  label->setVisible(!text.empty());
}

void TQuillon::SetModified(bool flag, TModifyKind area) {
  const bool changed = flag != Modified;
  bool raised = false;
  if (flag) {
    // The link's what-changed flags: all, then parts 1-4.
    bool* pending = PLC->FlashPending;
    TChangedAreas a{pending[0], pending[1], pending[2], pending[3], pending[4]};
    raised = RaiseChangedAreas(a, area);
    pending[0] = a.All, pending[1] = a.Config, pending[2] = a.Program;
    pending[3] = a.ReadOnlyRegs, pending[4] = a.Comments;
  }
  Modified = flag;
  const ModelLink& link = *PLC->Host().link;
  if (raised && link.Connected() && link.CPUType() >= kFlashFirst && link.CPUType() <= kFlashLast)
    PLC->FlashOutOfDate = true;
  if (changed) UpdateStatusImages();
  ScheduleActionUpdate();
}

void TQuillon::SetLinkState(TLinkState state) {
  if (state == LinkState) return;
  LinkState = state;
  TStatusState s;
  s.LinkState = LinkState;
  ShowPicture(Image1, SelectStatusPictures(s).Link, ImageListStatus, LinkText);
  UpdateStatusImages();
  UpdateProjectActions();
  ScheduleActionUpdate();
}

bool TQuillon::UpdateStatusImages() {
  const ModelLink& link = *PLC->Host().link;
  const TTvPLC& plc = *PLC;
  TStatusState s;
  s.LinkState = LinkState;
  s.Modified = Modified;
  s.WaitTicks = plc.TickCount;
  s.Simulating = link.Simulating();
  s.PlcRun = link.IsRun();
  s.SimRunning = s.Simulating && s.PlcRun;
  s.SimHeld = EditConfig.SimuPause != 0 || plc.SimStopped;
  s.SingleRequest = plc.Job == pjPlain && plc.AwaitingReply;
  const TStatusPictures p = SelectStatusPictures(s);
  if (!s.Simulating) ShowPicture(Image2, p.Health, ImageListStatus, LinkText);
  ShowPicture(Image3, p.Run, ImageListStatus, LinkText,
              !p.Run.Blinks || BlinkShows(plc.SimCounters[0], SimuBlinkMark));
  // Commands that a running controller forbids follow its RUN flag as the
  // status poll or the simulator changes it, not only when a menu opens.
  if (s.PlcRun != shownRun_) {
    shownRun_ = s.PlcRun;
    ScheduleActionUpdate();
  }
  return true;
}

void TQuillon::SetProjectCaption(const AnsiString& path) {
  ProjectFile = path;
  const QString title = FromGbk(Naming.ProgramTitle.Get());
  const QString name = QFileInfo(QString::fromLocal8Bit(path.c_str())).fileName();
  setWindowTitle(path.empty() ? title : title + " [" + name + "]");
}
