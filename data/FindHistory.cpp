/*
 * Holds earlier search texts in memory and stores them one per line. Load reads and filters the
 * file, Add appends new distinct texts and marks the history changed, and Save writes the history
 * back whole only after a change. A file that could not be read sets FUnreadable, which turns Save
 * into a no-op, so that file stays as it is.
 */
#include "data/FindHistory.h"

#include "data/ProgramState.h"
#include "platform/core/Exceptions.h"
#include "platform/core/TextFile.h"

#include <QByteArray>
#include <QFileInfo>

#include <optional>
#include <utility>

TFindHistory::TFindHistory(QString FileName) : FFileName(std::move(FileName))
{
}

QString TFindHistory::DefaultFileName()
{
    return DataDir + QStringLiteral("find.dat");
}

void TFindHistory::Load()
{
    FItems.clear();
    // The flags are reset before the early returns, so a missing file leaves an empty history that
    // Save may write.
    FChanged = false;
    FUnreadable = false;
    if (!QFileInfo::exists(FFileName))
        return;
    const std::optional<QByteArray> Bytes = ReadRegularFile(FFileName, MaxFileSize);
    if (!Bytes) {
        FUnreadable = true;
        return;
    }
    for (const QString &Line : DecodeText(*Bytes).split(u'\n')) {
        // Removing CR keeps a CRLF file from leaving a trailing CR on each text; blank lines are
        // dropped.
        const QString Item = WithoutLineBreaks(Line);
        if (!Item.isEmpty())
            FItems.append(Item);
    }
}

bool TFindHistory::Add(const QString &Text)
{
    const QString Item = WithoutLineBreaks(Text);
    // Trimming is used only for the blank test; the stored text keeps its surrounding spaces.
    if (Item.trimmed().isEmpty() || FItems.contains(Item, Qt::CaseInsensitive))
        return false;
    FItems.append(Item);
    FChanged = true;
    return true;
}

bool TFindHistory::Save()
{
    // Nothing to write counts as success.
    if (!FChanged || FUnreadable)
        return true;
    if (!CanWriteFile(FFileName))
        return false;
    QString Text;
    for (const QString &Item : std::as_const(FItems))
        Text += Item + u'\n';
    try {
        WriteTextFile(FFileName, Text, TFileAccess::OwnerOnly);
    } catch (const Exception &) {
        return false;
    }
    FChanged = false;
    return true;
}

QString WithoutLineBreaks(const QString &Text)
{
    QString Result = Text;
    Result.remove(u'\r');
    Result.remove(u'\n');
    return Result;
}

bool CanWriteFile(const QString &Path)
{
    if (Path.isEmpty())
        return false;
    const QFileInfo File(Path);
    const QFileInfo Folder(File.absolutePath());
    if (!Folder.isDir() || !Folder.isWritable())
        return false;
    // A free name may be created. A path that exists, or is a symbolic link even with its target
    // gone, must be a writable regular file with the owner's write bit set.
    if (!File.exists() && !File.isSymLink())
        return true;
    return File.isFile() && File.isWritable() && File.permission(QFileDevice::WriteOwner);
}
