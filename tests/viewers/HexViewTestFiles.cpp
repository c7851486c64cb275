/*
 * Builds test files on disk: SparseFile sizes a new file in a fresh directory and writes each
 * piece at its offset, SmallFile is a sparse file whose one piece fills it, and Counting gives
 * byte patterns.
 */
#include "HexViewTestFiles.h"

#include "common/TestEnv.h"

#include <QFile>

#include <gtest/gtest.h>

QString SparseFile(qint64 Size, const std::vector<std::pair<qint64, QByteArray>> &Pieces)
{
    const QString Name = TestEnv::NewDir() + QStringLiteral("/sparse.bin");
    QFile File(Name);
    EXPECT_TRUE(File.open(QIODevice::WriteOnly));
    EXPECT_TRUE(File.resize(Size));
    for (const auto &[Offset, Bytes] : Pieces) {
        EXPECT_TRUE(File.seek(Offset));
        EXPECT_EQ(File.write(Bytes), Bytes.size());
    }
    return Name;
}

QString SmallFile(const QByteArray &Bytes)
{
    return SparseFile(Bytes.size(), {{0, Bytes}});
}

QByteArray Counting(int Count)
{
    QByteArray Result(Count, Qt::Uninitialized);
    for (int I = 0; I < Count; ++I)
        Result[I] = static_cast<char>(I);
    return Result;
}
