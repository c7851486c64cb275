#pragma once

#include <QString>

class QTextDocument;

// Test views of a QTextDocument.
namespace RtfDump {

// The structure and main formatting of a document as readable text: one
// line per block with its paragraph format, one per run with its text and
// character format, tables with their cells, pictures with kind and size.
QString Dump(const QTextDocument &doc);

// The plain text of a document laid out as RtfToPlainText lays out RTF:
// blocks and table rows are lines joined with CR LF, cells joined by tabs.
QString PlainText(const QTextDocument &doc);

}  // namespace RtfDump
