/*
 * Turns a column-or-stream flag and its text into the private clipboard bytes and back, and puts
 * them on, or reads them from, MIME data and the system clipboard. Writing always puts the plain
 * text, with line feeds, beside the block. IsBlockPaste compares the two, so a block whose plain
 * text was replaced afterwards pastes as a stream.
 */
#include "viewers/FormatClipboardBlock.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

QByteArray EncodeClipboardBlock(bool Block, const QString &Text)
{
    QByteArray Data;
    // One flag byte, two bytes per UTF-16 unit, and two more for the terminating NUL.
    Data.reserve(2 * Text.size() + 3);
    Data.append(static_cast<char>(Block ? 1 : 0));
    for (const QChar C : Text) {
        // Low byte first: U+00E9 gives E9 then 00.
        Data.append(static_cast<char>(C.unicode() & 0xFF));
        Data.append(static_cast<char>(C.unicode() >> 8));
    }
    Data.append(2, '\0');
    return Data;
}

bool DecodeClipboardBlock(const QByteArray &Data, bool &Block, QString &Text)
{
    if (Data.isEmpty())
        return false;
    Block = Data[0] != 0;
    Text.clear();
    // An odd last byte is ignored, and the first NUL unit ends the text, so nothing after it is
    // read.
    for (qsizetype i = 1; i + 1 < Data.size(); i += 2) {
        const char16_t C = static_cast<char16_t>(static_cast<quint8>(Data[i])
                                                 | (static_cast<quint8>(Data[i + 1]) << 8));
        if (C == 0)
            break;
        Text.append(QChar(C));
    }
    return true;
}

void SetClipboardBlock(QMimeData &Data, bool Block, const QString &Text)
{
    Data.setData(FormatEditBlockMimeType, EncodeClipboardBlock(Block, Text));
}

bool GetClipboardBlock(const QMimeData *Data, bool &Block, QString &Text)
{
    if (!Data || !Data->hasFormat(FormatEditBlockMimeType))
        return false;
    return DecodeClipboardBlock(Data->data(FormatEditBlockMimeType), Block, Text);
}

QString PlainClipboardText(const QString &Text)
{
    QString Plain = Text;
    return Plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

bool IsBlockPaste(const QMimeData *Data)
{
    bool Block = false;
    QString Text;
    // Both sides are reduced to line feeds, so block text with CR LF matches the plain text
    // written beside it.
    return GetClipboardBlock(Data, Block, Text) && Block && Data->hasText()
        && PlainClipboardText(Data->text()) == PlainClipboardText(Text);
}

bool SetClipboardBlock(bool Block, const QString &Text)
{
    QClipboard *Clipboard = QGuiApplication::clipboard();
    if (!Clipboard)
        return false;
    // setMimeData below hands ownership of this object to the clipboard.
    auto *Data = new QMimeData;
    Data->setText(PlainClipboardText(Text));
    SetClipboardBlock(*Data, Block, Text);
    Clipboard->setMimeData(Data);
    return true;
}

bool GetClipboardBlock(bool &Block, QString &Text)
{
    const QClipboard *Clipboard = QGuiApplication::clipboard();
    return Clipboard && GetClipboardBlock(Clipboard->mimeData(), Block, Text);
}
