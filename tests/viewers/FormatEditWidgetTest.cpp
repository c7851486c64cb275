/*
 * Exercises TFormatEdit on screen with QTest events. The fixture shows a 400×200 control, counts
 * selection-change notices and turns text cells into viewport pixels. Tests send mouse clicks,
 * drags, held-pointer auto-scrolling, keys and clipboard commands as real events. They then check
 * the text, caret, selection and scroll positions, and the colours in a grab of the painted
 * viewport.
 */
#include "platform/core/Colors.h"
#include "viewers/FormatClipboardBlock.h"
#include "viewers/FormatEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

// The text control on screen: real mouse and key events, the clipboard and
// what it paints.

namespace {

class FormatEditWidget : public testing::Test {
protected:
    TFormatEdit Edit;
    int SelectionChanges = 0;

    // The window must be exposed before events and grabs reach it, and it needs focus so that
    // keyClick events arrive.
    void SetUp() override
    {
        Edit.OnSelectionChange = [this](TObject *) { ++SelectionChanges; };
        Edit.resize(400, 200);
        Edit.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Edit));
        Edit.setFocus();
    }
    void Show(const QString &Text) { Edit.Lines()->SetText(Text); }
    // Mouse events go to the viewport, whose coordinates Cell returns.
    QWidget *Port() { return Edit.viewport(); }
    // The left edge of the cell (Column, Line), a little inside it.
    QPoint Cell(int Column, int Line) const
    {
        // Example: with LeftIndex 0, CharWidth 8 and LeftFrame 20, column 2 gives x = 2*8+20+1 =
        // 37. The y value is the middle of the line's row.
        return QPoint((Column - Edit.LeftIndex()) * Edit.CharWidth() + Edit.LeftFrame() + 1,
                      (Line - Edit.TopIndex()) * Edit.ItemHeight() + Edit.ItemHeight() / 2);
    }
    // An image of the viewport as it is painted now.
    QImage Grab() { return Edit.viewport()->grab().toImage(); }
};

} // namespace

TEST_F(FormatEditWidget, ClickPlacesCaretAtNearestBoundary)
{
    Show(QStringLiteral("abcdef"));
    QTest::mouseClick(Port(), Qt::LeftButton, {}, Cell(2, 0));
    EXPECT_EQ(Edit.SelPoint(), QPoint(2, 0));
    // This point is the last pixel of cell 2, nearer the boundary before column 3.
    QTest::mouseClick(Port(), Qt::LeftButton, {}, Cell(2, 0) + QPoint(Edit.CharWidth() - 2, 0));
    EXPECT_EQ(Edit.SelPoint(), QPoint(3, 0));
    QTest::mouseClick(Port(), Qt::LeftButton, {}, Cell(20, 5));
    EXPECT_EQ(Edit.SelPoint(), QPoint(20, 0));
}

TEST_F(FormatEditWidget, DragSelectsStreamAndAltSelectsBlock)
{
    Show(QStringLiteral("0123456789\r\nab\r\n0123456789\r\n0123456789\r\n0123456789"));
    QTest::mousePress(Port(), Qt::LeftButton, {}, Cell(2, 1));
    QTest::mouseMove(Port(), Cell(6, 2));
    QTest::mouseRelease(Port(), Qt::LeftButton, {}, Cell(6, 2));
    EXPECT_TRUE(Edit.Selected());
    EXPECT_FALSE(Edit.SelBlock());
    // The selection runs from the end of "ab" at (2,1) to (6,2), giving the break plus "012345".
    EXPECT_EQ(Edit.SelText(), QStringLiteral("\r\n012345"));

    // A press inside a stream selection would drag it: press elsewhere.
    QTest::mouseClick(Port(), Qt::LeftButton, {}, Cell(0, 4));

    // Alt held at the press makes the drag select a column block.
    QTest::mousePress(Port(), Qt::LeftButton, Qt::AltModifier, Cell(2, 1));
    QTest::mouseMove(Port(), Cell(6, 3));
    QTest::mouseRelease(Port(), Qt::LeftButton, Qt::AltModifier, Cell(6, 3));
    EXPECT_TRUE(Edit.SelBlock());
    EXPECT_EQ(Edit.BlockStart(), QPoint(2, 1));
    EXPECT_EQ(Edit.BlockEnd(), QPoint(6, 3));
    EXPECT_EQ(Edit.SelText(), QStringLiteral("    \r\n2345\r\n2345\r\n"));
}

TEST_F(FormatEditWidget, DraggingSelectionMovesOrWithCtrlCopies)
{
    Show(QStringLiteral("abc def ghi"));
    // "abc " is selected, and a press at column 1 inside it starts dragging the selection.
    Edit.SelectBlock(QPoint(0, 0), QPoint(4, 0));
    QTest::mousePress(Port(), Qt::LeftButton, {}, Cell(1, 0));
    QTest::mouseMove(Port(), Cell(8, 0));
    // Dropping at column 8 moves the text, as MoveSelText does in the model tests.
    QTest::mouseRelease(Port(), Qt::LeftButton, {}, Cell(8, 0));
    EXPECT_EQ(Edit.TextLine(0), QStringLiteral("def abc ghi"));

    Edit.SelectBlock(QPoint(0, 0), QPoint(3, 0));
    QTest::mousePress(Port(), Qt::LeftButton, {}, Cell(1, 0));
    QTest::mouseMove(Port(), Cell(11, 0));
    // Control is held only on the release, and that turns the drop into a copy. "def" is appended
    // at column 11.
    QTest::mouseRelease(Port(), Qt::LeftButton, Qt::ControlModifier, Cell(11, 0));
    EXPECT_EQ(Edit.TextLine(0), QStringLiteral("def abc ghidef"));

    // Released inside the selection: the selection goes, the text stays.
    Edit.SelectBlock(QPoint(0, 0), QPoint(3, 0));
    QTest::mousePress(Port(), Qt::LeftButton, {}, Cell(1, 0));
    // A release at the press point is not a drop.
    QTest::mouseRelease(Port(), Qt::LeftButton, {}, Cell(1, 0));
    EXPECT_FALSE(Edit.Selected());
    EXPECT_EQ(Edit.TextLine(0), QStringLiteral("def abc ghidef"));
}

TEST_F(FormatEditWidget, ReadOnlyRefusesDrops)
{
    Show(QStringLiteral("abc def"));
    // In read-only mode the drag still runs, but the drop changes nothing.
    Edit.SetReadOnly(true);
    Edit.SelectBlock(QPoint(0, 0), QPoint(3, 0));
    QTest::mousePress(Port(), Qt::LeftButton, {}, Cell(1, 0));
    QTest::mouseMove(Port(), Cell(6, 0));
    QTest::mouseRelease(Port(), Qt::LeftButton, {}, Cell(6, 0));
    EXPECT_EQ(Edit.TextLine(0), QStringLiteral("abc def"));
}

TEST_F(FormatEditWidget, ShiftClickExtendsSelection)
{
    Show(QStringLiteral("abcdef\r\nxy"));
    Edit.SelectBlock(QPoint(1, 0), QPoint(2, 0));
    // The anchor at (1,0) is kept. The click at (5,1) lies past the end of "xy", and the selected
    // text stops at "xy" with no padding.
    QTest::mouseClick(Port(), Qt::LeftButton, Qt::ShiftModifier, Cell(5, 1));
    EXPECT_EQ(Edit.SelText(), QStringLiteral("bcdef\r\nxy"));
}

TEST_F(FormatEditWidget, DoubleClickSelectsWord)
{
    Show(QStringLiteral("foo bar"));
    // Column 5 is inside "bar". The word is selected, and the caret goes to its end.
    QTest::mouseDClick(Port(), Qt::LeftButton, {}, Cell(5, 0));
    EXPECT_EQ(Edit.SelText(), QStringLiteral("bar"));
    EXPECT_EQ(Edit.SelPoint(), QPoint(7, 0));
}

TEST_F(FormatEditWidget, GutterClickTogglesMarkOnlyWhenAllowed)
{
    Show(QStringLiteral("a\r\nb\r\nc"));
    int Marks = 0;
    Edit.OnMark = [&Marks](TObject *) { ++Marks; };
    const QPoint Gutter(1, Cell(0, 1).y());
    // Without SetCanMark the click neither toggles a mark nor moves the caret.
    QTest::mouseClick(Port(), Qt::LeftButton, {}, Gutter);
    EXPECT_FALSE(Edit.Marks(1, 0));
    EXPECT_EQ(Edit.SelPoint(), QPoint(0, 0));
    Edit.SetCanMark(true);
    QTest::mouseClick(Port(), Qt::LeftButton, {}, Gutter);
    EXPECT_TRUE(Edit.Marks(1, 0));
    EXPECT_EQ(Marks, 1);
    EXPECT_EQ(Edit.SelPoint(), QPoint(0, 0));
    QTest::mouseClick(Port(), Qt::LeftButton, {}, Gutter);
    EXPECT_FALSE(Edit.Marks(1, 0));
}

TEST_F(FormatEditWidget, HoldingBelowScrollsAndExtends)
{
    QStringList Many;
    for (int i = 0; i < 200; ++i)
        Many << QString::number(i);
    Show(Many.join(QStringLiteral("\r\n")));
    QTest::mousePress(Port(), Qt::LeftButton, {}, Cell(0, 0));
    // The pointer is held 20 pixels below the viewport. During the wait the view keeps scrolling
    // and the selection end follows.
    QTest::mouseMove(Port(), QPoint(Cell(0, 0).x(), Port()->height() + 20));
    QTest::qWait(200);
    QTest::mouseRelease(Port(), Qt::LeftButton, {}, QPoint(Cell(0, 0).x(), Port()->height() + 20));
    EXPECT_GT(Edit.TopIndex(), 0);
    // A selection end below the number of shown rows proves the selection grew beyond the first
    // page.
    EXPECT_GT(Edit.BlockEnd().y(), Edit.ShowItems());
    const int Top = Edit.TopIndex();
    // After the release the scrolling stops, so TopIndex is unchanged after a further wait.
    QTest::qWait(60);
    EXPECT_EQ(Edit.TopIndex(), Top);
}

TEST_F(FormatEditWidget, KeysThroughTheWindow)
{
    Show(QStringLiteral("abc"));
    QTest::keyClick(&Edit, Qt::Key_End);
    QTest::keyClicks(&Edit, QStringLiteral("de"));
    QTest::keyClick(&Edit, Qt::Key_Return);
    QTest::keyClicks(&Edit, QStringLiteral("f"));
    EXPECT_EQ(Edit.Lines()->ToStringList(), QStringList({"abcde", "f"}));
    // Two undos take back "f" and the line break separately, leaving "abcde".
    QTest::keyClick(&Edit, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&Edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Edit.Lines()->ToStringList(), QStringList({"abcde"}));

    // In read-only mode, typing, Delete and Return change nothing. Home followed by Shift+End
    // still selects the whole line.
    Edit.SetReadOnly(true);
    QTest::keyClick(&Edit, Qt::Key_Home);
    QTest::keyClicks(&Edit, QStringLiteral("xy"));
    QTest::keyClick(&Edit, Qt::Key_Delete);
    QTest::keyClick(&Edit, Qt::Key_Return);
    QTest::keyClick(&Edit, Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(Edit.Lines()->ToStringList(), QStringList({"abcde"}));
    EXPECT_EQ(Edit.SelText(), QStringLiteral("abcde"));
}

TEST_F(FormatEditWidget, ClipboardBlockRoundTripAndForeignText)
{
    Show(QStringLiteral("abcdef\r\nxy\r\n0123456\r\n0123456"));
    Edit.Model().SetSelection(QPoint(1, 0), QPoint(4, 1), true);
    QTest::keyClick(&Edit, Qt::Key_C, Qt::ControlModifier);
    // Plain text with the line feeds other programs expect; the block keeps CR LF.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("bcd\ny  \n"));
    bool Block = false;
    QString BlockText;
    // The copy also stored the block form, which GetClipboardBlock reads back with its CR LF text.
    EXPECT_TRUE(GetClipboardBlock(Block, BlockText));
    EXPECT_EQ(BlockText, QStringLiteral("bcd\r\ny  \r\n"));

    // The caret goes to (4,2) with no selection, so the paste inserts rather than replaces.
    Edit.SetSelPoint(QPoint(4, 2));
    Edit.Model().DropSelection();
    QTest::keyClick(&Edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Edit.Lines()->ToStringList(), QStringList({"abcdef", "xy", "0123bcd456", "0123y  456"}));
    QTest::keyClick(&Edit, Qt::Key_Z, Qt::ControlModifier);
    // One undo takes the whole block paste back.
    EXPECT_EQ(Edit.TextLine(2), QStringLiteral("0123456"));

    // Rows below the last line are dropped.
    Edit.SetSelPoint(QPoint(0, 3));
    QTest::keyClick(&Edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Edit.Lines()->ToStringList(), QStringList({"abcdef", "xy", "0123456", "bcd0123456"}));

    // Text of another program, with bare line feeds, goes in as a stream.
    QGuiApplication::clipboard()->setText(QStringLiteral("1\n2"));
    Edit.SetSelPoint(QPoint(1, 1));
    QTest::keyClick(&Edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Edit.Lines()->ToStringList(), QStringList({"abcdef", "x1", "2y", "0123456", "bcd0123456"}));
    EXPECT_EQ(Edit.SelPoint(), QPoint(1, 2));
    // CR LF text set this way is also a stream. Inserted at (1,2), it turns "2y" into "23" and
    // "4y".
    QGuiApplication::clipboard()->setText(QStringLiteral("3\r\n4"));
    QTest::keyClick(&Edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Edit.Lines()->ToStringList(), QStringList({"abcdef", "x1", "23", "4y", "0123456", "bcd0123456"}));
    QTest::keyClick(&Edit, Qt::Key_Z, Qt::ControlModifier);

    Edit.SetReadOnly(true);
    Edit.SelectBlock(QPoint(0, 0), QPoint(3, 0));
    // In read-only mode, Ctrl+X copies "abc" to the clipboard but deletes nothing, and Ctrl+V is
    // refused.
    QTest::keyClick(&Edit, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("abc"));
    EXPECT_EQ(Edit.TextLine(0), QStringLiteral("abcdef"));
    QTest::keyClick(&Edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Edit.TextLine(0), QStringLiteral("abcdef"));
}

TEST_F(FormatEditWidget, WheelScrollsThreeLines)
{
    QStringList Many;
    for (int i = 0; i < 100; ++i)
        Many << QString::number(i);
    Show(Many.join(QStringLiteral("\r\n")));
    // An angle delta of -120 on y is one wheel notch downward. It scrolls the view by 3 lines, and
    // the scroll bar follows. Setting the scroll bar moves TopIndex the other way.
    QWheelEvent Down(QPointF(50, 50), Port()->mapToGlobal(QPointF(50, 50)), {}, QPoint(0, -120), Qt::NoButton, {},
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(Port(), &Down);
    EXPECT_EQ(Edit.TopIndex(), 3);
    EXPECT_EQ(Edit.verticalScrollBar()->value(), 3);
    Edit.verticalScrollBar()->setValue(50);
    EXPECT_EQ(Edit.TopIndex(), 50);
}

TEST_F(FormatEditWidget, PaintsGutterMarksSelectionAndHighlighting)
{
    Edit.SetFormatType(ftPas);
    Edit.SetShowLineNumbers(true);
    Edit.SetCanMark(true);
    Show(QStringLiteral("begin { note }\r\n  x := 'text';\r\nend."));
    Edit.SetMarks(0, 0, true);
    Edit.SetMarks(1, 1, true);
    Edit.SelectBlock(QPoint(0, 2), QPoint(3, 2));
    // Events are processed so the paint has happened before the grab.
    QApplication::processEvents();
    const QImage Image = Grab();

    const int H = Edit.ItemHeight();
    const auto Row = [&](int Line, TColor Color, int From, int To) {
        int Count = 0;
        for (int Y = Line * H; Y < (Line + 1) * H; ++Y)
            for (int X = From; X < To; ++X)
                Count += QColorToColor(Image.pixelColor(X, Y)) == Color;
        return Count;
    };
    const int Text = Edit.LeftFrame();
    const int Cw = Edit.CharWidth();
    // The user mark in the gutter of line 0 only.
    EXPECT_GT(Row(0, clRed, 0, 5), 0);
    EXPECT_EQ(Row(1, clRed, 0, 5), 0);
    // The marked line's background, beyond its text too.
    EXPECT_GT(Row(1, clYellow, Text + 20 * Cw, Text + 30 * Cw), 0);
    EXPECT_EQ(Row(0, clYellow, Text, Port()->width()), 0);
    // The selection in navy, 3 cells wide.
    EXPECT_GT(Row(2, clNavy, Text, Text + 3 * Cw), 0);
    EXPECT_EQ(Row(2, clNavy, Text + 4 * Cw, Port()->width()), 0);
    // The comment in navy italics, the string in blue.
    EXPECT_GT(Row(0, clNavy, Text + 6 * Cw, Text + 14 * Cw), 0);
    // Columns 7-12 hold the quoted string.
    EXPECT_GT(Row(1, clBlue, Text + 7 * Cw, Text + 13 * Cw), 0);
    EXPECT_EQ(Row(0, clBlue, Text, Port()->width()), 0);
    // Line numbers: the gutter is wider than the mark strip and holds text.
    EXPECT_GT(Edit.LeftFrame(), 5);
}

// Every character lies in its own cell, however long the run of one colour
// it belongs to: the ink of column 100 of a comment (one token), drawn plain
// and selected, lies in cell 100, and a click on that ink puts the caret
// before it.
TEST_F(FormatEditWidget, CharactersStayOnTheirCells)
{
    struct TGridCase {
        TFormatType Type;
        const char *Open;
        const char *Close;
    };
    const TGridCase Cases[] = {
        {ftTxt, "", ""}, {ftPas, "{", "}"}, {ftHtml, "<!--", "-->"}, {ftUni, "/*", "*/"}, {ftWeb, "<!--", "-->"},
    };
    constexpr int Column = 100;
    // The width grows with Column to leave room for cell 100 in the view.
    Edit.resize(Column * 10 + 100, 200);
    for (const TGridCase &Case : Cases) {
        SCOPED_TRACE(Case.Open);
        Edit.SetFormatType(Case.Type);
        // The opening marker is padded with blanks to 100 columns, so 'H' sits at column 100
        // inside the comment. Six blanks and the closing marker follow, out of reach of the
        // four-cell scan below.
        QString Line = QString::fromLatin1(Case.Open).leftJustified(Column, u' ') + u'H';
        Line += QStringLiteral("      ") + QString::fromLatin1(Case.Close);
        Show(Line + QStringLiteral("\r\n") + Line);
        Edit.SelectBlock(QPoint(0, 1), QPoint(int(Line.size()), 1));
        QApplication::processEvents();
        const QImage Image = Grab();
        const int CellLeft = Edit.LeftFrame() + Column * Edit.CharWidth();
        for (int Row = 0; Row < 2; ++Row) {
            SCOPED_TRACE(Row == 0 ? "plain" : "selected");
            // The background is sampled two cells left of cell 100, on a blank, so row 1 takes the
            // selection colour.
            const QColor Back = Image.pixelColor(CellLeft - 2 * Edit.CharWidth(), Row * Edit.ItemHeight() + 1);
            int InkLeft = Image.width();
            int InkRight = -1;
            // Scans four cells each side of cell 100. Any pixel differing from the background is
            // ink, and in that span it can only come from the 'H'.
            for (int Y = Row * Edit.ItemHeight(); Y < (Row + 1) * Edit.ItemHeight(); ++Y)
                for (int X = CellLeft - 4 * Edit.CharWidth(); X < CellLeft + 4 * Edit.CharWidth(); ++X)
                    if (Image.pixelColor(X, Y) != Back) {
                        InkLeft = std::min(InkLeft, X);
                        InkRight = std::max(InkRight, X);
                    }
            ASSERT_GE(InkRight, 0);
            EXPECT_GE(InkLeft, CellLeft);
            EXPECT_LT(InkRight, CellLeft + Edit.CharWidth());
            if (Row == 0) {
                // A click one pixel inside the leftmost ink must put the caret at column 100,
                // before the H.
                QTest::mouseClick(Port(), Qt::LeftButton, {}, QPoint(InkLeft + 1, Edit.ItemHeight() / 2));
                EXPECT_EQ(Edit.SelPoint(), QPoint(Column, 0));
            }
        }
    }
}

// Keys that the control has no use for go to its parent instead of
// scrolling the view.
TEST_F(FormatEditWidget, KeysWithoutACommandDoNotScroll)
{
    QStringList Many;
    for (int i = 0; i < 100; ++i)
        Many << QString(200, u'x');
    Show(Many.join(QStringLiteral("\r\n")));
    Edit.SetTopIndex(10);
    const int Left = Edit.LeftIndex();
    for (const Qt::Key Key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Right, Qt::Key_Left, Qt::Key_PageDown}) {
        // Alt with a navigation key, sent straight to the control, must come back unaccepted so
        // that the parent receives it.
        QKeyEvent Press(QEvent::KeyPress, Key, Qt::AltModifier);
        QApplication::sendEvent(&Edit, &Press);
        EXPECT_FALSE(Press.isAccepted()) << Key;
        EXPECT_EQ(Edit.TopIndex(), 10) << Key;
        EXPECT_EQ(Edit.LeftIndex(), Left) << Key;
    }
}

// Held left or right of the text while selecting, the view keeps scrolling
// sideways and the selection follows.
TEST_F(FormatEditWidget, HoldingBesideScrollsSideways)
{
    Show(QString(300, u'x') + QStringLiteral("\r\n") + QString(300, u'y') + QStringLiteral("\r\nz"));
    const int Y = Cell(0, 1).y();
    QTest::mousePress(Port(), Qt::LeftButton, {}, Cell(2, 1));
    QTest::mouseMove(Port(), QPoint(Port()->width() - 1, Y));
    QTest::qWait(300);
    const int Right = Edit.LeftIndex();
    EXPECT_GT(Right, 3);
    // The caret has reached at least the last visible column.
    EXPECT_GE(Edit.SelPoint().x(), Right + Edit.ShowChars() - 1);

    // LeftFrame-1 lies left of the text area, so the view scrolls back to the left.
    QTest::mouseMove(Port(), QPoint(Edit.LeftFrame() - 1, Y));
    const int Before = Edit.LeftIndex();
    QTest::qWait(300);
    EXPECT_LT(Edit.LeftIndex(), Before - 1);
    // The caret follows the view back, to or before the first visible column.
    EXPECT_LE(Edit.SelPoint().x(), Edit.LeftIndex());
    QTest::mouseRelease(Port(), Qt::LeftButton, {}, QPoint(Edit.LeftFrame() - 1, Y));
}
