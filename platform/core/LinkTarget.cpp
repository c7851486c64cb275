/*
 * Follows a chain of symbolic links one read_symlink at a time, resolving a relative target
 * against the folder of the link that held it. It stops at a name that cannot be read as a link,
 * or after MaxLinks + 1 reads.
 */
#include "platform/core/LinkTarget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace {

// As many links as the system follows in one path.
constexpr int MaxLinks = 40;

}  // namespace

QString LinkTarget(const QString &FileName)
{
    QString current = FileName;
    for (int links = 0; links <= MaxLinks; ++links) {
        std::error_code error;
        const std::filesystem::path target = std::filesystem::read_symlink(QFile::encodeName(current).toStdString(),
                                                                           error);
        if (error) {
            if (links == 0)
                return FileName;
            const QFileInfo end(current);
            const QString folder = QFileInfo(end.path()).canonicalFilePath();
            // Where the folder does not resolve, the end keeps the path built from the link texts.
            return folder.isEmpty() ? current : QDir(folder).filePath(end.fileName());
        }
        const QString text = QFile::decodeName(QByteArray::fromStdString(target.native()));
        current = QDir::isAbsolutePath(text) ? text : QFileInfo(current).path() + u'/' + text;
    }
    return FileName;
}
