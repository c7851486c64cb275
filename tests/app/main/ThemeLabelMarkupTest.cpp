/*
 * Tests how the theme label's markup is drawn into an image, judged by the pixels it leaves.
 * PVMarkupTest routes each case through DrawingTest's Paint with a chosen renderer and returns the
 * reported extent. Image, Ink, Count and LineHeight from DrawingTest then measure regions of the
 * drawn image. The cases cover colour tags in several notations, clipping to whole lines compared
 * with the hint's renderer, escaped names that must match plain text, and hostile text that must
 * stay inside its box.
 */
#include "app/main/ThemeLabelMarkup.h"

#include "app/main/ThemeLabel.h"
#include "common/DrawingTestSupport.h"
#include "library/Hint.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>

namespace {

class PVMarkupTest : public DrawingTest {
protected:
    using TRenderer = std::function<void(QPainter &, QRect &, const QString &)>;

    // Draws Text into Box as the theme label does; gives the extent.
    QRect Draw(const QString &Text, const QRect &Box, const TRenderer &Renderer = PVMarkup::DrawMarkupText)
    {
        // The lambda adapts Renderer to Paint's painter-and-rect callback and passes Text along. R
        // is a reference, so the renderer can change the rectangle it was given.
        return Paint(Box, [&](QPainter &Canvas, QRect &R) { Renderer(Canvas, R, Text); });
    }
};

// This is a loose test for strong red, so antialiased edges still count. For example, (200,40,40)
// counts as red and (200,120,40) does not.
bool IsRed(QColor C) { return C.red() > 150 && C.green() < 100 && C.blue() < 100; }

TEST_F(PVMarkupTest, HexAndDecimalColours)
{
    struct TCase {
        QString Text;
        bool Red;
    };
    // Each case says whether red ink must appear. A non-hex digit, an empty hex value and a value
    // wider than 32 bits must give no red.
    const TCase Cases[] = {
        {"<C=$0000FF>Rot", true}, {"<c=$0000ff>Rot", true}, {"<C=255>Rot", true},
        {"<C=RED>Rot", true},     {"<C=$GG>Rot", false},     {"<C=$>Rot", false},
        {"<C=$1FFFFFFFF>Rot", false},
    };
    for (const TCase &Case : Cases) {
        // The image is cleared before each case, so pixels from the previous text do not count.
        Image.fill(Qt::white);
        Draw(Case.Text, QRect(0, 0, 400, 200));
        EXPECT_EQ(Count(Image.rect(), IsRed) > 0, Case.Red) << Case.Text.toStdString();
        // Even a rejected colour tag must still leave the text drawn in some colour.
        EXPECT_GT(Ink(Image.rect()), 0) << Case.Text.toStdString();
    }
}

TEST_F(PVMarkupTest, OnlyWholeLinesAreDrawn)
{
    const int Height = LineHeight();
    // Three lines in a box of two and a half.
    const QRect Box(0, 0, 400, Height * 2 + Height / 2);
    const QString Text = "WWW<BR>WWW<BR>WWW";
    const QRect ThirdLine(0, 2 * Height, 400, Height);

    // Draw returns the extent that the renderer reports, not the area it actually inked.
    const QRect Extent = Draw(Text, Box);
    EXPECT_GT(Ink(QRect(0, 0, 400, 2 * Height)), 0);
    EXPECT_EQ(Ink(ThirdLine), 0);
    // The extent covers all three lines although only two are drawn. For example, with Height 15
    // the box is 37 high and the extent is 45.
    EXPECT_EQ(Extent, QRect(0, 0, Extent.width(), 3 * Height));

    // The hint's renderer shows the third line cut off instead.
    Image.fill(Qt::white);
    // The unqualified DrawMarkupText is the hint's renderer, wrapped so that it fits TRenderer.
    const QRect HintExtent = Draw(Text, Box, [](QPainter &Canvas, QRect &R, const QString &S) {
        DrawMarkupText(Canvas, R, S);
    });
    EXPECT_GT(Ink(ThirdLine), 0);
    // Both renderers measure the text the same way and differ only in what they leave out.
    EXPECT_EQ(HintExtent, Extent);
}

// The label centres a caption by one line: a second line that would reach
// below the label is not drawn, not even its top.
TEST(ThemeLabel, ALineBelowTheLabelIsLeftOutWhole)
{
    TThemeLabel Label;
    // The line height is taken from the label's own font, so it matches what the label lays out.
    const int Height = TFontMarkupMetrics(Label.font(), &Label).LineHeight();
    Label.resize(300, Height * 2 + Height / 2);
    Label.SetCaption(QStringLiteral("<B>Thema<BR>Zweite Zeile</B>"));
    const QImage Image = Label.grab().toImage();
    const QColor Background = Label.palette().color(QPalette::Window);
    // Counts pixels that differ from the palette's Window colour in rows Top up to, but not
    // including, Bottom.
    const auto Ink = [&](int Top, int Bottom) {
        int Count = 0;
        for (int Y = Top; Y < Bottom; ++Y)
            for (int X = 0; X < Image.width(); ++X)
                Count += Image.pixelColor(X, Y) != Background;
        return Count;
    };
    // The first line is centred in the label. For example, with Height 16 the label is 40 high, so
    // the line runs from 12 to 28.
    const int FirstLineBottom = (Label.height() - Height) / 2 + Height;
    EXPECT_GT(Ink(0, FirstLineBottom), 0);
    // Nothing at all may appear below the first line, not even the top pixels of the second line.
    EXPECT_EQ(Ink(FirstLineBottom, Image.height()), 0);
}

TEST_F(PVMarkupTest, EscapedNamesDrawAsPlainText)
{
    const QString Names[] = {"<B>", "a<C=$zz>b", "<", "<<", "</C>x<BR>", "x<B", "<C=$0000FF>"};
    for (const QString &Name : Names) {
        Image.fill(Qt::white);
        // Escaping must turn every tag-like or broken sequence into literal text. The result must
        // match, pixel for pixel, plain black text drawn with its baseline at the ascent.
        Draw(EscapeMarkup(Name), QRect(0, 0, 400, 200));
        QImage Plain(Image.size(), Image.format());
        Plain.fill(Qt::white);
        {
            QPainter Canvas(&Plain);
            Canvas.setPen(Qt::black);
            Canvas.drawText(QPoint(0, Canvas.fontMetrics().ascent()), Name);
        }
        EXPECT_EQ(Image, Plain) << Name.toStdString();
    }
}

TEST_F(PVMarkupTest, HostileTextIsDrawnInsideTheBox)
{
    // The texts are unclosed tags, a bad colour, an overflowing decimal colour with extra closing
    // tags, 2000 opening brackets, and a bold run far wider than the box.
    const QString Texts[] = {"<", "<<", "a<C=$zz>b", "x<B", "<C=$", "<C=-99999999999>x</C></C>",
                             QString(2000, u'<'), "<B>" + QString(5000, u'W')};
    const QRect Box(20, 20, 200, 100);
    for (const QString &Text : Texts) {
        Image.fill(Qt::white);
        Draw(Text, Box);
        // Equal ink in the whole image and in Box means that no pixel lands outside the box.
        EXPECT_EQ(Ink(Image.rect()), Ink(Box)) << Text.left(20).toStdString();
    }
}

}  // namespace
