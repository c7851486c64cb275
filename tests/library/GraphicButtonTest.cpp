// Mouse events go through the window system layer, as real ones do, so
// that enter, leave and the mouse grab of a held button take part.
#define QTEST_QPA_MOUSE_HANDLING

#include "library/GraphicButton.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

const QColor LabelColor = ColorToQColor(0xF3F3F3);
const QColor LabelSelectedColor = ColorToQColor(0xE6FFFA);
const QColor ResetSelectedColor = ColorToQColor(0xF9EEE0);
const QColor FrameColor = ColorToQColor(0x8D8D8D);
// The glyphs' top-left colour, magenta here, is drawn as transparent, so the face's own colour
// shows there.
const QColor Magenta(255, 0, 255);

// A 16 x 16 glyph: magenta all round, Color inside (4, 4) .. (11, 11).
QImage SquareGlyph(const QColor &Color, const QColor &Around = Magenta)
{
    QImage Glyph(16, 16, QImage::Format_RGB32);
    Glyph.fill(Around);
    QPainter(&Glyph).fillRect(4, 4, 8, 8, Color);
    return Glyph;
}

// The left edge of the value column: the widest label and a margin.
int ValueColumnLeft(const QFont &Font)
{
    // The value column starts 24 pixels in, after the widest label plus 2, and the label widths
    // depend on the font, so it is computed at run time.
    const QFontMetrics Metrics(Font);
    int Widest = 0;
    for (const char *Label : {"Info: ", "Status: ", "Priorität: ", "Bewertung: ", "Eingang: ", "Ausgang: "})
        Widest = std::max(Widest, Metrics.horizontalAdvance(QString::fromUtf8(Label)));
    return 24 + Widest + 2;
}

// True when some pixel of Area in Image is much darker than light grey:
// text was drawn there.
bool HasDarkPixel(const QImage &Image, const QRect &Area)
{
    for (int Y = Area.top(); Y <= Area.bottom(); ++Y) {
        for (int X = Area.left(); X <= Area.right(); ++X) {
            // Lightness runs from 0 to 255, and anything below half counts as drawn text.
            if (QColor(Image.pixel(X, Y)).lightness() < 128)
                return true;
        }
    }
    return false;
}

class GraphicButtonTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The window is larger than the button, so the mouse can leave the button and stay in the
        // window: y 60 in button coordinates is y 80 in the 100-high window.
        Window.resize(220, 100);
        Button = new TGraphicButton(&Window);
        // The face tests rename the button to get other faces, so the object name picks what it
        // paints.
        Button->setObjectName(QStringLiteral("SpeedButton2"));
        Button->setGeometry(20, 20, 160, 25);
        Button->SetCaption(QStringLiteral("Status: Offen"));
        Button->OnClick = [this](TObject *Sender) {
            EXPECT_EQ(Sender, static_cast<TObject *>(Button));
            ++Clicks;
        };
        Window.show();
        // Mouse and key events need an exposed window.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
    }

    // The face as the button paints it, read pixel by pixel.
    QImage Face() const { return Button->grab().toImage(); }

    QWidget Window;
    TGraphicButton *Button = nullptr;
    int Clicks = 0;
};

// ---------------------------------------------------------------- mouse

enum TStep { MoveIn, MoveOut, PressLeft, ReleaseLeft, PressRight, ReleaseRight };

struct TMouseCase {
    const char *Name;
    bool AllowAllUp;
    bool CanClick;
    std::vector<TStep> Steps;
    int Clicks;
    bool Down;
    // The face shows the pressed (or hover) look at the end.
    bool Selected;
};

class GraphicButtonMouseTest : public GraphicButtonTest, public testing::WithParamInterface<TMouseCase> {
protected:
    // Press and release use the last point the mouse moved to, so a release after MoveOut happens
    // outside the button.
    void Run(TStep Step)
    {
        const QPoint In = Button->rect().center();
        const QPoint Out(In.x(), 60);  // below the button, still in the window
        switch (Step) {
        case MoveIn: QTest::mouseMove(Button, In); break;
        case MoveOut: QTest::mouseMove(Button, Out); break;
        case PressLeft: QTest::mousePress(Button, Qt::LeftButton, {}, Pos()); break;
        case ReleaseLeft: QTest::mouseRelease(Button, Qt::LeftButton, {}, Pos()); break;
        case PressRight: QTest::mousePress(Button, Qt::RightButton, {}, Pos()); break;
        case ReleaseRight: QTest::mouseRelease(Button, Qt::RightButton, {}, Pos()); break;
        }
        if (Step == MoveIn || Step == MoveOut)
            Last = Step == MoveIn ? In : Out;
        // Only the left button is tracked, since TearDown only has to undo a left press.
        if (Step == PressLeft || Step == ReleaseLeft)
            HeldLeft = Step == PressLeft;
    }
    QPoint Pos() const { return Last; }

    // A button still held would stay held for the tests that follow.
    void TearDown() override
    {
        if (HeldLeft)
            Run(ReleaseLeft);
    }

    QPoint Last;
    bool HeldLeft = false;
};

TEST_P(GraphicButtonMouseTest, FollowsThePressAndReleaseRules)
{
    const TMouseCase &Case = GetParam();
    Button->SetAllowAllUp(Case.AllowAllUp);
    Button->SetCanClick(Case.CanClick);
    // Starting outside makes the first MoveIn a real enter event.
    Run(MoveOut);
    for (TStep Step : Case.Steps)
        Run(Step);
    EXPECT_EQ(Clicks, Case.Clicks);
    EXPECT_EQ(Button->Down(), Case.Down);
    // The pixel lies in the label column, which shows the selected colour for hover, for a held
    // button and for a toggled-down one.
    EXPECT_EQ(QColor(Face().pixel(2, 2)), Case.Selected ? LabelSelectedColor : LabelColor);
}

// A click counts only when the left button is released inside; the right button never clicks; with
// CanClick off nothing clicks and the face stays selected; with AllowAllUp each click toggles
// Down, and a release outside leaves it up.
INSTANTIATE_TEST_SUITE_P(
    Table, GraphicButtonMouseTest,
    testing::Values(
        TMouseCase{"ClickInside", false, true, {MoveIn, PressLeft, ReleaseLeft}, 1, false, false},
        TMouseCase{"HoverOnly", false, true, {MoveIn}, 0, false, true},
        TMouseCase{"HoverAndLeave", false, true, {MoveIn, MoveOut}, 0, false, false},
        TMouseCase{"ReleaseOutside", false, true, {MoveIn, PressLeft, MoveOut, ReleaseLeft}, 0, false, false},
        TMouseCase{"LeaveAndReturn", false, true, {MoveIn, PressLeft, MoveOut, MoveIn, ReleaseLeft}, 1, false,
                   false},
        TMouseCase{"RightButton", false, true, {MoveIn, PressRight, ReleaseRight}, 0, false, true},
        TMouseCase{"CanClickFalse", false, false, {MoveIn, PressLeft, ReleaseLeft}, 0, false, true},
        TMouseCase{"CanClickFalseHeldOutside", false, false, {MoveIn, PressLeft, MoveOut}, 0, false, true},
        TMouseCase{"ToggleDown", true, true, {MoveIn, PressLeft, ReleaseLeft}, 1, true, true},
        TMouseCase{"ToggleUpAgain", true, true, {MoveIn, PressLeft, ReleaseLeft, PressLeft, ReleaseLeft}, 2,
                   false, false},
        TMouseCase{"ToggleReleasedOutside", true, true, {MoveIn, PressLeft, MoveOut, ReleaseLeft}, 0, false,
                   false}),
    [](const testing::TestParamInfo<TMouseCase> &Info) { return std::string(Info.param.Name); });

TEST_F(GraphicButtonTest, DisabledButtonDoesNotClick)
{
    Button->setEnabled(false);
    QTest::mouseClick(Button, Qt::LeftButton);
    EXPECT_EQ(Clicks, 0);
}

// The & accelerator clicks only while the button is enabled and its caption carries the mark.
TEST_F(GraphicButtonTest, AcceleratorClicksWhileTheButtonCanTakeTheFocus)
{
    Button->SetCaption(QStringLiteral("&Suchen"));
    Window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
    QTest::keyClick(&Window, Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(Clicks, 1);
    Button->setEnabled(false);
    QTest::keyClick(&Window, Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(Clicks, 1);
    Button->setEnabled(true);
    Button->SetCaption(QStringLiteral("Suchen"));
    QTest::keyClick(&Window, Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(Clicks, 1);
}

TEST_F(GraphicButtonTest, PropertiesKeepTheirRules)
{
    // NumGlyph takes 2 but keeps that value when 3 or 0 is set.
    Button->SetNumGlyph(2);
    Button->SetNumGlyph(3);
    EXPECT_EQ(Button->NumGlyph(), 2);
    Button->SetNumGlyph(0);
    EXPECT_EQ(Button->NumGlyph(), 2);

    // Down can only be set while AllowAllUp is on, and turning AllowAllUp off releases it.
    Button->SetDown(true);
    EXPECT_FALSE(Button->Down());
    Button->SetAllowAllUp(true);
    Button->SetDown(true);
    EXPECT_TRUE(Button->Down());
    Button->SetAllowAllUp(false);
    EXPECT_FALSE(Button->Down());
}

// ---------------------------------------------------------------- faces

TEST_F(GraphicButtonTest, AttributeFaceShowsLabelValueGlyphMarkAndFrame)
{
    Button->SetCaption(QStringLiteral("Priorität: Hoch"));
    Button->SetGlyph(SquareGlyph(Qt::blue));
    const QImage Image = Face();
    const int W = Button->width();
    const int ValueLeft = ValueColumnLeft(Button->font());

    // The frame colour on the outer edge, at the top-left and on the right side.
    EXPECT_EQ(QColor(Image.pixel(0, 0)), FrameColor);
    EXPECT_EQ(QColor(Image.pixel(W - 1, 24)), FrameColor);
    EXPECT_EQ(QColor(Image.pixel(2, 2)), LabelColor);
    EXPECT_EQ(QColor(Image.pixel(ValueLeft - 1, 2)), LabelColor);
    // The value column is white from ValueLeft on, and the label column is plain up to it.
    EXPECT_EQ(QColor(Image.pixel(ValueLeft, 2)), QColor(Qt::white));
    // The glyph at (4, 5); its top-left colour is transparent.
    EXPECT_EQ(QColor(Image.pixel(4, 5)), LabelColor);
    EXPECT_EQ(QColor(Image.pixel(4 + 6, 5 + 6)), QColor(Qt::blue));
    // The drop-down mark around (W - 10, 12).
    EXPECT_EQ(QColor(Image.pixel(W - 10, 11)), FrameColor);
    // The drop-down mark is frame-coloured at its top, with white below it.
    EXPECT_EQ(QColor(Image.pixel(W - 10, 16)), QColor(Qt::white));
    // There is text in both columns: the label from x 24, and the value up to 20 pixels before the
    // right edge.
    EXPECT_TRUE(HasDarkPixel(Image, QRect(24, 1, ValueLeft - 24, 23)));
    EXPECT_TRUE(HasDarkPixel(Image, QRect(ValueLeft, 1, W - 20 - ValueLeft, 23)));
}

TEST_F(GraphicButtonTest, AttributeFaceWithoutValueOrCaption)
{
    const int W = Button->width();
    const int ValueLeft = ValueColumnLeft(Button->font());

    Button->SetCaption(QStringLiteral("Status:"));
    QImage Image = Face();
    EXPECT_TRUE(HasDarkPixel(Image, QRect(24, 1, ValueLeft - 24, 23)));
    // A caption with only a label shows no value text but still draws the drop-down mark.
    EXPECT_FALSE(HasDarkPixel(Image, QRect(ValueLeft, 1, W - 20 - ValueLeft, 23)));
    EXPECT_EQ(QColor(Image.pixel(W - 10, 11)), FrameColor);

    // No caption: no mark; no glyph: the label column stays plain.
    Button->SetCaption(QString());
    Image = Face();
    EXPECT_EQ(QColor(Image.pixel(W - 10, 11)), QColor(Qt::white));
    EXPECT_EQ(QColor(Image.pixel(10, 11)), LabelColor);
    EXPECT_EQ(QColor(Image.pixel(0, 0)), FrameColor);
}

TEST_F(GraphicButtonTest, ResetFaceShowsTheCellOfItsState)
{
    Button->setObjectName(QStringLiteral("ClearSpeed2"));
    Button->setGeometry(20, 20, 25, 25);
    // A strip of two 16-wide cells, red inside the first and dark grey inside the second.
    QImage Strip(32, 16, QImage::Format_RGB32);
    Strip.fill(Magenta);
    QPainter(&Strip).fillRect(4, 4, 8, 8, Qt::red);
    QPainter(&Strip).fillRect(20, 4, 8, 8, Qt::darkGray);
    Button->SetGlyph(Strip);

    QImage Image = Face();
    EXPECT_EQ(QColor(Image.pixel(0, 0)), FrameColor);
    // The enabled button shows the first cell; it is 16 wide, centred on the 25-wide face, and its
    // red fills (12, 12).
    EXPECT_EQ(QColor(Image.pixel(12, 12)), QColor(Qt::red));
    // Inside the cell, magenta turns into the face's white, and into the hover colour while the
    // mouse is over the button.
    EXPECT_EQ(QColor(Image.pixel(5, 5)), QColor(Qt::white));  // magenta of the cell

    QTest::mouseMove(Button, QPoint(12, 12));
    EXPECT_EQ(QColor(Face().pixel(5, 5)), ResetSelectedColor);

    Button->setEnabled(false);
    Image = Face();
    // Disabled, the face shows the second cell.
    EXPECT_EQ(QColor(Image.pixel(12, 12)), QColor(Qt::darkGray));
    EXPECT_EQ(QColor(Image.pixel(5, 5)), QColor(Qt::white));
}

TEST_F(GraphicButtonTest, ColorFaceCentresTheGlyphOnTheButtonColour)
{
    Button->setObjectName(QStringLiteral("FontColorButton"));
    Button->setGeometry(20, 20, 10, 22);
    // The whole face outside the glyph takes the button's colour.
    Button->SetColor(clRed);
    QImage Arrow(5, 3, QImage::Format_RGB32);
    Arrow.fill(Magenta);
    QPainter(&Arrow).fillRect(1, 0, 3, 1, Qt::black);
    Button->SetGlyph(Arrow);

    const QImage Image = Face();
    // The arrow stands at ((10 - 5) div 2, (22 - 3) div 2) = (2, 9).
    EXPECT_EQ(QColor(Image.pixel(0, 0)), QColor(Qt::red));
    EXPECT_EQ(QColor(Image.pixel(9, 21)), QColor(Qt::red));
    // Row 0 of the arrow is black from x 1 to 3, so face (3, 9) is black, while (2, 9), the
    // arrow's transparent corner, and (3, 10) in row 1 keep the red.
    EXPECT_EQ(QColor(Image.pixel(3, 9)), QColor(Qt::black));
    EXPECT_EQ(QColor(Image.pixel(2, 9)), QColor(Qt::red));
    EXPECT_EQ(QColor(Image.pixel(3, 10)), QColor(Qt::red));
}

}  // namespace
