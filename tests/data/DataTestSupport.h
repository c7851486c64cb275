#pragma once

#include "common/TestEnv.h"
#include "data/PVVariables.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <ostream>
#include <sys/stat.h>

inline void PrintTo(const QString &S, std::ostream *Os)
{
    *Os << '"' << S.toStdString() << '"';
}

namespace DataTest {

// Bytes written as hexadecimal pairs separated by blanks: "24 5d 07 00".
inline QByteArray FromHex(const char *Hex)
{
    return QByteArray::fromHex(QByteArray(Hex).replace(' ', ""));
}

inline QByteArray Contents(const QString &FileName)
{
    QFile file(FileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void Plant(const QString &FileName, const QByteArray &Bytes)
{
    QFile file(FileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << FileName.toStdString();
    ASSERT_EQ(file.write(Bytes), Bytes.size());
}

// The file's permission bits, as the system keeps them; -1 when missing.
inline int Mode(const QString &FileName)
{
    struct stat info {};
    return ::stat(QFile::encodeName(FileName).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// Every test runs with a data folder of its own, and a folder beside it for
// the data files it writes.
class DataDirTest : public testing::Test {
protected:
    void SetUp() override
    {
        Dir = TestEnv::NewDir() + "/";
        QDir().mkpath(Dir + "data");
        DataDir = Dir + "data/";
    }

    QString Dir;
};

}  // namespace DataTest
