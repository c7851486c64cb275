#include "platform/rtf/Rtf.h"

#include "platform/rtf/RtfCodePage.h"
#include "platform/rtf/RtfDocumentBuilder.h"
#include "platform/rtf/RtfParser.h"
#include "platform/rtf/RtfPlainScanner.h"
#include "platform/rtf/RtfWriter.h"

#include <QStringDecoder>
#include <QTextDocument>

namespace {

bool IsRtf(const QByteArray &text)
{
    return text.startsWith("{\\rtf");
}

// Text that is no RTF, with its line ends as '\n'.
QString DecodePlainText(const QByteArray &bytes)
{
    QString text;
    if (auto encoding = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*encoding);
        text = decoder(bytes);
    } else {
        QStringDecoder utf8(QStringConverter::Utf8);
        text = utf8(bytes);
        if (utf8.hasError()) {
            text.clear();
            RtfTextDecoder ansi;
            ansi.Decode(bytes, text);
        }
    }
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

}  // namespace

bool ReadRtf(const QByteArray &rtf, QTextDocument *doc, QString *error)
{
    if (!doc) {
        if (error)
            *error = QStringLiteral("Es wurde kein Dokument zum Laden angegeben.");
        return false;
    }
    if (!IsRtf(rtf)) {
        doc->setPlainText(DecodePlainText(rtf));
        return true;
    }
    RtfDocumentBuilder builder(doc);
    return RtfParser(rtf, builder).Parse(error);
}

QByteArray WriteRtf(const QTextDocument &doc)
{
    return RtfWriter(doc).Write();
}

QString RtfToPlainText(const QByteArray &rtf)
{
    if (!IsRtf(rtf))
        return DecodePlainText(rtf).replace(u'\n', QLatin1String("\r\n"));
    return ScanRtfPlainText(rtf);
}
