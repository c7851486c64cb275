/*
 * Checks the markup used by hints and the hint popup itself. Layout and colour tests run
 * LayoutMarkup and ParseMarkupColor against TFixedMetrics, so every position and extent is an
 * exact number that can be traced by hand. Drawing tests paint with real fonts onto an image and
 * count pixels by colour, and the placement tests call PlaceHintRect and KeepRectInArea on plain
 * rectangles. The THint tests go through ShowHint, SetCaption, UpdateHint and HideHint, then read
 * back the window's geometry, caption and visibility and the hint's QTimer child.
 */
#include "library/Hint.h"

#include "common/DrawingTestSupport.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QVector>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Every character 10 pixels wide, 12 in bold; lines 16 pixels high.
class TFixedMetrics : public TMarkupMetrics {
public:
    int LineHeight() const override { return 16; }
    int TextWidth(const QString &Text, const TMarkupStyle &Style) const override
    {
        // Width is counted per UTF-16 unit, so "ab" measures 20 in the regular style and 24 in
        // bold. A space counts like any other character.
        return static_cast<int>(Text.size()) * (Style.Bold ? 12 : 10);
    }
};

// A colour apart from the named ones used here, so a word still in EntryColor shows that no colour
// tag reached it.
const QColor EntryColor(1, 2, 3);

// The box starts at the origin and is 100 high. Only Width matters for wrapping, and 1000 keeps
// the short test texts on one line.
TMarkupLayout Layout(const QString &Text, int Width = 1000, const TMarkupOptions &Options = {})
{
    return LayoutMarkup(Text, QRect(0, 0, Width, 100), TFixedMetrics(), TMarkupStyle(), EntryColor,
                        Options);
}

// The words as they show, joined by single spaces.
QString Shown(const TMarkupLayout &Layout)
{
    QStringList Words;
    for (const TMarkupWord &Word : Layout.Words)
        Words.append(Word.Text);
    return Words.join(u' ');
}

// The first word that reads Text; fails the test when there is none.
TMarkupWord WordOf(const TMarkupLayout &Layout, const QString &Text)
{
    for (const TMarkupWord &Word : Layout.Words) {
        if (Word.Text == Text)
            return Word;
    }
    ADD_FAILURE() << "no word " << Text.toStdString();
    // The default word lets the test go on after the failure, and its fields then fail the
    // caller's own checks.
    return {};
}

TEST(MarkupLayoutTest, EscapedAndPlainBrackets)
{
    struct TCase {
        QString Text;
        QString Shows;
    };
    // A doubled "<" shows as one and ">" alone is text. A tag ends the word before it. A "<" with
    // no closing ">" swallows the rest of the text, so "x<B" shows only x and "<" shows nothing.
    const TCase Cases[] = {
        {"a<<b", "a<b"},
        {"<<<<", "<<"},
        {"a>b", "a>b"},
        {"<<<B>x", "< x"},
        {"x<B", "x"},
        {"<", ""},
        {"a<>b", "a b"},
        {"a<unbekannt>b", "a b"},
    };
    for (const TCase &Case : Cases) {
        EXPECT_EQ(Shown(Layout(Case.Text)), Case.Shows) << Case.Text.toStdString();
    }
}

TEST(MarkupLayoutTest, TagsIgnoreCaseAndBlanks)
{
    struct TCase {
        QString Text;
        bool Bold;
    };
    // Names are read without regard to case and with blanks, tabs and newlines around them. "<
    // /B>" closes bold but "</ B>" does not. A second <B> needs no second </B>, <BB> is unknown,
    // and <BR> leaves bold on.
    const TCase Cases[] = {
        {"<b>x", true},        {"< B >x", true},          {"<\tB\n>x", true},   {"<B>< /B>x", false},
        {"<B></ B>x", true},   {"<B></b>x", false},       {"<B><B></B>x", false}, {"<BB>x", false},
        {"<<<B>x", true},      {"<B>a<BR>x", true},
    };
    for (const TCase &Case : Cases)
        EXPECT_EQ(WordOf(Layout(Case.Text), "x").Style.Bold, Case.Bold) << Case.Text.toStdString();
}

TEST(MarkupLayoutTest, StylesSwitchOnAndOff)
{
    const TMarkupLayout Result = Layout("<I>a<U>b</I>c</U>d");
    // Tags close independently: </I> ends italic for c, while underline, opened inside it, stays
    // on until </U>.
    EXPECT_EQ(WordOf(Result, "a").Style, (TMarkupStyle{false, true, false}));
    EXPECT_EQ(WordOf(Result, "b").Style, (TMarkupStyle{false, true, true}));
    EXPECT_EQ(WordOf(Result, "c").Style, (TMarkupStyle{false, false, true}));
    EXPECT_EQ(WordOf(Result, "d").Style, TMarkupStyle());
}

TEST(MarkupLayoutTest, ClosingColourTakesBackOnlyTheLatest)
{
    // Traced: a is red and b blue, and the first </C> gives back red for c. The second </C> leaves
    // d red instead of going back to EntryColor, and the lower-case pair later returns y to red as
    // well.
    const TMarkupLayout Result = Layout("<C=RED>a<C=BLUE>b</C>c</C>d<c=blue>x</c>y");
    const QColor Red = ColorToQColor(clRed);
    EXPECT_EQ(WordOf(Result, "a").Color, Red);
    EXPECT_EQ(WordOf(Result, "b").Color, ColorToQColor(clBlue));
    EXPECT_EQ(WordOf(Result, "c").Color, Red);
    EXPECT_EQ(WordOf(Result, "d").Color, Red);
    EXPECT_EQ(WordOf(Result, "x").Color, ColorToQColor(clBlue));
    EXPECT_EQ(WordOf(Result, "y").Color, Red);
}

TEST(MarkupLayoutTest, UnreadableColourIsIgnored)
{
    // The overflowing value leaves b red, and the </C> after it gives back the colour before red,
    // so c is EntryColor. "<C =BLUE>" has a blank before "=" and is not read, so d is unchanged.
    const TMarkupLayout Result = Layout("<C=RED>a<C=99999999999>b</C>c<C =BLUE>d");
    EXPECT_EQ(WordOf(Result, "a").Color, ColorToQColor(clRed));
    EXPECT_EQ(WordOf(Result, "b").Color, ColorToQColor(clRed));
    EXPECT_EQ(WordOf(Result, "c").Color, EntryColor);
    EXPECT_EQ(WordOf(Result, "d").Color, EntryColor);
}

TEST(MarkupColorTest, ValuesAndNames)
{
    struct TCase {
        QString Value;
        bool Hex;
        std::optional<TColor> Color;
    };
    // Text that is neither a known name nor a number gives clBlack. A decimal outside 32 bits
    // gives nullopt, and so does a bad or too long "$" value when HexColors is set. "$" values are
    // read only with HexColors, and names and decimals still work with it.
    const TCase Cases[] = {
        {"RED", false, clRed},
        {"FUCHSIA", false, clFuchsia},
        {"OLIVE", false, clOlive},
        {"255", false, clRed},
        {"16711680", false, clBlue},
        {"+255", false, clRed},
        {"x-5", false, -5},
        {" RED", false, clBlack},
        {"#FF0000", false, clBlack},
        {"", false, clBlack},
        {"-", false, clBlack},
        {"2147483647", false, 2147483647},
        {"-2147483648", false, static_cast<TColor>(-2147483647 - 1)},
        {"00000000000000000000255", false, clRed},
        {"2147483648", false, std::nullopt},
        {"99999999999", false, std::nullopt},
        {"$0000FF", false, clBlack},
        {"$0000FF", true, clRed},
        {"$ff", true, clRed},
        {"$FFFFFFFF", true, -1},
        {"$GG", true, std::nullopt},
        {"$", true, std::nullopt},
        {"$100000000", true, std::nullopt},
        {"RED", true, clRed},
        {"255", true, clRed},
    };
    for (const TCase &Case : Cases) {
        TMarkupOptions Options;
        Options.HexColors = Case.Hex;
        EXPECT_EQ(ParseMarkupColor(Case.Value, Options), Case.Color) << Case.Value.toStdString();
    }
}

TEST(MarkupLayoutTest, WordsWrapAtTheRightOfTheBox)
{
    // Traced: "aaa " ends at 40, where bbb starts, and "bbb " ends at 80. ccc would end at 110,
    // past 75, so it starts the second line at y 16. The extent is that widest line plus 5, and
    // two lines of 16 high.
    const TMarkupLayout Result = Layout("aaa bbb ccc", 75);
    ASSERT_EQ(Result.Words.size(), 3);
    EXPECT_EQ(QPoint(Result.Words[0].X, Result.Words[0].Y), QPoint(0, 0));
    EXPECT_EQ(QPoint(Result.Words[1].X, Result.Words[1].Y), QPoint(40, 0));
    EXPECT_EQ(QPoint(Result.Words[2].X, Result.Words[2].Y), QPoint(0, 16));
    // The widest line ends after "bbb " at 80.
    EXPECT_EQ(Result.Extent, QRect(0, 0, 85, 32));
}

TEST(MarkupLayoutTest, OverlongWordStaysAtTheStartOfItsLine)
{
    // The 100 W measure 1000, more than the box of 300, yet the word is not moved down; only x
    // goes to the next line. The extent width is the word, its trailing space and the extra 5.
    const QString Long(100, u'W');
    const TMarkupLayout Result = Layout(Long + " x", 300);
    ASSERT_EQ(Result.Words.size(), 2);
    EXPECT_EQ(Result.Words[0].Y, 0);
    EXPECT_EQ(QPoint(Result.Words[1].X, Result.Words[1].Y), QPoint(0, 16));
    EXPECT_EQ(Result.Extent.width(), 1000 + 10 + 5);
}

TEST(MarkupLayoutTest, ExtentCountsLines)
{
    struct TCase {
        QString Text;
        QSize Extent;
    };
    // Traced widths: "ab" is 20 plus 5; "a  b" is four characters of 10 plus 5; "<B>a b" is three
    // bold characters of 12 plus 5. A trailing <BR> adds no line but a second one does, and empty
    // text has no line yet still the 5.
    const TCase Cases[] = {
        {"", {5, 0}},
        {"ab", {25, 16}},
        {"ab<BR>", {25, 16}},
        {"ab<BR><BR>", {25, 32}},
        {"ab<BR>c", {25, 32}},
        {"a  b", {45, 16}},
        {"a ", {25, 16}},
        {"<B>a b", {41, 16}},
    };
    for (const TCase &Case : Cases)
        EXPECT_EQ(Layout(Case.Text).Extent, QRect(QPoint(0, 0), Case.Extent)) << Case.Text.toStdString();
}

TEST(MarkupLayoutTest, ExtentStartsAtTheBox)
{
    // Both the extent and the word positions are offset by the box's top-left corner.
    const TMarkupLayout Result =
        LayoutMarkup("ab", QRect(7, 9, 100, 100), TFixedMetrics(), TMarkupStyle(), EntryColor);
    EXPECT_EQ(Result.Extent, QRect(7, 9, 25, 16));
    EXPECT_EQ(QPoint(Result.Words[0].X, Result.Words[0].Y), QPoint(7, 9));
}

TEST(MarkupLayoutTest, SpacesAdvanceInTheCurrentStyle)
{
    // b starts after a and two spaces, 3 × 10. In bold the space is as wide as a bold character,
    // giving 12 + 12.
    EXPECT_EQ(WordOf(Layout("a  b"), "b").X, 30);
    EXPECT_EQ(WordOf(Layout("<B>a b"), "b").X, 24);
}

TEST(MarkupLayoutTest, EscapedUserTextShowsAsWritten)
{
    // Each name, escaped and laid out, must come back as written. No tag takes effect, so every
    // word keeps the default style and EntryColor and stays on the first line. The tab and newline
    // in the last name show as text rather than breaking the line.
    const QString Names[] = {"<B>",   "a<C=$zz>b", "<",         "<<",  "<<<",
                             "x<B",   "</C>y",     "<BR>z",     "a>b", "<C=RED>rot</C>",
                             "a < b", "<<B>>",     "\t<I>\n"};
    for (const QString &Name : Names) {
        const TMarkupLayout Result = Layout(EscapeMarkup(Name));
        EXPECT_EQ(Shown(Result), Name) << Name.toStdString();
        for (const TMarkupWord &Word : Result.Words) {
            EXPECT_EQ(Word.Style, TMarkupStyle()) << Name.toStdString();
            EXPECT_EQ(Word.Color, EntryColor) << Name.toStdString();
            EXPECT_EQ(Word.Y, 0) << Name.toStdString();
        }
    }
}

// Drawing with the real fonts on a white image.
class MarkupDrawTest : public DrawingTest {
protected:
    // Draws Text into Box; gives the extent.
    QRect Draw(const QString &Text, const QRect &Box, const std::function<void(QPainter &)> &Prepare = {})
    {
        return Paint(Box, [&](QPainter &Canvas, QRect &R) {
            if (Prepare)
                Prepare(Canvas);
            DrawMarkupText(Canvas, R, Text);
        });
    }
};

// Thresholds are used instead of exact colours so that anti-aliased glyph edges still count. White
// and black fail both tests.
bool IsRed(QColor C) { return C.red() > 150 && C.green() < 100 && C.blue() < 100; }
bool IsBlue(QColor C) { return C.blue() > 150 && C.red() < 100 && C.green() < 100; }

TEST_F(MarkupDrawTest, ColourRunsShowInTheirColours)
{
    // 16711680 reads as clBlue, as MarkupColorTest shows. The test relies on colour tags changing
    // no widths, so laying out the plain words with the same font gives the boxes each word was
    // drawn in.
    const QRect Extent = Draw("<C=RED>Rot</C> <C=16711680>Blau</C> schwarz", QRect(0, 0, 400, 200));
    const TFontMarkupMetrics Metrics(QFont(), &Image);
    const TMarkupLayout Words = LayoutMarkup("Rot Blau schwarz", QRect(0, 0, 400, 200), Metrics,
                                             TMarkupStyle(), Qt::black);
    ASSERT_EQ(Words.Words.size(), 3);
    const auto Box = [&](int I) {
        return QRect(Words.Words[I].X, 0, Words.Words[I].Width, Words.LineHeight);
    };
    EXPECT_GT(Count(Box(0), IsRed), 0);
    EXPECT_EQ(Count(Box(0), IsBlue), 0);
    EXPECT_GT(Count(Box(1), IsBlue), 0);
    EXPECT_EQ(Count(Box(1), IsRed), 0);
    EXPECT_GT(Ink(Box(2)), 0);
    EXPECT_EQ(Count(Box(2), IsRed) + Count(Box(2), IsBlue), 0);
    EXPECT_EQ(Extent.height(), Words.LineHeight);
}

TEST_F(MarkupDrawTest, BoldDrawsHeavierThanRegular)
{
    const int Height = LineHeight();
    // Both rows go into the same image, 100 pixels apart, so their ink can be compared.
    Draw("WWWW", QRect(0, 0, 400, Height));
    Draw("<B>WWWW", QRect(0, 100, 400, Height));
    EXPECT_GT(Ink(QRect(0, 100, 400, Height)), Ink(QRect(0, 0, 400, Height)));
}

TEST_F(MarkupDrawTest, NothingIsDrawnOutsideTheBox)
{
    const int Height = LineHeight();
    // Four lines in a box of two and a half: the third shows cut off, the
    // fourth, a word wider than the box, not at all.
    const QRect Box(10, 10, 100, Height * 2 + Height / 2);
    const QRect Extent = Draw("WWW<BR>WWW<BR>WWW WWWWWWWWWWWWWWWWWWWW", Box);
    // The extent counts all four lines and the overlong word, even though the drawing is clipped
    // to the box.
    EXPECT_EQ(Extent.height(), Height * 4);
    EXPECT_GT(Extent.width(), Box.width());
    EXPECT_GT(Ink(QRect(Box.left(), Box.top() + 2 * Height, Box.width(), Height / 2)), 0);
    // All ink in the whole image must lie inside the box.
    EXPECT_EQ(Ink(Image.rect()), Ink(Box));
}

TEST_F(MarkupDrawTest, SolidBrushFillsBehindWords)
{
    // The brush is set before DrawMarkupText runs, and the green must show in the top-left corner,
    // where the word starts.
    Draw("Wort", QRect(0, 0, 400, 200), [](QPainter &Canvas) { Canvas.setBrush(QColor(0, 255, 0)); });
    EXPECT_GT(Count(QRect(0, 0, 10, 10), [](QColor C) { return C == QColor(0, 255, 0); }), 0);
}

TEST_F(MarkupDrawTest, PainterIsLeftAsItWas)
{
    QPainter Canvas(&Image);
    QFont Font = Canvas.font();
    Font.setPointSize(13);
    Canvas.setFont(Font);
    Canvas.setPen(Qt::darkGreen);
    Canvas.setBrush(Qt::NoBrush);
    QRect R(0, 0, 200, 100);
    // All styles and two colours are left open at the end, and the painter must still come back
    // with its pen, font and lack of clipping.
    DrawMarkupText(Canvas, R, "<B><I><U><C=RED>x<C=BLUE>y");
    EXPECT_EQ(Canvas.pen().color(), QColor(Qt::darkGreen));
    EXPECT_EQ(Canvas.font(), Font);
    EXPECT_FALSE(Canvas.hasClipping());
}

TEST(HintPlacementTest, FlagsPlaceTheWindowAroundThePoint)
{
    const QPoint Point(100, 50);
    const QSize Size(40, 20);
    // Point (100, 50), size 40 × 20. Flag 2 moves the corner left by the width, 4 moves it up by
    // the height, and 3 does both. Flag 5 centres the rect on the point at (100 − 20, 50 − 10),
    // while 0, 1, 6 and −1 put the corner on the point.
    const std::pair<int, QPoint> Cases[] = {
        {0, {100, 50}}, {1, {100, 50}}, {2, {60, 50}},  {3, {60, 30}},
        {4, {100, 30}}, {5, {80, 40}},  {6, {100, 50}}, {-1, {100, 50}},
    };
    for (const auto &[Flag, TopLeft] : Cases)
        EXPECT_EQ(PlaceHintRect(Point, Size, Flag), QRect(TopLeft, Size)) << Flag;
}

TEST(HintPlacementTest, RectIsKeptInTheArea)
{
    const QRect Area(0, 0, 800, 600);
    // A rect past an edge moves back by its overhang. For example, 780 + 50 ends at 830, which is
    // 30 past 800, so x becomes 750.
    const std::pair<QRect, QPoint> Cases[] = {
        {{10, 10, 50, 20}, {10, 10}},   {{780, 10, 50, 20}, {750, 10}}, {{10, 590, 50, 20}, {10, 580}},
        {{-5, -5, 50, 20}, {0, 0}},     {{790, 595, 50, 20}, {750, 580}},
        // Larger than the area: the top-left corner stays inside.
        {{100, 100, 900, 20}, {0, 100}},
    };
    for (const auto &[Rect, TopLeft] : Cases)
        EXPECT_EQ(KeepRectInArea(Rect, Area), QRect(TopLeft, Rect.size()));
}

class HintTest : public testing::Test {
protected:
    THint Hint;

    THintWindowEx *Window() const { return Hint.HintWindow(); }
    // The first QTimer child of the hint, which these tests treat as its display timer.
    QTimer *Timer() const { return Hint.findChild<QTimer *>(); }

    // The size of the window for Caption, from its own measurement.
    QSize SizeFor(const QString &Caption) const
    {
        // Repeats the window's own measurement: the caption wraps within 300, and the window is 4
        // wider and 8 higher than the text extent.
        const TFontMarkupMetrics Metrics(Window()->font(), Window());
        const TMarkupLayout Layout =
            LayoutMarkup(Caption, QRect(0, 0, 300, 200), Metrics, Metrics.BaseStyle(), Qt::black);
        return Layout.Extent.size() + QSize(4, 8);
    }
};

TEST_F(HintTest, ShowsAtThePointByFlag)
{
    const QString Caption = "Status: <B>Erledigt</B>";
    const QSize Size = SizeFor(Caption);
    const QPoint Point(400, 300);
    // Unlike PlaceHintRect alone, flags 4 and 5 move up by the height less 4. For flag 5 the
    // corner is half the width left and half of (height − 4) up.
    const std::pair<int, QPoint> Cases[] = {
        {0, Point},
        {1, Point},
        {4, Point - QPoint(0, Size.height() - 4)},
        {5, Point - QPoint(Size.width() / 2, (Size.height() - 4) / 2)},
    };
    // The hint is shown again for each flag without being hidden in between.
    for (const auto &[Flag, TopLeft] : Cases) {
        Hint.ShowHint(Point, Caption, Flag, 3000);
        EXPECT_TRUE(Hint.Showing());
        EXPECT_TRUE(Window()->isVisible());
        EXPECT_EQ(Window()->geometry(), QRect(TopLeft, Size)) << Flag;
        EXPECT_EQ(Window()->Caption(), Caption);
        EXPECT_EQ(Hint.Caption(), Caption);
    }
    Hint.HideHint();
    EXPECT_FALSE(Hint.Showing());
    EXPECT_FALSE(Window()->isVisible());
}

TEST_F(HintTest, EmptyCaptionGivesTheSmallestWindow)
{
    Hint.ShowHint(QPoint(200, 200), QString(), 0, 3000);
    // Empty text has the extent 5 × 0, which with the added 4 and 8 gives 9 × 8.
    EXPECT_EQ(Window()->geometry(), QRect(200, 200, 9, 8));
}

TEST_F(HintTest, TextWrapsAtThreeHundredPixels)
{
    QStringList Words;
    for (int I = 0; I < 60; ++I)
        Words.append("Wort");
    Hint.ShowHint(QPoint(100, 100), Words.join(u' '), 0, 3000);
    // 300 of wrap width, 5 of extent margin and 4 of window padding. Sixty words cannot fit on
    // three lines.
    EXPECT_LE(Window()->width(), 300 + 5 + 4);
    const int LineHeight = TFontMarkupMetrics(Window()->font(), Window()).LineHeight();
    EXPECT_GT(Window()->height(), 3 * LineHeight);

    // What the window draws is laid out as it was measured.
    const TFontMarkupMetrics Metrics(Window()->font(), Window());
    // Laying out again inside TextRect must give the height the window was sized for, so measuring
    // and drawing agree.
    const TMarkupLayout Drawn =
        LayoutMarkup(Words.join(u' '), Window()->TextRect(), Metrics, Metrics.BaseStyle(), Qt::black);
    EXPECT_EQ(Drawn.Extent.height() + 8, Window()->height());
}

TEST_F(HintTest, OverlongWordWidensTheWindowWithinTheScreen)
{
    Hint.ShowHint(QPoint(100, 100), QString(400, u'W'), 0, 3000);
    // 309 is the widest a wrapped text makes the window, so a wider window shows the overlong word
    // widened it. The left edge must still stay on screen.
    EXPECT_GT(Window()->width(), 309);
    EXPECT_GE(Window()->x(), 0);
}

TEST_F(HintTest, DrawsTheMarkupOnTheHintColours)
{
    Hint.ShowHint(QPoint(100, 100), "<C=RED>Rot</C> <B>fett</B> normal", 0, 3000);
    const QImage Image = Window()->grab().toImage();
    const QColor Background = ColorToQColor(clInfoBk);
    // This pixel near the bottom-right corner lies away from the text, so it must be background.
    EXPECT_EQ(Image.pixelColor(Image.width() - 2, Image.height() - 2), Background);
    int Red = 0;
    int Text = 0;
    for (int Y = 0; Y < Image.height(); ++Y) {
        for (int X = 0; X < Image.width(); ++X) {
            const QColor C = Image.pixelColor(X, Y);
            Red += IsRed(C) ? 1 : 0;
            Text += C == ColorToQColor(clInfoText) ? 1 : 0;
        }
    }
    EXPECT_GT(Red, 0);
    EXPECT_GT(Text, 0);
}

TEST_F(HintTest, HostileCaptionsDrawWithoutHarm)
{
    // Unclosed, unreadable, overflowing and unmatched tags, 3000 "<" and a long unterminated tag.
    // Each must still lay out and give an image.
    const QString Captions[] = {"<", "<<", "a<C=$zz>b", "x<B", "<C=99999999999999>x</C></C></B>",
                                QString(3000, u'<'), "<" + QString(500, u'C')};
    for (const QString &Caption : Captions) {
        Hint.ShowHint(QPoint(100, 100), Caption, 4, 3000);
        EXPECT_FALSE(Window()->grab().isNull());
    }
}

TEST_F(HintTest, HidesAfterTheDisplayTime)
{
    Hint.ShowHint(QPoint(100, 100), "Info", 4, 20);
    // The display time is 20 ms, and the wait allows 10 s before failing. Afterwards the timer
    // must be stopped.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !Hint.Showing(); }, 10000));
    EXPECT_FALSE(Window()->isVisible());
    EXPECT_FALSE(Timer()->isActive());
}

TEST_F(HintTest, UpdateHintKeepsItForOneMorePeriod)
{
    QVector<bool> ShowingAfterTick;
    Hint.ShowHint(QPoint(100, 100), "Info", 4, 20);
    // Connected after ShowHint, so it runs after any slot the hint connected earlier and records
    // whether the hint survived each tick. After UpdateHint, the first tick must find it still
    // showing and the second must find it hidden.
    QObject::connect(Timer(), &QTimer::timeout, [&] { ShowingAfterTick.append(Hint.Showing()); });
    Hint.UpdateHint();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !Hint.Showing(); }, 10000));
    EXPECT_EQ(ShowingAfterTick, (QVector<bool>{true, false}));
}

TEST_F(HintTest, ZeroDisplayTimeKeepsTheHint)
{
    // With zero time the timer is not started, and the hint stays until it is hidden.
    Hint.ShowHint(QPoint(100, 100), "Info", 4, 0);
    EXPECT_TRUE(Hint.Showing());
    EXPECT_FALSE(Timer()->isActive());
}

TEST_F(HintTest, NewCaptionKeepsPlaceAndRestartsTheTime)
{
    // Before any ShowHint, the caption is only stored and the window stays hidden.
    Hint.SetCaption("Vorher");
    EXPECT_EQ(Hint.Caption(), "Vorher");
    EXPECT_FALSE(Window()->isVisible());

    Hint.ShowHint(QPoint(100, 100), "Info", 4, 3000);
    const QRect Place = Window()->geometry();
    // The longer caption must not move or resize the window, and the timer must be running.
    Hint.SetCaption("Ein viel längerer Text als vorher");
    EXPECT_EQ(Window()->Caption(), "Ein viel längerer Text als vorher");
    EXPECT_EQ(Window()->geometry(), Place);
    EXPECT_TRUE(Timer()->isActive());
    EXPECT_TRUE(Hint.Showing());
}

TEST_F(HintTest, ShowingAgainReplacesTheHint)
{
    Hint.ShowHint(QPoint(100, 100), "Eins", 0, 3000);
    // The second call moves the window and replaces the caption, and the hint stays shown.
    Hint.ShowHint(QPoint(300, 200), "Zwei", 0, 3000);
    EXPECT_TRUE(Hint.Showing());
    EXPECT_EQ(Window()->pos(), QPoint(300, 200));
    EXPECT_EQ(Window()->Caption(), "Zwei");
}

}  // namespace
