#pragma once

#include <QByteArrayView>
#include <QString>

// The plain text of an RTF document, exactly as the parser gives it to an
// RtfPlainText sink, read by a scanner of its own: it finds the next
// control character with a table, hands runs of plain bytes to the decoder
// whole, follows only the state that decides what is text (destinations,
// hidden text, fonts' code pages, tables), skips ignorable groups by
// counting braces and reserves the result once. Returns an empty string
// when rtf has no RTF header, as the parser does.
QString ScanRtfPlainText(QByteArrayView rtf);
