/*
 * Out-of-line destructors for the preview interfaces, and file-type checks built on stat, which
 * follows links and reads only metadata. CreateShellItem pairs a path with its file URL only for a
 * regular file or a folder.
 */
#include "platform/preview/PreviewHandler.h"

#include <QFile>

#include <sys/stat.h>

IPreviewHandler::~IPreviewHandler() = default;
IInitializeWithStream::~IInitializeWithStream() = default;
IInitializeWithFile::~IInitializeWithFile() = default;
IInitializeWithItem::~IInitializeWithItem() = default;

namespace {

bool StatMode(const QString &Path, mode_t &Mode)
{
    if (Path.isEmpty())
        return false;
    struct stat Info;
    // The path is encoded for the file system; any stat failure counts as a missing path.
    if (::stat(QFile::encodeName(Path).constData(), &Info) != 0)
        return false;
    Mode = Info.st_mode;
    return true;
}

}  // namespace

bool IsRegularFile(const QString &Path)
{
    mode_t Mode = 0;
    return StatMode(Path, Mode) && S_ISREG(Mode);
}

bool IsFolder(const QString &Path)
{
    mode_t Mode = 0;
    return StatMode(Path, Mode) && S_ISDIR(Mode);
}

std::optional<TShellItem> CreateShellItem(const QString &Path)
{
    if (!IsRegularFile(Path) && !IsFolder(Path))
        return std::nullopt;
    return TShellItem{Path, QUrl::fromLocalFile(Path)};
}
