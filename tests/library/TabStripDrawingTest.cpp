/*
 * Checks the tab-strip painting helpers by drawing each into a small white RGB32 image and reading
 * back single pixels at known coordinates. Paint prepares the canvas, Rgb turns a TColor into the
 * QRgb such an image holds, and Save writes a fourfold enlarged copy only when an environment
 * variable names a directory, so results can be inspected by eye. The shape tests share the Tab
 * rectangle. The button tests rely on pixels of the key colour qRgb(255, 0, 255) being left out so
 * the face shows through. The caption test locates the dark glyph pixels, and the picture test
 * checks lookup by name against lookup by enum.
 */
#include "library/TabStripDrawing.h"

#include "platform/core/Colors.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Goes through ColorToQColor so that system colours such as clBtnFace resolve to the palette value
// the drawing code uses; comparing raw TColor values would fail for those.
QRgb Rgb(TColor Color)
{
    return ColorToQColor(Color).rgb();
}

// An image of Width x Height on white, painted by Paint without
// antialiasing and with a green pen to start with.
QImage Paint(int Width, int Height, const std::function<void(QPainter &)> &Draw)
{
    // RGB32 holds no alpha, so pixel() returns opaque values that compare directly with Rgb's
    // output.
    QImage Image(Width, Height, QImage::Format_RGB32);
    Image.fill(Qt::white);
    QPainter Canvas(&Image);
    // Any pixel drawn with a pen the helper did not set itself comes out green and fails the
    // colour checks.
    Canvas.setPen(QColor(Qt::green));
    Draw(Canvas);
    return Image;
}

void Save(const QImage &Image, const char *Name)
{
    // Without the variable nothing is written, so ordinary runs leave no files; the enlargement
    // keeps single pixels visible.
    if (qEnvironmentVariableIsSet("PLENVO_GRAB_DIR"))
        Image.scaled(Image.size() * 4).save(qEnvironmentVariable("PLENVO_GRAB_DIR") + "/" + Name + ".png");
}

// The tab rectangle of the shape tests: left 5, top 2, right 25, bottom 16.
const QRect Tab(5, 2, 20, 14);

// One expected colour at one image coordinate.
struct TPixel {
    int X, Y;
    TColor Color;
};

// The tab spans x 5 to 24 and y 2 to 15. A selected tab fills with the given colour and outlines
// in black with the top corners left white. An unselected tab fills with clBtnFace, draws
// clBtnHighlight on the left and top, and draws clBtnText on the outer right with clBtnShadow one
// pixel inside.
TEST(TabStripDrawingTest, ClassicShapesByPositionAndSelection)
{
    const TColor White = 0xFFFFFF;
    const struct {
        int Position;
        bool Selected;
        std::vector<TPixel> Pixels;
    } Cases[] = {
        {tpTop, true, {{15, 8, clRed}, {5, 10, clBlack}, {15, 2, clBlack}, {24, 10, clBlack}, {5, 2, White},
                       {24, 2, White}, {15, 17, clBlack}, {15, 18, White}}},
        {tpTop, false, {{15, 8, clBtnFace}, {5, 10, clBtnHighlight}, {15, 2, clBtnHighlight},
                        {24, 10, clBtnText}, {23, 10, clBtnShadow}, {5, 2, White}}},
        {tpBottom, true, {{15, 8, clRed}, {5, 10, clBlack}, {15, 15, clBlack}, {24, 10, clBlack}, {5, 15, White},
                          {15, 0, White}}},
        {tpBottom, false, {{15, 8, clBtnFace}, {5, 10, clBtnHighlight}, {15, 15, clBtnText},
                           {15, 14, clBtnShadow}, {24, 10, clBtnText}, {23, 10, clBtnShadow}, {5, 15, White}}},
    };
    // Four 30-pixel columns side by side, one per case, for Save.
    QImage Sheet(4 * 30, 20, QImage::Format_RGB32);
    Sheet.fill(Qt::white);
    int Column = 0;
    for (const auto &C : Cases) {
        const QImage Image =
            Paint(30, 20, [&](QPainter &Canvas) { DrawTabShape(Canvas, Tab, C.Position, C.Selected, clRed); });
        for (const TPixel &P : C.Pixels)
            EXPECT_EQ(Image.pixel(P.X, P.Y), Rgb(P.Color))
                << "position " << C.Position << " selected " << C.Selected << " at " << P.X << "," << P.Y;
        // Column is incremented after use, so the images land at x 0, 30, 60 and 90.
        QPainter(&Sheet).drawImage(30 * Column++, 0, Image);
    }
    Save(Sheet, "tabshapes");

    // A Position of 2 must leave the canvas identical, image for image, to a Draw that does
    // nothing.
    const QImage Nothing = Paint(30, 20, [](QPainter &Canvas) { DrawTabShape(Canvas, Tab, 2, true, clRed); });
    EXPECT_EQ(Nothing, Paint(30, 20, [](QPainter &) {}));
}

TEST(TabStripDrawingTest, FlatShapesAreOpenTowardsThePage)
{
    // Two distinct colours, so a probe can tell the fill from the outline.
    const TColor Fill = 0xE0E0E0;
    const TColor Line = 0x804000;
    const QImage Top = Paint(30, 20, [&](QPainter &Canvas) {
        // With the pen cleared, an outline pixel can only come from the Line argument.
        Canvas.setPen(Qt::NoPen);
        DrawModernTabShape(Canvas, Tab, tpTop, Fill, Line);
    });
    EXPECT_EQ(Top.pixel(15, 8), Rgb(Fill));
    EXPECT_EQ(Top.pixel(5, 10), Rgb(Line));
    EXPECT_EQ(Top.pixel(15, 2), Rgb(Line));
    EXPECT_EQ(Top.pixel(24, 10), Rgb(Line));
    // Row 16 is where the bottom variant draws its outline, so a top tab must leave it free of
    // Line, open towards the page below.
    EXPECT_NE(Top.pixel(15, 16), Rgb(Line));

    const QImage Bottom = Paint(30, 20, [&](QPainter &Canvas) {
        Canvas.setPen(Qt::NoPen);
        DrawModernTabShape(Canvas, Tab, tpBottom, Fill, Line);
    });
    EXPECT_EQ(Bottom.pixel(15, 8), Rgb(Fill));
    EXPECT_EQ(Bottom.pixel(15, 16), Rgb(Line));
    // Row 1, just above the rectangle, stays free of Line, so the bottom tab is open towards the
    // page above.
    EXPECT_NE(Bottom.pixel(15, 1), Rgb(Line));
    Save(Top, "moderntop");

    // Without the pen cleared, position 5 must still draw nothing, not even with the green
    // starting pen.
    EXPECT_EQ(Paint(30, 20, [&](QPainter &Canvas) { DrawModernTabShape(Canvas, Tab, 5, Fill, Line); }),
              Paint(30, 20, [](QPainter &) {}));
}

// Both button helpers must draw the same bevel on the 20 x 16 button: highlight in column 0 and
// row 0, shadow in column 19 and row 15, and button text in column 20 and row 16, just past the
// rectangle. The 22 x 18 image leaves room for those outer pixels.
TEST(TabStripDrawingTest, ButtonsFrameTheirPictureCentredWithoutTheKeyColour)
{
    const QRect Button(0, 0, 20, 16);
    // Held by reference; the test on shared pictures checks that this arrow is 8 x 8.
    const QImage &Arrow = TabStripPicture(tbArrowRight);
    // The first pass draws the classic button on clBtnFace, and the second draws the modern button
    // on a light green face, chosen by the test inside the lambda.
    for (const TColor Face : {clBtnFace, TColor(0xC0FFC0)}) {
        const QImage Image = Paint(22, 18, [&](QPainter &Canvas) {
            if (Face == clBtnFace)
                DrawTabButton(Canvas, Button, Arrow);
            else
                DrawModernTabButton(Canvas, Button, Arrow, Face);
        });
        EXPECT_EQ(Image.pixel(0, 8), Rgb(clBtnHighlight));
        EXPECT_EQ(Image.pixel(10, 0), Rgb(clBtnHighlight));
        EXPECT_EQ(Image.pixel(19, 8), Rgb(clBtnShadow));
        EXPECT_EQ(Image.pixel(10, 15), Rgb(clBtnShadow));
        EXPECT_EQ(Image.pixel(20, 8), Rgb(clBtnText));
        EXPECT_EQ(Image.pixel(10, 16), Rgb(clBtnText));
        // The arrow's picture lands at 6, 4: its see-through corner shows the
        // face, its tip row is drawn.
        EXPECT_EQ(Image.pixel(6, 4), Rgb(Face));
        // Each pixel of the picture's row 3 must appear as the face where the picture holds the
        // key colour, and as the picture's own colour elsewhere.
        for (int X = 0; X < 8; ++X)
            EXPECT_EQ(Image.pixel(6 + X, 4 + 3), Arrow.pixel(X, 3) == qRgb(255, 0, 255) ? Rgb(Face) : Arrow.pixel(X, 3))
                << X;
        // ASSERT stops at the first offending pixel, so no pixel of the key colour may appear
        // anywhere in the image.
        for (int Y = 0; Y < Image.height(); ++Y)
            for (int X = 0; X < Image.width(); ++X)
                ASSERT_NE(Image.pixel(X, Y), qRgb(255, 0, 255)) << X << "," << Y;
        Save(Image, Face == clBtnFace ? "tabbutton" : "moderntabbutton");
    }
}

TEST(TabStripDrawingTest, CaptionsAreCentredOnTheFaceAndMeasured)
{
    // A fixed family and a pixel size keep the measured widths independent of the default font and
    // the screen resolution.
    QFont Font(QStringLiteral("DejaVu Sans"));
    Font.setPixelSize(12);
    // Measuring needs only a painter carrying the font, so a 1 x 1 image is enough to host it.
    QImage Probe(1, 1, QImage::Format_RGB32);
    QPainter Measure(&Probe);
    Measure.setFont(Font);
    EXPECT_EQ(TabTextWidth(Measure, QString()), 0);
    const int Short = TabTextWidth(Measure, QStringLiteral("Tab"));
    const int Long = TabTextWidth(Measure, QStringLiteral("Tabelle Übersicht"));
    EXPECT_GT(Short, 10);
    // Only a loose bound: 17 characters against 3 must measure more than three times as wide.
    EXPECT_GT(Long, Short * 3);

    const QImage Image = Paint(100, 24, [&](QPainter &Canvas) {
        Canvas.setFont(Font);
        Canvas.setPen(QColor(Qt::black));
        DrawTabText(Canvas, QRect(0, 0, 100, 24), QStringLiteral("Tab"));
    });
    // The box starts inverted so that the first dark pixel sets all four edges; Right staying -1
    // means no text was drawn, which the ASSERT below catches.
    int Left = 100, Right = -1, Top = 24, Bottom = -1;
    bool FaceSeen = false;
    for (int Y = 0; Y < 24; ++Y)
        for (int X = 0; X < 100; ++X) {
            const QRgb P = Image.pixel(X, Y);
            // DrawTabText must also paint the clBtnFace background, not only glyphs on the white
            // canvas.
            FaceSeen |= P == Rgb(clBtnFace);
            // A grey level under 100 counts only the dark glyph cores, leaving out light
            // anti-aliased edges and the face.
            if (qGray(P) < 100) {
                Left = std::min(Left, X);
                Right = std::max(Right, X);
                Top = std::min(Top, Y);
                Bottom = std::max(Bottom, Y);
            }
        }
    ASSERT_GE(Right, Left);
    EXPECT_TRUE(FaceSeen);
    // The left margin Left and the right margin 99 - Right may differ by 3 pixels; vertically 5
    // are allowed because glyphs sit unevenly between ascent and descent.
    EXPECT_LE(std::abs(Left - (99 - Right)), 3);
    EXPECT_LE(std::abs(Top - (23 - Bottom)), 5);
    Save(Image, "tabtext");
}

// Each picture must have its listed size and be found again by its name.
TEST(TabStripDrawingTest, SharedPicturesHaveTheirSizesAndNames)
{
    const struct {
        const char *Name;
        TTabPicture Picture;
        QSize Size;
    } Cases[] = {
        {"DITHER", tbDither, {8, 8}},           {"ARROWL", tbArrowLeft, {8, 8}},
        {"ARROWR", tbArrowRight, {8, 8}},       {"MODERNDITHER", tbModernDither, {8, 8}},
        {"MODERNARROWL", tbModernLeft, {8, 8}}, {"MODERNARROWR", tbModernRight, {8, 8}},
        {"LEFTTABARROW", tbLeftTabArrow, {16, 16}}, {"RIGHTTABARROW", tbRightTabArrow, {16, 16}},
        {"TABCLOSE", tbTabClose, {16, 16}},     {"COMPBAR", tbCompBar, {18, 9}},
    };
    QImage Sheet(10 * 20, 20, QImage::Format_RGB32);
    Sheet.fill(Qt::white);
    int Column = 0;
    for (const auto &C : Cases) {
        const QImage &Picture = TabStripPicture(C.Picture);
        EXPECT_EQ(Picture.size(), C.Size) << C.Name;
        EXPECT_EQ(TabStripPicture(QString::fromLatin1(C.Name)), Picture) << C.Name;
        int Drawn = 0;
        for (int Y = 0; Y < Picture.height(); ++Y)
            for (int X = 0; X < Picture.width(); ++X)
                Drawn += Picture.pixel(X, Y) != qRgb(255, 0, 255);
        EXPECT_GT(Drawn, 5) << C.Name;
        // Each picture sits in a 20-pixel column, inset by 2 pixels.
        QPainter(&Sheet).drawImage(20 * Column++ + 2, 2, Picture);
    }
    Save(Sheet, "tabpictures");
    // An unknown name yields a null image rather than some default picture.
    EXPECT_TRUE(TabStripPicture(QStringLiteral("NOSUCH")).isNull());
    // mirrored(true, false) flips horizontally only, so the right arrow must be the exact mirror
    // of the left one.
    EXPECT_EQ(TabStripPicture(tbArrowLeft).mirrored(true, false), TabStripPicture(tbArrowRight));
}

}  // namespace
