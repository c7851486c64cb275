/*
 * Tests TPopupHintControl, which shows a TPopupHint panel as a popup at a given outer geometry. It
 * reports mouse presses and releases in the panel's client coordinates. The fixture builds on
 * PopupWindowTest, records every down and up as text, and opens the panel at Place. The tests
 * cover placement, closing by clicking outside or inside, by Escape or by ClosePopup, the close
 * handlers, and painting with and without an OnPaint handler.
 */
#define QTEST_QPA_MOUSE_HANDLING

#include "library/PopupHintControl.h"

#include "common/PopupFixture.h"

#include <QApplication>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The panel opens with this outer geometry in every test.
const QRect Place(120, 110, 150, 100);

class PopupHintControlTest : public PopupWindowTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PopupWindowTest::SetUp());
        // Records the coordinates exactly as given, so the tests can check the shift from window
        // to client coordinates.
        Hint.OnMouseDown = [this](TObject *Sender, Qt::MouseButton, Qt::KeyboardModifiers, int X,
                                  int Y) {
            EXPECT_EQ(Sender, static_cast<TObject *>(&Hint));
            Events.append(QStringLiteral("down %1,%2").arg(X).arg(Y));
        };
        Hint.OnMouseUp = [this](TObject *Sender, Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y) {
            EXPECT_EQ(Sender, static_cast<TObject *>(&Hint));
            Events.append(QStringLiteral("up %1,%2").arg(X).arg(Y));
        };
    }

    void TearDown() override
    {
        // OnClose may capture a test's local list, so it is cleared before the final ClosePopup.
        Hint.OnClose = nullptr;
        Hint.ClosePopup();
    }

    void Open()
    {
        ASSERT_TRUE(Hint.ShowPopup(Place.x(), Place.y(), Place.width(), Place.height()));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Panel()));
    }

    TPopupHint *Panel() const { return Hint.PopupHint(); }

    TPopupHintControl Hint;
    QStringList Events;
};

TEST_F(PopupHintControlTest, OpensWhereItIsPlaced)
{
    EXPECT_FALSE(Hint.Showing());
    Open();
    EXPECT_TRUE(Hint.Showing());
    EXPECT_TRUE(Panel()->isVisible());
    EXPECT_EQ(Panel()->geometry(), Place);
    // With the plain frame, the client area is the outer size less 1 pixel on each side.
    EXPECT_EQ(Panel()->ClientRect(), QRect(0, 0, Place.width() - 2, Place.height() - 2));
    EXPECT_EQ(QApplication::activePopupWidget(), Panel());
}

TEST_F(PopupHintControlTest, ClickOutsideOnlyCloses)
{
    bool Clicked = false;
    Hint.OnClick = [&](TObject *, const QPoint &, bool &) { Clicked = true; };
    Open();
    const QPoint At = Other->rect().center();
    Click(Other, At);

    EXPECT_FALSE(Hint.Showing());
    EXPECT_FALSE(Panel()->isVisible());
    EXPECT_FALSE(Clicked);
    // The press is reported at its place relative to the client area.
    const QPoint Client = Other->mapToGlobal(At) - Place.topLeft() - QPoint(1, 1);
    EXPECT_EQ(Events, QStringList{QStringLiteral("down %1,%2").arg(Client.x()).arg(Client.y())});
    EXPECT_FALSE(Panel()->ClientRect().contains(Client));
    // The click that closed the panel goes nowhere else.
    EXPECT_EQ(OtherPresses, 0);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

TEST_F(PopupHintControlTest, ClickInsideClosesUnlessTheHandlerKeepsItOpen)
{
    Open();
    // Without OnClick, a click inside closes the panel. Panel point (11,21) less the 1-pixel
    // border is client point (10,20).
    Click(Panel(), QPoint(11, 21));
    EXPECT_FALSE(Hint.Showing());
    EXPECT_EQ(Events, (QStringList{"down 10,20", "up 10,20"}));

    QList<QPoint> Clicks;
    Hint.OnClick = [&](TObject *Sender, const QPoint &MousePoint, bool &CloseFlag) {
        EXPECT_EQ(Sender, static_cast<TObject *>(&Hint));
        EXPECT_TRUE(CloseFlag);
        Clicks.append(MousePoint);
        // CloseFlag arrives as true. Setting it to false on the first click keeps the panel open;
        // the second click lets it close.
        CloseFlag = Clicks.size() == 2;
    };
    Open();
    Click(Panel(), QPoint(31, 41));
    EXPECT_TRUE(Hint.Showing());
    EXPECT_TRUE(Panel()->isVisible());
    Click(Panel(), QPoint(1, 1));
    EXPECT_FALSE(Hint.Showing());
    EXPECT_EQ(Clicks, (QList<QPoint>{{30, 40}, {0, 0}}));
}

TEST_F(PopupHintControlTest, EveryPressOfADoubleClickCounts)
{
    Hint.OnClick = [](TObject *, const QPoint &, bool &CloseFlag) { CloseFlag = false; };
    Open();
    QTest::mouseDClick(Panel(), Qt::LeftButton, {}, QPoint(6, 6));
    // Both presses of the double click reach OnMouseDown at client point (5,5).
    EXPECT_EQ(Events.count(QStringLiteral("down 5,5")), 2);
    EXPECT_TRUE(Hint.Showing());
}

TEST_F(PopupHintControlTest, ClosingEvents)
{
    QStringList Calls;
    Hint.OnShow = [&](TObject *) { Calls.append(QStringLiteral("show")); };
    Hint.OnClose = [&](TObject *) { Calls.append(QStringLiteral("close")); };
    Panel()->OnClose = [&](TObject *) { Calls.append(QStringLiteral("panel closed")); };
    Open();
    Open();  // again while open: closed first
    // Reopening does not call the control's OnClose, and the panel's OnClose comes after the
    // second OnShow.
    EXPECT_EQ(Calls, (QStringList{"show", "show", "panel closed"}));
    EXPECT_TRUE(Hint.Showing());

    Calls.clear();
    Hint.ClosePopup();
    // ClosePopup calls the control's OnClose before the panel's.
    EXPECT_EQ(Calls, (QStringList{"close", "panel closed"}));
    EXPECT_FALSE(Hint.Showing());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    Calls.clear();
    Open();
    QTest::keyClick(Panel(), Qt::Key_Escape);
    EXPECT_FALSE(Hint.Showing());
    // Escape closes only through the panel, and the control's OnClose is not called.
    EXPECT_EQ(Calls, (QStringList{"show", "panel closed"}));
    // Calls is local to this test, so the panel's handler is removed before Calls goes away.
    Panel()->OnClose = nullptr;
}

// ---------------------------------------------------------------- drawing

TEST_F(PopupHintControlTest, WithoutPaintHandlerShowsAPlainRectangle)
{
    Open();
    const QImage Image = Panel()->grab().toImage();
    EXPECT_EQ(QColor(Image.pixel(0, 0)), ColorToQColor(clWindowFrame));
    EXPECT_EQ(QColor(Image.pixel(Place.width() - 1, Place.height() - 1)), ColorToQColor(clWindowFrame));
    EXPECT_EQ(QColor(Image.pixel(1, 1)), ColorToQColor(clInfoBk));
    // Without a handler, the outermost pixels are the frame colour and everything inside is the
    // info-background colour.
    EXPECT_EQ(QColor(Image.pixel(Place.width() / 2, Place.height() / 2)), ColorToQColor(clInfoBk));

    Hint.SetColor(clLime);
    const QImage Lime = Panel()->grab().toImage();
    // The new colour shows on the open panel at its next repaint.
    EXPECT_EQ(QColor(Lime.pixel(Place.width() / 2, Place.height() / 2)), ColorToQColor(clLime));
}

TEST_F(PopupHintControlTest, PaintsInClientCoordinates)
{
    const QFont Font(QStringLiteral("DejaVu Sans"), 15);
    Hint.SetFont(Font);
    Hint.SetColor(clYellow);
    Hint.OnPaint = [&](TObject *Sender) {
        EXPECT_EQ(Sender, static_cast<TObject *>(&Hint));
        QPainter *Canvas = Hint.Canvas();
        ASSERT_NE(Canvas, nullptr);
        EXPECT_EQ(Canvas->font().pointSize(), 15);
        EXPECT_EQ(Canvas->brush().color(), ColorToQColor(clYellow));
        EXPECT_EQ(Canvas->pen().color(), ColorToQColor(clBlack));
        // The canvas origin is the client corner, so this fill lands at (Border, Border) of the
        // window.
        Canvas->fillRect(QRect(0, 0, 3, 3), Qt::red);
        // Beyond the client area: clipped, the border stays.
        Canvas->fillRect(QRect(-1, 10, 1, 1), Qt::green);
    };

    for (const bool Ctl3D : {false, true}) {
        Hint.SetCtl3D(Ctl3D);
        Open();
        // Ctl3D widens the frame from 1 to 2 pixels, and the client area shrinks by that amount on
        // each side.
        const int Border = Ctl3D ? 2 : 1;
        EXPECT_EQ(Panel()->ClientRect().size(), Place.size() - QSize(2 * Border, 2 * Border));
        const QImage Image = Panel()->grab().toImage();
        EXPECT_EQ(QColor(Image.pixel(Border, Border)), QColor(Qt::red)) << Ctl3D;
        EXPECT_EQ(QColor(Image.pixel(Border + 3, Border)), ColorToQColor(clYellow)) << Ctl3D;
        EXPECT_NE(QColor(Image.pixel(Border - 1, Border + 10)), QColor(Qt::green)) << Ctl3D;
        EXPECT_EQ(Hint.Canvas(), nullptr);

        Events.clear();
        // Keeps the panel open after the click, so ClosePopup below is what closes it on each
        // pass.
        Hint.OnClick = [](TObject *, const QPoint &, bool &CloseFlag) { CloseFlag = false; };
        Click(Panel(), QPoint(Border + 4, Border + 7));
        // (Border + 4, Border + 7) in the window is client point (4,7) with either frame.
        EXPECT_EQ(Events, (QStringList{"down 4,7", "up 4,7"})) << Ctl3D;
        Hint.ClosePopup();
    }
}

}  // namespace
