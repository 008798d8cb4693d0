// The edit control: its text as it stands, and a widget that outlives its window.

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <gtest/gtest.h>

#include "platform/edit.h"
#include "tests/fake_services.h"

namespace {

void SendKey(QWidget* w, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
}

TEST(EditTest, TextKeepsEveryCharacterAndKnowsWhetherTheUserChangedIt) {
    FakeServices services;
    wl::Window parent(nullptr);
    auto* edit = new wl::Edit(&parent, 200, "", 0, 0, 100, 50, 50, true);
    parent.Create();
    edit->SetText("a\u00a0b\rc\nd\r\ne");
    EXPECT_EQ(edit->GetText(), "a\u00a0b\r\nc\r\nd\r\ne");
    EXPECT_EQ(edit->GetTextLength(), 12);  // six characters and three line breaks
    EXPECT_FALSE(edit->IsModified());
    SendKey(edit->Widget(), Qt::Key_X, "x");
    EXPECT_TRUE(edit->IsModified());
    SendKey(edit->Widget(), Qt::Key_Backspace, "\b");  // the change taken back
    EXPECT_FALSE(edit->IsModified());
}

TEST(EditTest, AWidgetLeftBehindByItsDeletedWindowTakesNoMoreText) {
    FakeServices services;
    for (const bool deleteTheParent : {false, true}) {
        auto* parent = new wl::Window(nullptr);
        auto* edit = new wl::Edit(parent, 200, "kept", 0, 0, 100, 50, 50, true);
        parent->Create();
        QPointer<QPlainTextEdit> widget = static_cast<QPlainTextEdit*>(edit->Widget());
        if (deleteTheParent) delete parent;
        else delete edit;

        // Qt deletes the widget only later; whatever reaches it meanwhile finds no window.
        ASSERT_TRUE(widget);
        SendKey(widget, Qt::Key_A, "a");
        SendKey(widget, Qt::Key_Return, "\r");
        QInputMethodEvent commit;
        commit.setCommitString("b");
        QApplication::sendEvent(widget, &commit);
        QGuiApplication::clipboard()->setText("c");
        widget->paste();
        EXPECT_EQ(widget->toPlainText(), "kept") << deleteTheParent;
        if (!deleteTheParent) delete parent;
        SettleEvents();
        EXPECT_FALSE(widget);
    }
}

}  // namespace

// A one-line edit leaves its whole height to its line: scroll bars would cover the text.
TEST(EditTest, OnlyAMultiLineEditHasScrollBars) {
    FakeServices services;
    for (const bool multiLine : {true, false}) {
        wl::Window parent(nullptr);
        auto* edit = new wl::Edit(&parent, 200, "word", 0, 0, 200, 24, 50, multiLine);
        parent.Create();
        const auto* widget = static_cast<QPlainTextEdit*>(edit->Widget());
        const Qt::ScrollBarPolicy want = multiLine ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
        EXPECT_EQ(widget->verticalScrollBarPolicy(), want) << multiLine;
        EXPECT_EQ(widget->horizontalScrollBarPolicy(), want) << multiLine;
    }
}
