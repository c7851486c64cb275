#pragma once

#include <QByteArrayView>
#include <QString>

// The plain text of an RTF document, exactly as the parser gives it to an
// RtfPlainText sink, read by a scanner of its own: it looks at sixteen bytes
// at a time to find the end of a run of text and to read a control word
// with its parameter, looks up only the words that can change the text,
// writes 7-bit text straight into the result and hands other runs to the
// decoder whole, follows only the state that decides what is text
// (destinations, hidden text, fonts' code pages, tables), skips ignorable
// groups by counting braces and reserves the result once. Returns an empty
// string when rtf has no RTF header, as the parser does.
QString ScanRtfPlainText(QByteArrayView rtf);
