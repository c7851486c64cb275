#include "data/StaleFiles.h"

#include "data/DataFields.h"
#include "platform/core/TempFile.h"

#include <QFile>
#include <QtEndian>

namespace {

// A save writes the data file's bytes from the start, so a copy it left
// behind is empty or begins with the magic number.
bool LooksLikeSaveFile(const QString &FileName)
{
    QFile File(FileName);
    if (!File.open(QIODevice::ReadOnly))
        return false;
    const QByteArray Head = File.read(4);
    return Head.isEmpty() || (Head.size() == 4 && qFromLittleEndian<qint32>(Head.constData()) == DataFileMagic);
}

}  // namespace

int RemoveStaleSaveFiles(const QString &Folder)
{
    int Removed = 0;
    for (const QString &FileName : UnusedTempFiles(Folder, QStringLiteral("~")))
        if (LooksLikeSaveFile(FileName) && QFile::remove(FileName))
            ++Removed;
    return Removed;
}

int RemoveStaleBodyFiles(const QString &Folder)
{
    int Removed = 0;
    for (const QString &FileName : UnusedTempFiles(Folder, QStringLiteral("$")))
        if (QFile::remove(FileName))
            ++Removed;
    return Removed;
}
