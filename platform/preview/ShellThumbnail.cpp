#include "platform/preview/ShellThumbnail.h"

#include "platform/preview/PreviewHandler.h"

#include <QCryptographicHash>
#include <QDir>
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
    if (Size.isValid() && (Size.width() > MaxThumbnailSide || Size.height() > MaxThumbnailSide))
        Reader.setScaledSize(Size.scaled(MaxThumbnailSide, MaxThumbnailSide, Qt::KeepAspectRatio));
    return Reader.read();
}

}  // namespace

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
    const QString MTime = QString::number(Info.lastModified().toSecsSinceEpoch());
    for (const char *Size : {"xx-large", "x-large", "large", "normal"}) {
        const QString Path = ThumbnailCacheFolder() + u'/' + QLatin1String(Size) + u'/' + Name;
        if (!IsRegularFile(Path))
            continue;
        QImageReader Reader(Path, "png");
        Reader.setAllocationLimit(ThumbnailAllocationLimitMB);
        if (Reader.text(QStringLiteral("Thumb::URI")) != Uri || Reader.text(QStringLiteral("Thumb::MTime")) != MTime)
            continue;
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
    if (!Type.name().startsWith(QStringLiteral("image/")))
        return QImage();
    return ReadLimited(FileName);
}
