#pragma once

#include "library/core/Lists.h"
#include "viewers/FormatEditSelection.h"
#include "viewers/FormatHighlighter.h"
#include "viewers/FormatUndo.h"

#include <QPoint>
#include <QString>

#include <functional>
#include <memory>

class QTimer;
class TStringList;

// The text control without its window: the lines (owned by the caller),
// one marks word per line, the caret, the selection, the undo list, the
// view's first line and column, and every editing operation and key. The
// window paints what it holds and passes it the user's input.
//
// Marks word bits: 0 the user mark, 1 the marked line, 2 and 3 free for
// the owner; the highlighter keeps its line state in bits 4 and up and 31.
class TFormatEditModel {
public:
    static constexpr int MinCharCount = 1024;

    explicit TFormatEditModel(TStringList &Lines);
    ~TFormatEditModel();
    TFormatEditModel(const TFormatEditModel &) = delete;
    TFormatEditModel &operator=(const TFormatEditModel &) = delete;

    // Events: OnChange after every change of the lines, OnSelectionChange
    // when the caret or the selection may have moved, OnMark when a mark bit
    // changed, OnViewChange when the window must repaint and recount its
    // scroll bars.
    std::function<void()> OnChange;
    std::function<void()> OnSelectionChange;
    std::function<void()> OnMark;
    std::function<void()> OnViewChange;

    TStringList &Lines() { return FLines; }
    const TStringList &Lines() const { return FLines; }
    const TIntegerList &Marks() const { return FMarks; }
    TIntegerList &Marks() { return FMarks; }
    TUndoList &UndoList() { return FUndoList; }
    TFormatHighlighter &Highlighter() const { return *FHighlighter; }
    // Takes over the highlighter; the line states stay until the next
    // outside change or edit recomputes them.
    void SetHighlighter(std::unique_ptr<TFormatHighlighter> Value);

    // Where the lines can tell how long their longest line may be without
    // making strings of them (the control's compact lines can), an outside
    // change looks for lines to break only when that bound is over
    // CharCount.
    void SetLongestLineBound(std::function<qsizetype()> Value) { FLongestLineBound = std::move(Value); }

    int CharCount() const { return FCharCount; }
    // Never below MinCharCount.
    void SetCharCount(int Value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }

    // The view: first visible column and line, whole columns and rows shown.
    int LeftIndex() const { return FLeftIndex; }
    int TopIndex() const { return FTopIndex; }
    int ShowChars() const { return FShowChars; }
    int ShowItems() const { return FShowItems; }
    void SetViewSize(int ShowChars, int ShowItems);
    // Clamped into the scroll ranges; true when the value changed.
    bool SetLeftIndex(int Value);
    bool SetTopIndex(int Value);
    int MaxLeftIndex() const;
    int MaxTopIndex() const;
    // Scrolls minimally so that the caret is visible; true when it scrolled.
    bool ScrollToCaret();

    QPoint Caret() const { return FCaret; }
    // The caret: a column from 0 to CharCount on an existing line; other
    // values are ignored. The selection stays.
    void SetCaret(QPoint Value);
    const TEditSelection &Selection() const { return FSel; }
    bool Selected() const { return FSel.Selected(); }
    bool SelBlock() const { return FSel.Block; }
    QPoint BlockStart() const;
    QPoint BlockEnd() const;
    QString SelText() const { return FSel.Text(FLines); }
    // The linear offset of the selection's start, or of the caret.
    int SelStart() const;
    int SelLength() const;
    void SetSelStart(int Value);
    void SetSelLength(int Value);
    // Selects from FromPoint to ToPoint as a stream (positions clamped to
    // the lines and 0 .. CharCount); the caret goes to ToPoint.
    void SelectBlock(QPoint FromPoint, QPoint ToPoint);
    void SelectAll();
    // Replaces the selection by the given one as it is (the mouse).
    void SetSelection(QPoint FromPoint, QPoint ToPoint, bool Block);
    void DropSelection();

    QString Text() const;
    void SetText(const QString &Value);
    bool IsTextEmpty() const;
    QString TextLine(int Index) const;
    int PointToPos(QPoint P) const;
    QPoint PosToPoint(int Pos) const;
    bool GetMarks(int Index, int Bit) const;
    // Bits 0 to 3 only.
    void SetMarks(int Index, int Bit, bool Value);
    void ToggleUserMark(int Index);

    // Editing. DeleteSelText, CopySelText and MoveSelText refuse in
    // read-only mode; the others are for the owner and always edit.
    bool CanUndo() const { return FUndoList.CanUndo(); }
    bool CanRedo() const { return FUndoList.CanRedo(); }
    void Undo();
    void Redo();
    void DeleteSelText();
    void SetSelText(const QString &Value);
    void CopySelText(QPoint Cp);
    void MoveSelText(QPoint Cp);
    // Inserts Text at the caret as a block or a stream (a paste); refused in
    // read-only mode.
    void InsertAtCaret(const QString &Text, bool Block);
    void InsertText(const QString &Str, int Pos);
    void DeleteText(int Pos, int Len);
    void InsertLineText(const QString &Str, int X, int Y);
    void DeleteLineText(int X, int Y, int Len);
    void SetTextLine(int Index, const QString &Value);
    // Flag false brackets the control's own operations into one undo group;
    // flag true brackets direct changes of the lines into one outside change.
    void BeginUpdate(bool Flag);
    void EndUpdate(bool Flag);
    // Empties the text: one empty line, no undo.
    void New();

    // The line states are computed from the first line on as far as they
    // are needed: through the lines shown and a few screens beyond, further
    // while the program is idle, and through Last here (printing asks for
    // all). Lines from LineStatesValid on still wait for theirs.
    void EnsureLineStates(int Last);
    int LineStatesValid() const { return FStatesValid; }

    // Before the lines are loaded from a file: view, caret and selection
    // reset.
    void LinesLoading();
    // The lines' change event.
    void LinesChange();

    // The keyboard. Key is a Qt::Key; true when the key was handled.
    bool KeyDown(int Key, Qt::KeyboardModifiers Modifiers);
    // A typed character; false when it was refused.
    bool KeyPress(QChar Key, Qt::KeyboardModifiers Modifiers);

    // The offset of the first occurrence of SearchStr in the Length
    // characters from StartPos (a hit lies inside the range and on one
    // line), comparing the letters a to z without case; -1 for none.
    int FindText(const QString &SearchStr, int StartPos, int Length) const;

private:
    friend class TEditFrame;

    void ViewChanged();
    void SelectionChanged();
    // The lines from From on were replaced: their states are recomputed as
    // far as they are needed.
    void RecomputeLineStates(int From);
    // An edit at the caret changed line Y, and may have inserted a line
    // after it or removed one: the states from Y on are brought up to date
    // where they were computed, stopping where they agree again.
    void LineStatesFrom(int Y);
    void EnsureVisibleStates();
    void ExtendStatesWhenIdle();
    // Line Y was edited at column X by typing or removing Ch: recomputes
    // the states below when Ch or a character next to X can open or close
    // a construct (typing or removing a letter can join or split "(*").
    void LineEdited(int Y, int X, QChar Ch);
    // An offset moved off the middle of a CR LF, back before the CR.
    int SnapOffset(int Offset) const;
    // An offset for inserting: at most before the final line break.
    int ClampInsertOffset(int Pos) const;
    // The point clamped to the length of its line.
    QPoint ClampToLine(QPoint P) const;
    // The offset of a drop point, counting columns past its line's end as
    // if the line were filled with blanks up to it.
    int DropOffset(QPoint Cp) const;

    void KeyCtrl(int Key);
    void KeyShift(int Key);
    bool KeyPlain(int Key);
    void KeyReturn();
    void KeyBackspace();
    void KeyDelete();
    void KeyIndent(bool Indent);

    TStringList &FLines;
    TIntegerList FMarks;
    TUndoList FUndoList;
    std::unique_ptr<TFormatHighlighter> FHighlighter;
    std::function<qsizetype()> FLongestLineBound;
    TEditSelection FSel;
    QPoint FCaret;
    int FCharCount = MinCharCount;
    int FLeftIndex = 0;
    int FTopIndex = 0;
    int FShowChars = 1;
    int FShowItems = 1;
    bool FReadOnly = false;
    // False while the control edits the lines itself, so that its own
    // changes are not handled as outside changes.
    bool FUpdate = true;
    bool FAttached = true;
    // Lines 0 to FStatesValid - 1 hold their right states; FStatesLines is
    // the line count those lines were counted in.
    int FStatesValid = 0;
    int FStatesLines = 0;
    std::unique_ptr<QTimer> FIdleStates;
};
