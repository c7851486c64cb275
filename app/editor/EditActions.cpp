/*
 * Carries out the editor's Ctrl+Shift line commands on a TRichEdit: LineCommandKeys reads which
 * command letters are down and RunLineCommands applies them. Each prefix command first widens the
 * selection to whole lines, then checks or edits the start of every line inside one QTextCursor
 * edit block, so each command is a single undo step. Afterwards the changed lines are selected
 * again, with the length adjusted by the prefix size times the line count.
 */
#include "app/editor/EditActions.h"

#include "platform/widgets/KeyState.h"
#include "platform/widgets/RichEdit.h"

#include <QKeyEvent>
#include <QTextCursor>

#include <algorithm>

namespace {

bool Held(const QKeyEvent &Event, int Key)
{
    // The pressed key or any key still down counts, so several letters held together give several
    // commands at once.
    return Event.key() == Key || KeyStateIsDown(Key);
}

// The widened selection: its lines and its extent.
struct TLineBlock {
    int FirstLine;
    int LastLine;
    int Start;
    int Length;

    int Count() const { return LastLine - FirstLine + 1; }
};

TLineBlock WidenedBlock(TRichEdit &Editor)
{
    WidenSelectionToLines(Editor);
    const int Start = Editor.SelStart();
    const int Length = Editor.SelLength();
    const int A = Editor.LineFromChar(Start);
    // After widening, Start plus Length is the end of the last line, so B is that line; min and
    // max keep the range ordered.
    const int B = Editor.LineFromChar(Start + Length);
    return {std::min(A, B), std::max(A, B), Start, Length};
}

}  // namespace

TLineCommandKeys LineCommandKeys(const QKeyEvent &Event)
{
    const Qt::KeyboardModifiers Modifiers = Event.modifiers();
    if (!Modifiers.testFlag(Qt::ControlModifier) || !Modifiers.testFlag(Qt::ShiftModifier))
        return {};
    return {Held(Event, Qt::Key_U), Held(Event, Qt::Key_I), Held(Event, Qt::Key_L), Held(Event, Qt::Key_R),
            Held(Event, Qt::Key_D)};
}

void WidenSelectionToLines(TRichEdit &Editor)
{
    const int S = Editor.SelStart();
    const int L = Editor.SelLength();
    const int A = Editor.LineFromChar(S);
    const int a = S - Editor.LineIndex(A);
    const int B = Editor.LineFromChar(S + L);
    const int b = S + L - Editor.LineIndex(B);
    const int t = Editor.LineLength(B) - b;
    Editor.SetSel(S - a, a + t + L);
}

bool RemoveLinePrefix(TRichEdit &Editor, const QString &Prefix)
{
    const TLineBlock Block = WidenedBlock(Editor);
    for (int Line = Block.FirstLine; Line <= Block.LastLine; ++Line) {
        // Every line is checked before anything is removed, so a mismatch leaves the text
        // untouched.
        if (!Editor.LineText(Line).startsWith(Prefix))
            return false;
    }
    QTextCursor Cursor(Editor.document());
    Cursor.beginEditBlock();
    for (int Line = Block.FirstLine; Line <= Block.LastLine; ++Line) {
        // LineIndex is asked again for each line because earlier removals have shifted the later
        // lines.
        Cursor.setPosition(Editor.LineIndex(Line));
        Cursor.setPosition(Editor.LineIndex(Line) + static_cast<int>(Prefix.size()), QTextCursor::KeepAnchor);
        Cursor.removeSelectedText();
    }
    Cursor.endEditBlock();
    // The block's start is the first line's start and does not move; the length drops by the
    // prefix once per line, so 3 lines and "  " take off 6.
    Editor.SetSel(Block.Start, Block.Length - static_cast<int>(Prefix.size()) * Block.Count());
    return true;
}

void InsertLinePrefix(TRichEdit &Editor, const QString &Prefix)
{
    const TLineBlock Block = WidenedBlock(Editor);
    QTextCursor Cursor(Editor.document());
    Cursor.beginEditBlock();
    for (int Line = Block.FirstLine; Line <= Block.LastLine; ++Line) {
        Cursor.setPosition(Editor.LineIndex(Line));
        Cursor.insertText(Prefix);
    }
    Cursor.endEditBlock();
    Editor.SetSel(Block.Start, Block.Length + static_cast<int>(Prefix.size()) * Block.Count());
}

QString ShortDateText(const QDate &Date)
{
    return Date.toString(QStringLiteral("dd.MM.yyyy"));
}

bool RunLineCommands(TRichEdit &Editor, const TLineCommandKeys &Keys, const QDate &Date)
{
    if (Editor.isReadOnly())
        return false;
    bool Handled = false;
    // PrefixBlock is false only when a removal was asked for and failed; the run then stops and
    // returns whether an earlier command ran.
    const auto PrefixBlock = [&](bool Remove, bool Insert, const QString &Prefix) {
        if (!Remove && !Insert)
            return true;
        if (Remove && !RemoveLinePrefix(Editor, Prefix))
            return false;
        if (Insert)
            InsertLinePrefix(Editor, Prefix);
        Handled = true;
        return true;
    };
    if (!PrefixBlock(Keys.Unindent, Keys.Indent, IndentPrefix))
        return Handled;
    if (!PrefixBlock(Keys.RemoveDash, Keys.AddDash, DashPrefix))
        return Handled;
    // The date replaces whatever is selected at this point.
    if (Keys.Date)
        Editor.SetSelText(ShortDateText(Date));
    return Handled;
}
