#pragma once

#include <QString>

// A point in pixels of a view that may be larger than any screen.
struct TPoint64 {
    qint64 X = 0;
    qint64 Y = 0;
};

// The column of a hex view that holds the caret.
enum TSelFlags { sfHEX, sfTXT };

// Integer division rounding toward minus infinity, for pixels above or left
// of a view.
qint64 FloorDiv(qint64 A, qint64 B);

// The geometry of a hex dump. A row is CharCount() character cells wide and
// CharHeight() pixels high; from the left, in cells: the offset (at least
// HexCounterLen() digits, then 2 blank cells), the hex column (3 cells per
// byte: two digits and a blank), 2 blank cells, the character column (1 cell
// per byte) and 2 more cells. Row r holds the bytes r × HexColumns() to
// r × HexColumns() + HexColumns() - 1. Pixel positions here are content
// positions: the view subtracts its scroll offsets.
class THexLayout {
public:
    // Bytes per row, 8 by default. Values below 1 are ignored; gives whether
    // the value changed.
    qint64 HexColumns() const { return FHexColumns; }
    bool SetHexColumns(qint64 Value);
    // Minimum digits of the offset column, 4 by default; widened by Recount.
    // Values below 1 are ignored; gives whether the value changed.
    qint64 HexCounterLen() const { return FHexCounterLen; }
    bool SetHexCounterLen(qint64 Value);

    // The size of one character cell in pixels, 10 × 17 until measured.
    qint64 CharWidth() const { return FCharWidth; }
    qint64 CharHeight() const { return FCharHeight; }
    void SetCellSize(qint64 Width, qint64 Height);

    qint64 CharCount() const { return FHexCounterLen + 4 * FHexColumns + 6; }
    qint64 HexLeft() const { return (FHexCounterLen + 2) * FCharWidth; }
    qint64 TextLeft() const { return HexLeft() + (3 * FHexColumns + 2) * FCharWidth; }

    // The number of rows: Size div HexColumns() + 1 (the last row shows where
    // the end position lies); 1 until counted.
    qint64 ItemCount() const { return FItemCount; }
    // Counts the rows for Size bytes and widens the offset column when the
    // offset past the last row needs more digits; it never narrows again.
    void Recount(qint64 Size);

    // The offset of Row as upper-case hex digits, at least HexCounterLen().
    QString OffsetText(qint64 Row) const;

    // The caret's top left. In the character column it stands before byte
    // SelStart, in the hex column at the hex position Hex (3 per byte); a
    // caret at the end of a full row shows at the start of the next row.
    TPoint64 CaretPoint(TSelFlags Flag, qint64 SelStart, qint64 Hex) const;

    // The hex position under the content x of Row when x lies over the hex
    // column: the cell under x, one further when x lies in the right half of
    // the cell, at most 3 × Size. False, and Hex untouched, elsewhere.
    bool HexHit(qint64 X, qint64 Row, qint64 Size, qint64 &Hex) const;
    // Likewise the byte index in the character column, at most Size.
    bool TextHit(qint64 X, qint64 Row, qint64 Size, qint64 &Index) const;

    // The byte whose hex or character cell in Row holds the content x; -1
    // when no byte is there.
    qint64 ByteAt(qint64 X, qint64 Row, qint64 Size) const;

private:
    qint64 FHexColumns = 8;
    qint64 FHexCounterLen = 4;
    qint64 FCharWidth = 10;
    qint64 FCharHeight = 17;
    qint64 FItemCount = 1;
};

// Scroll bars count in int. A position range of up to ScrollLimit steps is
// used as it is; a longer one is scaled onto 0 .. ScrollLimit.
constexpr qint64 ScrollLimit = qint64(1) << 30;

// The scroll bar maximum for positions 0 .. MaxIndex.
int ScrollMaximum(qint64 MaxIndex);
// The scroll bar value that shows Index, and the index a value stands for;
// 0 and MaxIndex map onto the ends of the bar.
int ScrollValueOfIndex(qint64 Index, qint64 MaxIndex);
qint64 IndexOfScrollValue(int Value, qint64 MaxIndex);
