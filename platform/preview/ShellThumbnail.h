#pragma once

#include <QHash>
#include <QImage>
#include <QString>

// Thumbnails of files as the desktop keeps them.

// Pictures are decoded with at most this many megabytes, so a hostile file
// cannot exhaust the memory; larger ones are shrunk while they are read to
// fit MaxThumbnailSide pixels.
inline constexpr int ThumbnailAllocationLimitMB = 128;
inline constexpr int MaxThumbnailSide = 4096;

// The folder of the desktop's thumbnail cache ($XDG_CACHE_HOME/thumbnails,
// ~/.cache/thumbnails by default).
QString ThumbnailCacheFolder();

// The text chunks (tEXt, uncompressed iTXt) before the picture data of a
// PNG file, by key; empty for anything else.
QHash<QString, QString> PngTexts(const QString &FileName);

// The largest picture of FileName in the thumbnail cache whose Thumb::URI
// names the file and whose Thumb::MTime is the file's modification time; a
// null image when there is none.
QImage CachedThumbnail(const QString &FileName);

// The thumbnail of a regular file: the cached one, else the file's picture
// itself when its type is an image type. Never an icon in its place: a null
// image for other files, for folders, pipes, sockets and devices (which are
// never opened) and for pictures that cannot be read within the limits.
// Width and Height are the area it will be fitted into.
QImage GetShellThumbnail(const QString &FileName, int Width, int Height);
