#include "data/DataFileLock.h"

#include "DataTestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

namespace {

using namespace DataTest;

const char HolderVariable[] = "PLENVO_TEST_LOCK_HOLDER";

class DataFileLock : public DataDirTest {};

TEST_F(DataFileLock, OneHolderAtATimeWhateverNameLeadsToTheFile)
{
    const QString File = Dir + "todo.thm";
    Plant(File, "Daten");
    ASSERT_TRUE(QFile::link(File, Dir + "link.thm"));
    auto First = std::make_unique<TDataFileLock>(File);
    ASSERT_TRUE(First->TryLock());
    EXPECT_TRUE(First->Locked());
    EXPECT_TRUE(First->TryLock()) << "held already";
    EXPECT_TRUE(First->Covers(Dir + "link.thm"));
    EXPECT_FALSE(First->Covers(Dir + "other.thm"));

    TDataFileLock Second(Dir + "link.thm");
    EXPECT_FALSE(Second.TryLock());
    EXPECT_TRUE(TDataFileLock(Dir + "other.thm").TryLock());
    First.reset();
    EXPECT_TRUE(Second.TryLock());
    EXPECT_EQ(TDataFileLock::LockFileName(Dir + "link.thm"), Dir + "todo.thm.lock");
}

// Run by the next test as a process of its own: holds the lock of the file
// named in the environment until it is killed.
TEST_F(DataFileLock, HolderProcess)
{
    const QString File = qEnvironmentVariable(HolderVariable);
    if (File.isEmpty())
        GTEST_SKIP() << "only run as the holder of the next test";
    TDataFileLock Lock(File);
    ASSERT_TRUE(Lock.TryLock());
    std::fputs("locked\n", stdout);
    std::fflush(stdout);
    QThread::sleep(60);
}

TEST_F(DataFileLock, AnotherProcessHoldsItUntilItIsKilled)
{
    const QString File = Dir + "todo.thm";
    QProcess Holder;
    QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
    Environment.insert(HolderVariable, File);
    Holder.setProcessEnvironment(Environment);
    Holder.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=DataFileLock.HolderProcess"});
    ASSERT_TRUE(Holder.waitForStarted());
    QByteArray Output;
    while (!Output.contains("locked\n") && Holder.waitForReadyRead(10000))
        Output += Holder.readAllStandardOutput();
    ASSERT_TRUE(Output.contains("locked\n")) << Output.toStdString();

    TDataFileLock Lock(File);
    EXPECT_FALSE(Lock.TryLock());
    EXPECT_FALSE(Lock.Locked());
    Holder.kill();
    ASSERT_TRUE(Holder.waitForFinished());
    EXPECT_TRUE(Lock.TryLock()) << "the lock of a killed process is taken over";
    EXPECT_TRUE(Lock.Locked());
}

TEST_F(DataFileLock, AFolderWithoutRoomForTheLockLeavesTheFileUnlocked)
{
    TDataFileLock Lock(Dir + "kein Ordner/todo.thm");
    EXPECT_TRUE(Lock.TryLock());
    EXPECT_FALSE(Lock.Locked());
}

}  // namespace
