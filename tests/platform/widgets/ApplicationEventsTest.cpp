/*
 * Tests the OnKeyDown hook of TApplicationEvents against a real, active window. The fixture shows
 * and activates a TKeyWindow, and records every non-modifier key the hook sees in Seen. The hook
 * reports a press as handled only when its key equals HandledKey. The tests then compare what the
 * hook saw with what reached the window, a line edit and a shortcut.
 */
#include "platform/widgets/ApplicationEvents.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QShortcut>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

bool IsModifier(int Key)
{
    return Key == Qt::Key_Control || Key == Qt::Key_Shift || Key == Qt::Key_Alt || Key == Qt::Key_Meta;
}

// A window whose inner control ignores every key, so that Qt passes each
// press on to the window; it counts the presses of keys other than the
// modifiers, which QTest presses as well.
class TKeyWindow : public QWidget {
public:
    TKeyWindow()
    {
        auto *Layout = new QVBoxLayout(this);
        Inner->setFocusPolicy(Qt::StrongFocus);
        Layout->addWidget(Inner);
        Layout->addWidget(Field);
    }

    // Member initializers run before the constructor body, so Inner and Field already exist when
    // the layout adopts them.
    QWidget *Inner = new QWidget(this);
    QLineEdit *Field = new QLineEdit(this);
    int PassedOn = 0;

protected:
    void keyPressEvent(QKeyEvent *Event) override
    {
        PassedOn += IsModifier(Event->key()) ? 0 : 1;
        // Ignoring leaves the press unaccepted, so it goes no further than this window.
        Event->ignore();
    }
};

class ApplicationEventsTest : public testing::Test {
protected:
    void SetUp() override
    {
        Events.OnKeyDown = [this](const QKeyEvent &Event) {
            if (!IsModifier(Event.key()))
                Seen.append(Event.key());
            // HandledKey is 0 by default, which matches no real key, so every press passes on
            // unless a test sets it.
            return Event.key() == HandledKey;
        };
        Window.show();
        QApplication::setActiveWindow(&Window);
        // Fails the test early if the window never becomes active, since key clicks would then go
        // nowhere.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
    }

    TApplicationEvents Events;
    TKeyWindow Window;
    QList<int> Seen;
    int HandledKey = 0;
};

TEST_F(ApplicationEventsTest, EachPressIsSeenOnceHoweverFarItTravels)
{
    Window.Inner->setFocus();
    QTest::keyClick(Window.Inner, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(Seen, QList<int>{Qt::Key_X});
    // The hook is called once even though the press travels from Inner up to the window.
    EXPECT_EQ(Window.PassedOn, 1) << "an unhandled press goes on as usual";

    QTest::keyClick(Window.Inner, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(Seen, QList<int>({Qt::Key_X, Qt::Key_X})) << "a new press after the release counts again";
}

TEST_F(ApplicationEventsTest, AHandledPressReachesNeitherControlNorShortcut)
{
    int Shortcuts = 0;
    QShortcut Shortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I), &Window);
    QObject::connect(&Shortcut, &QShortcut::activated, [&Shortcuts] { ++Shortcuts; });
    Window.Field->setFocus();

    HandledKey = Qt::Key_I;
    QTest::keyClick(Window.Field, Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(Window.Field, Qt::Key_A);
    EXPECT_EQ(Shortcuts, 0);
    EXPECT_EQ(Window.Field->text(), QStringLiteral("a"));
    EXPECT_EQ(Seen, QList<int>({Qt::Key_I, Qt::Key_A}));

    HandledKey = 0;
    QTest::keyClick(Window.Field, Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Shortcuts, 1) << "an unhandled press still triggers the shortcut";
    EXPECT_EQ(Seen.size(), 3);
}

}  // namespace
