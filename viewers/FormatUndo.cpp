/*
 * Keeps a text control's edit history as two stacks of TUndoObject records, each tagged with a
 * group number. AddChange pushes onto the undo stack and empties the redo stack; Undo moves the
 * newest group onto the redo stack, reversing each record through TakeBack, and Redo moves it back
 * and replays it through ApplyAgain. FUndoIndex is the number the next group will take, and
 * TrimUndo shifts all numbers down so at most FMaxUndo groups remain. UndoPoint's column is
 * 0-based in every helper below.
 */
#include "viewers/FormatUndo.h"

#include "platform/core/StringList.h"
#include "viewers/FormatUtils.h"

#include <algorithm>

namespace {

bool ValidLine(const TStringList &Lines, int Y)
{
    return Y >= 0 && Y < Lines.Count();
}

QString PadRight(const QString &S, int Width)
{
    return S.size() < Width ? S + QString(Width - S.size(), u' ') : S;
}

void InsertIntoLine(TStringList &Lines, QPoint P, const QString &S)
{
    // InsertStr and DeleteStr count from 1, hence the column plus one.
    if (ValidLine(Lines, P.y()))
        Lines.SetStrings(P.y(), InsertStr(Lines.Strings(P.y()), S, P.x() + 1));
}

void DeleteFromLine(TStringList &Lines, QPoint P, int Count)
{
    if (ValidLine(Lines, P.y()))
        Lines.SetStrings(P.y(), DeleteStr(Lines.Strings(P.y()), P.x() + 1, Count));
}

void ExchangeLine(TStringList &Lines, TUndoObject &Record)
{
    // The line and the record swap contents, so one call serves undo and redo: after undo the
    // record holds the edited line, which redo puts back.
    const int Y = Record.UndoPoint.y();
    if (!ValidLine(Lines, Y))
        return;
    const QString Before = Lines.Strings(Y);
    Lines.SetStrings(Y, Record.UndoString);
    Record.UndoString = Before;
}

void ExchangeText(TStringList &Lines, TUndoObject &Record)
{
    // The same exchange for the whole text, used by ufReplace records.
    const QString Before = Lines.Text();
    Lines.SetText(Record.UndoString);
    Record.UndoString = Before;
}

// Puts the rows of a block back at column P.x, one per line from P.y.
void InsertBlock(TStringList &Lines, const TUndoObject &Record)
{
    const QPoint P = Record.UndoPoint;
    const QStringList Rows = SplitBlockRows(Record.UndoString);
    Lines.BeginUpdate();
    for (int k = 0; k < Rows.size(); ++k) {
        const int Y = P.y() + k;
        if (!ValidLine(Lines, Y))
            continue;
        // Padding lets a row land at its column on a shorter line: "ab" with P.x 4 becomes "ab  "
        // and the row goes in at index 5; TrimRightBlanks then drops padding left with nothing
        // after it.
        const QString Line = PadRight(Lines.Strings(Y), P.x());
        Lines.SetStrings(Y, TrimRightBlanks(InsertStr(Line, Rows[k], P.x() + 1)));
    }
    Lines.EndUpdate();
}

// Removes the rows of a block from column P.x, one per line from P.y.
void DeleteBlock(TStringList &Lines, const TUndoObject &Record)
{
    const QPoint P = Record.UndoPoint;
    const QStringList Rows = SplitBlockRows(Record.UndoString);
    Lines.BeginUpdate();
    for (int k = 0; k < Rows.size(); ++k) {
        const int Y = P.y() + k;
        if (!ValidLine(Lines, Y))
            continue;
        // Each line loses exactly as many characters as its row holds, starting at the block's
        // column.
        const QString Line = DeleteStr(Lines.Strings(Y), P.x() + 1, static_cast<int>(Rows[k].size()));
        Lines.SetStrings(Y, TrimRightBlanks(Line));
    }
    Lines.EndUpdate();
}

void InsertStream(TStringList &Lines, const TUndoObject &Record)
{
    // Stream records are found by their offset in the CR LF joined text, so one record may span
    // several lines.
    ReplaceLinesText(Lines, PointToOffset(Lines, Record.UndoPoint), 0, Record.UndoString);
}

void DeleteStream(TStringList &Lines, const TUndoObject &Record)
{
    ReplaceLinesText(Lines, PointToOffset(Lines, Record.UndoPoint),
                     static_cast<int>(Record.UndoString.size()), QString());
}

}  // namespace

TUndoObject::TUndoObject(const QString &UndoString, QPoint UndoPoint, QPoint UndoCaret,
                         quint8 UndoFlag, bool UndoBlock, int UndoIndex)
    : UndoString(UndoString), UndoPoint(UndoPoint), UndoCaret(UndoCaret), UndoFlag(UndoFlag),
      UndoBlock(UndoBlock), UndoIndex(UndoIndex)
{
}

TUndoList::TUndoList() = default;

TUndoList::~TUndoList() = default;

void TUndoList::Clear()
{
    FUndoObjects.clear();
    FRedoObjects.clear();
    FUndoIndex = 0;
}

void TUndoList::BeginAddChange()
{
    FCountUndoIndex = false;
}

void TUndoList::EndAddChange()
{
    FCountUndoIndex = true;
    // Only a group that received a record takes up a number.
    if (!FUndoObjects.empty() && FUndoObjects.back()->UndoIndex == FUndoIndex) {
        // A group begun with the counter at 3 that received records ends with it at 4; an empty
        // group leaves it at 3.
        ++FUndoIndex;
        TrimUndo();
    }
}

void TUndoList::AddChange(const QString &UndoString, QPoint UndoPoint, QPoint UndoCaret,
                          quint8 UndoFlag, bool UndoBlock)
{
    FRedoObjects.clear();
    FUndoObjects.push_back(std::make_unique<TUndoObject>(UndoString, UndoPoint, UndoCaret, UndoFlag,
                                                         UndoBlock, FUndoIndex));
    // Inside a group the counter stays put, so every record added shares one number until
    // EndAddChange.
    if (FCountUndoIndex) {
        ++FUndoIndex;
        TrimUndo();
    }
}

void TUndoList::DelChange()
{
    // Only the record goes; the group counter is not moved back.
    if (!FUndoObjects.empty())
        FUndoObjects.pop_back();
}

QPoint TUndoList::Undo(TStringList &Lines, QPoint Caret)
{
    if (FUndoObjects.empty())
        return Caret;
    const int Group = FUndoObjects.back()->UndoIndex;
    // Records leave newest first, so the changes are taken back in reverse order and Caret ends as
    // the one noted by the group's oldest record.
    while (!FUndoObjects.empty() && FUndoObjects.back()->UndoIndex == Group) {
        FRedoObjects.push_back(std::move(FUndoObjects.back()));
        FUndoObjects.pop_back();
        TUndoObject &Record = *FRedoObjects.back();
        TakeBack(Lines, Record);
        Caret = Record.UndoCaret;
    }
    // The next edit takes the number after the newest remaining group: with groups 0, 1 and 2,
    // undoing 2 sets the counter to 2.
    FUndoIndex = NextIndex();
    return Caret;
}

QPoint TUndoList::Redo(TStringList &Lines, QPoint Caret)
{
    if (FRedoObjects.empty())
        return Caret;
    const int Group = FRedoObjects.back()->UndoIndex;
    // The redone group takes the next free number, so that the next edit
    // starts a group of its own.
    const int Number = NextIndex();
    // Undo pushed a group's newest record first, so the oldest comes off the redo stack first and
    // the changes are replayed in their original order.
    while (!FRedoObjects.empty() && FRedoObjects.back()->UndoIndex == Group) {
        FUndoObjects.push_back(std::move(FRedoObjects.back()));
        FRedoObjects.pop_back();
        TUndoObject &Record = *FUndoObjects.back();
        Record.UndoIndex = Number;
        ApplyAgain(Lines, Record);
        Caret = Record.UndoCaret;
    }
    FUndoIndex = Number + 1;
    TrimUndo();
    return Caret;
}

const TUndoObject *TUndoList::GetUndoItem(int Index) const
{
    if (Index < 0 || Index >= UndoCount())
        return nullptr;
    return FUndoObjects[static_cast<std::size_t>(Index)].get();
}

const TUndoObject *TUndoList::GetRedoItem(int Index) const
{
    if (Index < 0 || Index >= RedoCount())
        return nullptr;
    return FRedoObjects[static_cast<std::size_t>(Index)].get();
}

void TUndoList::SetMaxUndo(int Value)
{
    if (Value == FMaxUndo || Value < 1)
        return;
    FMaxUndo = Value;
    TrimUndo();
}

void TUndoList::TrimUndo()
{
    // Example with FMaxUndo 99 and FUndoIndex 101: D is 2, every record's number drops by 2,
    // groups 0 and 1 fall below zero and are erased, and the counter becomes 99.
    if (FUndoIndex <= FMaxUndo)
        return;
    const int D = FUndoIndex - FMaxUndo;
    for (std::unique_ptr<TUndoObject> &Record : FUndoObjects)
        Record->UndoIndex -= D;
    std::erase_if(FUndoObjects, [](const std::unique_ptr<TUndoObject> &Record) {
        return Record->UndoIndex < 0;
    });
    FUndoIndex -= D;
}

int TUndoList::NextIndex() const
{
    return FUndoObjects.empty() ? 0 : FUndoObjects.back()->UndoIndex + 1;
}

void TUndoList::TakeBack(TStringList &Lines, TUndoObject &Record)
{
    const int Length = static_cast<int>(Record.UndoString.size());
    // Each flag is reversed by its opposite: an insert is removed, a delete is put back, and the
    // replace kinds swap the saved text in again; unknown flags change nothing.
    switch (Record.UndoFlag) {
    case ufLineInsert:
        DeleteFromLine(Lines, Record.UndoPoint, Length);
        break;
    case ufLineDelete:
        InsertIntoLine(Lines, Record.UndoPoint, Record.UndoString);
        break;
    case ufLineReplace:
        ExchangeLine(Lines, Record);
        break;
    case ufInsert:
        Record.UndoBlock ? DeleteBlock(Lines, Record) : DeleteStream(Lines, Record);
        break;
    case ufDelete:
        Record.UndoBlock ? InsertBlock(Lines, Record) : InsertStream(Lines, Record);
        break;
    case ufReplace:
        ExchangeText(Lines, Record);
        break;
    default:
        break;
    }
}

void TUndoList::ApplyAgain(TStringList &Lines, TUndoObject &Record)
{
    const int Length = static_cast<int>(Record.UndoString.size());
    // Mirrors TakeBack the right way round; the replace kinds swap once more, restoring the text
    // the change left.
    switch (Record.UndoFlag) {
    case ufLineInsert:
        InsertIntoLine(Lines, Record.UndoPoint, Record.UndoString);
        break;
    case ufLineDelete:
        DeleteFromLine(Lines, Record.UndoPoint, Length);
        break;
    case ufLineReplace:
        ExchangeLine(Lines, Record);
        break;
    case ufInsert:
        Record.UndoBlock ? InsertBlock(Lines, Record) : InsertStream(Lines, Record);
        break;
    case ufDelete:
        Record.UndoBlock ? DeleteBlock(Lines, Record) : DeleteStream(Lines, Record);
        break;
    case ufReplace:
        ExchangeText(Lines, Record);
        break;
    default:
        break;
    }
}
