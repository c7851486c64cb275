/*
 * Finds thumbnails as the desktop's shared cache stores them, else decodes picture files directly.
 * CachedThumbnail names the cache file by the MD5 hex of the file's URI, checks its Thumb::URI and
 * Thumb::MTime texts through PngTexts, and reads it. GetShellThumbnail tries that first and falls
 * back to ReadLimited for image types. Every path is checked with IsRegularFile before it is
 * opened.
 */
#include "platform/preview/ShellThumbnail.h"

#include "platform/preview/PreviewHandler.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>
#include <QStandardPaths>
#include <QUrl>

namespace {

QImage ReadLimited(const QString &FileName)
{
    QImageReader Reader(FileName);
    Reader.setAllocationLimit(ThumbnailAllocationLimitMB);
    Reader.setAutoTransform(true);
    const QSize Size = Reader.size();
    // The decoder does the scaling: an 8000×2000 picture is read as 4096×1024. An unknown size
    // leaves it unscaled, still under the allocation limit.
    if (Size.isValid() && (Size.width() > MaxThumbnailSide || Size.height() > MaxThumbnailSide))
        Reader.setScaledSize(Size.scaled(MaxThumbnailSide, MaxThumbnailSide, Qt::KeepAspectRatio));
    return Reader.read();
}

quint32 BigEndian32(const QByteArray &Bytes, qsizetype At)
{
    return (quint32(uchar(Bytes[At])) << 24) | (quint32(uchar(Bytes[At + 1])) << 16) |
           (quint32(uchar(Bytes[At + 2])) << 8) | quint32(uchar(Bytes[At + 3]));
}

}  // namespace

QHash<QString, QString> PngTexts(const QString &FileName)
{
    // Qt's own text keys split at the first ':', which "Thumb::URI" contains,
    // so the chunks before the picture data are read here.
    static constexpr qint64 MaxHeader = 256 * 1024;
    QHash<QString, QString> Texts;
    QFile File(FileName);
    if (!IsRegularFile(FileName) || !File.open(QIODevice::ReadOnly))
        return Texts;
    const QByteArray Bytes = File.read(MaxHeader);
    // Files that do not start with the PNG signature yield no texts.
    if (!Bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return Texts;
    qsizetype At = 8;
    // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC, so the next chunk
    // starts 12 + Length later. The loop stops at the picture data, at the end chunk, or at a
    // chunk whose data runs past the bytes read.
    while (At + 8 <= Bytes.size()) {
        const quint32 Length = BigEndian32(Bytes, At);
        const QByteArray Type = Bytes.mid(At + 4, 4);
        if (Type == "IDAT" || Type == "IEND" || Length > quint32(Bytes.size() - At - 8))
            break;
        const QByteArray Data = Bytes.mid(At + 8, Length);
        const qsizetype Zero = Data.indexOf('\0');
        // Zero > 0 requires a non-empty key; tEXt keys and texts are both Latin-1.
        if (Zero > 0 && Type == "tEXt") {
            Texts.insert(QString::fromLatin1(Data.left(Zero)), QString::fromLatin1(Data.mid(Zero + 1)));
        } else if (Zero > 0 && Type == "iTXt" && Data.size() > Zero + 2 && Data[Zero + 1] == 0) {
            // Uncompressed international text: flag, method, language and
            // translated key, then the UTF-8 text.
            const qsizetype Language = Data.indexOf('\0', Zero + 3);
            // The language is searched after the key's terminator, the compression flag (checked
            // to be zero) and the method byte; the text follows the translated key's terminator.
            const qsizetype Translated = Language < 0 ? -1 : Data.indexOf('\0', Language + 1);
            if (Translated > 0)
                Texts.insert(QString::fromLatin1(Data.left(Zero)), QString::fromUtf8(Data.mid(Translated + 1)));
        }
        At += 12 + qsizetype(Length);
    }
    return Texts;
}

QString ThumbnailCacheFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/thumbnails");
}

QImage CachedThumbnail(const QString &FileName)
{
    const QFileInfo Info(FileName);
    const QString Uri = QUrl::fromLocalFile(Info.absoluteFilePath()).toString(QUrl::FullyEncoded);
    const QString Name =
        QString::fromLatin1(QCryptographicHash::hash(Uri.toUtf8(), QCryptographicHash::Md5).toHex()) +
        QStringLiteral(".png");
    // Matched as whole seconds since the epoch in decimal, so an entry written for another
    // modification time is skipped.
    const QString MTime = QString::number(Info.lastModified().toSecsSinceEpoch());
    // Largest size folder first; a missing, mismatching or unreadable entry moves on to the next
    // smaller size.
    for (const char *Size : {"xx-large", "x-large", "large", "normal"}) {
        const QString Path = ThumbnailCacheFolder() + u'/' + QLatin1String(Size) + u'/' + Name;
        if (!IsRegularFile(Path))
            continue;
        const QHash<QString, QString> Texts = PngTexts(Path);
        if (Texts.value(QStringLiteral("Thumb::URI")) != Uri || Texts.value(QStringLiteral("Thumb::MTime")) != MTime)
            continue;
        QImageReader Reader(Path, "png");
        Reader.setAllocationLimit(ThumbnailAllocationLimitMB);
        QImage Image = Reader.read();
        if (!Image.isNull())
            return Image;
    }
    return QImage();
}

QImage GetShellThumbnail(const QString &FileName, int, int)
{
    if (!IsRegularFile(FileName))
        return QImage();
    QImage Cached = CachedThumbnail(FileName);
    if (!Cached.isNull())
        return Cached;
    const QMimeType Type = QMimeDatabase().mimeTypeForFile(FileName);
    // Only image types are decoded; any other file gives a null image, never an icon.
    if (!Type.name().startsWith(QStringLiteral("image/")))
        return QImage();
    return ReadLimited(FileName);
}
