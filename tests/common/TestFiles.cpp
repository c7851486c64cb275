#include "common/TestFiles.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

QByteArray Contents(const QString &FileName)
{
    QFile File(FileName);
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

void Plant(const QString &FileName, const QByteArray &Bytes)
{
    QFile File(FileName);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly | QIODevice::Truncate)) << FileName.toStdString();
    ASSERT_EQ(File.write(Bytes), Bytes.size());
}

int Mode(const QString &FileName)
{
    struct stat Info {};
    return ::stat(QFile::encodeName(FileName).constData(), &Info) == 0 ? int(Info.st_mode & 07777) : -1;
}
