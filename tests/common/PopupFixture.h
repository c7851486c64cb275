#pragma once

#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

// A shown window with a button away from where the pop-ups open, for the
// clicks that land outside them; counts the presses the button gets.
class PopupWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        Window.setGeometry(50, 50, 500, 450);
        Other = new QPushButton(QStringLiteral("Anderswo"), &Window);
        Other->setGeometry(300, 350, 150, 30);
        QObject::connect(Other, &QPushButton::pressed, [this] { ++OtherPresses; });
        Window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
    }

    // A full click, so that no button stays held for the tests that follow.
    static void Click(QWidget *Widget, const QPoint &At)
    {
        QTest::mousePress(Widget, Qt::LeftButton, {}, At);
        QTest::mouseRelease(Widget, Qt::LeftButton, {}, At);
    }

    QWidget Window;
    QPushButton *Other = nullptr;
    int OtherPresses = 0;
};
