/*
 * Tests TPaintTable, a widget that draws nothing of its own and hands painting, key presses and
 * mouse input to handler members. The macro is defined before QTest is included, which changes how
 * QTest delivers simulated mouse events. Each test places a table at (10,10) inside a red 200x200
 * window with a line edit below it, then checks rendered pixels or the order of handler calls.
 */
#define QTEST_QPA_MOUSE_HANDLING

#include "library/PaintTable.h"

#include <QLineEdit>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class PaintTableTest : public testing::Test {
protected:
    void SetUp() override
    {
        Window.resize(200, 200);
        Window.setAutoFillBackground(true);
        QPalette Palette = Window.palette();
        Palette.setColor(QPalette::Window, Qt::red);
        Window.setPalette(Palette);
        Edit = new QLineEdit(&Window);
        Edit->setGeometry(0, 150, 100, 25);
        Table = new TPaintTable(&Window);
        Table->move(10, 10);
        Window.show();
        // The tests grab pixels and send input, so they must wait until the window is exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
    }

    QWidget Window;
    QLineEdit *Edit = nullptr;
    TPaintTable *Table = nullptr;
};

TEST_F(PaintTableTest, PaintsOnlyThroughItsHandler)
{
    // The default size is 105x105, so in window coordinates the table covers 10..114 on both axes.
    EXPECT_EQ(Table->size(), QSize(105, 105));
    // Without a handler what lies behind shows through.
    EXPECT_EQ(QColor(Window.grab().toImage().pixel(60, 60)), QColor(Qt::red));

    Table->SetColor(clLime);
    Table->setFont(QFont(QStringLiteral("DejaVu Sans"), 14));
    QString FontFamily;
    Table->OnPaint = [&](TObject *Sender) {
        ASSERT_EQ(Sender, static_cast<TObject *>(Table));
        QPainter *Canvas = Table->Canvas();
        ASSERT_NE(Canvas, nullptr);
        FontFamily = Canvas->font().family();
        Canvas->setPen(Qt::NoPen);
        Canvas->drawRect(0, 0, 50, 105);  // in the brush, the surface's colour
    };
    // Grabbing repaints the window, which calls OnPaint. Point (30,60) is table x 20, inside the
    // filled rect of width 50. Point (90,60) is table x 80, outside that rect, so the red shows
    // through.
    const QImage Image = Window.grab().toImage();
    EXPECT_EQ(QColor(Image.pixel(30, 60)), QColor(Qt::green));
    EXPECT_EQ(QColor(Image.pixel(90, 60)), QColor(Qt::red));
    EXPECT_EQ(FontFamily, QStringLiteral("DejaVu Sans"));
    // Canvas is set only while the handler runs.
    EXPECT_EQ(Table->Canvas(), nullptr);
}

TEST_F(PaintTableTest, ArrowKeysReachTheFocusedSurface)
{
    Window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
    Table->setFocusPolicy(Qt::StrongFocus);
    Table->setFocus();
    QList<int> Keys;
    // Key arrives by reference, and this handler only records it. Arrow keys reaching OnKeyDown,
    // together with the focus check below, show that the table keeps them instead of passing focus
    // to the line edit.
    Table->OnKeyDown = [&](TObject *, int &Key, Qt::KeyboardModifiers) { Keys.append(Key); };
    for (Qt::Key Key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down})
        QTest::keyClick(Table, Key);
    EXPECT_EQ(Keys, (QList<int>{Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down}));
    EXPECT_TRUE(Table->hasFocus());
}

TEST_F(PaintTableTest, ReportsMouseEventsAndClicks)
{
    QStringList Events;
    Table->OnMouseDown = [&](TObject *, Qt::MouseButton Button, Qt::KeyboardModifiers, int X, int Y) {
        Events.append(QStringLiteral("down %1 %2,%3").arg(int(Button)).arg(X).arg(Y));
    };
    Table->OnMouseUp = [&](TObject *, Qt::MouseButton Button, Qt::KeyboardModifiers, int X, int Y) {
        Events.append(QStringLiteral("up %1 %2,%3").arg(int(Button)).arg(X).arg(Y));
    };
    Table->OnClick = [&](TObject *) { Events.append(QStringLiteral("click")); };
    Table->OnDblClick = [&](TObject *) { Events.append(QStringLiteral("double")); };
    Table->OnMouseLeave = [&](TObject *) { Events.append(QStringLiteral("leave")); };

    QTest::mouseClick(Table, Qt::LeftButton, {}, QPoint(5, 6));
    EXPECT_EQ(Events, (QStringList{"down 1 5,6", "click", "up 1 5,6"}));

    Events.clear();
    QTest::mousePress(Table, Qt::LeftButton, {}, QPoint(5, 6));
    QTest::mouseRelease(Table, Qt::LeftButton, {}, QPoint(5, 150));
    // Releasing at y 150, beyond the 105-pixel height, gives no click, and the pointer leaving the
    // table produces a leave.
    EXPECT_EQ(Events, (QStringList{"down 1 5,6", "up 1 5,150", "leave"}));

    Events.clear();
    QTest::mouseClick(Table, Qt::RightButton, {}, QPoint(7, 7));
    // The right button is reported to OnMouseDown and OnMouseUp (button value 2) but gives no
    // click.
    EXPECT_EQ(Events, (QStringList{"down 2 7,7", "up 2 7,7"}));

    Events.clear();
    QTest::mouseDClick(Table, Qt::LeftButton, {}, QPoint(8, 8));
    // A double click is a full click, then OnDblClick, then a second press and release that give
    // no second click.
    EXPECT_EQ(Events, (QStringList{"down 1 8,8", "click", "up 1 8,8", "double", "down 1 8,8", "up 1 8,8"}));
}

}  // namespace
