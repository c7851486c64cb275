// The hex dump's geometry with the unmeasured cell size of 10 × 17 pixels:
// offsets, columns, rows, caret points, hit tests and scroll bar positions.

#include "viewers/HexLayout.h"

#include <gtest/gtest.h>

namespace {

TEST(HexLayout, ColumnsFollowTheCounterAndTheBytesPerRow)
{
    THexLayout Layout;
    // The default 4-digit counter and 8 bytes per row give 42 cells: the counter and two blanks,
    // three cells per byte, two blanks, one cell per byte and two more (4 + 2 + 24 + 2 + 8 + 2).
    // With 10-pixel cells, HexLeft is therefore 60.
    EXPECT_EQ(Layout.CharCount(), 42);
    EXPECT_EQ(Layout.HexLeft(), 60);
    EXPECT_EQ(Layout.TextLeft(), 60 + 26 * 10);
    // With nothing counted the layout still has one row.
    EXPECT_EQ(Layout.ItemCount(), 1);

    EXPECT_TRUE(Layout.SetHexCounterLen(8));
    EXPECT_EQ(Layout.HexLeft(), 100);
    EXPECT_TRUE(Layout.SetHexColumns(16));
    EXPECT_EQ(Layout.CharCount(), 8 + 64 + 6);
    EXPECT_EQ(Layout.TextLeft(), 100 + 50 * 10);
}

TEST(HexLayout, BytesPerRowAndCounterBelowOneAreIgnored)
{
    THexLayout Layout;
    // Each rejected setter returns false and leaves the default in place.
    for (const qint64 Value : {0, -1, -8}) {
        EXPECT_FALSE(Layout.SetHexColumns(Value));
        EXPECT_FALSE(Layout.SetHexCounterLen(Value));
    }
    EXPECT_EQ(Layout.HexColumns(), 8);
    EXPECT_EQ(Layout.HexCounterLen(), 4);
    Layout.Recount(100);
    // 100 bytes at the default 8 per row are 12 full rows plus one holding 4 bytes.
    EXPECT_EQ(Layout.ItemCount(), 13);
}

TEST(HexLayout, RowsAndOffsetWidthAfterCounting)
{
    struct TCase {
        qint64 Size;
        qint64 Rows;
        qint64 Digits;
    };
    const TCase Cases[] = {
        {0, 1, 4},
        {16, 3, 4},  // the third row shows only where the end lies
        {17, 3, 4},
        {65527, 8191, 4},
        {65528, 8192, 5},  // 8192 × 8 = $10000
        {65536, 8193, 5},
        {qint64(5) << 30, (qint64(5) << 30) / 8 + 1, 9},
    };
    for (const TCase &Case : Cases) {
        SCOPED_TRACE(Case.Size);
        THexLayout Layout;
        Layout.Recount(Case.Size);
        // Rows are Size / 8 + 1 in every case, so a size that fills whole rows still gets a
        // further row for the end.
        EXPECT_EQ(Layout.ItemCount(), Case.Rows);
        // The counter is wide enough for Rows × 8. 65527 bytes give 8191 rows and $FFF8, four
        // digits. 5 << 30 bytes give $140000008, nine digits.
        EXPECT_EQ(Layout.HexCounterLen(), Case.Digits);
    }
}

TEST(HexLayout, OffsetColumnNeverNarrowsAgain)
{
    THexLayout Layout;
    Layout.Recount(65536);
    Layout.Recount(10);
    // 10 bytes make two rows, but the counter keeps the five digits left by the 65536-byte count.
    EXPECT_EQ(Layout.ItemCount(), 2);
    EXPECT_EQ(Layout.HexCounterLen(), 5);
    // OffsetText takes a row index and shows the offset of that row's first byte, so row 1 is
    // offset 8.
    EXPECT_EQ(Layout.OffsetText(1), QStringLiteral("00008"));
}

TEST(HexLayout, OffsetsBeyondThirtyTwoBits)
{
    THexLayout Layout;
    EXPECT_EQ(Layout.OffsetText(0), QStringLiteral("0000"));
    // Row 2^28 starts at byte 2^31. The text grows past the four-digit counter instead of being
    // cut.
    EXPECT_EQ(Layout.OffsetText((qint64(1) << 31) / 8), QStringLiteral("80000000"));
    EXPECT_EQ(Layout.OffsetText((qint64(1) << 32) / 8 - 1), QStringLiteral("FFFFFFF8"));
    EXPECT_EQ(Layout.OffsetText((qint64(1) << 32) / 8), QStringLiteral("100000000"));
}

TEST(HexLayout, CaretPoints)
{
    THexLayout Layout;
    struct TCase {
        TSelFlags Flag;
        qint64 Start;
        qint64 Hex;
        qint64 X;
        qint64 Y;
    };
    const TCase Cases[] = {
        {sfTXT, 0, 0, 320, 0},
        {sfTXT, 3, 0, 350, 0},
        {sfTXT, 8, 0, 320, 17},  // after a full row: start of the next
        {sfHEX, 0, 7, 130, 0},
        {sfHEX, 0, 23, 290, 0},
        {sfHEX, 0, 24, 60, 17},
        {sfHEX, 0, (qint64(1) << 32) * 3, 60, (qint64(1) << 29) * 17},
    };
    // Text cases pass 0 as the hex position, and hex cases pass 0 as Start, so each case tests one
    // mode. Text byte 3 lies at 320 + 3 × 10 = 350, and hex position 7 at 60 + 7 × 10 = 130. Hex
    // position 3 × 2^32 is byte 2^32 in row 2^29, whose Y needs 64 bits.
    for (const TCase &Case : Cases) {
        const TPoint64 P = Layout.CaretPoint(Case.Flag, Case.Start, Case.Hex);
        EXPECT_EQ(P.X, Case.X) << Case.Start << " " << Case.Hex;
        EXPECT_EQ(P.Y, Case.Y) << Case.Start << " " << Case.Hex;
    }
}

TEST(HexLayout, HitsInTheHexColumnRoundToTheNearerEdge)
{
    THexLayout Layout;
    struct TCase {
        qint64 X;
        qint64 Row;
        qint64 Size;
        bool Over;
        qint64 Hex;
    };
    const TCase Cases[] = {
        {60 + 60, 0, 100, true, 6},       // left edge of byte 2
        {60 + 65, 0, 100, true, 6},       // exactly the middle of the first digit
        {60 + 66, 0, 100, true, 7},       // right half of the first digit
        {60 + 76, 0, 100, true, 8},       // right half of the second digit
        {60 + 239, 1, 100, true, 48},     // right half of the last blank of row 1
        {60 + 36, 0, 1, true, 3},         // beyond a one-byte file
        {60 + 240, 0, 100, false, -1},    // the gap after the hex column
        {59, 0, 100, false, -1},          // the offset column
    };
    // Cells are 10 pixels wide from HexLeft 60. X 136 is 6 pixels into cell 7, past its middle, so
    // it rounds to 8; a tie at the middle goes left. Row 1 adds 24 positions. In a one-byte file
    // the position is capped at 3. Misses leave Hex untouched at -1.
    for (const TCase &Case : Cases) {
        qint64 Hex = -1;
        EXPECT_EQ(Layout.HexHit(Case.X, Case.Row, Case.Size, Hex), Case.Over) << Case.X;
        EXPECT_EQ(Hex, Case.Hex) << Case.X;
    }
}

TEST(HexLayout, HitsInTheCharacterColumnAndBytesUnderPoints)
{
    THexLayout Layout;
    qint64 Index = -1;
    // TextHit rounds the same way: 26 pixels into the column is past the middle of cell 2, which
    // gives 3, plus 8 for row 1.
    EXPECT_TRUE(Layout.TextHit(320 + 26, 1, 100, Index));
    EXPECT_EQ(Index, 11);
    // Past byte 4 of a five-byte file the index stops at the end, 5.
    EXPECT_TRUE(Layout.TextHit(320 + 75, 0, 5, Index));
    EXPECT_EQ(Index, 5);
    EXPECT_FALSE(Layout.TextHit(320 + 80, 0, 100, Index));

    // ByteAt does not round. Pixel 35 lies in cell 3, the first cell of byte 1, and row 1 adds 8.
    // A byte beyond the file, the gap at 300 and a negative row all give -1.
    EXPECT_EQ(Layout.ByteAt(60 + 35, 1, 100), 9);
    EXPECT_EQ(Layout.ByteAt(320 + 25, 1, 100), 10);
    EXPECT_EQ(Layout.ByteAt(320 + 25, 1, 10), -1);
    EXPECT_EQ(Layout.ByteAt(300, 0, 100), -1);
    EXPECT_EQ(Layout.ByteAt(60, -1, 100), -1);
}

TEST(HexLayout, ScrollBarPositionsForAnyNumberOfRows)
{
    // Up to ScrollLimit, scroll values are the row indexes themselves.
    EXPECT_EQ(ScrollMaximum(1000), 1000);
    EXPECT_EQ(ScrollValueOfIndex(640, 1000), 640);
    EXPECT_EQ(IndexOfScrollValue(640, 1000), 640);
    EXPECT_EQ(ScrollMaximum(0), 0);
    EXPECT_EQ(ScrollValueOfIndex(5, 0), 0);

    // Beyond the limit the values are scaled. Both ends map exactly, and each chosen value maps to
    // a strictly larger index than the one before and back to itself.
    for (const qint64 MaxIndex : {ScrollLimit + 1, qint64(1) << 40, (qint64(1) << 59) + 12345}) {
        SCOPED_TRACE(MaxIndex);
        EXPECT_EQ(ScrollMaximum(MaxIndex), ScrollLimit);
        EXPECT_EQ(ScrollValueOfIndex(0, MaxIndex), 0);
        EXPECT_EQ(ScrollValueOfIndex(MaxIndex, MaxIndex), ScrollLimit);
        EXPECT_EQ(IndexOfScrollValue(0, MaxIndex), 0);
        EXPECT_EQ(IndexOfScrollValue(int(ScrollLimit), MaxIndex), MaxIndex);
        qint64 Previous = -1;
        for (const int Value : {1, 2, 1000, 1 << 20, int(ScrollLimit / 2), int(ScrollLimit - 1)}) {
            const qint64 Index = IndexOfScrollValue(Value, MaxIndex);
            EXPECT_GT(Index, Previous);
            EXPECT_EQ(ScrollValueOfIndex(Index, MaxIndex), Value);
            Previous = Index;
        }
    }
}

}  // namespace
