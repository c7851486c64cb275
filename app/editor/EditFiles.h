#pragma once

#include <QString>
#include <QStringList>

class QTextDocument;
class TPrinter;
class TRichEdit;

// Import, export and printing of the body in the entry editor.

// The filters of the import dialog (all bodies, text, rich text) and of the
// export dialog (text, rich text).
QStringList ImportFilters();
QStringList ExportFilters();
// The export filters by their 1-based index.
constexpr int ExportAsText = 1;
constexpr int ExportAsRtf = 2;

// The name that an export with FilterIndex writes: FileName with the
// extension of its last path part replaced by ".rtf" for the RTF filter and
// by ".txt" for any other; a name without extension (or whose only dot
// begins it, as in ".notiz") gets it appended.
QString ExportFileName(const QString &FileName, int FilterIndex);

// Replaces the editor's content with the file: RTF as formatted text, any
// other content as plain text (a byte-order mark, else UTF-8, else
// Windows-1252). Undo brings the previous content back. Raises EInOutError
// when the file cannot be read and EReadError when its RTF cannot be read;
// the editor then keeps its content.
void ImportBodyFile(TRichEdit &Editor, const QString &FileName);

// The editor's paragraphs as plain text, each ended by "\n"; pictures are
// left out.
QString BodyPlainText(const QTextDocument &Document);

// Writes the whole body (rows still going in first) to FileName as UTF-8
// plain text (ExportAsText) or as RTF (ExportAsRtf). The file is replaced
// whole or not at all, and keeps its mode; a new file gets the usual mode.
// EInOutError when it cannot be written.
void ExportBodyFile(TRichEdit &Editor, const QString &FileName, int FilterIndex);

// Prints the whole body on Printer with the application's title as the
// document's name.
void PrintBody(TRichEdit &Editor, TPrinter &Printer);
