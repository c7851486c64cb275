#include "data/DataFileLock.h"

#include "DataTestSupport.h"
#include "common/SessionProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QThread>

#include <cstdio>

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

    // A link to a file not there yet (a sync not done) is locked where the
    // file is to come, as a save writes it there.
    ASSERT_TRUE(QDir().mkpath(Dir + "sync"));
    ASSERT_TRUE(QFile::link("sync/todo.thm", Dir + "ahead.thm"));
    TDataFileLock Ahead(Dir + "ahead.thm");
    ASSERT_TRUE(Ahead.TryLock());
    EXPECT_EQ(TDataFileLock::LockFileName(Dir + "ahead.thm"), Dir + "sync/todo.thm.lock");
    Plant(Dir + "sync/todo.thm", "Daten");
    EXPECT_FALSE(TDataFileLock(Dir + "sync/todo.thm").TryLock());
}

// Run by the tests below as a session of its own: takes the lock of the
// file named in the environment and prints "locked" or "busy" and its
// process id; holds the lock until it is killed.
TEST_F(DataFileLock, HolderProcess)
{
    const QString File = qEnvironmentVariable(HolderVariable);
    if (File.isEmpty())
        GTEST_SKIP() << "only run as the holder of the tests below";
    // Named as the organiser is, after its executable.
    QCoreApplication::setApplicationName(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    TDataFileLock Lock(File);
    const bool Locked = Lock.TryLock();
    std::printf("%s %lld\n", Locked ? "locked" : "busy", QCoreApplication::applicationPid());
    std::fflush(stdout);
    if (Locked)
        QThread::sleep(60);
}

// The lock of File held by a session in a process of its own.
void StartHolder(TSessionProcess &Holder, const QString &File)
{
    QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
    Environment.insert(HolderVariable, File);
    Holder.Start(QCoreApplication::applicationFilePath(), {"--gtest_filter=DataFileLock.HolderProcess"}, Environment);
}

// What the holder reports, between the test framework's lines: "locked" or
// "busy", and its process id; empty when it ends without a report.
QList<QByteArray> HolderReport(TSessionProcess &Holder)
{
    for (QByteArray Line = Holder.ReadLine(); !Line.isEmpty(); Line = Holder.ReadLine()) {
        if (Line.startsWith("locked ") || Line.startsWith("busy "))
            return Line.trimmed().split(' ');
    }
    return {};
}

TEST_F(DataFileLock, AnotherProcessHoldsItUntilItIsKilled)
{
    const QString File = Dir + "todo.thm";
    TSessionProcess Holder(TSessionProcess::ssPlain);
    StartHolder(Holder, File);
    ASSERT_EQ(HolderReport(Holder).value(0), "locked");

    TDataFileLock Lock(File);
    EXPECT_FALSE(Lock.TryLock());
    EXPECT_FALSE(Lock.Locked());
    Holder.Kill();
    EXPECT_TRUE(Lock.TryLock()) << "the lock of a killed process is taken over";
    EXPECT_TRUE(Lock.Locked());
}

// Sandboxes and containers start each session in a PID namespace of its
// own, where the next session often has the PID of the one that died.
TEST_F(DataFileLock, PidNamespacesNeitherBlockNorOpenTheFile)
{
    if (const QString Reason = TSessionProcess::Unavailable(TSessionProcess::ssNamespace); !Reason.isEmpty()) {
        GTEST_SKIP() << Reason.toStdString();
    }
    int Number = 0;
    for (const TNamespaceCase &Case : NamespaceCases) {
        SCOPED_TRACE(Case.Name);
        const QString File = Dir + QStringLiteral("todo%1.thm").arg(++Number);
        TSessionProcess Holder(Case.Holder);
        StartHolder(Holder, File);
        const QList<QByteArray> Held = HolderReport(Holder);
        ASSERT_EQ(Held.value(0), "locked");
        if (Case.HolderDies)
            Holder.Kill();
        QFile Lock(TDataFileLock::LockFileName(File));
        const QByteArray Written = Lock.open(QIODevice::ReadOnly) ? Lock.readLine().trimmed() : QByteArray();
        EXPECT_EQ(Written, Held.value(1)) << "the lock file names its holder";

        TSessionProcess Next(Case.Next);
        StartHolder(Next, File);
        const QList<QByteArray> Answer = HolderReport(Next);
        if (Case.SamePid()) {
            EXPECT_EQ(Answer.value(1), Written) << "the next session has the PID the lock file names";
        }
        EXPECT_EQ(Answer.value(0), Case.HolderDies ? "locked" : "busy");
    }
}

// What a lock file says plays no part: one that no living session holds is
// taken over, whatever a session that died, an older version or anything
// else left in it.
TEST_F(DataFileLock, ALockFileThatNobodyHoldsIsTakenOverWhateverItSays)
{
    const QByteArray Host = QSysInfo::machineHostName().toUtf8();
    const QByteArray Program = QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8();
    const QByteArray Self = QByteArray::number(QCoreApplication::applicationPid());
    const struct {
        const char *Name;
        QByteArray Text;
    } Cases[] = {
        {"empty: its maker died before it wrote", ""},
        {"no text of ours", "\xff\xfeSperre\n"},
        {"a living process named as the holder, as an older version wrote", Self + '\n' + Program + '\n' + Host + '\n'},
    };
    const QString File = Dir + "todo.thm";
    const QString LockFile = TDataFileLock::LockFileName(File);
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Plant(LockFile, Case.Text);
        {
            TDataFileLock Lock(File);
            EXPECT_TRUE(Lock.TryLock());
            EXPECT_TRUE(Lock.Locked());
            QFile Text(LockFile);
            ASSERT_TRUE(Text.open(QIODevice::ReadOnly));
            EXPECT_EQ(Text.readLine(), Self + '\n') << "now it names this session";
        }
        EXPECT_FALSE(QFileInfo::exists(LockFile)) << "released, it goes";
    }
}

// Where the file system takes no locks (an NFS share without its lock
// service) the file opens without one, and a session that died there keeps
// nobody out.
TEST_F(DataFileLock, WhereTheFileSystemTakesNoLocksTheFileOpensUnlocked)
{
    if (const QString Reason = TSessionProcess::Unavailable(TSessionProcess::ssNoLocks); !Reason.isEmpty()) {
        GTEST_SKIP() << Reason.toStdString();
    }
    const QString File = Dir + "todo.thm";
    const QString LockFile = TDataFileLock::LockFileName(File);
    TSessionProcess Holder(TSessionProcess::ssNoLocks, LockFile);
    StartHolder(Holder, File);
    ASSERT_EQ(HolderReport(Holder).value(0), "locked");
    EXPECT_FALSE(QFileInfo::exists(LockFile)) << "no lock file is left where it cannot be locked";
    Holder.Kill();

    TSessionProcess Next(TSessionProcess::ssNoLocks, LockFile);
    StartHolder(Next, File);
    EXPECT_EQ(HolderReport(Next).value(0), "locked");
}

// An interrupted lock is no file system without locks: it is taken again,
// and the file opens in one session only.
TEST_F(DataFileLock, AnInterruptedLockIsTakenAgain)
{
    if (const QString Reason = TSessionProcess::Unavailable(TSessionProcess::ssFaults); !Reason.isEmpty())
        GTEST_SKIP() << Reason.toStdString();
    const QString File = Dir + "todo.thm";
    const QString LockFile = TDataFileLock::LockFileName(File);
    for (const char *Call : {"openat", "flock"}) {
        SCOPED_TRACE(Call);
        TSessionProcess Holder(QStringList{"-o", "/dev/null", "-P", LockFile, "-e", QStringLiteral("trace=%1").arg(Call),
                                           "-e", QStringLiteral("inject=%1:error=EINTR:when=1").arg(Call)});
        StartHolder(Holder, File);
        ASSERT_EQ(HolderReport(Holder).value(0), "locked");
        EXPECT_FALSE(TDataFileLock(File).TryLock()) << "the holder went on without the lock";
        Holder.Kill();
    }
}

TEST_F(DataFileLock, AFolderWithoutRoomForTheLockLeavesTheFileUnlocked)
{
    TDataFileLock Lock(Dir + "kein Ordner/todo.thm");
    EXPECT_TRUE(Lock.TryLock());
    EXPECT_FALSE(Lock.Locked());
}

}  // namespace
