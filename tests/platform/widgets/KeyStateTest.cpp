/*
 * Tests what KeyStateIsDown reports as real key events arrive. An auto-repeat release leaves the
 * key down, while a true release or the application losing activation forgets it.
 */
#include "platform/widgets/KeyState.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(KeyState, AutoRepeatKeepsTheKeyDown)
{
    QWidget Widget;
    QTest::keyPress(&Widget, Qt::Key_A);
    // The last argument marks this release as auto-repeat.
    QKeyEvent Repeat(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a", true);
    QCoreApplication::sendEvent(&Widget, &Repeat);
    EXPECT_TRUE(KeyStateIsDown(Qt::Key_A)) << "a repeated key is still held";
    QTest::keyRelease(&Widget, Qt::Key_A);
    EXPECT_FALSE(KeyStateIsDown(Qt::Key_A));
}

TEST(KeyState, LosingTheKeyboardForgetsHeldKeys)
{
    QWidget Widget;
    QTest::keyPress(&Widget, Qt::Key_Escape);
    ASSERT_TRUE(KeyStateIsDown(Qt::Key_Escape));
    QEvent Deactivate(QEvent::ApplicationDeactivate);
    // Sent to the application object rather than the widget.
    QCoreApplication::sendEvent(QCoreApplication::instance(), &Deactivate);
    EXPECT_FALSE(KeyStateIsDown(Qt::Key_Escape));
}

}  // namespace
