// The hex view on screen: loading, properties, the mouse, scrolling,
// copying, searching and what it paints.

#include "HexViewFixture.h"

#include "common/TestEnv.h"
#include "platform/core/Exceptions.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QMimeData>
#include <QTimer>
#include <QWheelEvent>

#include <sys/stat.h>

#include <cstring>

namespace {

// The 2 GiB and 4 GiB marks, where 32-bit signed and unsigned offsets overflow.
const qint64 G2 = qint64(1) << 31;
const qint64 G4 = qint64(1) << 32;

// ---- Loading and properties ----

TEST_F(HexViewFixture, FileThatCannotBeOpenedLeavesTheViewEmpty)
{
    Show(Counting(100));
    // A caret away from 0 lets the test see that the failed load resets it.
    View.SetSelStart(50);
    const QString Missing = TestEnv::NewDir() + QStringLiteral("/fehlt.bin");
    try {
        View.LoadFromFile(Missing);
        ADD_FAILURE() << "loaded";
    } catch (const EInOutError &Error) {
        // The error names the path that failed.
        EXPECT_TRUE(Error.Message().contains(Missing));
    }
    // The earlier file is gone: no data, one row, the caret at 0 and nothing to read.
    EXPECT_FALSE(View.HasData());
    EXPECT_EQ(View.Size(), 0);
    EXPECT_EQ(View.ItemCount(), 1);
    EXPECT_EQ(View.SelStart(), 0);
    EXPECT_EQ(View.GetText(1, 10), QByteArray());
}

TEST_F(HexViewFixture, PipesAreRefusedWithoutWaitingForAWriter)
{
    const QString Fifo = TestEnv::NewDir() + QStringLiteral("/pipe");
    // Opening a FIFO for reading blocks until a writer opens it, so a view that opened it plainly
    // would hang here rather than throw.
    ASSERT_EQ(::mkfifo(QFile::encodeName(Fifo).constData(), 0600), 0);
    EXPECT_THROW(View.LoadFromFile(Fifo), EInOutError);
    EXPECT_FALSE(View.HasData());
}

TEST_F(HexViewFixture, LoadingResetsTheCaretAndCountsTheRows)
{
    Show(Counting(16));
    EXPECT_EQ(View.Size(), 16);
    // 16 bytes make 16 / 8 + 1 = 3 rows.
    EXPECT_EQ(View.ItemCount(), 3);
    View.SetSelFlag(sfTXT);
    View.SetSelStart(5);
    View.LoadFromFile(SmallFile(Counting(65536)));
    // Loading puts the caret back into the hex column at byte 0 without an anchor.
    EXPECT_EQ(View.SelFlag(), sfHEX);
    EXPECT_EQ(View.SelStart(), 0);
    EXPECT_EQ(View.SelMark(), -1);
    // 65536 bytes make 8193 rows, and 8193 × 8 = $10008 needs five digits.
    EXPECT_EQ(View.HexCounterLen(), 5);
    // Loading reports no selection change.
    EXPECT_EQ(Changes, 0);
}

TEST_F(HexViewFixture, BytesPerRowBelowOneAreIgnoredAndRowsAreRecounted)
{
    Show(Counting(1000));
    View.SetHexColumns(0);
    View.SetHexColumns(-3);
    // Both rejected values leave the default of 8.
    EXPECT_EQ(View.HexColumns(), 8);
    View.SetHexColumns(16);
    // 1000 bytes at 16 per row make 62 full rows plus one.
    EXPECT_EQ(View.ItemCount(), 1000 / 16 + 1);
    // 63 rows − 10 shown = 53, the last top that keeps the view full.
    const qint64 Last = View.ItemCount() - View.ShowItems();
    View.SetTopIndex(Last + 1);  // beyond the new row count: ignored
    EXPECT_EQ(View.TopIndex(), 0);
    View.SetTopIndex(Last);
    EXPECT_EQ(View.TopIndex(), Last);
    // For a file this small the scroll bar counts rows one to one.
    EXPECT_EQ(View.verticalScrollBar()->maximum(), Last);
    View.SetHexColumns(32);  // fewer rows: the view stays filled
    // 32 bytes per row give 32 rows, so the top drops from 53 to 22.
    EXPECT_EQ(View.TopIndex(), View.ItemCount() - View.ShowItems());
}

TEST_F(HexViewFixture, ClearAndBorderChangeResetTheCaret)
{
    Show(Counting(1000));
    View.SetSelStart(300);
    View.SetSelMark(200);
    View.SetBorderStyle(THexView::bsNone);
    // Removing the border takes the frame away and also resets the caret and the anchor.
    EXPECT_EQ(View.frameWidth(), 0);
    EXPECT_EQ(View.SelStart(), 0);
    EXPECT_EQ(View.SelMark(), -1);

    View.SetSelStart(300);
    const qint64 Rows = View.ItemCount();
    View.Clear();
    EXPECT_FALSE(View.HasData());
    EXPECT_EQ(View.SelStart(), 0);
    EXPECT_EQ(View.TopIndex(), 0);
    EXPECT_EQ(View.ItemCount(), Rows);  // counted again at the next load
    View.SetSelStart(1);                // needs a file
    EXPECT_EQ(View.SelStart(), 0);
    // Keys do nothing while there is no data.
    QTest::keyClick(&View, Qt::Key_Right);
    EXPECT_EQ(View.SelStart(), 0);
}

TEST_F(HexViewFixture, ScrollIndexesOutsideTheirRangeAreIgnored)
{
    Show(Counting(1000));
    // Both calls are out of range: 1000 bytes give 126 rows, numbered 0 to 125.
    View.SetTopIndex(-1);
    View.SetTopIndex(View.ItemCount());
    EXPECT_EQ(View.TopIndex(), 0);
    View.SetTopIndex(40);
    EXPECT_EQ(View.TopIndex(), 40);
    View.SetLeftIndex(-1);
    View.SetLeftIndex(1);  // the whole width is in view
    EXPECT_EQ(View.LeftIndex(), 0);
}

TEST_F(HexViewFixture, ProportionalFontFallsBackToTheFixedOne)
{
    Show(Counting(10));
    QFont Proportional(QStringLiteral("DejaVu Sans"), 12);
    // The font system may resolve the family to a fixed-pitch font; then there is nothing to test.
    if (QFontInfo(Proportional).fixedPitch())
        GTEST_SKIP() << "no proportional font";
    View.setFont(Proportional);
    // The view does not keep a proportional font and switches to Courier New at 10 points.
    EXPECT_EQ(View.font().family(), QStringLiteral("Courier New"));
    EXPECT_EQ(View.font().pointSize(), 10);
}

// ---- Mouse ----

TEST_F(HexViewFixture, ClicksPlaceTheCaretAtTheNearerEdgeOfACell)
{
    Show(Counting(100));
    const qint64 Hex = View.Layout().HexLeft();
    const int Y = int(CH() / 2);
    struct TCase {
        qint64 X;
        qint64 SelStart;
        qint64 SelStartHex;
        TSelFlags Flag;
    };
    // Byte 2's hex cells start 6 cells right of HexLeft. The last pixel of a digit lies past its
    // middle and rounds right, so the second digit gives hex 8, the blank that counts as byte 3.
    // In the text column each byte has one cell, and its hex position is three times the byte.
    const TCase Cases[] = {
        {Hex + 6 * CW() + CW() - 1, 2, 7, sfHEX},      // right half of byte 2's first digit
        {Hex + 7 * CW() + CW() - 1, 3, 8, sfHEX},      // right half of its second digit
        {Hex + 6 * CW() + 1, 2, 6, sfHEX},
        {View.Layout().TextLeft() + 5 * CW() + 1, 5, 15, sfTXT},
        {View.Layout().TextLeft() + 5 * CW() + CW() - 1, 6, 18, sfTXT},
    };
    for (const TCase &Case : Cases) {
        SCOPED_TRACE(Case.X);
        Click(QPoint(int(Case.X), Y));
        EXPECT_EQ(View.SelStart(), Case.SelStart);
        EXPECT_EQ(View.SelStartHex(), Case.SelStartHex);
        EXPECT_EQ(View.SelFlag(), Case.Flag);
        EXPECT_EQ(View.SelMark(), -1);
    }
    // Each of the five clicks counts twice.
    EXPECT_EQ(Changes, 2 * 5);
}

TEST_F(HexViewFixture, DraggingSelectsAndAClickIntoTheSelectionRemovesIt)
{
    Show(Counting(100));
    Press(HexPoint(1));
    // The press at byte 1 sets the anchor there, and the drag moves the caret to byte 9.
    Drag(HexPoint(9));
    Drag(TextPoint(20));  // over the other column: the drag does not follow
    Release(HexPoint(9));
    EXPECT_EQ(View.SelMark(), 1);
    EXPECT_EQ(View.SelStart(), 9);
    EXPECT_TRUE(View.Selected());

    // Byte 4 lies inside 1..9, so the click drops the selection and only moves the caret.
    Click(HexPoint(4));
    EXPECT_EQ(View.SelMark(), -1);
    EXPECT_EQ(View.SelStart(), 4);
}

TEST_F(HexViewFixture, DoubleClickSelectsTheRow)
{
    for (const int Size : {20, 12}) {
        SCOPED_TRACE(Size);
        // TextPoint(13) lies in row 1, bytes 8 to 15. The selection ends after that row, or at the
        // end of the 12-byte file.
        Show(Counting(Size));
        // As the platform reports it: the second press comes as the double click.
        Click(TextPoint(13));
        QTest::mouseDClick(View.viewport(), Qt::LeftButton, {}, TextPoint(13));
        Release(TextPoint(13));
        EXPECT_EQ(View.SelMark(), 8);
        EXPECT_EQ(View.SelStart(), std::min(Size, 16));
    }
}

TEST_F(HexViewFixture, PressOutsideTheColumnsKeepsThisViewsOwnPosition)
{
    Show(Counting(100));
    // A click at byte 10, then a scroll of five rows, then a click at byte 90, which is now in
    // visible row 11 − 5 = 6.
    Click(TextPoint(90 - 80));
    View.SetTopIndex(5);
    Click(TextPoint(90));
    ASSERT_EQ(View.SelStart(), 90);

    // Another view's gesture does not leak into this one.
    THexView Other;
    Other.LoadFromFile(SmallFile(Counting(10)));
    Other.resize(View.size());
    Other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Other));
    // The click over Other's offset column must leave its caret at 0, not at anything View holds.
    QTest::mouseClick(Other.viewport(), Qt::LeftButton, {}, QPoint(2, int(CH() / 2)));
    EXPECT_EQ(Other.SelStart(), 0);

    // What this view remembers is kept within the file it shows now.
    View.LoadFromFile(SmallFile(Counting(10)));
    // Over the offset column again, now of a 10-byte file: whatever View still remembers from the
    // 100-byte file, the caret must land within 0..10.
    Click(QPoint(2, int(CH() / 2)));
    EXPECT_GE(View.SelStart(), 0);
    EXPECT_LE(View.SelStart(), 10);
}

TEST_F(HexViewFixture, HoldingThePointerBelowTheViewKeepsScrolling)
{
    Show(Counting(8000));
    Press(HexPoint(0));
    // Five pixels below the viewport, straight under byte 0.
    const QPoint Below(HexPoint(0).x(), View.viewport()->height() + 5);
    Drag(Below);
    const qint64 FirstTop = View.TopIndex();
    // The first move below the viewport already scrolls at least one row.
    EXPECT_GE(FirstTop, 1);
    QTest::qWait(1100);
    const qint64 Held = View.TopIndex();
    // Holding still for 1.1 seconds must scroll at least three more rows.
    EXPECT_GE(Held, FirstTop + 3);
    EXPECT_EQ(View.SelMark(), 0);
    // The caret follows to the first byte of the last visible row, because the pointer's X is that
    // of column 0.
    EXPECT_EQ(View.SelStart(), (Held + View.ShowItems() - 1) * 8);
    Release(Below);
    QTest::qWait(500);
    // Half a second after the release the top has not moved, so scrolling stops with the button.
    EXPECT_EQ(View.TopIndex(), Held + 0);
    EXPECT_EQ(View.SelMark(), 0);
}

// ---- Scrolling ----

TEST_F(HexViewFixture, WheelMovesThreeRowsPerMessage)
{
    Show(Counting(1000));
    const QPoint Pt(10, 10);
    // Each event moves three rows whatever its size, down for negative deltas: +3 +3 −3 = 3.
    for (const int Delta : {-240, -120, 60}) {
        QWheelEvent Wheel(Pt, View.viewport()->mapToGlobal(Pt), {}, {0, Delta}, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(View.viewport(), &Wheel);
    }
    EXPECT_EQ(View.TopIndex(), 3);
}

TEST_F(HexViewFixture, ScrollBarReachesEveryRowOfAHugeFile)
{
    // 20 << 30 bytes make 20 × 2^27 + 1 rows, more than an int holds.
    const qint64 Size = qint64(20) << 30;  // more rows than a scroll bar counts
    ShowFile(SparseFile(Size));
    QScrollBar *Bar = View.verticalScrollBar();
    const qint64 Last = View.ItemCount() - View.ShowItems();
    Bar->triggerAction(QAbstractSlider::SliderToMaximum);
    // The maximum maps to the last full page, and steps move by exact rows even though the bar is
    // scaled.
    EXPECT_EQ(View.TopIndex(), Last);
    Bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(View.TopIndex(), Last - 1);
    Bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(View.TopIndex(), Last - 1 - View.ShowItems());
    Bar->setValue(Bar->maximum() / 2);
    // Half the bar is half the rows, within one part in a million.
    EXPECT_NEAR(double(View.TopIndex()) / double(Last), 0.5, 1e-6);
    Bar->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(View.TopIndex(), 0);

    View.SetSelFlag(sfTXT);
    View.setFocus();
    QTest::keyClick(&View, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(View.TopIndex(), Last);
    // Ctrl+End in text mode scrolls to the last page, and the bar follows to its maximum.
    EXPECT_EQ(Bar->value(), Bar->maximum());
}

// ---- Copying ----

TEST_F(HexViewFixture, CopyPutsExactlyTheSelectedBytesOnTheClipboard)
{
    // Bytes 2 to 4 are 0A, 42 and FF: a line feed, a letter and a byte above 7F.
    Show(QByteArray("\x00\x41\x0A\x42\xFF\x43\x44", 7));
    View.SetSelStart(2);
    View.SetSelMark(5);
    View.CopyToClipBoard();
    const QMimeData *Data = QGuiApplication::clipboard()->mimeData();
    // The raw bytes go out under QuorbFormatMimeType and, from the hex column, as spaced hex text.
    ASSERT_TRUE(Data->hasFormat(QuorbFormatMimeType));
    EXPECT_EQ(Data->data(QuorbFormatMimeType), QByteArray("\x0A\x42\xFF", 3));
    EXPECT_EQ(Data->text(), QStringLiteral("0A 42 FF"));

    View.SetSelFlag(sfTXT);
    View.setFocus();
    QTest::keyClick(&View, Qt::Key_C, Qt::ControlModifier);
    // From the text column, the text shows the line feed as a dot, 42 as B and FF as ÿ.
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->text(), QStringLiteral(".B\u00FF"));
    // Copying changes no selection.
    EXPECT_EQ(Changes, 0);

    View.SetSelMark(2);  // an anchor, but nothing selected: an empty block
    View.CopyToClipBoard();
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(QuorbFormatMimeType));
    // A selection start equal to the anchor still copies, giving an empty block.
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->data(QuorbFormatMimeType).isEmpty());
}

TEST_F(HexViewFixture, CopyWithoutAnAnchorLeavesTheClipboardAlone)
{
    Show(Counting(10));
    QGuiApplication::clipboard()->setText(QStringLiteral("vorher"));
    View.CopyToClipBoard();
    // Without an anchor nothing is copied, so the earlier text stays.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("vorher"));
}

TEST_F(HexViewFixture, HugeCopyIsRefusedWithAMessage)
{
    ShowFile(SparseFile(THexView::MaxCopyBytes + 1));
    QStringList Messages;
    View.OnMessage = [&](const QString &Text) { Messages << Text; };
    QGuiApplication::clipboard()->setText(QStringLiteral("vorher"));
    View.setFocus();
    // Ctrl+A selects the whole file, one byte more than MaxCopyBytes.
    QTest::keyClick(&View, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&View, Qt::Key_C, Qt::ControlModifier);
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].contains(QStringLiteral("zu groß für die Zwischenablage"))) << Messages[0].toStdString();
    // The message must name that byte count as the view formats it.
    EXPECT_TRUE(Messages[0].contains(QStringLiteral("67.108.865"))) << Messages[0].toStdString();
    // The refused copy leaves the clipboard as it was.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("vorher"));

    View.SetSelStart(1);  // exactly the limit is copied
    // Bytes 1 to MaxCopyBytes are exactly MaxCopyBytes bytes, so they are copied without a
    // message.
    View.SetSelMark(THexView::MaxCopyBytes + 1);
    View.CopyToClipBoard();
    EXPECT_EQ(Messages.size(), 1);
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->data(QuorbFormatMimeType).size(), THexView::MaxCopyBytes);
}

// ---- Reading and searching ----

TEST_F(HexViewFixture, BytesByOneBasedPosition)
{
    Show("abcdef");
    EXPECT_EQ(View.GetChar(1), 'a');
    // Position 0 reads like position 1, and past the last byte GetChar gives 0.
    EXPECT_EQ(View.GetChar(0), 'a');
    EXPECT_EQ(View.GetChar(6), 'f');
    EXPECT_EQ(View.GetChar(7), 0);
    EXPECT_EQ(View.GetText(2, 3), QByteArray("bcd"));
    // GetText cuts at the end of the file. It moves a start below 1 up to 1 and keeps the count,
    // so (-4, 2) reads "ab".
    EXPECT_EQ(View.GetText(5, 10), QByteArray("ef"));
    EXPECT_EQ(View.GetText(-4, 2), QByteArray("ab"));
    EXPECT_EQ(View.GetText(2, 0), QByteArray());
    // MouseToChar gives the same index the point helpers take, and -1 over the offset column.
    EXPECT_EQ(View.MouseToChar(HexPoint(3)), 3);
    EXPECT_EQ(View.MouseToChar(TextPoint(5)), 5);
    EXPECT_EQ(View.MouseToChar(QPoint(1, 1)), -1);
}

TEST_F(HexViewFixture, SearchesByOneBasedPosition)
{
    Show("abcxxabc");
    EXPECT_EQ(View.InStr(1, "abc"), 1);
    // From position 2 the next match is the second abc, at position 6.
    EXPECT_EQ(View.InStr(2, "abc"), 6);
    // Backward, a match must end at the given position or before it. The second abc ends at 8, so
    // from 7 only the first one fits.
    EXPECT_EQ(View.DownInStr(8, "abc"), 6);
    EXPECT_EQ(View.DownInStr(7, "abc"), 1);
    // A failed search gives 0 here.
    EXPECT_EQ(View.DownInStr(2, "abc"), 0);
    EXPECT_EQ(View.InStr(1, "abcxxabcx"), 0);
    EXPECT_EQ(View.DownInStr(8, "abcxxabcx"), 0);
    // An empty pattern finds nothing.
    EXPECT_EQ(View.InStr(1, ""), 0);
}

TEST_F(HexViewFixture, SearchesAcrossTheFourGigabyteMark)
{
    const QByteArray Pattern("\xDE\xAD\xBE\xEF\x01\x02\x03\x04", 8);
    ShowFile(SparseFile(G4 + 4096, {{G4 - 4, Pattern}, {G4 + 1000, Pattern}}));
    // 1-based: the first match starts at byte 2^32 - 4, position 2^32 - 3.
    EXPECT_EQ(View.InStr(G4 - 10000, Pattern), G4 - 3);
    // The match at G4 − 3 starts before G4 − 2, so the search finds the next one.
    EXPECT_EQ(View.InStr(G4 - 2, Pattern), G4 + 1001);
    EXPECT_EQ(View.DownInStr(View.Size(), Pattern), G4 + 1001);
    // Backwards the match must end at the given position or before it.
    EXPECT_EQ(View.DownInStr(G4 + 1008, Pattern), G4 + 1001);
    EXPECT_EQ(View.DownInStr(G4 + 1007, Pattern), G4 - 3);
}

// A terabyte of zeros that knows nothing of holes: searching it through
// takes minutes.
class TZeroSource : public THexByteSource {
public:
    qint64 Size() const override { return qint64(1) << 40; }
    qint64 Read(qint64 Pos, char *Buffer, qint64 Count) override
    {
        // Count is cut to the bytes left before Size and kept from going below 0, so a read at or
        // past the end yields nothing.
        Count = std::clamp<qint64>(std::min(Count, Size() - Pos), 0, Count);
        std::memset(Buffer, 0, static_cast<size_t>(Count));
        return Count;
    }
};

TEST_F(HexViewFixture, LongSearchHandlesEventsAndStopsOnEscape)
{
    Show("abc");
    View.LoadFromSource(std::make_shared<TZeroSource>());
    bool TimerRan = false;
    // This only fires if the search lets the event loop run; the Escape it sends is what stops the
    // search.
    QTimer::singleShot(100, &View, [&] {
        TimerRan = true;
        QTest::keyClick(&View, Qt::Key_Escape);
    });
    QElapsedTimer Clock;
    Clock.start();
    // A stopped search gives -1, unlike the 0 for not found.
    EXPECT_EQ(View.InStr(1, "nirgends"), -1);
    EXPECT_TRUE(TimerRan);
    // Ten seconds is far below the minutes a full scan takes.
    EXPECT_LT(Clock.elapsed(), 10000);
    // The next search runs normally again.
    EXPECT_EQ(View.DownInStr(100, QByteArray(4, '\0')), 97);
}

// ---- Painting ----

// The data columns of a grab: everything right of the offset column.
QImage DataColumns(THexView &View)
{
    // Offset texts differ between files, so only the data columns are compared. The height covers
    // the whole rows in view and leaves out the half row below.
    const QImage Image = View.viewport()->grab().toImage();
    const int Left = int(View.Layout().HexLeft());
    return Image.copy(Left, 0, Image.width() - Left, int(View.ShowItems() * View.Layout().CharHeight()));
}

TEST_F(HexViewFixture, ShowsTheBytesAroundTheTwoAndFourGigabyteMarks)
{
    // Neither view can take focus, so both grabs are painted in the same state.
    View.setFocusPolicy(Qt::NoFocus);
    const QByteArray Marker("Plenvo\x01\xFE" "0123456789ABCDEF", 24);
    // 5 << 30 bytes need a nine-digit counter.
    ShowFile(SparseFile(qint64(5) << 30, {{G2 - 12, Marker}, {G4 - 12, Marker}}));
    ASSERT_EQ(View.HexCounterLen(), 9);

    // The same bytes at the same place of a small file, in a view of the
    // same geometry.
    THexView Reference;
    Reference.setFocusPolicy(Qt::NoFocus);
    QByteArray Small(View.ShowItems() * 8, '\0');
    // Byte G2 − 12 lies in column 4 of row G2 / 8 − 2. With the top at G2 / 8 − 6 that is visible
    // row 4, the same as byte 4 × 8 + 4 here. The same holds for G4.
    Small.replace(4 * 8 + 4, Marker.size(), Marker);
    Reference.LoadFromFile(SmallFile(Small));
    // The same counter width keeps HexLeft, and so the cropped image, equal in both views.
    Reference.SetHexCounterLen(9);
    Reference.resize(View.size());
    Reference.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Reference));
    const QImage Expected = DataColumns(Reference);

    for (const qint64 Mark : {G2, G4}) {
        SCOPED_TRACE(Mark);
        View.SetTopIndex(Mark / 8 - 6);
        // One-based position Mark − 11 is byte Mark − 12, where the marker begins.
        EXPECT_EQ(View.GetText(Mark - 11, 24), Marker);
        // The huge file's rows must paint exactly like the small file's.
        EXPECT_TRUE(DataColumns(View) == Expected);
    }
}

TEST_F(HexViewFixture, SelectedBytesAndHiddenCharacters)
{
    View.setFocusPolicy(Qt::NoFocus);
    Show(QByteArray("AAAAAAAA\x0A" "A", 10));
    // Bytes 2 to 4 are selected.
    View.SetSelStart(2);
    View.SetSelMark(5);
    const QImage Image = View.viewport()->grab().toImage();
    const auto BlankOfByte = [&](int Index) {
        // The blank third cell of the byte's hex cell holds no ink.
        const QPoint Pt = HexPoint(Index);
        // The blank third cell holds no ink, so its pixel shows only the background, selected or
        // not.
        return Image.pixelColor(Pt.x() + int(2 * CW()), Pt.y());
    };
    const QColor Select = ColorToQColor(View.SelectColor());
    const QColor Middle = ColorToQColor(View.MiddleColor());
    // Only bytes 2, 3 and 4 take the selection color.
    const QColor Expected[] = {Middle, Middle, Select, Select, Select, Middle};
    for (int I = 0; I < 6; ++I)
        EXPECT_EQ(BlankOfByte(I), Expected[I]) << I;

    // A line feed shows as the replacement character, and so does "A" while
    // it is listed among the hidden characters.
    const auto CharCell = [&](int Index) {
        const QPoint Pt = TextPoint(Index);
        return View.viewport()->grab().toImage().copy(Pt.x() - 1, Pt.y() - int(CH() / 2), int(CW()), int(CH()));
    };
    // Byte 8 is the line feed and byte 9 an A, so the two cells differ until A is hidden.
    EXPECT_FALSE(CharCell(8) == CharCell(9));
    View.SetHideChars("A");
    EXPECT_TRUE(CharCell(8) == CharCell(9));
    View.SetHideTextChar("#?");
    // Only the first character of the given text is kept.
    EXPECT_EQ(View.HideTextChar(), QByteArray("#"));
}

}  // namespace
