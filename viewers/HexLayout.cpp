/*
 * Converts between bytes, character cells and pixels of a hex dump, and between 64-bit positions
 * and int scroll bar values. The setters and Recount of THexLayout fix the column count, offset
 * width and cell size from which CaretPoint, the hit tests and ByteAt derive their positions. The
 * scroll functions scale through 128-bit products so that no step overflows.
 */
#include "viewers/HexLayout.h"

#include <algorithm>

namespace {

// Products of a row index and the scroll limit need more than 64 bits.
__extension__ using TWide = __int128;

}  // namespace

qint64 FloorDiv(qint64 A, qint64 B)
{
    // Example: -7 / 2 truncates to -3, leaves a remainder and has operands of opposite sign, so
    // the result is -4; 7 / 2 stays 3. B must not be 0.
    const qint64 Q = A / B;
    return (A % B != 0 && (A < 0) != (B < 0)) ? Q - 1 : Q;
}

bool THexLayout::SetHexColumns(qint64 Value)
{
    if (Value < 1 || Value == FHexColumns)
        return false;
    FHexColumns = Value;
    return true;
}

bool THexLayout::SetHexCounterLen(qint64 Value)
{
    if (Value < 1 || Value == FHexCounterLen)
        return false;
    FHexCounterLen = Value;
    return true;
}

void THexLayout::SetCellSize(qint64 Width, qint64 Height)
{
    // Cells are at least 1 pixel in each direction, which keeps the divisions in CellHit and
    // ByteAt from dividing by 0.
    FCharWidth = std::max<qint64>(1, Width);
    FCharHeight = std::max<qint64>(1, Height);
}

void THexLayout::Recount(qint64 Size)
{
    // Example: 16 bytes in rows of 8 give 3 rows, the last one empty and holding the end position.
    FItemCount = std::max<qint64>(0, Size) / FHexColumns + 1;
    // This measures the offset of the row past the last one. OffsetText pads to the current width,
    // so Digits is never below it. Example: 0x100000 bytes at 8 columns give 0x20001 rows, whose
    // offset 0x100008 needs 6 digits, so the column widens from 4 to 6.
    const qint64 Digits = OffsetText(FItemCount).size();
    if (Digits > FHexCounterLen)
        FHexCounterLen = Digits;
}

QString THexLayout::OffsetText(qint64 Row) const
{
    // QString::arg writes hex digits in lower case, hence toUpper; the field width pads with zeros
    // on the left.
    return QStringLiteral("%1")
        .arg(static_cast<qulonglong>(Row * FHexColumns), static_cast<int>(FHexCounterLen), 16, QLatin1Char('0'))
        .toUpper();
}

TPoint64 THexLayout::CaretPoint(TSelFlags Flag, qint64 SelStart, qint64 Hex) const
{
    // Example with 8 columns: SelStart 8 gives cell 0 of row 1.
    if (Flag == sfTXT)
        return {SelStart % FHexColumns * FCharWidth + TextLeft(), SelStart / FHexColumns * FCharHeight};
    const qint64 RowCells = 3 * FHexColumns;
    return {Hex % RowCells * FCharWidth + HexLeft(), Hex / RowCells * FCharHeight};
}

namespace {

// The cell under X in a column of Cells cells from Left, and whether X lies
// in the right half of that cell (not on its left edge).
bool CellHit(qint64 X, qint64 Left, qint64 Cells, qint64 CharWidth, qint64 &Cell, bool &RightHalf)
{
    if (X < Left || X >= Left + Cells * CharWidth)
        return false;
    Cell = (X - Left) / CharWidth;
    const qint64 Inside = (X - Left) % CharWidth;
    // Example: with cells 10 pixels wide, offsets 6 to 9 inside the cell are the right half and 0
    // to 5 the left half.
    RightHalf = Inside != 0 && Inside > CharWidth / 2;
    return true;
}

}  // namespace

bool THexLayout::HexHit(qint64 X, qint64 Row, qint64 Size, qint64 &Hex) const
{
    qint64 Cell = 0;
    bool RightHalf = false;
    if (!CellHit(X, HexLeft(), 3 * FHexColumns, FCharWidth, Cell, RightHalf))
        return false;
    const qint64 Limit = 3 * Size;
    // The position is clamped before the step, and the step stops at Limit, so the end position is
    // never passed.
    Hex = std::clamp<qint64>(Row * 3 * FHexColumns + Cell, 0, Limit);
    if (RightHalf && Hex < Limit)
        ++Hex;
    return true;
}

bool THexLayout::TextHit(qint64 X, qint64 Row, qint64 Size, qint64 &Index) const
{
    qint64 Cell = 0;
    bool RightHalf = false;
    if (!CellHit(X, TextLeft(), FHexColumns, FCharWidth, Cell, RightHalf))
        return false;
    Index = std::clamp<qint64>(Row * FHexColumns + Cell, 0, Size);
    if (RightHalf && Index < Size)
        ++Index;
    return true;
}

qint64 THexLayout::ByteAt(qint64 X, qint64 Row, qint64 Size) const
{
    if (Row < 0)
        return -1;
    qint64 Column = -1;
    // A byte owns all 3 of its hex cells, the trailing blank included, so the hex column is
    // divided into steps of 3 cells.
    if (X >= HexLeft() && X < HexLeft() + 3 * FHexColumns * FCharWidth)
        Column = (X - HexLeft()) / (3 * FCharWidth);
    else if (X >= TextLeft() && X < TextLeft() + FHexColumns * FCharWidth)
        Column = (X - TextLeft()) / FCharWidth;
    if (Column < 0)
        return -1;
    const qint64 Index = Row * FHexColumns + Column;
    return Index < Size ? Index : -1;
}

int ScrollMaximum(qint64 MaxIndex)
{
    return static_cast<int>(std::clamp<qint64>(MaxIndex, 0, ScrollLimit));
}

int ScrollValueOfIndex(qint64 Index, qint64 MaxIndex)
{
    if (MaxIndex <= 0)
        return 0;
    Index = std::clamp<qint64>(Index, 0, MaxIndex);
    if (MaxIndex <= ScrollLimit)
        return static_cast<int>(Index);
    // This is the floor of Index × ScrollLimit / MaxIndex, so MaxIndex maps to ScrollLimit; for
    // example, MaxIndex 3 × 2^30 and Index 5 give 1.
    return static_cast<int>(static_cast<TWide>(Index) * ScrollLimit / MaxIndex);
}

qint64 IndexOfScrollValue(int Value, qint64 MaxIndex)
{
    if (MaxIndex <= 0)
        return 0;
    // The value is clamped to the bar's own range before it is scaled back.
    const qint64 V = std::clamp<qint64>(Value, 0, ScrollMaximum(MaxIndex));
    if (MaxIndex <= ScrollLimit)
        return V;
    // Rounded up, so that the value of an index leads back to that index.
    return static_cast<qint64>((static_cast<TWide>(V) * MaxIndex + ScrollLimit - 1) / ScrollLimit);
}
