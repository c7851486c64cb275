/*
 * Checks THyperLabel and LayoutHyperText. Captions with J, B, C, L and BR tags become pieces whose
 * text, rectangle, font, colour, link flag and jump the tests read back. Painted pixels are
 * compared with those piece rectangles and with DrawText's hit test. Clicks and mouse moves come
 * through QTest, and clipboard text is read after CopyText.
 */
#define QTEST_QPA_MOUSE_HANDLING

#include "library/HyperLabel.h"
#include "library/ImageList.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

bool IsBlue(QColor C)
{
    // Looser than the hint tests' thresholds, so anti-aliased link and colour edges count.
    return C.blue() > 150 && C.red() < 110 && C.green() < 110;
}

bool IsRed(QColor C)
{
    return C.red() > 150 && C.green() < 110 && C.blue() < 110;
}

bool IsInk(QColor C)
{
    // SetUp sets the background to white, so any other pixel is drawn.
    return C != QColor(Qt::white);
}

class HyperLabelTest : public testing::Test {
protected:
    void SetUp() override
    {
        Label.resize(300, 30);
        Label.SetColor(clWhite);
        Label.SetFontColor(clBlack);
        // Each jump is recorded in order, and the sender must be the label itself.
        Label.OnJump = [this](TObject *Sender, int JumpInfo) {
            EXPECT_EQ(Sender, static_cast<TObject *>(&Label));
            Jumps.append(JumpInfo);
        };
        Label.show();
        // Grabs and mouse events need the widget shown and exposed first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Label));
    }

    QImage Grab() { return Label.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    static int Count(const QImage &Image, const QRect &Area, bool (*Test)(QColor))
    {
        int Result = 0;
        // Clipping to the image allows piece rectangles that reach past it.
        const QRect Inside = Area.intersected(Image.rect());
        for (int Y = Inside.top(); Y <= Inside.bottom(); ++Y)
            for (int X = Inside.left(); X <= Inside.right(); ++X)
                Result += Test(Image.pixelColor(X, Y)) ? 1 : 0;
        return Result;
    }

    // The piece of the laid-out caption whose text is Text.
    THyperPiece Piece(const QString &Text)
    {
        for (const THyperPiece &P : Label.TextLayout().Pieces)
            if (P.Text == Text)
                return P;
        ADD_FAILURE() << "no piece " << Text.toStdString();
        return {};
    }

    std::optional<int> HitAt(const QPoint &Point) const
    {
        bool JumpFlag = false;
        int JumpInfo = 0;
        // DrawText with 2 and a point serves as the hit test. A hit sets JumpFlag and puts the
        // jump in JumpInfo, and a miss must leave −1.
        Label.DrawText(2, JumpFlag, JumpInfo, Point.x(), Point.y());
        if (!JumpFlag) {
            EXPECT_EQ(JumpInfo, -1);
            return std::nullopt;
        }
        return JumpInfo;
    }

    THyperLabel Label;
    QList<int> Jumps;
};

TEST_F(HyperLabelTest, LinkIsDrawnBlueAndClickingItJumps)
{
    // J3 makes Steuer a link with jump 3: drawn blue, bold from B and underlined. A click on the
    // plain text before it must not jump.
    Label.SetCaption(QStringLiteral("Fällig: <J3><B>Steuer</B></J>"));
    const QImage Image = Grab();
    const THyperPiece Before = Piece(QStringLiteral("Fällig: "));
    const THyperPiece Link = Piece(QStringLiteral("Steuer"));

    EXPECT_FALSE(Before.Link);
    EXPECT_GT(Count(Image, Before.Rect, IsInk), 20);
    EXPECT_EQ(Count(Image, Before.Rect, IsBlue), 0);
    EXPECT_TRUE(Link.Font.bold());
    EXPECT_TRUE(Link.Font.underline());
    EXPECT_GT(Count(Image, Link.Rect, IsBlue), 20);
    EXPECT_EQ(Link.Jump, 3);

    QTest::mouseClick(&Label, Qt::LeftButton, Qt::NoModifier, Before.Rect.center());
    EXPECT_TRUE(Jumps.isEmpty());
    QTest::mouseClick(&Label, Qt::LeftButton, Qt::NoModifier, Link.Rect.center());
    EXPECT_EQ(Jumps, QList<int>{3});
}

// Every pixel the link colours answers the hit test with its link, and no
// pixel drawn outside a link does: painting and the mouse agree.
TEST_F(HyperLabelTest, HitTestAgreesWithPaintingEverywhere)
{
    // For each alignment, with a frame and vertical centring, every blue pixel must hit a link.
    // Dark text and the red " Ende" must miss.
    for (auto Alignment : {THyperLabel::taLeftJustify, THyperLabel::taCenter, THyperLabel::taRightJustify}) {
        SCOPED_TRACE(static_cast<int>(Alignment));
        Label.SetAlignment(Alignment);
        Label.SetLayout(THyperLabel::tlCenter);
        Label.SetFrame(3);
        Label.SetCaption(QStringLiteral("Ab <J0>erste</J> und <J1><B>zweite</B></J><C0000FF> Ende</C>"));
        const QImage Image = Grab();
        int BluePixels = 0;
        for (int Y = 0; Y < Image.height(); ++Y) {
            for (int X = 0; X < Image.width(); ++X) {
                const QColor C = Image.pixelColor(X, Y);
                if (IsBlue(C)) {
                    ++BluePixels;
                    EXPECT_TRUE(HitAt({X, Y}).has_value()) << X << "," << Y;
                } else if (C.red() < 60 && C.green() < 60 && C.blue() < 60) {
                    EXPECT_FALSE(HitAt({X, Y}).has_value()) << X << "," << Y;
                } else if (IsRed(C)) {
                    EXPECT_FALSE(HitAt({X, Y}).has_value()) << X << "," << Y;
                }
            }
        }
        EXPECT_GT(BluePixels, 40);
        EXPECT_EQ(HitAt(Piece(QStringLiteral("erste")).Rect.center()), 0);
        EXPECT_EQ(HitAt(Piece(QStringLiteral("zweite")).Rect.center()), 1);
        // "<C0000FF>" reads as red, so the piece after the links is red and not a link.
        EXPECT_GT(Count(Image, Piece(QStringLiteral(" Ende")).Rect, IsRed), 5);
    }
}

struct TMarkupCase {
    const char *Caption;
    const char *Pieces;  // text pieces as "text|link|jump|bold", ";" between
};

QString Describe(const THyperLayout &Layout)
{
    QStringList Parts;
    for (const THyperPiece &P : Layout.Pieces) {
        // Pieces without a jump show "-", and images and empty pieces show their image index in
        // brackets.
        const QString Jump = P.Jump ? QString::number(*P.Jump) : QStringLiteral("-");
        const QString Name = P.Image >= 0 || P.Text.isEmpty() ? QStringLiteral("[%1]").arg(P.Image) : P.Text;
        Parts << QStringLiteral("%1|%2|%3|%4").arg(Name).arg(P.Link ? 1 : 0).arg(Jump).arg(P.Font.bold() ? 1 : 0);
    }
    return Parts.join(u';');
}

TEST(HyperTextLayout, TagsAndHostileNumbers)
{
    // Traced: J with no number jumps to 0, and digits are gathered past other characters, so "1a2"
    // gives 12. "a<J1<J2>" reads as one tag, giving 12. An overflowing number keeps the link but
    // gives no jump. Lower-case "<j3>" and "<b>" have no effect, a "<" without ">" stays text, and
    // an overflowing image index gives −1.
    const TMarkupCase Cases[] = {
        {"<j3>x</j>", "x|0|-|0"},
        {"a<b", "a<b|0|-|0"},
        {"a>b<B>c", "a>b|0|-|0;c|0|-|1"},
        {"<J>x</J>y", "x|1|0|0;y|0|-|0"},
        {"<J-7>x", "x|1|-7|0"},
        {"<J 1a2>x", "x|1|12|0"},
        {"<J99999999999999999999>x</J>", "x|1|-|0"},
        {"<J-99999999999>x", "x|1|-|0"},
        {"<JJ7>x", "x|1|7|0"},
        {"<B><J2>x</J>y", "x|1|2|0;y|0|-|1"},
        {"</J>x", "x|0|-|0"},
        {"a<J1<J2>b", "a|0|-|0;b|1|12|0"},
        {"<BR>x<b>y", "x|0|-|0;y|0|-|0"},
        {"<L1>x<L99999999999>", "[1]|0|-|0;x|0|-|0;[-1]|0|-|0"},
        {"<J4><L0></J>", "[0]|1|4|0"},
    };
    QFont Font;
    for (const TMarkupCase &Case : Cases) {
        SCOPED_TRACE(Case.Caption);
        const THyperLayout Layout =
            LayoutHyperText(QString::fromUtf8(Case.Caption), QPoint(5, 7), Font, Qt::black, 16);
        EXPECT_EQ(Describe(Layout).toStdString(), Case.Pieces);
    }
}

TEST(HyperTextLayout, ColoursFollowTheTags)
{
    const QFont Font;
    // An invalid QColor comes back when no piece has that text.
    auto ColorOf = [&](const char *Caption, const QString &Text) {
        for (const THyperPiece &P : LayoutHyperText(QString::fromUtf8(Caption), {}, Font, Qt::black, -1).Pieces)
            if (P.Text == Text)
                return P.Color;
        return QColor();
    };
    EXPECT_EQ(ColorOf("<C0000FF>rot</C>x", QStringLiteral("rot")), QColor(255, 0, 0));
    EXPECT_EQ(ColorOf("<C0000FF>rot</C>x", QStringLiteral("x")), QColor(Qt::black));
    // "<C>" without digits leaves black, and an overlong value after green is ignored, so x stays
    // green. A link with no colour of its own is blue.
    EXPECT_EQ(ColorOf("<C>x", QStringLiteral("x")), QColor(Qt::black));
    EXPECT_EQ(ColorOf("<C00FF00>g<C123456789ABCDEF01>x", QStringLiteral("x")), QColor(0, 255, 0));
    EXPECT_EQ(ColorOf("<J1>a</J>b", QStringLiteral("a")), QColor(0, 0, 255));
    // A colour inside a link takes the place of the colour the link end
    // brings back.
    EXPECT_EQ(ColorOf("<J1><C00FF00>a</J>b", QStringLiteral("b")), QColor(0, 0, 255));
}

TEST_F(HyperLabelTest, ImagesTakeTheirWidthOnlyWithAnImageList)
{
    Label.SetCaption(QStringLiteral("ab<L0>cd"));
    Label.SetLayout(THyperLabel::tlCenter);
    bool JumpFlag = false;
    int JumpInfo = 0;
    // Called with 1 and the point −1, −1, DrawText returns the caption's size.
    const int Without = Label.DrawText(1, JumpFlag, JumpInfo, -1, -1).width();
    {
        TImageList Images(16, 16);
        QPixmap Red(16, 16);
        Red.fill(Qt::red);
        Images.Add(Red);
        Label.SetImageList(&Images);
        // With a 16-pixel image list, the picture adds its width and is drawn as 16 × 16 red
        // pixels.
        EXPECT_EQ(Label.DrawText(1, JumpFlag, JumpInfo, -1, -1).width(), Without + 16);
        const QImage Image = Grab();
        EXPECT_EQ(Count(Image, Image.rect(), IsRed), 16 * 16);
    }
    // Leaving the block destroys the list. The label must drop it and measure as before.
    EXPECT_EQ(Label.ImageList(), nullptr);
    EXPECT_EQ(Label.DrawText(1, JumpFlag, JumpInfo, -1, -1).width(), Without);
}

TEST_F(HyperLabelTest, CentredTextSitsInTheMiddleLessTheFrame)
{
    Label.resize(200, 40);
    Label.SetFrame(10);
    Label.SetAlignment(THyperLabel::taCenter);
    Label.SetLayout(THyperLabel::tlCenter);
    Label.SetCaption(QStringLiteral("Mitte <B>fett</B>"));
    const QRect Extent = Label.TextLayout().Extent;
    // Traced: 200 wide less 10 of frame on each side leaves 180, so the text starts at (180 −
    // width) / 2 + 10. The height is worked out the same way from 40.
    EXPECT_EQ(Extent.left(), (200 - 20 - Extent.width()) / 2 + 10);
    EXPECT_EQ(Extent.top(), (40 - 20 - Extent.height()) / 2 + 10);

    Label.SetAlignment(THyperLabel::taRightJustify);
    Label.SetLayout(THyperLabel::tlBottom);
    // Right and bottom alignment end the extent 10 inside the edges, at 190 and 30.
    EXPECT_EQ(Label.TextLayout().Extent.right() + 1, 200 - 10);
    EXPECT_EQ(Label.TextLayout().Extent.bottom() + 1, 40 - 10);
}

TEST_F(HyperLabelTest, PointerIsAHandOnlyOverLinks)
{
    Label.SetCaption(QStringLiteral("Text <J0>Link</J>"));
    QTest::mouseMove(&Label, Piece(QStringLiteral("Link")).Rect.center());
    // The hand shows over the link and the arrow over plain text.
    EXPECT_EQ(Label.cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(&Label, Piece(QStringLiteral("Text ")).Rect.center());
    EXPECT_EQ(Label.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(HyperLabelTest, CopyTextDropsTagsAndNamesPictures)
{
    // With no caption, CopyText leaves the clipboard as it was.
    QApplication::clipboard()->setText(QStringLiteral("vorher"));
    Label.CopyText();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("vorher"));
    Label.SetCaption(QStringLiteral("Bild <L2> hier <J1><B>x</B></J> a<b"));
    Label.CopyText();
    // Tags are dropped, and an image becomes "[PICTURE: n]" with its index. "a<b" is not a tag, so
    // it stays as written.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Bild [PICTURE: 2] hier x a<b"));
}

}  // namespace
