// The ladder editor window: its parts, the tabs of open units, the caption,
// the scroll bars, dialog placement and the paint timer.
#include "editor/TFormLadderEdit.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <algorithm>

#include "editor/LadderFonts.h"
#include "editor/core/EditorCodes.h"
#include "editor/core/TTvSectionEdit.h"
#include "editor/dialogs/THintBox.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "tvplcdb/FunDB.h"
#include "tvwin/PaintPanel.h"

namespace {

constexpr int kTextLadder = 4187;  // "阶梯图"
constexpr int kPaintDelay = 100;   // ms between an invalidation and the repaint
constexpr int kTabSetWidth = 200;
// Smallest width of the tab strip and of the horizontal scroll bar alike, as widget minimum and as
// limit when the splitter is rescaled.
constexpr int kMinBarWidth = 50;

QFrame* Panel(QWidget* parent) {
  auto* panel = new QFrame(parent);
  panel->setFrameStyle(QFrame::NoFrame);
  return panel;
}

QImage BreakpointIcon(bool active) {
  QImage icon(12, 12, QImage::Format_ARGB32);
  icon.fill(Qt::transparent);
  QPainter p(&icon);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0x80, 0, 0), 1));
  p.setBrush(active ? QColor(0xE0, 0, 0) : QColor(Qt::white));
  // A 9 pixel circle with 1.5 pixels free on each side of the 12 pixel icon, so the outline is not
  // cut off.
  p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
  return icon;
}

}  // namespace

TFormLadderEdit::TFormLadderEdit(QWidget* owner, const EditorHost& host, TTvPLC& plc, TTvEditConfig& config)
    : QWidget(owner), host_(CompleteEditorHost(host)), plc_(plc), config_(config) {
  // close() also destroys the window, so it has to be created with new.
  setAttribute(Qt::WA_DeleteOnClose);
  // The widgets come first because the later steps use them. SetupWindow comes last and sets
  // setUp_; until then a resize leaves PaintBitmap alone and a paint starts no timer.
  BuildComponents();
  ConnectInput();
  SetupOperations();
  FunDB.ResetFunParaDef(plc_.ProjectMem->OSVersion);
  SetupWindow();
}

// The child widgets still exist here, as QWidget's destructor deletes them afterwards.
TFormLadderEdit::~TFormLadderEdit() { TeardownWindow(); }

void TFormLadderEdit::BuildComponents() {
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);

  TvPaintPanel = new TTvPaintPanel(this);
  TvPaintPanel->setObjectName("TvPaintPanel");
  TvPaintPanel->setFrameStyle(QFrame::Box | QFrame::Plain);
  TvPaintPanel->setLineWidth(1);
  TvPaintPanel->setToolTip(" ");
  TvPaintPanel->OnPaint = [this](TTvPaintPanel* sender, QPainter& canvas) {
    TvPaintPanelPaint(sender, canvas);
  };
  TvPaintPanel->OnResize = [this](TTvPaintPanel* sender) { TvPaintPanelResize(sender); };

  PanelRight = Panel(this);
  ScrollBarV = new QScrollBar(Qt::Vertical, PanelRight);
  ScrollBarV->setFocusPolicy(Qt::NoFocus);
  auto* right = new QHBoxLayout(PanelRight);
  right->setContentsMargins(0, 0, 0, 0);
  right->addWidget(ScrollBarV);

  PanelBottom = Panel(this);
  Splitter = new QSplitter(Qt::Horizontal, PanelBottom);
  Splitter->setHandleWidth(3);
  Splitter->setOpaqueResize(true);
  TabSet = new QTabBar(Splitter);
  TabSet->setObjectName("TabSet");
  TabSet->setShape(QTabBar::RoundedSouth);
  TabSet->setDrawBase(false);
  TabSet->setExpanding(false);
  TabSet->setUsesScrollButtons(true);
  TabSet->setMinimumWidth(kMinBarWidth);
  QFont tabFont = TabSet->font();
  tabFont.setPixelSize(11);
  TabSet->setFont(tabFont);
  ScrollBarH = new QScrollBar(Qt::Horizontal, Splitter);
  ScrollBarH->setFocusPolicy(Qt::NoFocus);
  ScrollBarH->setMinimumWidth(kMinBarWidth);
  Splitter->addWidget(TabSet);
  Splitter->addWidget(ScrollBarH);
  Splitter->setCollapsible(0, false);
  Splitter->setCollapsible(1, false);
  Splitter->setStretchFactor(1, 1);
  Splitter->setSizes({kTabSetWidth, 400});
  PanelRect = Panel(PanelBottom);
  auto* bottom = new QHBoxLayout(PanelBottom);
  bottom->setContentsMargins(0, 0, 0, 0);
  bottom->setSpacing(0);
  bottom->addWidget(Splitter, 1);
  bottom->addWidget(PanelRect);

  grid->addWidget(TvPaintPanel, 0, 0);
  grid->addWidget(PanelRight, 0, 1);
  grid->addWidget(PanelBottom, 1, 0, 1, 2);

  HintPaHex = new THintBox(TvPaintPanel);
  HintPaHex->setObjectName("HintPaHex");
  QFont hint = LadderQFont({TTvEditConfig::kDefaultFontName, 8, 0});
  hint.setPixelSize(11);
  HintPaHex->setFont(hint);
  QPalette red = HintPaHex->palette();
  red.setColor(QPalette::WindowText, Qt::red);
  HintPaHex->setPalette(red);
  HintPaHex->SetShadowSize(1);
  HintPaHex->SetHTMLFormatting(false);
  HintPaHex->Lines().Add("12345678H");
  hintFont_ = hint;

  TimerPaint = new QTimer(this);
  TimerPaint->setInterval(kPaintDelay);
  TimerCursor = new QTimer(this);
  TimerCursor->setInterval(0);
  TimerScroll = new QTimer(this);
  TimerScroll->setInterval(200);
  TimerView = new QTimer(this);
  TimerView->setInterval(5);
  for (QMenu** menu :
       {&PopupMenuStop, &PopupMenuRun, &PopupMenuNetEdit, &PopupMenuREStop, &PopupMenuRERun, &PopupMenuNone})
    *menu = new QMenu(this);
  ImageList1[0] = BreakpointIcon(true);
  ImageList1[1] = BreakpointIcon(false);

  connect(TimerPaint, &QTimer::timeout, this, [this] { TimerPaintTimer(); });
  connect(TabSet, &QTabBar::currentChanged, this, [this](int index) { TabSetChange(index); });
  connect(ScrollBarH, &QScrollBar::valueChanged, this, [this] { ScrollBarChange(); });
  connect(ScrollBarV, &QScrollBar::valueChanged, this, [this] { ScrollBarChange(); });
}

void TFormLadderEdit::SetupWindow() {
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  FitBottomPanel();
  PanelRight->setFixedWidth(bar);
  PanelRect->setFixedWidth(bar);
  ScrollBarV->setFixedWidth(bar);

  // At least 1 x 1 pixel, because a QImage of zero size is null and cannot be painted on.
  PaintBitmap = QImage(TvPaintPanel->contentsRect().size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  PaintBitmap.fill(Qt::white);
  setUp_ = true;

  // Unsorted, so a new unit goes to the end and the list keeps the order of the tabs, which are
  // addressed by the same index.
  EditList.Sorted = false;
  MonitorRefs.Sorted = true;
  EditorIndex = -1;
  Input = {};
  HintMouseX = HintMouseY = 0;
  HintArea = {};
  CurEdit = nullptr;
  TimerView->stop();

  HintPaHex->hide();
  HintPaHex->setEnabled(false);
  HintPaHex->setGeometry(0, 0, 0, 0);

  // The list is registered by address, so TeardownWindow has to take it out before MonitorRefs is
  // destroyed.
  plc_.AddMonitorList(&MonitorRefs);
}

// Undoes SetupWindow; the setUp_ test makes a second call do nothing. The flag falls first so that
// paints no longer start TimerPaint, and CurEdit is cleared before the editors it could point to
// are deleted.
void TFormLadderEdit::TeardownWindow() {
  if (!setUp_) return;
  setUp_ = false;
  plc_.RemoveMonitorList(&MonitorRefs);
  CurEdit = nullptr;
  // EditList holds plain pointers, so the editors are deleted by hand before the entries go.
  for (int i = 0; i < EditList.Count(); ++i) delete EditAt(i);
  EditList.Clear();
  TimerView->stop();
  TimerPaint->stop();
  MonitorRefs.Clear();
  PaintBitmap = QImage();
}

void TFormLadderEdit::FitBottomPanel() {
  // The tabs need the height of their text, which can be more than a scroll bar's width.
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  // Without a tab the height comes from the font plus 8 pixels: a font 14 high gives 22, which
  // wins over a scroll bar of 17.
  const int tabs =
      TabSet->count() > 0 ? TabSet->sizeHint().height() : QFontMetrics(TabSet->font()).height() + 8;
  PanelBottom->setFixedHeight(std::max(bar, tabs));
}

// An index out of range gives null, including the -1 that QTabBar reports when its last tab has
// gone; SelectTab relies on that.
TTvSectionEdit* TFormLadderEdit::EditAt(int index) const {
  if (index < 0 || index >= EditList.Count()) return nullptr;
  return static_cast<TTvSectionEdit*>(EditList.Objects(index));
}

TTvSectionEdit* TFormLadderEdit::EditOfUnit(const TTvSection* unit) const {
  for (int i = 0; i < EditList.Count(); ++i)
    if (EditAt(i)->Section == unit) return EditAt(i);
  return nullptr;
}

bool TFormLadderEdit::OpenSection(TTvSection* unit) {
  if (unit == nullptr) return false;
  int index = -1;
  for (int i = 0; i < EditList.Count(); ++i)
    if (EditAt(i)->Section == unit) index = i;
  if (index < 0) {
    auto* edit = new TTvSectionEdit(host_, plc_, config_);
    edit->SetSection(unit);
    edit->UpdateViewSize();
    index = EditList.AddObject(unit->Name, edit);
    {
      // Inserting into an empty tab bar makes the new tab current and would emit currentChanged at
      // once. The signal is held back so that the selection happens once, below.
      const QSignalBlocker block(TabSet);
      TabSet->insertTab(index, FromGbk(unit->Name));
    }
    FitBottomPanel();
  }
  // A changed index reaches TabSetChange through the signal. For the first unit the bar already
  // stands at 0 while CurEdit is still null, so no signal would come and the handler is called
  // directly. A tab already shown is left as it is.
  if (TabSet->currentIndex() != index)
    TabSet->setCurrentIndex(index);
  else if (CurEdit != EditAt(index))
    TabSetChange(index);
  return true;
}

// Closes by tab name. With other tabs open, the neighbour is selected before the tab goes, so its
// signal moves CurEdit away from the editor about to be deleted. This happens even when the closed
// tab was not the selected one.
bool TFormLadderEdit::CloseSection(const AnsiString& name) {
  int index = -1;
  for (int i = 0; i < EditList.Count() && index < 0; ++i)
    if (EditList[i] == name) index = i;
  if (index < 0) return false;
  if (EditList.Count() < 2) {
    // The window goes with its last tab, though only once the event loop
    // takes it: the unit may go before, so the tab and its editor go now.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
      sub->close();
    else
      close();
    DropTab(index);
    return true;
  }
  // The neighbour to the left (to the right of the first) takes over, then the tab goes.
  TabSet->setCurrentIndex(index > 0 ? index - 1 : index + 1);
  DropTab(index);
  // DropTab keeps the tab bar silent, so the caption is renewed here. It is found through CurEdit
  // because indexes may have shifted: closing tab 0 turns the selected tab 1 into tab 0.
  UpdateCaption();
  return true;
}

// Removes the tab and its list entry together so that their indexes stay in step. The editor is
// fetched first, since the list no longer gives it afterwards, and CurEdit is cleared if it points
// there.
void TFormLadderEdit::DropTab(int index) {
  TTvSectionEdit* edit = EditAt(index);
  if (CurEdit == edit) CurEdit = nullptr;
  {
    // Otherwise currentChanged could run TabSetChange while EditList still holds the entry being
    // removed.
    const QSignalBlocker block(TabSet);
    TabSet->removeTab(index);
  }
  EditList.Delete(index);
  delete edit;
}

void TFormLadderEdit::TabSetChange(int index) {
  // Must come before SelectTab: the bars still show the old tab's position and CurEdit is still
  // its editor.
  SaveScrollPosition();
  SelectTab(index);
}

void TFormLadderEdit::SaveScrollPosition() {
  if (CurEdit == nullptr) return;
  CurEdit->ScrollPosX = ScrollBarH->value();
  CurEdit->ScrollPosY = ScrollBarV->value();
}

void TFormLadderEdit::SelectTab(int index) {
  TTvSectionEdit* edit = EditAt(index);
  CurEdit = edit;
  if (edit == nullptr) return;
  edit->UpdateViewSize();
  edit->LocateCursor();
  // The ranges have to be set before the positions, because a QScrollBar cuts a value to its
  // present range: a saved 900 would become 300 if the previous unit's maximum were 300.
  UpdateScrollBars();
  ScrollBarH->setValue(edit->ScrollPosX);
  ScrollBarV->setValue(edit->ScrollPosY);
  host_.frame->ShowMnemonicsOf(edit);
  TvPaintPanel->update();
  plc_.Host().statusBar->SetPanelText(4, LoadStr(edit->InsertMode ? kTextInsertMode : kTextOverwriteMode));
  UpdateCaptionForTab(index);
}

void TFormLadderEdit::SetEditorIndex(int index) {
  EditorIndex = index;
  UpdateCaption();
}

void TFormLadderEdit::UpdateCaption() {
  int current = -1;
  for (int i = 0; i < EditList.Count(); ++i)
    if (EditAt(i) == CurEdit && CurEdit != nullptr) current = i;
  UpdateCaptionForTab(current);
}

// Builds the caption as GBK text and converts it once at the end. EditorIndex counts from 0 but is
// shown from 1, so index 0 adds ": 1"; a tab index out of range, such as -1, leaves out the unit
// name.
void TFormLadderEdit::UpdateCaptionForTab(int index) {
  AnsiString caption = LoadStr(kTextLadder);
  if (EditorIndex != -1) caption = Format("%s: %d", caption.c_str(), EditorIndex + 1);
  if (index >= 0 && index < EditList.Count()) caption += " - " + EditList[index];
  setWindowTitle(FromGbk(caption));
}

bool TFormLadderEdit::IsActiveForm() const {
  // In the MDI area: its current window, which stays so while a dialog, a
  // dock page or another application has the focus.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
    return sub->mdiArea() != nullptr ? sub->mdiArea()->currentSubWindow() == sub : sub->isActiveWindow();
  return isActiveWindow();
}

namespace {

// One direction of a scroll bar: enabled with the content's range when the
// content is larger than the panel, else at 0 and disabled.
void SetScrollRange(QScrollBar* bar, int client, int content, int cell) {
  if (client < content) {
    bar->setEnabled(true);
    // The largest position puts the content's end at the panel's edge: content 1000 in a panel of
    // 400 scrolls up to 600.
    bar->setRange(0, content - client);
    bar->setSingleStep(cell);
    // A page is a whole number of cells and at least one: a panel of 250 with cells of 60 gives
    // 240, a panel of 40 gives 60. The inner max prevents a division by zero.
    bar->setPageStep(std::max(cell, client / std::max(cell, 1) * cell));
  } else {
    bar->setValue(0);
    bar->setRange(0, 0);
    bar->setPageStep(0);
    bar->setEnabled(false);
  }
}

}  // namespace

void TFormLadderEdit::UpdateScrollBars() {
  if (CurEdit == nullptr) return;
  const QSize client = TvPaintPanel->contentsRect().size();
  SetScrollRange(ScrollBarH, client.width(), CurEdit->ContentWidth, config_.CellWidth);
  SetScrollRange(ScrollBarV, client.height(), CurEdit->ContentHeight, config_.CellHeight);
}

void TFormLadderEdit::ScrollBarChange() {
  // The bars' ranges keep position + page within the content.
  TvPaintPanel->update();
}

// Moves the bars only as far as needed, leaving 3 pixels at the right and bottom. With a panel 400
// wide at position 0, a right edge at 500 scrolls to 103. Left and top are checked last, so they
// win when the rectangle is larger than the panel.
void TFormLadderEdit::ScrollIntoView(const TRect& r) {
  if (CurEdit == nullptr) return;
  int left = r.Left;
  // In the first column and on comments the view goes fully left, so that the margin before the
  // cells shows too.
  if (CurEdit->CursorX == 0 || CurEdit->CursorPlace == cpUnitComment || CurEdit->CursorPlace == cpNetComment)
    left = 0;
  const QSize client = TvPaintPanel->contentsRect().size();
  if (r.Right + 3 > ScrollBarH->value() + client.width()) ScrollBarH->setValue(r.Right - client.width() + 3);
  if (r.Bottom + 3 > ScrollBarV->value() + client.height())
    ScrollBarV->setValue(r.Bottom - client.height() + 3);
  if (ScrollBarH->value() > left) ScrollBarH->setValue(left);
  if (ScrollBarV->value() > r.Top) ScrollBarV->setValue(r.Top);
}

void TFormLadderEdit::PlaceDialogAtCursor(QWidget* dialog) { PlaceFindDialog(dialog, 0, 0); }

// dx and dy shift the place from the cursor cell's corner. A dialog already visible stays where it
// is.
void TFormLadderEdit::PlaceFindDialog(QWidget* dialog, int dx, int dy) {
  if (dialog == nullptr || dialog->isVisible() || CurEdit == nullptr) return;
  // Cell positions count from the start of the content, so the scroll positions are subtracted to
  // get panel pixels.
  const int x = CurEdit->CursorX * config_.CellWidth + config_.LeftMargin - ScrollBarH->value() + dx;
  const int y = CurEdit->CursorY * config_.CellHeight - ScrollBarV->value() + 2 + dy;
  const QPoint at = TvPaintPanel->mapToGlobal(TvPaintPanel->contentsRect().topLeft() + QPoint(x, y));
  const QScreen* screen = TvPaintPanel->screen();
  const QRect desk = screen != nullptr ? screen->geometry() : QRect(0, 0, 1024, 768);
  // A dialog not shown yet has no size of its own until its layout gives it one.
  if (!dialog->testAttribute(Qt::WA_Resized)) dialog->adjustSize();
  const QSize size = dialog->frameGeometry().size();
  int left = at.x();
  // QRect's right() is the last pixel inside, hence the + 1. On a screen 1920 wide starting at 0,
  // a dialog of 300 at 1700 is moved to 1620.
  if (left + size.width() > desk.right() + 1) left = desk.right() + 1 - size.width();
  int top = at.y() + config_.CellHeight;
  // If it does not fit below the cell it goes above: at y 900 with cell height 50, a dialog 300
  // high would end at 1250, so on a screen of 1080 its top becomes 599. The next step keeps it
  // from going above 0.
  if (at.y() + size.height() + config_.CellHeight > desk.bottom() + 1) top = at.y() - size.height() - 1;
  if (top < 0) top = 0;
  dialog->move(left, top);
}

void TFormLadderEdit::TvPaintPanelPaint(TTvPaintPanel*, QPainter& canvas) {
  canvas.drawImage(0, 0, PaintBitmap);
  // A running timer is left alone, since restarting it would put the drawing off with each further
  // paint. During CopyToPanel the paint only shows a finished picture, so it asks for no new one
  // here.
  if (!copying_ && setUp_ && !TimerPaint->isActive()) TimerPaint->start();
}

void TFormLadderEdit::TimerPaintTimer() {
  // A QTimer repeats until stopped, so this makes it fire once for each start.
  TimerPaint->stop();
  PaintView(true);
}

void TFormLadderEdit::CopyToPanel() {
  copying_ = true;
  // repaint() paints before it returns, unlike update(), so copying_ is set for exactly that
  // paint.
  TvPaintPanel->repaint();
  copying_ = false;
  // That repaint also took any update asked for before it (the refresh after
  // an edit): the view is drawn again after the paint delay, so that none is
  // lost. A whole drawing of the view stops the timer again.
  if (setUp_ && !TimerPaint->isActive()) TimerPaint->start();
}

// Rescales the tab strip, then fits the bitmap and the scroll ranges to the new size. The strip
// comes before the setUp_ test so that panelWidth_ is known from the first resize on.
void TFormLadderEdit::TvPaintPanelResize(TTvPaintPanel* sender) {
  TvPaintPanelCanResize(sender, sender->width());
  if (!setUp_) return;
  const QSize size = TvPaintPanel->contentsRect().size().expandedTo(QSize(1, 1));
  if (PaintBitmap.size() != size) {
    QImage resized(size, QImage::Format_RGB32);
    resized.fill(Qt::white);
    // The old picture is carried over so that the panel does not go blank until the delayed
    // redraw. The temporary painter ends with this statement, before the image is assigned.
    QPainter(&resized).drawImage(0, 0, PaintBitmap);
    PaintBitmap = resized;
  }
  UpdateScrollBars();
  ScrollBarChange();
}

void TFormLadderEdit::TvPaintPanelCanResize(TTvPaintPanel*, int newWidth) {
  const int present = panelWidth_;
  panelWidth_ = newWidth;
  // The first resize only records the width, as there is no earlier one to scale from.
  if (present <= 0 || newWidth <= 0 || newWidth == present) return;
  const QList<int> sizes = Splitter->sizes();
  if (sizes.size() < 2) return;
  const int room = sizes[0] + sizes[1];
  // With parts of 200 and 400, a panel growing from 600 to 900 gives the tabs 200 * 900 / 600 =
  // 300 and leaves 300 for the bar. The max keeps the upper limit from falling below the lower one
  // when room is under 100, which std::clamp does not allow.
  const int tabs = std::clamp(int(int64_t(sizes[0]) * newWidth / present), kMinBarWidth,
                              std::max(kMinBarWidth, room - kMinBarWidth));
  Splitter->setSizes({tabs, room - tabs});
}

void TFormLadderEdit::closeEvent(QCloseEvent* event) {
  // The window is deleted only later, from the event loop, and may still get events; with CurEdit
  // null, scrolling and dialog placement return at once. The editors themselves stay in EditList
  // until their tab is dropped or TeardownWindow runs.
  CurEdit = nullptr;
  TimerCursor->stop();
  host_.frame->ShowMnemonicsOf(nullptr);
  QWidget::closeEvent(event);
}
