#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

// The rich text of the entry bodies: RTF as the Windows rich edit control
// reads and writes it ("{\rtf1\ansi\ansicpg1252\deff0...").

// Replaces the content of doc with the document rtf holds. Text that does
// not begin with "{\rtf" is loaded as plain text (UTF-8 or UTF-16 by its
// byte-order mark, else UTF-8, else Windows-1252). Returns false, with a
// German message in *error, only for input it cannot read at all; doc is
// then left as it was.
bool ReadRtf(const QByteArray &rtf, QTextDocument *doc, QString *error = nullptr);

// As ReadRtf, but a long table goes into the document piece by piece:
// what comes before it and its first piece now, the rest of it and all
// that follows by InsertPendingRtf, in the same order.
bool ReadRtfInPieces(const QByteArray &rtf, QTextDocument *doc, QString *error = nullptr);
// Whether content of ReadRtfInPieces waits to be inserted into doc.
bool HasPendingRtf(const QTextDocument &doc);
// Where in doc the waiting content goes in, -1 when none waits. Edits
// before it move it on; an edit there goes before the waiting content.
int PendingRtfPosition(const QTextDocument &doc);
// Inserts waiting content for some milliseconds; returns whether more
// waits. Nothing of it goes into the undo history.
bool InsertPendingRtf(QTextDocument *doc);
// Inserts all waiting content, or forgets it (when doc gets other content).
void FinishPendingRtf(QTextDocument *doc);
void DropPendingRtf(QTextDocument *doc);

// doc as 7-bit ASCII RTF, with all content that waits to be inserted
// inserted first. Reading the result and writing it again gives
// the same bytes.
QByteArray WriteRtf(const QTextDocument &doc);

// The plain text of rtf without building a document: paragraphs and table
// rows are lines joined with CR LF, the cells of a row are joined with tabs.
QString RtfToPlainText(const QByteArray &rtf);
