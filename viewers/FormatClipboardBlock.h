#pragma once

#include <QByteArray>
#include <QString>

class QMimeData;

// The text control's private clipboard format: one flag byte (1 for a
// column block, 0 for a stream), the text in UTF-16 little-endian with CR LF
// line breaks and a terminating NUL character. The plain text beside it is
// the same text with line feeds.
inline const QString FormatEditBlockMimeType = QStringLiteral("application/x-formatedit-block");

QByteArray EncodeClipboardBlock(bool Block, const QString &Text);
// Reads a block: the text runs to the first NUL or the end of the data. A
// block without even its flag byte is refused (false).
bool DecodeClipboardBlock(const QByteArray &Data, bool &Block, QString &Text);

// Text with its CR LF line breaks as single line feeds, as plain text goes
// to the clipboard for other programs.
QString PlainClipboardText(const QString &Text);

// Adds the block to Data, next to the plain text the caller put there.
void SetClipboardBlock(QMimeData &Data, bool Block, const QString &Text);
// Reads the block of Data; false when there is none or it is damaged.
bool GetClipboardBlock(const QMimeData *Data, bool &Block, QString &Text);
// True when Data is to be pasted as a column block: it holds a block with
// the flag set whose text equals the plain text, line breaks aside. Anything else,
// such as a block whose plain text another program has since replaced, is
// pasted as a stream.
bool IsBlockPaste(const QMimeData *Data);

// The same on the system clipboard. SetClipboardBlock puts Text as plain
// text (with line feeds) and the block there together.
bool SetClipboardBlock(bool Block, const QString &Text);
bool GetClipboardBlock(bool &Block, QString &Text);
