/*
 * Checks how TTvFileDrop turns files dropped on a widget into a list of names. Drop sends the
 * widget the events of one drag and Urls builds the payload, so no window system is involved. A
 * drop counts only with both a parent control and SetEnabled(true), given in either order; the
 * names are then read from Files, FileCount and DropPoint. The last tests cover lifetimes, where
 * either the control or the component goes first.
 */
#include "tvwin/FileDrop.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace {

// Delivers a drag-enter and a drop of urls at pos, as the window system does;
// returns whether the drop was accepted.
bool Drop(QWidget* target, const QList<QUrl>& urls, QPoint pos) {
  // The events hold only a pointer to the mime data, so it has to outlive both sendEvent calls.
  QMimeData mime;
  mime.setUrls(urls);
  QDragEnterEvent enter(pos, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  // In Qt a widget that refuses the enter gets no drop, so the drag ends here.
  if (!enter.isAccepted()) return false;
  QDropEvent drop(QPointF(pos), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  return drop.isAccepted();
}

QList<QUrl> Urls(std::initializer_list<QString> paths) {
  QList<QUrl> urls;
  for (const QString& p : paths) urls << QUrl::fromLocalFile(p);
  return urls;
}

}  // namespace

TEST(FileDrop, EnabledBeforeOrAfterTheControlBothAccept) {
  for (bool enableFirst : {true, false}) {
    QWidget control;
    TTvFileDrop drop;
    EXPECT_FALSE(drop.Enabled());
    if (enableFirst) drop.SetEnabled(true);
    // Enabled can already be true here while Accepting is not: there is no control to take drops
    // yet.
    EXPECT_FALSE(drop.Accepting());
    drop.SetParentControl(&control);
    if (!enableFirst) drop.SetEnabled(true);
    EXPECT_TRUE(drop.Accepting()) << enableFirst;
    EXPECT_TRUE(control.acceptDrops()) << enableFirst;
    drop.SetEnabled(false);
    EXPECT_FALSE(control.acceptDrops());
  }
}

TEST(FileDrop, ReportsTheDroppedNamesInOrder) {
  QWidget control;
  control.resize(200, 100);
  TTvFileDrop drop;
  drop.SetParentControl(&control);
  drop.SetEnabled(true);
  int drops = 0;
  drop.OnDrop = [&](QObject* sender) {
    EXPECT_EQ(sender, &drop);
    ++drops;
  };

  // 5 + 300 + 4 = 309 characters, all ASCII, so the byte count checked below equals the QString
  // length.
  const QString longName = "/tmp/" + QString(300, 'n') + ".qpj";
  ASSERT_TRUE(Drop(&control, Urls({"/tmp/one.qpj", QString::fromUtf8("/tmp/程序.qpj"), longName}), {30, 40}));
  EXPECT_EQ(drops, 1);
  EXPECT_EQ(drop.FileCount(), 3);
  ASSERT_EQ(drop.Files.Count(), 3);
  EXPECT_EQ(drop.Files[0], "/tmp/one.qpj");
  EXPECT_EQ(drop.Files[1], "/tmp/\xe7\xa8\x8b\xe5\xba\x8f.qpj");  // file-system bytes
  EXPECT_EQ(drop.Files[2].size(), size_t(longName.size()));
  EXPECT_EQ(drop.DropPoint(), QPoint(30, 40));

  // The next drop replaces the names.
  ASSERT_TRUE(Drop(&control, Urls({"/tmp/two.qpj"}), {5, 6}));
  EXPECT_EQ(drop.FileCount(), 1);
  ASSERT_EQ(drop.Files.Count(), 1);
  EXPECT_EQ(drop.Files[0], "/tmp/two.qpj");
  EXPECT_EQ(drops, 2);
}

TEST(FileDrop, IgnoresDropsWhileDisabledAndDropsThatAreNotFiles) {
  QWidget control;
  TTvFileDrop drop;
  drop.SetParentControl(&control);
  int drops = 0;
  drop.OnDrop = [&](QObject*) { ++drops; };
  EXPECT_FALSE(Drop(&control, Urls({"/tmp/a"}), {1, 1}));
  drop.SetEnabled(true);
  // A URL that isn't a local file is refused even while enabled, and leaves Files empty.
  EXPECT_FALSE(Drop(&control, {QUrl("https://example.org/a")}, {1, 1}));
  EXPECT_EQ(drops, 0);
  EXPECT_EQ(drop.Files.Count(), 0);
}

TEST(FileDrop, ReleasingOrDestroyingTheControl) {
  auto* control = new QWidget;
  TTvFileDrop drop;
  drop.SetEnabled(true);
  drop.SetParentControl(control);
  delete control;
  EXPECT_EQ(drop.DropControl(), nullptr);
  // Losing the control also switches the component off, which is why SetEnabled is called again
  // for the next control.
  EXPECT_FALSE(drop.Enabled());
  EXPECT_FALSE(drop.Accepting());

  QWidget a, b;
  drop.SetParentControl(&a);
  drop.SetEnabled(true);
  drop.SetParentControl(&b);  // moves the hook
  EXPECT_FALSE(a.acceptDrops());
  EXPECT_TRUE(b.acceptDrops());
  EXPECT_FALSE(Drop(&a, Urls({"/tmp/a"}), {1, 1}));
  EXPECT_TRUE(Drop(&b, Urls({"/tmp/b"}), {1, 1}));
  drop.SetParentControl(nullptr);
  EXPECT_FALSE(drop.Enabled());
  EXPECT_FALSE(b.acceptDrops());
}

TEST(FileDrop, DestroyedComponentReleasesTheControl) {
  QWidget control;
  {
    TTvFileDrop drop;
    drop.SetParentControl(&control);
    drop.SetEnabled(true);
    EXPECT_TRUE(control.acceptDrops());
  }
  EXPECT_FALSE(control.acceptDrops());
  EXPECT_FALSE(Drop(&control, Urls({"/tmp/a"}), {1, 1}));
}
