/*
 * Keeps the editing state of the text control over a TStringList it does not own: the caret, the
 * selection, the scroll position, each line's marks, the undo list and the highlighter's line
 * states. Text offsets count each line break as two characters, CR and LF. Changes made to the
 * list from outside arrive through LinesChange, which breaks long lines, clears the undo list and
 * resets the states. The model's own edits run inside TEditFrame so that they skip this.
 * Highlighter states are computed lazily: FStatesValid lines from the top are known, edits lower
 * that count, and scrolling and an idle timer raise it. Results go out through OnChange,
 * OnViewChange, OnSelectionChange and OnMark.
 */
#include "viewers/FormatEditModel.h"
#include "viewers/FormatEditFrame.h"

#include "platform/core/StringList.h"
#include "viewers/FormatTXTHighlighter.h"
#include "viewers/FormatUtils.h"

#include <QTimer>

#include <algorithm>

namespace {

// Bit 0 of a line's marks is the user mark that ToggleUserMark flips; GetMarks and SetMarks reach
// bits 0 to 3.
constexpr int UserMarkBit = 0;

QString Blanks(int Count)
{
    return QString(std::max(Count, 0), u' ');
}

// The letters a to z in upper case; every other character as it is.
QString UpperAscii(QStringView S)
{
    // Only ASCII letters are folded, so FindText matches "a" with "A" but not "ä" with "Ä". The
    // length never changes, so offsets into the result are offsets into the original.
    QString R = S.toString();
    for (QChar &C : R)
        if (C >= u'a' && C <= u'z')
            C = QChar(C.unicode() - 32);
    return R;
}

} // namespace

TFormatEditModel::TFormatEditModel(TStringList &Lines)
    : FLines(Lines), FHighlighter(std::make_unique<TFormatTXTHighlighter>())
{
    // This handler replaces any earlier OnChange of the list. It forwards only while attached, so
    // the model's own Add calls do not reenter LinesChange.
    FLines.OnChange = [this](TObject *) {
        if (FAttached)
            LinesChange();
    };
    // The model keeps at least one line at all times; the empty line is added while detached, so
    // it raises no change handling.
    if (FLines.Count() == 0) {
        FAttached = false;
        FLines.Add(QString());
        FAttached = true;
    }
    FMarks.AllocBy(FLines.Count());
    // Every line present at construction counts as having its state already.
    FStatesValid = FLines.Count();
    FStatesLines = FLines.Count();
}

TFormatEditModel::~TFormatEditModel()
{
    // Unhooked so that the list never calls into a destroyed model.
    FLines.OnChange = nullptr;
}

void TFormatEditModel::SetHighlighter(std::unique_ptr<TFormatHighlighter> Value)
{
    // A null highlighter is ignored and the current one stays.
    if (!Value)
        return;
    FHighlighter = std::move(Value);
    ViewChanged();
}

void TFormatEditModel::SetCharCount(int Value)
{
    FCharCount = std::max(MinCharCount, Value);
    // MaxLeftIndex depends on the line width, so the left index is clamped again.
    SetLeftIndex(FLeftIndex);
    ViewChanged();
}

void TFormatEditModel::SetViewSize(int ShowChars, int ShowItems)
{
    // At least one cell each way, so page and scroll arithmetic never works with zero.
    FShowChars = std::max(1, ShowChars);
    FShowItems = std::max(1, ShowItems);
    FLeftIndex = std::clamp(FLeftIndex, 0, MaxLeftIndex());
    FTopIndex = std::clamp(FTopIndex, 0, MaxTopIndex());
    EnsureVisibleStates();
}

int TFormatEditModel::MaxLeftIndex() const
{
    // For example, 80 characters with 60 shown allows a left index of 0 to 20.
    return std::max(0, FCharCount - FShowChars);
}

int TFormatEditModel::MaxTopIndex() const
{
    return std::max(0, FLines.Count() - FShowItems);
}

// Returns whether the index changed; the value is clamped first.
bool TFormatEditModel::SetLeftIndex(int Value)
{
    Value = std::clamp(Value, 0, MaxLeftIndex());
    if (Value == FLeftIndex)
        return false;
    FLeftIndex = Value;
    return true;
}

bool TFormatEditModel::SetTopIndex(int Value)
{
    Value = std::clamp(Value, 0, MaxTopIndex());
    if (Value == FTopIndex)
        return false;
    FTopIndex = Value;
    EnsureVisibleStates();
    return true;
}

// The caret is first clamped into the grid, then the view scrolls just far enough. With 40 columns
// shown, a left index of 0 and the caret at column 50, Left becomes 11, making column 50 the last
// visible one. Returns whether either index moved.
bool TFormatEditModel::ScrollToCaret()
{
    FCaret.setX(std::clamp(FCaret.x(), 0, FCharCount));
    FCaret.setY(std::clamp(FCaret.y(), 0, FLines.Count() - 1));
    const int OldLeft = FLeftIndex;
    const int OldTop = FTopIndex;
    int Left = FLeftIndex;
    if (FCaret.x() > Left + FShowChars - 1)
        Left = FCaret.x() - FShowChars + 1;
    if (FCaret.x() <= Left)
        Left = FCaret.x();
    int Top = FTopIndex;
    if (FCaret.y() > Top + FShowItems - 1)
        Top = FCaret.y() - FShowItems + 1;
    if (FCaret.y() <= Top)
        Top = FCaret.y();
    FLeftIndex = std::clamp(Left, 0, MaxLeftIndex());
    FTopIndex = std::clamp(Top, 0, MaxTopIndex());
    EnsureVisibleStates();
    return FLeftIndex != OldLeft || FTopIndex != OldTop;
}

void TFormatEditModel::SetCaret(QPoint Value)
{
    // An out-of-range caret is ignored, not clamped. The selection is left as it is.
    if (Value == FCaret || Value.x() < 0 || Value.y() < 0 || Value.x() > FCharCount
        || Value.y() > FLines.Count() - 1)
        return;
    FCaret = Value;
    ScrollToCaret();
    ViewChanged();
}

QPoint TFormatEditModel::BlockStart() const
{
    QPoint A;
    QPoint B;
    return FSel.Get(A, B) ? A : FCaret;
}

QPoint TFormatEditModel::BlockEnd() const
{
    QPoint A;
    QPoint B;
    return FSel.Get(A, B) ? B : FCaret;
}

int TFormatEditModel::SelStart() const
{
    return PointToPos(BlockStart());
}

// A block selection reports length 0. A stream selection counts each line break as two characters.
int TFormatEditModel::SelLength() const
{
    QPoint A;
    QPoint B;
    if (FSel.Block || !FSel.Get(A, B))
        return 0;
    int Start = 0;
    int Len = 0;
    PointsToRange(FLines, A, B, Start, Len);
    return std::max(Len, 0);
}

void TFormatEditModel::SetSelStart(int Value)
{
    // An offset at or past the total length goes to the end of the last line. For lines "ab" and
    // "c", the text is 7 long and 7 becomes 5. SnapOffset then moves an offset that falls between
    // CR and LF back to the line end. Negative values are ignored.
    const int Length = LinesTextLength(FLines);
    int V = std::min(Value, Length);
    if (V == Length)
        V -= 2;
    if (V < 0)
        return;
    V = SnapOffset(V);
    QPoint A;
    QPoint B;
    RangeToPoints(FLines, A, B, V, 0);
    FCaret = A;
    ScrollToCaret();
    ViewChanged();
}

// Selects forward from the caret. A length that reaches past the end of the last line is refused,
// except that a value at or above the total length is first cut to select up to that end. With
// "ab", "c" and the caret at 0, 6 is refused while 7 selects everything.
void TFormatEditModel::SetSelLength(int Value)
{
    const int Length = LinesTextLength(FLines);
    int V = std::min(Value, Length);
    if (V == Length)
        V -= 2;
    const int S = PointToOffset(FLines, FCaret);
    if (V < 0 || Length - 2 - S < V)
        return;
    V = SnapOffset(S + V) - S;
    QPoint A;
    QPoint B;
    RangeToPoints(FLines, A, B, S, V);
    FSel.FromPoint = A;
    FSel.ToPoint = B;
    FSel.Block = false;
    ViewChanged();
    SelectionChanged();
}

// The result is always a stream selection. Its ends are clamped to the grid, not to the line
// lengths, and the caret moves to ToPoint only when the selection is not empty.
void TFormatEditModel::SelectBlock(QPoint FromPoint, QPoint ToPoint)
{
    const auto Clamp = [this](QPoint P) {
        return QPoint(std::clamp(P.x(), 0, FCharCount), std::clamp(P.y(), 0, FLines.Count() - 1));
    };
    FSel.FromPoint = Clamp(FromPoint);
    FSel.ToPoint = Clamp(ToPoint);
    FSel.Block = false;
    if (FSel.Selected())
        FCaret = FSel.ToPoint;
    ScrollToCaret();
    ViewChanged();
    SelectionChanged();
}

void TFormatEditModel::SelectAll()
{
    const int Last = FLines.Count() - 1;
    SelectBlock(QPoint(0, 0), QPoint(int(FLines.Strings(Last).size()), Last));
}

// The points are taken as given, without clamping; an empty selection is never a block.
void TFormatEditModel::SetSelection(QPoint FromPoint, QPoint ToPoint, bool Block)
{
    FSel.FromPoint = FromPoint;
    FSel.ToPoint = ToPoint;
    FSel.Block = Block && FSel.Selected();
    ViewChanged();
    SelectionChanged();
}

void TFormatEditModel::DropSelection()
{
    // Nothing to do when the selection is already collapsed at the caret; no selection event is
    // sent.
    if (!FSel.Selected() && FSel.FromPoint == FCaret)
        return;
    FSel.Drop(FCaret);
    ViewChanged();
}

QString TFormatEditModel::Text() const
{
    return FLines.Text();
}

void TFormatEditModel::SetText(const QString &Value)
{
    // Equal text is skipped, so no change event fires and the undo list survives.
    if (Value != Text())
        FLines.SetText(Value);
}

bool TFormatEditModel::IsTextEmpty() const
{
    // Relies on the rule that at least one line exists.
    return FLines.Count() == 1 && FLines.Strings(0).isEmpty();
}

QString TFormatEditModel::TextLine(int Index) const
{
    return Index >= 0 && Index < FLines.Count() ? FLines.Strings(Index) : QString();
}

int TFormatEditModel::PointToPos(QPoint P) const
{
    return PointToOffset(FLines, P);
}

QPoint TFormatEditModel::PosToPoint(int Pos) const
{
    QPoint A;
    QPoint B;
    RangeToPoints(FLines, A, B, Pos, 0);
    return A;
}

bool TFormatEditModel::GetMarks(int Index, int Bit) const
{
    // FMarks is also handed to the highlighter's LineOptions; only bits 0 to 3 are reachable here.
    return Index >= 0 && Index < FMarks.Count() && Bit >= 0 && Bit < 4
           && IsBitSet(FMarks.Value(Index), Bit);
}

void TFormatEditModel::SetMarks(int Index, int Bit, bool Value)
{
    // An unchanged bit raises neither OnMark nor a redraw.
    if (Index < 0 || Index >= FMarks.Count() || Bit < 0 || Bit >= 4 || GetMarks(Index, Bit) == Value)
        return;
    FMarks.SetValue(Index, SetBit(FMarks.Value(Index), Bit, Value));
    if (OnMark)
        OnMark();
    ViewChanged();
}

void TFormatEditModel::ToggleUserMark(int Index)
{
    SetMarks(Index, UserMarkBit, !GetMarks(Index, UserMarkBit));
}

void TFormatEditModel::Undo()
{
    if (!FUndoList.CanUndo())
        return;
    // The undo point is read before Undo consumes the item; states are recomputed from its line.
    // Without the frame, the list change would count as outside and clear the undo list.
    const QPoint P = FUndoList.UndoItem(FUndoList.UndoCount() - 1)->UndoPoint;
    {
        TEditFrame Frame(*this);
        FCaret = FUndoList.Undo(FLines, FCaret);
        RecomputeLineStates(P.y());
        FSel.Drop(FCaret);
        ScrollToCaret();
    }
    SelectionChanged();
}

void TFormatEditModel::Redo()
{
    if (!FUndoList.CanRedo())
        return;
    const QPoint P = FUndoList.RedoItem(FUndoList.RedoCount() - 1)->UndoPoint;
    {
        TEditFrame Frame(*this);
        FCaret = FUndoList.Redo(FLines, FCaret);
        RecomputeLineStates(P.y());
        FSel.Drop(FCaret);
        ScrollToCaret();
    }
    SelectionChanged();
}

void TFormatEditModel::DeleteSelText()
{
    QPoint A;
    QPoint B;
    if (FReadOnly || !FSel.Get(A, B))
        return;
    {
        TEditFrame Frame(*this);
        const QString S = SelText();
        // A stream selection can extend past a line end, so its ends are cut back to the line
        // lengths. A block keeps its columns.
        const QPoint At = FSel.Block ? A : ClampToLine(A);
        FUndoList.BeginAddChange();
        FUndoList.AddChange(S, At, FCaret, ufDelete, FSel.Block);
        FUndoList.EndAddChange();
        DeleteLinesText(FLines, At, FSel.Block ? B : ClampToLine(B), FSel.Block, FCaret);
        FSel.Drop(FCaret);
        RecomputeLineStates(A.y());
        ScrollToCaret();
    }
    SelectionChanged();
}

void TFormatEditModel::SetSelText(const QString &Value)
{
    if (Value.isEmpty()) {
        DeleteSelText();
        return;
    }
    // Without a selection this inserts at the caret. The inserted text becomes the new stream
    // selection.
    const QString V = AdjustLineBreaks(Value);
    FUndoList.BeginAddChange();
    DeleteSelText();
    {
        TEditFrame Frame(*this);
        FUndoList.AddChange(V, FCaret, FCaret, ufInsert, false);
        FUndoList.EndAddChange();
        QPoint From;
        QPoint To;
        InsertLinesText(FLines, V, From, false, FCaret, To);
        FSel.FromPoint = From;
        FSel.ToPoint = To;
        FSel.Block = false;
        RecomputeLineStates(From.y());
        ScrollToCaret();
    }
    SelectionChanged();
}

void TFormatEditModel::InsertAtCaret(const QString &Text, bool Block)
{
    if (FReadOnly || Text.isEmpty())
        return;
    QString T = AdjustLineBreaks(Text);
    FUndoList.BeginAddChange();
    DeleteSelText();
    if (Block) {
        // Rows that would fall below the last line are dropped, also from
        // the undo record.
        const QStringList Rows = SplitBlockRows(T);
        // With 5 lines, the caret on row 3 and 4 rows to insert, 2 rows are inserted.
        const int Fit = std::min(int(Rows.size()), FLines.Count() - FCaret.y());
        T.clear();
        for (int i = 0; i < Fit; ++i)
            T += Rows[i] + QStringLiteral("\r\n");
    }
    {
        TEditFrame Frame(*this);
        FUndoList.AddChange(T, FCaret, FCaret, ufInsert, Block);
        FUndoList.EndAddChange();
        QPoint From;
        QPoint To;
        InsertLinesText(FLines, T, From, Block, FCaret, To);
        FSel.Drop(FCaret);
        RecomputeLineStates(From.y());
        ScrollToCaret();
    }
    SelectionChanged();
}

void TFormatEditModel::CopySelText(QPoint Cp)
{
    // Only a non-empty stream selection is copied, and only to a point outside it.
    if (FReadOnly || !FSel.Selected() || FSel.Block || FSel.StreamContains(Cp))
        return;
    const QPoint A = ClampToLine(MinPoint(FSel.FromPoint, FSel.ToPoint));
    const QPoint B = ClampToLine(MaxPoint(FSel.FromPoint, FSel.ToPoint));
    Cp = QPoint(std::clamp(Cp.x(), 0, FCharCount), std::clamp(Cp.y(), 0, FLines.Count() - 1));
    {
        TEditFrame Frame(*this);
        const QString S = SelText();
        int Start = 0;
        int Len = 0;
        PointsToRange(FLines, A, B, Start, Len);
        // A drop at or between the selection's edges is refused. DropOffset counts columns past a
        // line end as further offsets, so a drop in that space compares as lying after the line's
        // text.
        const int O = DropOffset(Cp);
        if (O >= Start && O <= Start + Len)
            return;
        FCaret = Cp;
        FUndoList.AddChange(S, FCaret, FCaret, ufInsert, false);
        QPoint From;
        QPoint To;
        InsertLinesText(FLines, S, From, false, FCaret, To);
        FSel.FromPoint = From;
        FSel.ToPoint = To;
        // The inserted copy becomes the selection, and states are recomputed from the first line.
        RecomputeLineStates(0);
        ScrollToCaret();
    }
    SelectionChanged();
}

// Deletes the selection and inserts it at the drop point as one undo group. The caret ends at the
// start of the moved text, which becomes the selection.
void TFormatEditModel::MoveSelText(QPoint Cp)
{
    if (FReadOnly || !FSel.Selected() || FSel.Block || FSel.StreamContains(Cp))
        return;
    const QPoint A = ClampToLine(MinPoint(FSel.FromPoint, FSel.ToPoint));
    const QPoint B = ClampToLine(MaxPoint(FSel.FromPoint, FSel.ToPoint));
    Cp = QPoint(std::clamp(Cp.x(), 0, FCharCount), std::clamp(Cp.y(), 0, FLines.Count() - 1));
    {
        TEditFrame Frame(*this);
        const QString S = SelText();
        int Start = 0;
        int Len = 0;
        PointsToRange(FLines, A, B, Start, Len);
        const int O = DropOffset(Cp);
        if (O >= Start && O <= Start + Len)
            return;
        FCaret = Cp;
        FUndoList.BeginAddChange();
        FUndoList.AddChange(S, A, FCaret, ufDelete, false);
        QPoint Dummy;
        DeleteLinesText(FLines, A, B, false, Dummy);
        // A drop after the selection is shifted by the deletion. On the selection's last row, the
        // shift is in columns. With a selection from (2,0) to (5,0), a drop at (8,0) lands at
        // (5,0). On a later row, the shift is in rows: a selection from (3,1) to (2,3) moves a
        // drop at (4,6) to (4,4).
        if (O > Start + Len) {
            // The line may have been filled up to the drop point.
            const QPoint P = Cp.y() == B.y() ? QPoint(A.x() + Cp.x() - B.x(), A.y())
                                             : QPoint(Cp.x(), Cp.y() - (B.y() - A.y()));
            FCaret = P;
        }
        FUndoList.AddChange(S, FCaret, FCaret, ufInsert, false);
        FUndoList.EndAddChange();
        QPoint From;
        QPoint To;
        InsertLinesText(FLines, S, From, false, FCaret, To);
        FSel.FromPoint = From;
        FSel.ToPoint = To;
        FCaret = From;
        RecomputeLineStates(0);
        ScrollToCaret();
    }
    SelectionChanged();
}

void TFormatEditModel::InsertText(const QString &Str, int Pos)
{
    if (Str.isEmpty())
        return;
    // The offset is clamped into the text and snapped off any point between CR and LF. The caret
    // is only clamped and scrolled to.
    const int P = ClampInsertOffset(Pos);
    FSel.Drop(FCaret);
    {
        TEditFrame Frame(*this);
        const QString V = AdjustLineBreaks(Str);
        const QPoint Q = PosToPoint(P);
        FUndoList.AddChange(V, Q, FCaret, ufInsert, false);
        ReplaceLinesText(FLines, P, 0, V);
        RecomputeLineStates(Q.y());
        ScrollToCaret();
    }
    SelectionChanged();
}

void TFormatEditModel::DeleteText(int Pos, int Len)
{
    const int P = ClampInsertOffset(Pos);
    // The final line break is no character of its own, and a range never
    // ends between CR and LF.
    const int End = SnapOffset(std::min(P + std::max(Len, 0), LinesTextLength(FLines) - 2));
    if (End <= P)
        return;
    FSel.Drop(FCaret);
    {
        TEditFrame Frame(*this);
        const QPoint Q = PosToPoint(P);
        TEditSelection Range;
        Range.FromPoint = Q;
        Range.ToPoint = PosToPoint(End);
        FUndoList.AddChange(Range.Text(FLines), Q, FCaret, ufDelete, false);
        ReplaceLinesText(FLines, P, End - P, QString());
        RecomputeLineStates(Q.y());
        ScrollToCaret();
    }
    SelectionChanged();
}

void TFormatEditModel::InsertLineText(const QString &Str, int X, int Y)
{
    // A line-level insert stays on its line: line breaks are refused.
    if (Y < 0 || Y >= FLines.Count() || Str.isEmpty() || X < 0 || Str.contains(u'\r')
        || Str.contains(u'\n'))
        return;
    FSel.Drop(FCaret);
    TEditFrame Frame(*this);
    QString Line = FLines.Strings(Y);
    // Inserting beyond the line end pads it with blanks first, recorded as its own line insert
    // before the text's record.
    if (Line.size() < X) {
        FUndoList.AddChange(Blanks(X - int(Line.size())), QPoint(int(Line.size()), Y), FCaret,
                            ufLineInsert, false);
        Line = Line.leftJustified(X, u' ');
    }
    FUndoList.AddChange(Str, QPoint(X, Y), FCaret, ufLineInsert, false);
    Line.insert(X, Str);
    FLines.SetStrings(Y, Line);
    RecomputeLineStates(Y);
}

void TFormatEditModel::DeleteLineText(int X, int Y, int Len)
{
    if (Y < 0 || Y >= FLines.Count() || Len < 1 || X < 0)
        return;
    const QString Line = FLines.Strings(Y);
    // The range is cut at the line end; a start beyond the line deletes nothing.
    const QString D = Line.mid(X, Len);
    if (D.isEmpty())
        return;
    FSel.Drop(FCaret);
    TEditFrame Frame(*this);
    FUndoList.AddChange(D, QPoint(X, Y), FCaret, ufLineDelete, false);
    FLines.SetStrings(Y, DeleteStr(Line, X + 1, Len));
    RecomputeLineStates(Y);
}

void TFormatEditModel::SetTextLine(int Index, const QString &Value)
{
    if (Index < 0 || Index >= FLines.Count() || FLines.Strings(Index) == Value)
        return;
    const bool HadSelection = FSel.Selected();
    {
        TEditFrame Frame(*this);
        // The old line content is recorded, so undo can put it back whole.
        FUndoList.AddChange(FLines.Strings(Index), QPoint(0, Index), FCaret, ufLineReplace, false);
        FLines.SetStrings(Index, Value);
        FSel.Drop(FCaret);
    }
    if (HadSelection)
        SelectionChanged();
}

// While FUpdate is false, list changes are handled as the model's own: lines are not broken and
// the undo list is kept. A false Flag also opens an undo group.
void TFormatEditModel::BeginUpdate(bool Flag)
{
    FUpdate = false;
    if (!Flag)
        FUndoList.BeginAddChange();
}

void TFormatEditModel::EndUpdate(bool Flag)
{
    // With Flag true, FUpdate is restored before LinesChange, so everything changed during the
    // update is handled as one outside change: long lines are broken and undo is cleared. With
    // Flag false, LinesChange runs while FUpdate is still false, so undo is kept.
    if (Flag) {
        FUpdate = true;
        LinesChange();
        return;
    }
    FUndoList.EndAddChange();
    LinesChange();
    FUpdate = true;
}

void TFormatEditModel::New()
{
    FSel.Drop(QPoint());
    FCaret = QPoint();
    FLeftIndex = 0;
    FTopIndex = 0;
    // The undo list is cleared and the list emptied inside a frame. The frame's LinesChange then
    // adds the one empty line back and does no outside-change work.
    FUndoList.Clear();
    {
        TEditFrame Frame(*this);
        FLines.Clear();
    }
    FStatesValid = 0;
    FStatesLines = FLines.Count();
    ScrollToCaret();
    ViewChanged();
}

// Resets the caret, the selection, the scroll position and the undo list without touching the
// lines.
void TFormatEditModel::LinesLoading()
{
    FSel.Drop(QPoint());
    FCaret = QPoint();
    FLeftIndex = 0;
    FTopIndex = 0;
    FUndoList.Clear();
}

void TFormatEditModel::LinesChange()
{
    const bool Attached = FAttached;
    // Detached here so that adding the required empty line does not call back into this method.
    FAttached = false;
    if (FLines.Count() == 0)
        FLines.Add(QString());
    if (FUpdate) {
        // A change from outside: long lines are broken first, then the
        // marks are brought to the line count, and only then are the line
        // states computed, so that every state belongs to its line.
        if (!FLongestLineBound || FLongestLineBound() > FCharCount)
            BreakLongLines(FLines, FCharCount);
        if (FMarks.Count() != FLines.Count())
            FMarks.AllocBy(FLines.Count());
        FStatesValid = 0;
        FStatesLines = FLines.Count();
        FCaret.setX(std::clamp(FCaret.x(), 0, FCharCount));
        FCaret.setY(std::clamp(FCaret.y(), 0, FLines.Count() - 1));
        FSel.Drop(FCaret);
        // The old undo records no longer match the text.
        FUndoList.Clear();
        FTopIndex = std::clamp(FTopIndex, 0, MaxTopIndex());
        ScrollToCaret();
        EnsureVisibleStates();
    } else if (FMarks.Count() != FLines.Count()) {
        FMarks.AllocBy(FLines.Count());
    }
    FAttached = Attached;
    // OnChange and a view change are sent for outside and own changes alike.
    if (OnChange)
        OnChange();
    ViewChanged();
}

void TFormatEditModel::ViewChanged()
{
    if (OnViewChange)
        OnViewChange();
}

void TFormatEditModel::SelectionChanged()
{
    if (OnSelectionChange)
        OnSelectionChange();
}

void TFormatEditModel::RecomputeLineStates(int From)
{
    if (FMarks.Count() != FLines.Count())
        FMarks.AllocBy(FLines.Count());
    // This only lowers the count of known states, never raises it; a negative From counts as 0.
    FStatesValid = std::min(FStatesValid, std::max(From, 0));
    FStatesLines = FLines.Count();
    EnsureVisibleStates();
}

// Called after a key edit. States from Y to the last line are recomputed at once. If Y lies beyond
// the known states, nothing is done, because those lines are computed later anyway.
void TFormatEditModel::LineStatesFrom(int Y)
{
    const int Removed = FStatesLines - FLines.Count();
    FStatesLines = FLines.Count();
    if (Y >= FStatesValid)
        return;
    // A line removed after Y moved a line without its state up into the
    // computed lines.
    if (Removed > 0)
        FStatesValid = std::max(Y + 1, FStatesValid - Removed);
    FHighlighter->LineOptions(&FLines, &FMarks, Y, FLines.Count() - 1, false);
}

void TFormatEditModel::EnsureLineStates(int Last)
{
    // Lines may have been removed since the count was set.
    FStatesValid = std::min(FStatesValid, FLines.Count());
    Last = std::min(Last, FLines.Count() - 1);
    if (Last < FStatesValid)
        return;
    // The highlighter writes into FMarks, so it must have one entry per line before LineOptions
    // runs.
    if (FMarks.Count() != FLines.Count())
        FMarks.AllocBy(FLines.Count());
    FHighlighter->LineOptions(&FLines, &FMarks, FStatesValid, Last, true);
    FStatesValid = Last + 1;
}

void TFormatEditModel::EnsureVisibleStates()
{
    // The lines a page or two of scrolling will show are ready at once.
    constexpr int LinesAhead = 256;
    EnsureLineStates(FTopIndex + FShowItems + LinesAhead);
    if (FStatesValid < FLines.Count())
        ExtendStatesWhenIdle();
}

void TFormatEditModel::ExtendStatesWhenIdle()
{
    // A zero-interval timer runs when the event loop has nothing else to do. Each tick computes
    // 2048 more lines and stops once all are known. The timer is made once and restarted only when
    // idle.
    constexpr int LinesPerStep = 2048;
    if (!FIdleStates) {
        FIdleStates = std::make_unique<QTimer>();
        FIdleStates->setInterval(0);
        FIdleStates->callOnTimeout([this] {
            EnsureLineStates(FStatesValid + LinesPerStep - 1);
            if (FStatesValid >= FLines.Count())
                FIdleStates->stop();
        });
    }
    if (!FIdleStates->isActive())
        FIdleStates->start();
}

// States after Y are recomputed only when the typed or removed character, or a character at X - 1,
// X or X + 1, matters to the highlighter's line format. Plain text edits leave later states alone.
void TFormatEditModel::LineEdited(int Y, int X, QChar Ch)
{
    const QString Line = FLines.Strings(Y);
    const auto Formats = [&](int i) { return i >= 0 && i < Line.size() && FHighlighter->LineFormat(Line[i]); };
    if (FHighlighter->LineFormat(Ch) || Formats(X - 1) || Formats(X) || Formats(X + 1))
        LineStatesFrom(Y);
}

// Offsets count CR LF as two, so LineEnd + 1 falls between CR and LF and moves back to LineEnd.
// For lines "ab" and "c", 3 becomes 2 and 4 stays 4, the start of "c".
int TFormatEditModel::SnapOffset(int Offset) const
{
    int LineStart = 0;
    for (int Y = 0; Y < FLines.Count(); ++Y) {
        const int LineEnd = LineStart + int(FLines.Strings(Y).size());
        if (Offset <= LineEnd)
            return Offset;
        if (Offset == LineEnd + 1)
            return LineEnd;
        LineStart = LineEnd + 2;
    }
    return Offset;
}

int TFormatEditModel::ClampInsertOffset(int Pos) const
{
    const int Length = LinesTextLength(FLines);
    // The end of the text, Length, becomes the end of the last line, two before it.
    int P = std::min(std::max(Pos, 0), Length);
    if (P == Length)
        P -= 2;
    return std::max(0, SnapOffset(P));
}

// Columns past the line end count as further offsets. For "ab" at offset 0, (5,0) gives 5, beyond
// offset 4 where the next line starts.
int TFormatEditModel::DropOffset(QPoint Cp) const
{
    const QPoint P = ClampToLine(Cp);
    return PointToOffset(FLines, P) + Cp.x() - P.x();
}

QPoint TFormatEditModel::ClampToLine(QPoint P) const
{
    // A row outside the text clamps the column to 0.
    const int Length = P.y() >= 0 && P.y() < FLines.Count() ? int(FLines.Strings(P.y()).size()) : 0;
    return QPoint(std::clamp(P.x(), 0, Length), P.y());
}

int TFormatEditModel::FindText(const QString &SearchStr, int StartPos, int Length) const
{
    const int Total = LinesTextLength(FLines);
    if (SearchStr.isEmpty() || StartPos < 0 || Length <= 0 || StartPos >= Total)
        return -1;
    // The sum is taken in 64 bits so that a large Length cannot overflow.
    const qint64 RangeEnd = std::min<qint64>(qint64(StartPos) + Length, Total);
    const QString Wanted = UpperAscii(SearchStr);
    int LineStart = 0;
    for (int Y = 0; Y < FLines.Count() && LineStart < RangeEnd; ++Y) {
        const QString Line = FLines.Strings(Y);
        const int LineEnd = LineStart + int(Line.size());
        if (LineEnd > StartPos) {
            const int From = std::max(StartPos - LineStart, 0);
            const int To = int(std::min<qint64>(RangeEnd - LineStart, Line.size()));
            if (To - From >= Wanted.size()) {
                const qsizetype Hit = UpperAscii(QStringView(Line).mid(From, To - From)).indexOf(Wanted);
                if (Hit >= 0)
                    return LineStart + From + int(Hit);
            }
        }
        LineStart = LineEnd + 2;
    }
    return -1;
}
