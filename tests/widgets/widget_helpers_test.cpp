/*
 * Checks the busy cursor's nesting, the replaceable opener behind ShellOpen, the text test for
 * dragged data, and repeated widget start-ups. The cursor, opener and start-up tests change state
 * shared by the whole program and put it back before they end. They rely on the application object
 * and the first start-up made by the test environment.
 */
#include "model/user_interaction.h"
#include "widgets/base/busy_cursor.h"
#include "widgets/base/drag_data.h"
#include "widgets/base/shell_open.h"
#include "widgets/dialogs/dialog_user_interaction.h"
#include "widgets/resources/builder_images.h"
#include "widgets/resources/union_operator_icons.h"
#include "widgets/widgets_startup.h"

#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

Qt::CursorShape OverrideShape() {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    // Qt::BitmapCursor stands for "no override", so a missing cursor fails the comparisons instead
    // of being dereferenced.
    return cursor ? cursor->shape() : Qt::BitmapCursor;
}

TEST(BusyCursorTest, NestedCallsRestoreTheCursorAtTheLastEnd) {
    // An override set beforehand shows that the last end uncovers the earlier cursor and does not
    // clear Qt's whole stack.
    QGuiApplication::setOverrideCursor(QCursor(Qt::PointingHandCursor));
    BeginBusyCursor();
    BeginBusyCursor();
    EXPECT_EQ(OverrideShape(), Qt::WaitCursor);
    EndBusyCursor();
    EXPECT_EQ(OverrideShape(), Qt::WaitCursor) << "still one level deep";
    EndBusyCursor();
    EXPECT_EQ(OverrideShape(), Qt::PointingHandCursor) << "the cursor shown before";
    EndBusyCursor();
    EXPECT_EQ(OverrideShape(), Qt::PointingHandCursor) << "an extra end changes nothing";
    BeginBusyCursor();
    EXPECT_EQ(OverrideShape(), Qt::WaitCursor) << "the extra end did not go below zero";
    EndBusyCursor();
    QGuiApplication::restoreOverrideCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    try {
        TqvBusyCursorScope busy;
        throw std::runtime_error("failure while busy");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "a scope ends also on an exception";
}

TEST(ShellOpenTest, AddressesGoToTheOpener) {
    QList<QUrl> opened;
    qvSetShellOpener([&](const QUrl& AUrl) { opened.append(AUrl); });
    ShellOpen(QStringLiteral("https://example.org/quorvane"));
    ShellOpen(QStringLiteral("/tmp/query.sql"));
    // The opener holds a reference to the local list, so it must be removed before the test
    // returns.
    qvSetShellOpener(nullptr);
    // A fatal check, because the lines below index both entries.
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0], QUrl(QStringLiteral("https://example.org/quorvane")));
    EXPECT_EQ(opened[1], QUrl::fromLocalFile(QStringLiteral("/tmp/query.sql")));
}

TEST(DragDataTest, OnlyDataWithTextCounts) {
    EXPECT_FALSE(HasUnicodeText(nullptr));
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.sql"))});
    EXPECT_FALSE(HasUnicodeText(&files)) << "dragged files are no text";
    QMimeData picture;
    picture.setImageData(QImage(4, 4, QImage::Format_RGB32));
    EXPECT_FALSE(HasUnicodeText(&picture));
    QMimeData text;
    text.setText(QStringLiteral("dbo.Orders o"));
    EXPECT_TRUE(HasUnicodeText(&text));
}

TEST(WidgetsStartupTest, FurtherStartupsOnlyCount) {
    const QPixmap* unionIcon = GetUnionOperatorIcon(QStringLiteral("UNION"));
    TqvImageList* treeImages = qvMetadataTreeImageList();
    ASSERT_NE(unionIcon, nullptr);
    // The environment has already started the widgets, so this pair takes the count up and back
    // without reaching the real shutdown.
    qvWidgetsStartup();
    qvWidgetsShutdown();
    EXPECT_EQ(GetUnionOperatorIcon(QStringLiteral("UNION")), unionIcon) << "nothing reloaded";
    EXPECT_EQ(qvMetadataTreeImageList(), treeImages);
    EXPECT_NE(dynamic_cast<TqvDialogUserInteraction*>(&qvUserInteraction()), nullptr);
}

} // namespace
