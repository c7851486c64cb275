/*
 * Front end for the entry bodies' rich text. ReadRtf and ReadRtfInPieces run the parser into a
 * document builder, and text without the RTF header takes a plain-text path. When reading in
 * pieces leaves work over, the builder lives in an RtfPendingContent child of the document, found
 * by its object name. InsertPendingRtf runs it in slices and deletes it once nothing waits, and
 * WriteRtf finishes it before writing.
 */
#include "platform/rtf/Rtf.h"

#include "platform/rtf/RtfCodePage.h"
#include "platform/rtf/RtfDocumentBuilder.h"
#include "platform/rtf/RtfParser.h"
#include "platform/rtf/RtfPlainScanner.h"
#include "platform/rtf/RtfWriter.h"

#include <QStringDecoder>
#include <QTextDocument>

#include <memory>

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
        // Bytes that are not valid UTF-8 are decoded again from the start by the RTF text decoder
        // with its default code page.
        if (utf8.hasError()) {
            text.clear();
            RtfTextDecoder ansi;
            ansi.Decode(bytes, text);
        }
    }
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // "\r\n" is replaced first so it becomes one line end: "a\r\nb\rc" gives "a\nb\nc".
    text.replace(u'\r', u'\n');
    return text;
}

// The content of a document that waits to be inserted, with the builder
// that inserts it; a child of the document.
class RtfPendingContent : public QObject {
public:
    static constexpr const char *Name = "RtfPendingContent";

    // As a child of the document it dies with the document, and deleting it deletes the builder
    // too.
    RtfPendingContent(QTextDocument *doc, std::unique_ptr<RtfDocumentBuilder> builder)
        : QObject(doc), Builder(std::move(builder))
    {
        setObjectName(QLatin1String(Name));
    }

    std::unique_ptr<RtfDocumentBuilder> Builder;
};

RtfPendingContent *PendingOf(const QTextDocument &doc)
{
    return static_cast<RtfPendingContent *>(
        doc.findChild<QObject *>(QLatin1String(RtfPendingContent::Name), Qt::FindDirectChildrenOnly));
}

bool Read(const QByteArray &rtf, QTextDocument *doc, QString *error, bool inPieces)
{
    if (!doc) {
        if (error)
            *error = QStringLiteral("Es wurde kein Dokument zum Laden angegeben.");
        return false;
    }
    if (!IsRtf(rtf)) {
        DropPendingRtf(doc);
        doc->setPlainText(DecodePlainText(rtf));
        return true;
    }
    auto builder = std::make_unique<RtfDocumentBuilder>(doc);
    builder->SetDeferring(inPieces);
    // The old waiting content survives a failed parse; after a good one it is deleted before the
    // new one is attached, so a document never has two.
    RtfPendingContent *old = PendingOf(*doc);
    if (!RtfParser(rtf, *builder).Parse(error))
        return false;
    delete old;
    if (builder->Pending())
        new RtfPendingContent(doc, std::move(builder));
    return true;
}

}  // namespace

bool ReadRtf(const QByteArray &rtf, QTextDocument *doc, QString *error)
{
    return Read(rtf, doc, error, false);
}

bool ReadRtfInPieces(const QByteArray &rtf, QTextDocument *doc, QString *error)
{
    return Read(rtf, doc, error, true);
}

bool HasPendingRtf(const QTextDocument &doc)
{
    return PendingOf(doc) != nullptr;
}

int PendingRtfPosition(const QTextDocument &doc)
{
    const RtfPendingContent *pending = PendingOf(doc);
    return pending ? pending->Builder->Position() : -1;
}

bool InsertPendingRtf(QTextDocument *doc)
{
    RtfPendingContent *pending = PendingOf(*doc);
    if (!pending)
        return false;
    // Once nothing waits the holder is deleted, so HasPendingRtf turns false and later calls
    // return false at once.
    if (pending->Builder->InsertNext())
        return true;
    delete pending;
    return false;
}

void FinishPendingRtf(QTextDocument *doc)
{
    while (InsertPendingRtf(doc)) { }
}

void DropPendingRtf(QTextDocument *doc)
{
    delete PendingOf(*doc);
}

QByteArray WriteRtf(const QTextDocument &doc)
{
    if (RtfPendingContent *pending = PendingOf(doc))
        FinishPendingRtf(static_cast<QTextDocument *>(pending->parent()));
    return RtfWriter(doc).Write();
}

QString RtfToPlainText(const QByteArray &rtf)
{
    if (!IsRtf(rtf))
        return DecodePlainText(rtf).replace(u'\n', QLatin1String("\r\n"));
    return ScanRtfPlainText(rtf);
}
