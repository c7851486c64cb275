/*
 * Keeps the caret and selection of a hex view and turns navigation keys into moves of them.
 * KeyDown first drops keys that IsViewKey does not list, then handles Ctrl+C and Ctrl+A, and
 * otherwise either extends the selection or moves the caret through Moved. Shift always works in
 * byte positions and sets SelMark from the caret on its first step. A plain key clears the anchor
 * and moves in the active column: in bytes for the text column, in thirds of a byte for the hex
 * column, which ByteOfHex maps back to a byte. SetSelStart keeps SelStartHex at the start of the
 * chosen byte.
 */
#include "viewers/HexSelection.h"

#include <algorithm>

namespace {

// Where Key moves a position Pos of a column with Step positions per row,
// Limit positions in all and Rows rows per page.
qint64 Moved(int Key, bool Ctrl, qint64 Pos, qint64 Limit, qint64 Step, qint64 Rows)
{
    // Limit is itself a valid position, the one after the last item. PageUp never leaves the first
    // row's column: with Step 16, Rows 10 and Pos 37 it gives max(5, -123) = 5. Plain End goes to
    // the start of the next row: from 37 it gives 37 + 16 - 5 = 48, capped at Limit.
    switch (Key) {
    case Qt::Key_Left:
        return Pos > 0 ? Pos - 1 : Pos;
    case Qt::Key_Right:
        return Pos < Limit ? Pos + 1 : Pos;
    case Qt::Key_Up:
        return Pos >= Step ? Pos - Step : Pos;
    case Qt::Key_Down:
        return Pos + Step <= Limit ? Pos + Step : Pos;
    case Qt::Key_PageUp:
        return std::max(Pos % Step, Pos - Rows * Step);
    case Qt::Key_PageDown:
        return std::min(Limit, Pos + Rows * Step);
    case Qt::Key_Home:
        return Ctrl ? 0 : Pos - Pos % Step;
    case Qt::Key_End:
        return Ctrl ? Limit : std::max<qint64>(0, std::min(Limit, Pos + Step - Pos % Step));
    default:
        return Pos;
    }
}

bool IsViewKey(int Key)
{
    switch (Key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_A:
    case Qt::Key_C:
        return true;
    default:
        return false;
    }
}

}  // namespace

void THexSelection::Reset()
{
    SelStart = 0;
    SelStartHex = 0;
    SelMark = -1;
    SelFlag = sfHEX;
}

void THexSelection::SetSelStart(qint64 Value)
{
    SelStart = Value;
    SelStartHex = 3 * Value;
}

qint64 THexSelection::Low() const
{
    return std::min(SelMark, SelStart);
}

qint64 THexSelection::High() const
{
    return std::max(SelMark, SelStart);
}

qint64 THexSelection::ByteOfHex(qint64 Hex)
{
    // The blank after a byte counts as the position before the next one: Hex 5 gives 5 / 3 + 1 =
    // 2, while Hex 4 gives 1.
    return Hex % 3 == 2 ? Hex / 3 + 1 : Hex / 3;
}

void THexSelection::SelectAll(qint64 Size)
{
    SetSelStart(Size);
    // The caret goes after the last byte and the anchor before the first, so Low() is 0 and High()
    // is Size.
    SelMark = Size > 0 ? 0 : -1;
}

THexKeyResult THexSelection::KeyDown(int Key, Qt::KeyboardModifiers Modifiers, qint64 Size, qint64 Columns,
                                     qint64 ShowItems)
{
    if (!IsViewKey(Key))
        return THexKeyResult::Ignored;
    const bool Ctrl = Modifiers.testFlag(Qt::ControlModifier);
    if (Ctrl && Key == Qt::Key_C)
        return THexKeyResult::Copy;
    if (Ctrl && Key == Qt::Key_A) {
        SelectAll(Size);
        return THexKeyResult::SelectAll;
    }
    if (Modifiers.testFlag(Qt::ShiftModifier)) {
        // Ctrl is passed as false, so Ctrl+Shift+Home moves to the row start like Shift+Home.
        const qint64 Target = Moved(Key, false, SelStart, Size, Columns, ShowItems);
        if (Target == SelStart)
            return THexKeyResult::Unmoved;
        // Only the first extension sets the anchor; later ones keep it where the selection began.
        if (SelMark == -1)
            SelMark = SelStart;
        SetSelStart(Target);
        return THexKeyResult::Changed;
    }
    SelMark = -1;
    if (SelFlag == sfTXT) {
        SetSelStart(Moved(Key, Ctrl, SelStart, Size, Columns, ShowItems));
    } else {
        // Every bound is tripled, so a row is 3 * Columns hex positions and Right or Left moves
        // one digit or blank at a time.
        SelStartHex = Moved(Key, Ctrl, SelStartHex, 3 * Size, 3 * Columns, ShowItems);
        SelStart = ByteOfHex(SelStartHex);
    }
    return THexKeyResult::Changed;
}
