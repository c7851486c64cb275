/*
 * Turns key presses on the text control into caret moves, selection changes and line edits of
 * TFormatEditModel. KeyDown handles navigation and editing keys: it sorts them by modifier into
 * KeyCtrl, KeyShift, KeyPlain or KeyIndent, then scrolls to the caret and reports a view change.
 * KeyPress inserts typed characters. Each edit runs inside a TEditFrame, so the list change it
 * causes is not treated as a change from outside, which would clear the undo list and break long
 * lines. It records an undo entry before the lines change and then recomputes the highlighter
 * states from the edited line where needed.
 */
#include "viewers/FormatEditFrame.h"
#include "viewers/FormatEditModel.h"

#include "platform/core/StringList.h"
#include "viewers/FormatUtils.h"

#include <algorithm>

// The keys of the text control. A key that needs the clipboard (Ctrl+C,
// Ctrl+X, Ctrl+V) is handled by the window before it comes here.

namespace {

// Keypad and group-switch flags fall outside this mask, so an arrow on the numeric keypad compares
// equal to the same key with no modifier.
constexpr Qt::KeyboardModifiers ModifierMask =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

// The eight keys that only move the caret. Without modifiers they drop a selection, and with Shift
// they are the only keys KeyShift receives.
bool IsNavigationKey(int Key)
{
    switch (Key) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        return true;
    default:
        return false;
    }
}

bool IsModifierKey(int Key)
{
    return Key == Qt::Key_Control || Key == Qt::Key_Shift || Key == Qt::Key_Alt
           || Key == Qt::Key_Meta || Key == Qt::Key_AltGr;
}

// Every code up to 32 counts, so tabs and control characters count as blanks too: "  ab" gives 2.
int LeadingBlanks(const QString &S)
{
    int i = 0;
    while (i < S.size() && S[i].unicode() <= 32)
        ++i;
    return i;
}

} // namespace

// Returns false when the key is left to the typed-character handling or refused; true when it was
// handled here. Keypad Enter is mapped to Return so that both behave the same. In read-only mode
// only the editing keys and indenting are refused; navigation still works.
bool TFormatEditModel::KeyDown(int Key, Qt::KeyboardModifiers Modifiers)
{
    const Qt::KeyboardModifiers M = Modifiers & ModifierMask;
    if (Key == Qt::Key_Enter)
        Key = Qt::Key_Return;
    const bool Indenting = (Key == Qt::Key_I || Key == Qt::Key_U)
                           && (M & Qt::ControlModifier) && (M & Qt::ShiftModifier);
    if (FReadOnly
        && ((M == Qt::NoModifier
             && (Key == Qt::Key_Backspace || Key == Qt::Key_Return || Key == Qt::Key_Delete))
            || Indenting))
        return false;
    // A modifier alone, and Shift with a key that types a character, are
    // left to the typed-character handling.
    if (IsModifierKey(Key) || (M == Qt::ShiftModifier && !IsNavigationKey(Key)))
        return false;
    // This undo group spans the deletion of a selection and the line break; KeyReturn's
    // EndAddChange closes it.
    if (Key == Qt::Key_Return && M == Qt::NoModifier)
        FUndoList.BeginAddChange();
    if (FSel.Selected()) {
        // Shift with a navigation key keeps the selection so that KeyShift can extend it.
        const bool CtrlKeepsSelection = Key == Qt::Key_Delete || Key == Qt::Key_C || Key == Qt::Key_V
                                        || Key == Qt::Key_X || Key == Qt::Key_Z;
        // Plain navigation, or Ctrl with any key other than Delete, C, V, X or Z, collapses the
        // selection onto the caret.
        if ((M == Qt::NoModifier && IsNavigationKey(Key))
            || (M == Qt::ControlModifier && !CtrlKeepsSelection)) {
            FSel.Drop(FCaret);
            ViewChanged();
        } else if ((M == Qt::NoModifier
                    && (Key == Qt::Key_Backspace || Key == Qt::Key_Return || Key == Qt::Key_Delete))
                   || (M == Qt::ControlModifier && Key == Qt::Key_Delete)) {
            // Only Return goes on after the deletion, so the line is broken where the selection
            // was.
            DeleteSelText();
            if (Key != Qt::Key_Return)
                return true;
        }
    }
    // Ctrl with any key counts as handled even when KeyCtrl has no case for it. Ctrl+Shift reaches
    // only the indent branch.
    if (M == Qt::ControlModifier)
        KeyCtrl(Key);
    else if (M == Qt::ShiftModifier)
        KeyShift(Key);
    else if (M == Qt::NoModifier) {
        if (!KeyPlain(Key))
            return false;
    } else if (Indenting)
        KeyIndent(Key == Qt::Key_I);
    else
        return false;
    ScrollToCaret();
    ViewChanged();
    return true;
}

// Ctrl+Left at column 0 goes to the end of the previous line. Ctrl+Right never wraps and stops at
// FCharCount. Ctrl+PageUp and Ctrl+PageDown go to the first and last visible row without
// scrolling. No case here touches the selection.
void TFormatEditModel::KeyCtrl(int Key)
{
    const QString Line = TextLine(FCaret.y());
    switch (Key) {
    case Qt::Key_Z:
        Undo();
        break;
    case Qt::Key_Y:
        Redo();
        break;
    case Qt::Key_A:
        SelectAll();
        break;
    case Qt::Key_Left:
        if (FCaret.x() > 0)
            FCaret.setX(PrevWordPos(Line, FCaret.x()));
        else if (FCaret.y() > 0)
            FCaret = QPoint(int(FLines.Strings(FCaret.y() - 1).size()), FCaret.y() - 1);
        break;
    case Qt::Key_Right:
        if (FCaret.x() < FCharCount)
            FCaret.setX(std::min(NextWordPos(Line, FCaret.x()), FCharCount));
        break;
    case Qt::Key_PageUp:
        FCaret.setY(FTopIndex);
        break;
    case Qt::Key_PageDown:
        FCaret.setY(std::min(FTopIndex + FShowItems - 1, FLines.Count() - 1));
        break;
    default:
        break;
    }
}

// Moves the caret, then stretches a stream selection from its old anchor to the caret. The caret
// may lie beyond the line end, but both selection ends are cut back to the line length. With no
// stream selection, or with a block selection, the old caret becomes the anchor, so a block
// selection turns into a stream one.
void TFormatEditModel::KeyShift(int Key)
{
    const QPoint Old = FCaret;
    switch (Key) {
    case Qt::Key_Left:
        if (FCaret.x() > 0)
            FCaret.rx()--;
        break;
    case Qt::Key_Right:
        if (FCaret.x() < FCharCount)
            FCaret.rx()++;
        break;
    case Qt::Key_Up:
        if (FCaret.y() > 0)
            FCaret.ry()--;
        break;
    case Qt::Key_Down:
        if (FCaret.y() < FLines.Count() - 1)
            FCaret.ry()++;
        break;
    case Qt::Key_Home:
        FCaret.setX(0);
        break;
    case Qt::Key_End:
        FCaret.setX(int(TextLine(FCaret.y()).size()));
        break;
    case Qt::Key_PageUp:
        FCaret.setY(FTopIndex);
        break;
    case Qt::Key_PageDown:
        FCaret.setY(std::min(FTopIndex + FShowItems - 1, FLines.Count() - 1));
        break;
    default:
        break;
    }
    if (FCaret == Old)
        return;
    if (!FSel.Selected() || FSel.Block)
        FSel.Drop(Old);
    FSel.FromPoint = ClampToLine(FSel.FromPoint);
    FSel.ToPoint = ClampToLine(FCaret);
    SelectionChanged();
}

// Returns false for keys it does not know, so KeyDown lets them fall through to the
// typed-character handling. Left, Right and End may leave the caret beyond the line's text, up to
// FCharCount.
bool TFormatEditModel::KeyPlain(int Key)
{
    const int Length = int(TextLine(FCaret.y()).size());
    switch (Key) {
    case Qt::Key_Left:
        if (FCaret.x() > 0)
            FCaret.rx()--;
        break;
    case Qt::Key_Right:
        if (FCaret.x() < FCharCount)
            FCaret.rx()++;
        break;
    case Qt::Key_Up:
        if (FCaret.y() > 0)
            FCaret.ry()--;
        break;
    case Qt::Key_Down:
        if (FCaret.y() < FLines.Count() - 1)
            FCaret.ry()++;
        break;
    case Qt::Key_Home:
        FCaret.setX(0);
        break;
    case Qt::Key_End:
        FCaret.setX(Length);
        break;
    case Qt::Key_PageUp:
        // The page moves only when a full page fits. With 20 visible rows and the caret on row 15,
        // PageUp does nothing.
        if (FCaret.y() >= FShowItems) {
            FCaret.ry() -= FShowItems;
            SetTopIndex(FTopIndex - FShowItems);
        }
        break;
    case Qt::Key_PageDown:
        if (FCaret.y() + FShowItems <= FLines.Count() - 1) {
            FCaret.ry() += FShowItems;
            SetTopIndex(FTopIndex + FShowItems);
        }
        break;
    case Qt::Key_Return:
        KeyReturn();
        return true;
    case Qt::Key_Backspace:
        KeyBackspace();
        break;
    case Qt::Key_Delete:
        KeyDelete();
        break;
    default:
        return false;
    }
    SelectionChanged();
    return true;
}

// The undo record holds CR LF plus the indent, placed at the caret cut back to the line end. At
// column 0 an empty line goes in above the current one, and a zero mark entry is inserted with it
// so that the existing marks move down with their line.
void TFormatEditModel::KeyReturn()
{
    TEditFrame Frame(*this);
    const int Y = FCaret.y();
    const QString Line = FLines.Strings(Y);
    const int Indent = GetIndent(FLines, Y, FCaret.x());
    FUndoList.AddChange(QStringLiteral("\r\n") + QString(Indent, u' '),
                        QPoint(std::min(FCaret.x(), int(Line.size())), Y), FCaret, ufInsert, false);
    FUndoList.EndAddChange();
    if (FCaret.x() > 0) {
        FLines.SetStrings(Y, Line.left(FCaret.x()));
        FLines.Insert(Y + 1, QString(Indent, u' ') + Line.mid(FCaret.x()));
        FMarks.Insert(Y + 1, 0);
    } else {
        FLines.Insert(Y, QString());
        FMarks.Insert(Y, 0);
    }
    FCaret = QPoint(Indent, Y + 1);
    LineStatesFrom(Y);
}

// At column 0 the line joins the previous one, unless together they would exceed FCharCount.
// Otherwise one of three cases applies. Inside the leading blanks, every blank before the caret
// goes: "    ab" with the caret at 3 becomes " ab". Beyond the last non-blank, the trailing blanks
// go. Otherwise the one character before the caret goes.
void TFormatEditModel::KeyBackspace()
{
    const int Y = FCaret.y();
    const QString Line = FLines.Strings(Y);
    if (FCaret.x() < 1) {
        if (Y == 0 || FLines.Strings(Y - 1).size() + Line.size() > FCharCount)
            return;
        TEditFrame Frame(*this);
        const QString Previous = FLines.Strings(Y - 1);
        FUndoList.AddChange(QStringLiteral("\r\n"), QPoint(int(Previous.size()), Y - 1), FCaret,
                            ufDelete, false);
        FLines.SetStrings(Y - 1, Previous + Line);
        FLines.Delete(Y);
        FMarks.Delete(Y);
        FCaret = QPoint(int(Previous.size()), Y - 1);
        LineStatesFrom(Y - 1);
        return;
    }
    const int Lead = LeadingBlanks(Line);
    const int T = int(TrimRightBlanks(Line).size());
    const QPoint OldCaret = FCaret;
    // The removed character is handed to LineEdited to decide whether the highlighter states need
    // recomputing; this reads it only when it lies inside the line.
    const QChar C = FCaret.x() <= Line.size() ? Line[FCaret.x() - 1] : QChar(u'A');
    QString S = Line;
    QString Removed;
    if (FCaret.x() <= Lead && FCaret.x() <= T) {
        Removed = S.left(FCaret.x());
        S.remove(0, FCaret.x());
        FCaret.setX(0);
    } else if (FCaret.x() > T) {
        Removed = S.mid(T);
        S.truncate(T);
        FCaret.setX(T);
    } else {
        Removed = S.mid(FCaret.x() - 1, 1);
        S.remove(FCaret.x() - 1, 1);
        FCaret.rx()--;
    }
    // With the caret in the blank space past the end of "ab", say at column 5, nothing is removed
    // but the caret has already moved to column 2. No undo record is made.
    if (Removed.isEmpty())
        return;
    TEditFrame Frame(*this);
    FUndoList.AddChange(Removed, FCaret, OldCaret, ufDelete, false);
    FLines.SetStrings(Y, S);
    LineEdited(Y, FCaret.x(), C);
}

// At or beyond the line end, the next line is joined on after the current line is padded with
// blanks up to the caret: "ab" with the caret at 4 and next line "cd" gives "ab  cd". The join is
// refused on the last line or when the result would exceed FCharCount.
void TFormatEditModel::KeyDelete()
{
    const int Y = FCaret.y();
    const QString Line = FLines.Strings(Y);
    if (FCaret.x() >= Line.size()) {
        if (Y >= FLines.Count() - 1
            || std::max(int(Line.size()), FCaret.x()) + FLines.Strings(Y + 1).size() > FCharCount)
            return;
        TEditFrame Frame(*this);
        FUndoList.AddChange(QStringLiteral("\r\n"), FCaret, FCaret, ufDelete, false);
        FLines.SetStrings(Y, Line.leftJustified(FCaret.x(), u' ') + FLines.Strings(Y + 1));
        FLines.Delete(Y + 1);
        FMarks.Delete(Y + 1);
        LineStatesFrom(Y);
        return;
    }
    TEditFrame Frame(*this);
    const QChar C = Line[FCaret.x()];
    FUndoList.AddChange(QString(C), FCaret, FCaret, ufDelete, false);
    // DeleteStr counts positions from 1, so the column at the caret is X + 1.
    FLines.SetStrings(Y, DeleteStr(Line, FCaret.x() + 1, 1));
    LineEdited(Y, FCaret.x(), C);
}

// Works only on a stream selection and covers every row from its first to its last, including a
// last row that the selection merely touches at column 0. Every row is checked before any row
// changes. If one row would grow past FCharCount, or lacks two leading blanks when unindenting,
// nothing happens at all.
void TFormatEditModel::KeyIndent(bool Indent)
{
    if (!FSel.Selected() || FSel.Block)
        return;
    const int First = std::min(FSel.FromPoint.y(), FSel.ToPoint.y());
    const int Last = std::max(FSel.FromPoint.y(), FSel.ToPoint.y());
    QString S;
    for (int Y = First; Y <= Last; ++Y) {
        const QString Line = FLines.Strings(Y);
        if (Indent ? Line.size() + 2 > FCharCount : !Line.startsWith(QStringLiteral("  ")))
            return;
        S += (Indent ? QStringLiteral("  ") : Line.left(2)) + QStringLiteral("\r\n");
    }
    {
        TEditFrame Frame(*this);
        // Recorded as a block change at column 0, with one two-character row per line.
        FUndoList.AddChange(S, QPoint(0, First), FCaret, Indent ? ufInsert : ufDelete, true);
        const int D = Indent ? 2 : -2;
        // Selection ends and the caret follow the text; unindenting from column 1 stops at 0.
        const auto Shift = [this, D](int X) { return std::clamp(X + D, 0, FCharCount); };
        FSel.FromPoint.setX(Shift(FSel.FromPoint.x()));
        FSel.ToPoint.setX(Shift(FSel.ToPoint.x()));
        FCaret.setX(Shift(FCaret.x()));
        for (int Y = First; Y <= Last; ++Y) {
            const QString Line = FLines.Strings(Y);
            FLines.SetStrings(Y, Indent ? QStringLiteral("  ") + Line : Line.mid(2));
        }
        LineStatesFrom(First);
    }
    SelectionChanged();
}

// Ctrl together with Alt is let through, since AltGr characters can arrive with both set. Once
// past the first check it always returns true, even when the character is refused for lack of
// room.
bool TFormatEditModel::KeyPress(QChar Key, Qt::KeyboardModifiers Modifiers)
{
    const bool Ctrl = Modifiers & Qt::ControlModifier;
    const bool Alt = Modifiers & Qt::AltModifier;
    if (FReadOnly || (Key.unicode() < 32 && Key != u'\t') || (Ctrl && !Alt))
        return false;
    // The group spans the deletion of the selection and the inserted character. It is closed on
    // both paths below, so a refused character still leaves the deletion as one undo step.
    FUndoList.BeginAddChange();
    DeleteSelText();
    {
        TEditFrame Frame(*this);
        const int Y = FCaret.y();
        const int X = FCaret.x();
        QString S = FLines.Strings(Y);
        // A character at column CharCount or later would make the line
        // longer than CharCount: it is refused like one typed into a full
        // line.
        if (S.size() < FCharCount && FCaret.x() < FCharCount) {
            // Typing beyond the line end first pads the line with blanks, except for a space,
            // which only moves the caret.
            if (FCaret.x() > S.size() && Key != u' ')
                S = S.leftJustified(FCaret.x(), u' ');
            if (Key == u'\t') {
                // A tab inserts up to three blanks, fewer near the limit: with FCharCount 80 and a
                // 78-character line it inserts 2.
                const int N = std::min(3, FCharCount - int(S.size()));
                FUndoList.AddChange(QString(N, u' '), FCaret, FCaret, ufInsert, false);
                S.insert(FCaret.x(), QString(N, u' '));
                FCaret.rx() += N;
            } else {
                // A space at or beyond the last non-blank moves the caret without storing a blank,
                // so typing never leaves trailing blanks.
                if (Key != u' ' || FCaret.x() < TrimRightBlanks(S).size()) {
                    FUndoList.AddChange(QString(Key), FCaret, FCaret, ufInsert, false);
                    S.insert(FCaret.x(), Key);
                }
                FCaret.rx()++;
            }
            FUndoList.EndAddChange();
            if (S != FLines.Strings(Y))
                FLines.SetStrings(Y, S);
            LineEdited(Y, X, Key);
        } else {
            FUndoList.EndAddChange();
        }
    }
    ScrollToCaret();
    ViewChanged();
    SelectionChanged();
    return true;
}
