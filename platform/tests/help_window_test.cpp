// The real services' own windows: the help viewer titled by its help text, it and the file
// dialog whole on a 640 x 480 screen with a window manager's decorations, the file dialog's
// columns shown whole, the help closed by the keys that close a window and opened at a section,
// and message boxes as wide as their captions.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QAbstractTextDocumentLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTreeView>
#include <QWidget>
#include <gtest/gtest.h>

#include "tests/fake_services.h"

#include "platform/qt_services.h"

namespace {

TEST(HelpWindow, IsTitledByItsTextAndFitsTheSmallestScreenWithItsDecorations) {
    wl::QtServices services;
    services.HelpFinder(nullptr, "sample.hlp");
    QWidget* help = services.HelpWindow();
    ASSERT_TRUE(help);
    EXPECT_EQ(help->windowTitle().toStdString(), "Sample Help");
    // A title of 20 pixels and a handle of 5 below, a pixel at each side.
    const QSize outer = help->size() + QSize(2, 25);
    EXPECT_LE(outer.width(), 640);
    EXPECT_LE(outer.height(), 480);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(QRect(help->pos(), outer))) << "placed off the screen";
    services.HelpQuit("sample.hlp");
}

TEST(HelpWindow, ComesWholeAndInTheMiddleOfEveryScreen) {
    const struct {
        QRect screen;
        QRect client;
    } cases[] = {
        {{0, 0, 1024, 768}, {231, 171, 560, 400}},
        {{0, 0, 562, 425}, {0, 0, 560, 400}},
        {{0, 0, 500, 300}, {0, 0, 498, 275}},  // smaller than the viewer: cut to the screen
        {{100, 50, 400, 600}, {100, 137, 398, 400}},
    };
    for (const auto& c : cases) EXPECT_EQ(wl::HelpWindowPlace(c.screen), c.client) << c.screen.width();
}

TEST(HelpWindow, WithoutAHelpTextTheFileNameIsTheTitle) {
    wl::QtServices services;
    services.HelpFinder(nullptr, "missing.hlp");
    ASSERT_TRUE(services.HelpWindow());
    EXPECT_EQ(services.HelpWindow()->windowTitle().toStdString(), "missing.hlp");
}

TEST(HelpWindow, ClosesOnEscapeAndCtrlW) {
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {{Qt::Key_Escape, Qt::NoModifier},
                                                              {Qt::Key_W, Qt::ControlModifier}};
    for (const auto& [key, modifiers] : keys) {
        SCOPED_TRACE(key);
        wl::QtServices services;
        services.HelpFinder(nullptr, "sample.hlp");
        QWidget* help = services.HelpWindow();
        ASSERT_TRUE(help);
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(help, &press);
        SettleEvents();
        EXPECT_FALSE(services.HelpWindow()) << "still open";
    }
}

TEST(HelpWindow, OpensAtTheSectionAskedForAndAtTheTopOtherwise) {
    wl::QtServices services;
    services.HelpFinder(nullptr, "sample.hlp");
    SettleEvents();
    QTextBrowser* help = qobject_cast<QTextBrowser*>(services.HelpWindow());
    ASSERT_TRUE(help);
    EXPECT_EQ(help->verticalScrollBar()->value(), 0);
    services.HelpSection(nullptr, "sample.hlp", "far");
    SettleEvents();
    // The section's heading is at the top of the view.
    const QTextBlock heading = help->document()->find(QStringLiteral("Far down")).block();
    ASSERT_TRUE(heading.isValid());
    const QRectF at = help->document()->documentLayout()->blockBoundingRect(heading);
    EXPECT_GT(help->verticalScrollBar()->value(), 0);
    EXPECT_NEAR(help->verticalScrollBar()->value(), at.top(), at.height() + 20);
    services.HelpQuit("sample.hlp");
}

TEST(FileDialog, FitsTheSmallestScreenAndShowsEveryColumnWhole) {
    QTemporaryDir dir;
    {
        QFile big(dir.filePath(QStringLiteral("a picture with a rather long name of its own.bmp")));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        big.write(QByteArray(200000, 'x'));
    }
    QFileDialog dialog(nullptr, QStringLiteral("Pictures"), dir.path(), QStringLiteral("Bitmaps (*.bmp)"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setViewMode(QFileDialog::Detail);
    wl::FitFileDialog(dialog, nullptr);
    dialog.show();
    auto* files = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_TRUE(files);
    auto* model = qobject_cast<QFileSystemModel*>(files->model());
    ASSERT_TRUE(model);
    for (int i = 0; i < 200 && model->rowCount(files->rootIndex()) == 0; ++i) SettleEvents();
    ASSERT_GT(model->rowCount(files->rootIndex()), 0);
    SettleEvents();
    const QSize outer = dialog.size() + QSize(2, 25);
    EXPECT_LE(outer.width(), 640);
    EXPECT_LE(outer.height(), 480);
    QHeaderView* header = files->header();
    for (int column = 1; column < header->count(); ++column) {
        if (header->isSectionHidden(column)) continue;
        SCOPED_TRACE(column);
        // Every size, type and date fits its column, inside the view; the name takes the rest.
        for (int row = 0; row < model->rowCount(files->rootIndex()); ++row) {
            const QString text = model->index(row, column, files->rootIndex()).data().toString();
            EXPECT_GT(header->sectionSize(column), files->fontMetrics().horizontalAdvance(text)) << text.toStdString();
        }
        EXPECT_LE(header->sectionPosition(column) + header->sectionSize(column), files->viewport()->width());
    }
    EXPECT_GE(header->sectionSize(0), 150);
}

TEST(MessageBoxes, AreAsWideAsTheirCaptions) {
    QMessageBox box;
    box.setWindowTitle(QStringLiteral("New parameter file will be created"));
    box.setText(QStringLiteral("Done."));
    box.setStandardButtons(QMessageBox::Ok);
    wl::WidenForCaption(box);
    box.show();
    SettleEvents();
    EXPECT_GE(box.width(), wl::CaptionRoom(box.windowTitle()));
}

}  // namespace
