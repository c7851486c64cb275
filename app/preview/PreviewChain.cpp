/*
 * Picks and describes the preview for a file. PreviewKinds lists factories in order of preference,
 * and ChoosePreview builds each in turn until one loads. PreviewFallbackNote then explains when a
 * hex dump stands in for the file's own view, judging from the chosen preview's type and the
 * file's name, size and MIME type. IsTextPreviewFile decides both whether the text kind is tried
 * and whether the oversize note applies.
 */
#include "app/preview/PreviewChain.h"

#include "app/preview/DefaultPreview.h"
#include "app/preview/HexPreview.h"
#include "app/preview/ImagePreview.h"
#include "app/preview/TextPreview.h"
#include "platform/core/Exceptions.h"
#include "platform/preview/PdfPreviewHandler.h"

#include <QFileInfo>
#include <QMimeDatabase>

bool IsTextPreviewFile(const QString &FileName)
{
    const QString Name = QFileInfo(FileName).fileName();
    const qsizetype Dot = Name.lastIndexOf(u'.');
    // A name without a dot has no extension and is never text.
    if (Dot < 0)
        return false;
    // The trailing semicolon keeps one extension from matching the start of another: for "a.c" the
    // pattern "*.C;" is not found inside "*.CPP;".
    const QString Pattern = u'*' + Name.mid(Dot) + u';';
    return QString::fromLatin1(TextPreviewExtensions).toUpper().contains(Pattern.toUpper());
}

std::vector<TPreviewFactory> PreviewKinds(const QString &FileName)
{
    std::vector<TPreviewFactory> Kinds = {
        [] { return std::make_unique<TDefaultPreview>(); },
        [] { return std::make_unique<TImagePreview>(); },
    };
    if (IsTextPreviewFile(FileName))
        Kinds.push_back([] { return std::make_unique<TTextPreview>(); });
    Kinds.push_back([] { return std::make_unique<THexPreview>(); });
    return Kinds;
}

TPreviewChoice ChoosePreview(QWidget *ParentControl, const QString &FileName,
                             const std::vector<TPreviewFactory> &Kinds)
{
    TPreviewChoice Choice;
    for (const TPreviewFactory &Kind : Kinds) {
        // A preview that returns false goes out of scope at the end of this turn, and its
        // destructor removes what it built.
        std::unique_ptr<TBasePreview> Preview = Kind();
        try {
            if (Preview->LoadPreview(ParentControl, FileName)) {
                Choice.Preview = std::move(Preview);
                Choice.Error.clear();
                return Choice;
            }
        } catch (const std::exception &) {
            // Not returned: a later kind may still show the file, and then the message is cleared.
            Choice.Error = CurrentExceptionMessage();
        }
    }
    return Choice;
}

QString PreviewFallbackNote(const QString &FileName, const TBasePreview *Preview)
{
    // A text preview is the file's own view: its bytes are not looked at
    // here, which on a slow share would hold up the window.
    if (!Preview || dynamic_cast<const TDefaultPreview *>(Preview) || dynamic_cast<const TImagePreview *>(Preview)
        || dynamic_cast<const TTextPreview *>(Preview))
        return QString();
    if (dynamic_cast<const THexPreview *>(Preview) && IsTextPreviewFile(FileName)
        && QFileInfo(FileName).size() > TTextPreview::MaxTextBytes)
        return QStringLiteral("Die Textdatei ist größer als %1 MB und wird deshalb hexadezimal angezeigt.")
            .arg(TTextPreview::MaxTextBytes >> 20);
    const QMimeDatabase Types;
    // The name tells first, so that an empty or cut-off "bild.png" counts as
    // a picture; the bytes tell for a file without a known extension.
    for (const QMimeDatabase::MatchMode Mode : {QMimeDatabase::MatchExtension, QMimeDatabase::MatchContent}) {
        const QMimeType Type = Types.mimeTypeForFile(FileName, Mode);
        if (Type.inherits(QStringLiteral("application/pdf"))) {
            // A non-empty reason for the missing PDF support takes the place of the general
            // sentence.
            if (const QString Missing = TPdfPreviewHandler::Unavailable(); !Missing.isEmpty())
                return Missing;
            return QStringLiteral("Das PDF-Dokument kann nicht angezeigt werden.");
        }
        if (Type.name().startsWith(QStringLiteral("image/")))
            return QStringLiteral("Das Bild kann nicht angezeigt werden.");
    }
    return QString();
}
