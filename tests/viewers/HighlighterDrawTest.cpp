/*
 * Checks how each highlighter paints a row. A recording canvas keeps every text call with its
 * rectangle, brush, font colour and style, and the tests read back per-cell colours at a fixed
 * cell width. The selection cases run the same flags through all five highlighters. The Pascal and
 * mark-up cases check token colours, scrolling and carried line states. The painter cases draw
 * into a real image and count pixels.
 */
#include "ViewerTestSupport.h"

#include "viewers/FormatHTMLHighlighter.h"
#include "viewers/FormatPASHighlighter.h"
#include "viewers/FormatPainterCanvas.h"
#include "viewers/FormatTXTHighlighter.h"
#include "viewers/FormatUNIHighlighter.h"
#include "viewers/FormatWEBHighlighter.h"

#include <QImage>
#include <QPainter>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Cell width and item height in pixels; cell i covers x from i * CW to i * CW + 9.
constexpr int CW = 10;
constexpr int IH = 16;
constexpr TColor Back = clWhite;
constexpr TColor Ink = 0x202020;
constexpr TColor SelBack = clNavy;
constexpr TColor SelInk = clYellow;
// A 200-pixel row holds 20 cells, so the 12 checked cells and the fill past an 8-character line
// all fall inside it.
const TRect Row{0, 0, 200, IH};

// Which cells come out selected: "n" normal, "s" selected, one letter per
// cell of the row, judged by the brush under the cell's middle.
QString Cells(const TRecordingCanvas &Canvas, int Count)
{
    QString Result;
    for (int i = 0; i < Count; ++i)
        Result += Canvas.BrushAt(i * CW + CW / 2) == SelBack ? u's' : u'n';
    return Result;
}

struct TSelCase {
    int Flags;
    bool Block;
    // In the sfWithin cases From is inclusive and To exclusive, so 2 and 5 select cells 2 to 4.
    int From;
    int To;
    const char *Cells;  // the first 12 cells of the row
};

// Every highlighter colours the same cells for every selection flag.
class SelectionTest : public testing::TestWithParam<TSelCase> {};

TEST_P(SelectionTest, SelectsTheRightCells)
{
    const TSelCase C = GetParam();
    TFormatTXTHighlighter Txt;
    TFormatHTMLHighlighter Html;
    TFormatPASHighlighter Pas;
    TFormatUNIHighlighter Uni;
    TFormatWEBHighlighter Web;
    for (TFormatHighlighter *H : std::initializer_list<TFormatHighlighter *>{&Txt, &Html, &Pas, &Uni, &Web}) {
        TRecordingCanvas Canvas;
        H->DrawSelText(Canvas, Back, Ink, CW, IH, Row, 1, QStringLiteral("abcdefgh"), 0, SelBack, SelInk,
                       C.From, C.To, C.Flags, C.Block);
        // The type name in the message tells which of the five highlighters failed.
        EXPECT_EQ(Cells(Canvas, 12), QString::fromLatin1(C.Cells)) << typeid(*H).name();
        // After drawing, the brush must be white and the font colour black, whatever Back,
        // SelBack, Ink and SelInk were; Ink here is not black, so a leftover ink would show.
        EXPECT_EQ(Canvas.BrushColor(), clWhite);
        EXPECT_EQ(Canvas.FontColor(), clBlack);
        // The selected ink is checked only when cell 0 is expected to be selected.
        if (C.Cells[0] == 's') {
            EXPECT_EQ(Canvas.FontAt(0, CW), SelInk) << typeid(*H).name();
        }
    }
}

// Expected results traced: sfWithin from -3 to 3 gives cells 0 to 2, sfFirst selects from From to
// the row's end, sfInner the whole row, sfLast up to To so 0 selects nothing, Block with sfInner
// or sfLast keeps only From to To, and the unknown flag 99 selects nothing.
INSTANTIATE_TEST_SUITE_P(
    Flags, SelectionTest,
    testing::Values(TSelCase{sfWithin, false, 2, 5, "nnsssnnnnnnn"},
                    TSelCase{sfWithin, false, -3, 3, "sssnnnnnnnnn"},
                    TSelCase{sfWithin, false, 0, 6, "ssssssnnnnnn"},
                    TSelCase{sfFirst, false, 3, 0, "nnnsssssssss"},
                    TSelCase{sfInner, false, 0, 0, "ssssssssssss"},
                    TSelCase{sfLast, false, 0, 4, "ssssnnnnnnnn"},
                    TSelCase{sfLast, false, 0, 0, "nnnnnnnnnnnn"},
                    TSelCase{sfInner, true, 1, 3, "nssnnnnnnnnn"},
                    TSelCase{sfLast, true, 1, 3, "nssnnnnnnnnn"},
                    TSelCase{99, false, 1, 3, "nnnnnnnnnnnn"}));

TEST(PlainTextDrawTest, ShortLineSelectionShowsPastTheText)
{
    TFormatTXTHighlighter Txt;
    TRecordingCanvas Canvas;
    Txt.DrawSelText(Canvas, Back, Ink, CW, IH, Row, 1, QStringLiteral("ab"), 0, SelBack, SelInk, 0, 6,
                    sfWithin, false);
    // The line has two characters, yet cells 2 to 5 past it are still selected, and cells 6 and 7
    // are not.
    EXPECT_EQ(Cells(Canvas, 8), QStringLiteral("ssssssnn"));
}

TEST(PlainTextDrawTest, EmptyOrHiddenLineFillsTheRow)
{
    TFormatTXTHighlighter Txt;
    // Position 5 lies past both the empty line and "abc", so each draws as a single fill of the
    // whole row in the background colour, with no text.
    for (const QString &Line : {QString(), QStringLiteral("abc")}) {
        TRecordingCanvas Canvas;
        Txt.DrawText(Canvas, clAqua, Ink, CW, IH, Row, 5, Line, 0, false);
        ASSERT_EQ(Canvas.Calls.size(), 1u);
        EXPECT_EQ(Canvas.Calls[0].Rect, Row);
        EXPECT_EQ(Canvas.Calls[0].Brush, clAqua);
        EXPECT_TRUE(Canvas.Calls[0].Text.isEmpty());
    }
}

TEST(PascalDrawTest, ScrolledLineStartsAtPosition)
{
    TFormatPASHighlighter Pas;
    TRecordingCanvas Canvas;
    // "begin" starts at index 3; from position 5 only "gin" shows.
    Pas.DrawText(Canvas, Back, Ink, CW, IH, Row, 5, QStringLiteral("x begin 'str'"), 0, false);
    EXPECT_EQ(Canvas.Calls[0].Text, QStringLiteral("gin"));
    EXPECT_EQ(Canvas.Calls[0].Style, fsBold);
    // Cell 3 is the space and cell 4 the opening quote of the string, drawn blue.
    EXPECT_EQ(Canvas.FontAt(4, CW), clBlue);
    EXPECT_TRUE(Canvas.Calls.back().Fill);
    // The fill after the text starts at cell 9 because "gin 'str'" is nine characters long.
    EXPECT_EQ(Canvas.Calls.back().Rect.Left, 9 * CW);
    EXPECT_EQ(Canvas.FontStyle(), 0);
}

TEST(PascalDrawTest, ASelectedKeywordStaysBold)
{
    TFormatPASHighlighter Pas;
    TRecordingCanvas Canvas;
    Pas.DrawSelText(Canvas, Back, Ink, CW, IH, Row, 1, QStringLiteral("begin end"), 0, SelBack, SelInk, 0,
                    3, sfWithin, false);
    // Cells 0 to 2 are selected: cell 1 takes SelInk yet stays bold, while cell 4, outside the
    // selection, is black and bold on Back.
    EXPECT_EQ(Canvas.FontAt(1, CW), SelInk);
    EXPECT_EQ(Canvas.StyleAt(1, CW), fsBold);
    EXPECT_EQ(Canvas.FontAt(4, CW), clBlack);
    EXPECT_EQ(Canvas.StyleAt(4, CW), fsBold);
    EXPECT_EQ(Canvas.BrushAt(4 * CW + 5), Back);
}

TEST(PascalDrawTest, CarriedCommentAndSelectFlag)
{
    TFormatPASHighlighter Pas;
    TRecordingCanvas Canvas;
    // The open state with kind bit 0 starts the line inside a brace comment, so "b }" is navy and
    // italic and "end" after it is black.
    Pas.DrawText(Canvas, Back, Ink, CW, IH, Row, 1, QStringLiteral("b } end"), LineStateOpen | LineStateKindBit(0),
                 false);
    EXPECT_EQ(Canvas.FontAt(0, CW), clNavy);
    EXPECT_EQ(Canvas.StyleAt(2, CW), fsItalic);
    EXPECT_EQ(Canvas.FontAt(4, CW), clBlack);
    // Bit 31 without a kind bit starts closed.
    TRecordingCanvas Closed;
    Pas.DrawText(Closed, Back, Ink, CW, IH, Row, 1, QStringLiteral("b } end"), LineStateOpen, true);
    // Started closed, 'b' is plain Ink and "end" is bold.
    EXPECT_EQ(Closed.FontAt(0, CW), Ink);
    EXPECT_EQ(Closed.StyleAt(4, CW), fsBold);
}

TEST(MarkupDrawTest, SelectionKeepsTheColoursOfTheWholeLine)
{
    TFormatHTMLHighlighter Html;
    const QString Line = QStringLiteral("<a href=\"x\">t");
    TRecordingCanvas Canvas;
    // Only cells 4 and 5, inside href, take SelInk. Every other cell keeps the colour from the
    // whole line: '<' and '>' blue, tag name fuchsia, attribute red, value green, and the text
    // after the tag in Ink.
    Html.DrawSelText(Canvas, Back, Ink, CW, IH, Row, 1, Line, 0, SelBack, SelInk, 4, 6, sfWithin, false);
    EXPECT_EQ(Canvas.FontAt(0, CW), clBlue);
    EXPECT_EQ(Canvas.FontAt(1, CW), clFuchsia);
    EXPECT_EQ(Canvas.FontAt(3, CW), clRed);
    EXPECT_EQ(Canvas.FontAt(4, CW), SelInk);
    EXPECT_EQ(Canvas.FontAt(9, CW), clGreen);
    EXPECT_EQ(Canvas.FontAt(11, CW), clBlue);
    EXPECT_EQ(Canvas.FontAt(12, CW), Ink);
    // DrawText returns 31 for a line that ends inside an unclosed tag and 0 once the tag is
    // closed.
    EXPECT_EQ(Html.DrawText(Canvas, Back, Ink, CW, IH, Row, 1, QStringLiteral("<p"), 0, false), 31);
    EXPECT_EQ(Html.DrawText(Canvas, Back, Ink, CW, IH, Row, 1, QStringLiteral("<p>"), 0, false), 0);
    TRecordingCanvas Plain;
    // With the last argument true, every character is drawn in Ink.
    Html.DrawText(Plain, Back, Ink, CW, IH, Row, 1, Line, 0, true);
    for (int i = 0; i < Line.size(); ++i)
        EXPECT_EQ(Plain.FontAt(i, CW), Ink);
}

// Text as Highlighter draws it from its first column on a row of 200 × 20
// pixels in Color, with cells of 10 pixels and a 14-pixel monospaced font.
QImage DrawnRow(TFormatHighlighter &&Highlighter, const QString &Text, TColor Color)
{
    QImage Image(200, 20, QImage::Format_RGB32);
    Image.fill(Qt::white);
    QPainter Painter(&Image);
    QFont Font(QStringLiteral("DejaVu Sans Mono"));
    Font.setPixelSize(14);
    TFormatPainterCanvas Canvas(Painter, Font, 10);
    // Position 1 and state 0 draw from the first character with no comment or tag carried in.
    Highlighter.DrawText(Canvas, Color, clBlack, 10, 20, TRect{0, 0, 200, 20}, 1, Text, 0, false);
    // Ending the painter finishes the drawing before the image is returned.
    Painter.end();
    return Image;
}

TEST(PainterCanvasTest, DrawsTokensInTheirColours)
{
    const QImage Image = DrawnRow(TFormatPASHighlighter(), QStringLiteral("{c} 'ss'"), clYellow);
    // Counts the pixels in columns From to To - 1, over the full height, that pass Test.
    const auto Count = [&](int From, int To, const std::function<bool(QColor)> &Test) {
        int n = 0;
        for (int y = 0; y < Image.height(); ++y)
            for (int x = From; x < To; ++x)
                n += Test(Image.pixelColor(x, y)) ? 1 : 0;
        return n;
    };
    // The navy comment, the blue string (anti-aliased edges aside), and
    // the yellow rest of the row.
    const auto Navy = [](QColor C) { return C.blue() > 90 && C.blue() < 170 && C.red() < 60 && C.green() < 60; };
    // Navy's blue channel stays below Blue's threshold of 200, so no pixel passes both tests.
    const auto Blue = [](QColor C) { return C.blue() > 200 && C.red() < 60 && C.green() < 60; };
    // "{c}" covers cells 0 to 2 (x 0 to 29) and the string "'ss'" covers cells 4 to 7 (x 40 to
    // 79).
    EXPECT_GT(Count(0, 30, Navy), 5);
    EXPECT_EQ(Count(0, 30, Blue), 0);
    EXPECT_GT(Count(40, 80, Blue), 5);
    // From x = 100 on, all 100 × 20 pixels must be the background yellow.
    EXPECT_EQ(Count(100, 200, [](QColor C) { return C == QColor(Qt::yellow); }), 100 * 20);
}

}  // namespace

// Characters the font lacks and surrogate pairs take their cells like any
// other character: the letter after them stays on its own cell.
TEST(PainterCanvasTest, CharactersOutsideTheFontKeepTheGrid)
{
    // Both texts put 'b' at QChar index 4: the surrogate pair counts as two cells, so 'b' belongs
    // in cell 4, x 40 to 49.
    const QString Texts[] = {QStringLiteral("a") + QChar(0x4e00) + QStringLiteral("xyb"),
                             QStringLiteral("a") + QChar(0x4e00) + QString::fromUtf16(u"\U0001F600") + QStringLiteral("b")};
    for (const QString &Text : Texts) {
        const QImage Image = DrawnRow(TFormatTXTHighlighter(), Text, clWhite);
        int InkRight = -1;
        bool InkInLastCell = false;
        for (int y = 0; y < Image.height(); ++y)
            for (int x = 0; x < Image.width(); ++x)
                if (Image.pixelColor(x, y) != QColor(Qt::white)) {
                    InkRight = std::max(InkRight, x);
                    // x ≥ 42 lies inside cell 4, so ink there means 'b' was drawn in its own cell.
                    InkInLastCell = InkInLastCell || x >= 42;
                }
        EXPECT_TRUE(InkInLastCell) << Text.toStdString();
        // Ink right of x = 49 would mean a glyph spilled past cell 4.
        EXPECT_LT(InkRight, 50) << Text.toStdString();
    }
}
