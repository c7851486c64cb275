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

// doc as 7-bit ASCII RTF. Reading the result and writing it again gives
// the same bytes.
QByteArray WriteRtf(const QTextDocument &doc);

// The plain text of rtf without building a document: paragraphs and table
// rows are lines joined with CR LF, the cells of a row are joined with tabs.
QString RtfToPlainText(const QByteArray &rtf);
