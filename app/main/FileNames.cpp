/*
 * Forms data file paths from typed or chosen names: it replaces the extension of the name part,
 * makes the path absolute and clean, and checks a typed answer's folder and name parts before
 * accepting it.
 */
#include "app/main/FileNames.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

const QString DataFileExt = QStringLiteral(".thm");
const QString InvalidFileNameChars = QStringLiteral("\\/:*?\"<>|");

// Answer without white space and control characters at its ends is empty.
bool IsBlank(const QString &Answer)
{
    // Every code unit up to the space counts as blank, and an empty answer counts as blank too.
    return std::all_of(Answer.cbegin(), Answer.cend(), [](QChar C) { return C.unicode() <= u' '; });
}

}  // namespace

bool IsValidFileName(const QString &Name)
{
    return std::none_of(InvalidFileNameChars.cbegin(), InvalidFileNameChars.cend(),
                        [&Name](QChar C) { return Name.contains(C); });
}

QString ChangeFileExt(const QString &FileName, const QString &Extension)
{
    const qsizetype Slash = FileName.lastIndexOf(u'/');
    const qsizetype Dot = FileName.lastIndexOf(u'.');
    // A dot at or before the last slash belongs to a folder, so "a.b/c" becomes "a.b/c.thm". With
    // neither a dot nor a slash, both are -1 and the extension is appended.
    return (Dot > Slash ? FileName.left(Dot) : FileName) + Extension;
}

QString DataFileNameOf(const QString &FileName)
{
    return QDir::cleanPath(QFileInfo(ChangeFileExt(FileName, DataFileExt)).absoluteFilePath());
}

QString NewDataFileName(const QString &Answer, const QString &Folder)
{
    if (IsBlank(Answer))
        return QString();
    const qsizetype Slash = Answer.lastIndexOf(u'/');
    if (Slash < 0)
        return IsValidFileName(Answer) ? DataFileNameOf(Folder + Answer) : QString();
    const QString FolderPart = Answer.left(Slash + 1);
    // The folder part keeps its trailing "/" when it is checked with isDir.
    if (!QFileInfo(FolderPart).isDir() || !IsValidFileName(Answer.mid(Slash + 1)))
        return QString();
    return DataFileNameOf(Answer);
}
