#pragma once

#include "platform/core/Classes.h"

#include <QPoint>
#include <QString>

#include <memory>
#include <vector>

class TStringList;

// The kinds of change an undo record describes (its UndoFlag).
enum TUndoFlag : quint8 {
    ufInsert = 1,       // UndoString was inserted at UndoPoint (stream or block)
    ufDelete = 2,       // UndoString was deleted at UndoPoint (stream or block)
    ufReplace = 4,      // the whole text was UndoString before the change
    ufLine = 8,         // combined with the three above: within one line
    ufLineInsert = 9,   // UndoString was inserted into line UndoPoint.y before column UndoPoint.x
    ufLineDelete = 10,  // UndoString was deleted from line UndoPoint.y at column UndoPoint.x
    ufLineReplace = 12  // line UndoPoint.y was UndoString before the change
};

// One recorded change of the text's lines. A block record's UndoString
// holds CR LF separated rows that lie on consecutive lines from
// UndoPoint.y, all at column UndoPoint.x.
class TUndoObject : public TObject {
public:
    TUndoObject(const QString &UndoString, QPoint UndoPoint, QPoint UndoCaret, quint8 UndoFlag,
                bool UndoBlock, int UndoIndex);

    QString UndoString;
    QPoint UndoPoint;
    // The caret before the change.
    QPoint UndoCaret;
    quint8 UndoFlag;
    bool UndoBlock;
    // The number of the group the record belongs to.
    int UndoIndex;
};

// Undo and redo of a text control's edits. Records are grouped: one Undo
// takes back a whole group, one Redo applies it again. Group numbers are
// dense: only a group that received a record takes a number, and the list
// keeps at most MaxUndo groups, dropping the oldest.
class TUndoList : public TObject {
public:
    TUndoList();
    ~TUndoList() override;
    TUndoList(const TUndoList &) = delete;
    TUndoList &operator=(const TUndoList &) = delete;

    void Clear();
    // The records added until EndAddChange form one group. Begin and End
    // do not nest: the first EndAddChange closes the group.
    void BeginAddChange();
    void EndAddChange();
    // Records a change and forgets everything that could be redone. Outside
    // BeginAddChange .. EndAddChange the record is a group of its own.
    void AddChange(const QString &UndoString, QPoint UndoPoint, QPoint UndoCaret, quint8 UndoFlag,
                   bool UndoBlock);
    // Forgets the newest undo record.
    void DelChange();
    // Takes back the newest group on Lines and gives the caret from before
    // its first change; Caret is left as it is when nothing can be undone.
    QPoint Undo(TStringList &Lines, QPoint Caret = QPoint());
    // Applies the newest undone group again and gives the caret its first
    // record noted; Caret when nothing can be redone.
    QPoint Redo(TStringList &Lines, QPoint Caret = QPoint());

    // The record at Index (0 = oldest); none outside 0 .. Count-1.
    const TUndoObject *GetUndoItem(int Index) const;
    const TUndoObject *GetRedoItem(int Index) const;
    const TUndoObject *UndoItem(int Index) const { return GetUndoItem(Index); }
    const TUndoObject *RedoItem(int Index) const { return GetRedoItem(Index); }
    int UndoCount() const { return static_cast<int>(FUndoObjects.size()); }
    int RedoCount() const { return static_cast<int>(FRedoObjects.size()); }
    bool CanUndo() const { return UndoCount() > 0; }
    bool CanRedo() const { return RedoCount() > 0; }

    int MaxUndo() const { return FMaxUndo; }
    // A value of 1 or more that differs is stored and the oldest groups
    // beyond it are dropped; other values are ignored.
    void SetMaxUndo(int Value);

private:
    using TRecords = std::vector<std::unique_ptr<TUndoObject>>;

    void TrimUndo();
    // The group number that follows the newest undo record.
    int NextIndex() const;
    static void TakeBack(TStringList &Lines, TUndoObject &Record);
    static void ApplyAgain(TStringList &Lines, TUndoObject &Record);

    int FMaxUndo = 99;
    int FUndoIndex = 0;
    bool FCountUndoIndex = true;
    TRecords FUndoObjects;
    TRecords FRedoObjects;
};
