#pragma once

#include <QDate>
#include <QString>

class QKeyEvent;
class TRichEdit;

// The entry editor's keyboard line commands, held with Ctrl and Shift:
//   U  removes two leading blanks from every line of the selection,
//   I  inserts two blanks at the start of every line of the selection,
//   L  removes a leading "- " from every line of the selection,
//   R  inserts "- " at the start of every line of the selection,
//   D  replaces the selection with the calendar's date.
// The selection is first widened to whole lines; a line is a paragraph.

inline const QString IndentPrefix = QStringLiteral("  ");
inline const QString DashPrefix = QStringLiteral("- ");

// The command keys held with a key press that has Ctrl and Shift: the
// pressed key itself and any other letter still held down.
struct TLineCommandKeys {
    bool Unindent = false;
    bool Indent = false;
    bool RemoveDash = false;
    bool AddDash = false;
    bool Date = false;
};

// All false unless Ctrl and Shift are held.
TLineCommandKeys LineCommandKeys(const QKeyEvent &Event);

// Widens the selection to the whole lines it touches: from the start of its
// first line to the end of its last, where a selection that ends at the
// start of a line takes that line in.
void WidenSelectionToLines(TRichEdit &Editor);

// Widens the selection, then removes Prefix from the start of every line
// of it and keeps those lines selected. When one line does not begin with
// Prefix no line is changed, the selection stays widened and the result is
// false.
bool RemoveLinePrefix(TRichEdit &Editor, const QString &Prefix);
// Widens the selection, inserts Prefix at the start of every line of it
// and keeps those lines selected.
void InsertLinePrefix(TRichEdit &Editor, const QString &Prefix);

// A date as the program writes it: "dd.MM.yyyy".
QString ShortDateText(const QDate &Date);

// Runs the commands of Keys on Editor in the order unindent, indent, dash
// removal, dash insertion, date; removal before insertion when both keys
// are held. A failing removal ends the run. The result tells whether the
// key press is used up: true once a prefix command has run; the date alone
// leaves the key to the focused control. A read-only editor is left as it
// is, and the result is then false.
bool RunLineCommands(TRichEdit &Editor, const TLineCommandKeys &Keys, const QDate &Date);
