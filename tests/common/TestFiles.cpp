/*
 * Small file helpers for tests: read a file whole, write one whole, overwrite one in place while
 * keeping its node and modification time, and read its permission bits. The writing helpers use
 * gtest ASSERT macros, so a failure returns from the helper and marks the test failed, but the
 * calling test goes on.
 */
#include "common/TestFiles.h"

#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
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

void RewriteInPlace(const QString &FileName, const QByteArray &Bytes)
{
    const QByteArray Name = QFile::encodeName(FileName);
    struct stat Before {};
    ASSERT_EQ(::stat(Name.constData(), &Before), 0);
    // Same-size rewrites only, so the size check after the write can hold.
    ASSERT_EQ(Bytes.size(), Before.st_size);
    QFile File(FileName);
    // ReadWrite without Truncate overwrites the bytes inside the same node instead of replacing
    // the file.
    ASSERT_TRUE(File.open(QIODevice::ReadWrite));
    ASSERT_EQ(File.write(Bytes), Bytes.size());
    File.close();
    // UTIME_OMIT leaves the access time alone; the old modification time goes back to the
    // nanosecond.
    const timespec Times[2] = {{0, UTIME_OMIT}, Before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, Name.constData(), Times, 0), 0);
    struct stat After {};
    ASSERT_EQ(::stat(Name.constData(), &After), 0);
    ASSERT_TRUE(After.st_dev == Before.st_dev && After.st_ino == Before.st_ino && After.st_size == Before.st_size
                && After.st_mtim.tv_sec == Before.st_mtim.tv_sec && After.st_mtim.tv_nsec == Before.st_mtim.tv_nsec);
}

int Mode(const QString &FileName)
{
    struct stat Info {};
    // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file type.
    return ::stat(QFile::encodeName(FileName).constData(), &Info) == 0 ? int(Info.st_mode & 07777) : -1;
}
