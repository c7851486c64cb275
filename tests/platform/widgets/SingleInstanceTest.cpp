/*
 * Tests the single-instance gate by setting a TSingleInstance in this process, or a lock taken by
 * hand, against probe processes started through RunProbe or TSessionProcess, and reading each
 * probe's exit code or first output line. The tests expect 0 from a start that holds the gate, 1
 * from one handed over to a living holder, and 3 from one that finds the lock held but gets no
 * answer. TSingleInstance::LockFileName gives the lock file's path from a name alone or from a
 * name and a data folder, so the tests can check that the file exists or read the holder it names.
 * Each test uses a gate name of its own.
 */
#include "platform/widgets/SingleInstance.h"

#include "common/ProbeProcess.h"
#include "common/SessionProcess.h"

#include <QApplication>
#include <QFileInfo>
#include <QLockFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Runs the probe with the "gate" command, the gate name and any extra arguments such as "crash" or
// "folder PATH", and returns its exit code; without a folder argument the probe uses the same lock
// path as LockFileName(Name).
int RunGateProbe(const QString &Name, const QStringList &More = {})
{
    return RunProbe(QStringList{QStringLiteral("gate"), Name} + More);
}

TEST(SingleInstance, AStartAloneIsFirstAndFreesTheGateWhenItEnds)
{
    const QString Name = QStringLiteral("GateAlone");
    // A lone probe takes the gate and answers 0; once it exits its lock file is gone, so a second
    // lone run takes the gate again.
    EXPECT_EQ(RunGateProbe(Name), 0);
    EXPECT_FALSE(QFileInfo::exists(TSingleInstance::LockFileName(Name)));
    EXPECT_EQ(RunGateProbe(Name), 0);
}

TEST(SingleInstance, ASecondStartBringsTheFirstInstancesWindowToTheFront)
{
    // Another window, whose title contains the prefix but does not start with it, is made active
    // first, so the test shows the handover picks the window whose title begins with "Plenvo" and
    // lifts it out of the minimized state.
    QWidget Other;
    Other.setWindowTitle(QStringLiteral("Mein Plenvo"));
    Other.show();
    QWidget Window;
    Window.setWindowTitle(QStringLiteral("Plenvo 1.0 - x.thm"));
    Window.showMinimized();
    ASSERT_TRUE(Window.isMinimized());
    Other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Other));

    TSingleInstance Gate(QStringLiteral("GateActivate"), QStringLiteral("Plenvo"));
    // Acquire on a gate this object already holds returns true again rather than failing on its
    // own lock.
    ASSERT_TRUE(Gate.Acquire());
    EXPECT_TRUE(Gate.Acquire()) << "asking again keeps the gate";
    // The probe finds the gate held and exits with 1; processEvents lets this process handle the
    // probe's handover before the window is checked.
    EXPECT_EQ(RunGateProbe(QStringLiteral("GateActivate")), 1);
    QCoreApplication::processEvents();

    EXPECT_FALSE(Window.isMinimized());
    EXPECT_TRUE(Window.isVisible());
    EXPECT_EQ(QApplication::activeWindow(), &Window);
}

TEST(SingleInstance, TheLockOfADeadProcessIsTakenOver)
{
    const QString Name = QStringLiteral("GateStale");
    // The "crash" probe takes the gate and ends without releasing it, yet exits with 0, which
    // leaves its lock file behind.
    ASSERT_EQ(RunGateProbe(Name, {QStringLiteral("crash")}), 0);
    ASSERT_TRUE(QFileInfo::exists(TSingleInstance::LockFileName(Name))) << "the dead process left its lock behind";

    TSingleInstance Gate(Name, QStringLiteral("Plenvo"));
    // Acquire must take over the dead process's lock; the probe that follows then finds the gate
    // held by this living process and answers 1.
    EXPECT_TRUE(Gate.Acquire());
    EXPECT_EQ(RunGateProbe(Name), 1) << "the gate taken over is held";
}

// Sandboxes and containers start each session in a PID namespace of its
// own, where the next session often has the PID of the one that died: the
// gate of a dead session is taken over, and a living session keeps every
// other out, whichever namespace either lives in.
TEST(SingleInstance, PidNamespacesNeitherBlockNorOpenTheGate)
{
    // Unavailable returns an empty string where the session setup works, and otherwise the reason
    // the test is skipped.
    if (const QString Reason = TSessionProcess::Unavailable(TSessionProcess::ssNamespace); !Reason.isEmpty()) {
        GTEST_SKIP() << Reason.toStdString();
    }
    // Each case chooses the setup of the holder and of the next session, and whether the holder
    // dies; a fresh data folder for each case keeps one case's lock out of the next.
    for (const TNamespaceCase &Case : NamespaceCases) {
        SCOPED_TRACE(Case.Name);
        QTemporaryDir Data;
        const QStringList Arguments = {QStringLiteral("gate"), QStringLiteral("GateNamespace"), QStringLiteral("hold"),
                                       QStringLiteral("folder"), Data.path()};
        TSessionProcess Holder(Case.Holder);
        Holder.Start(QStringLiteral(PLENVO_PLATFORM_PROBE), Arguments);
        // The probe prints its result code and then its PID, separated by a space; value() yields
        // an empty array for a missing part, so a short line fails the checks instead of crashing.
        const QList<QByteArray> Held = Holder.ReadLine().trimmed().split(' ');
        ASSERT_EQ(Held.value(0), "0") << "the first session holds the gate";
        // Killing the holder leaves its lock file as it was written, so the read below checks what
        // a dead session leaves behind.
        if (Case.HolderDies)
            Holder.Kill();
        QFile Lock(TSingleInstance::LockFileName(QStringLiteral("GateNamespace"), Data.path()));
        const QByteArray Written = Lock.open(QIODevice::ReadOnly) ? Lock.readLine().trimmed() : QByteArray();
        EXPECT_EQ(Written, Held.value(1)) << "the lock file names its holder";

        TSessionProcess Next(Case.Next);
        Next.Start(QStringLiteral(PLENVO_PLATFORM_PROBE), Arguments);
        const QList<QByteArray> Answer = Next.ReadLine().trimmed().split(' ');
        // The next session's PID is checked against the lock file only where the case promises the
        // same PID, to make sure the case really sets up the clash it is meant to test.
        if (Case.SamePid()) {
            EXPECT_EQ(Answer.value(1), Written) << "the next session has the PID the lock file names";
        }
        EXPECT_EQ(Answer.value(0), Case.HolderDies ? "0" : "1")
            << (Case.HolderDies ? "the dead session's gate is taken over" : "the living session is asked to the front");
    }
}

// Where the data folder's file system takes no locks (an NFS share without
// its lock service) the gate's lock moves to the runtime folder: the
// sessions that share it still keep to one instance, and the gate of one
// that died is taken over.
TEST(SingleInstance, WhereTheDataFolderTakesNoLocksTheRuntimeFolderHoldsTheGate)
{
    // Skips with the given reason where a folder without locks cannot be set up.
    if (const QString Reason = TSessionProcess::Unavailable(TSessionProcess::ssNoLocks); !Reason.isEmpty()) {
        GTEST_SKIP() << Reason.toStdString();
    }
    QTemporaryDir Data;
    const QString Name = QStringLiteral("GateNoLocks");
    const QString LockFile = TSingleInstance::LockFileName(Name, Data.path());
    const QStringList Arguments = {QStringLiteral("gate"), Name, QStringLiteral("hold"), QStringLiteral("folder"),
                                   Data.path()};
    // Each session is started in the ssNoLocks setup with the data folder's lock path.
    TSessionProcess Holder(TSessionProcess::ssNoLocks, LockFile);
    Holder.Start(QStringLiteral(PLENVO_PLATFORM_PROBE), Arguments);
    ASSERT_EQ(Holder.ReadLine().trimmed().split(' ').value(0), "0");
    // After the holder answers 0 there must be no lock file at the data folder's path, because the
    // gate's lock went to the runtime folder instead.
    EXPECT_FALSE(QFileInfo::exists(LockFile)) << "no lock file is left where it cannot be locked";

    TSessionProcess Second(TSessionProcess::ssNoLocks, LockFile);
    Second.Start(QStringLiteral(PLENVO_PLATFORM_PROBE), Arguments);
    EXPECT_EQ(Second.ReadLine().trimmed().split(' ').value(0), "1") << "handed over to the first";
    // Killing the holder leaves its lock in the runtime folder, and the next session must take it
    // over and answer 0.
    Holder.Kill();
    TSessionProcess Next(TSessionProcess::ssNoLocks, LockFile);
    Next.Start(QStringLiteral(PLENVO_PLATFORM_PROBE), Arguments);
    EXPECT_EQ(Next.ReadLine().trimmed().split(' ').value(0), "0") << "the dead session's gate is taken over";
}

TEST(SingleInstance, ASecondStartEndsWhenTheFirstDoesNotAnswer)
{
    const QString Name = QStringLiteral("GateSilent");
    // A lock taken by hand in this process under the gate's file name, with no gate behind it to
    // answer; with a stale lock time of 0, this QLockFile never treats a lock as stale because of
    // its age.
    QLockFile Lock(TSingleInstance::LockFileName(Name));
    Lock.setStaleLockTime(0);
    ASSERT_TRUE(Lock.tryLock(0));
    // The probe finds the lock held by a living process but gets no answer to its handover, so it
    // exits with 3 instead of 1.
    EXPECT_EQ(RunGateProbe(Name), 3) << "busy, not handed over";
}

// The lock lives in the data folder: a session started with another
// runtime folder (another login shell, su) must not run on the same folder.
TEST(SingleInstance, TheLockFolderKeepsSessionsOfOtherRuntimeFoldersOut)
{
    QTemporaryDir Data;
    QTemporaryDir OtherData;
    QTemporaryDir OtherRuntime;
    const QString Name = QStringLiteral("GateFolder");
    const QStringList InData = {QStringLiteral("folder"), Data.path()};
    // The gate is given an explicit data folder, so its lock file lies in that folder.
    TSingleInstance Gate(Name, QStringLiteral("Plenvo"), Data.path());
    ASSERT_TRUE(Gate.Acquire());
    EXPECT_EQ(Gate.State(), TSingleInstance::gsFirst);
    EXPECT_TRUE(QFileInfo::exists(TSingleInstance::LockFileName(Name, Data.path())));

    // A copy of this process's environment with XDG_RUNTIME_DIR set to another folder; a probe
    // started with it shares the data folder but not the runtime folder.
    QProcessEnvironment Elsewhere = QProcessEnvironment::systemEnvironment();
    Elsewhere.insert(QStringLiteral("XDG_RUNTIME_DIR"), OtherRuntime.path());
    // That probe finds the data folder's lock held but gets no handover through its own runtime
    // folder, so it answers 3.
    EXPECT_EQ(RunProbe(QStringList{QStringLiteral("gate"), Name} + InData, Elsewhere), 3)
        << "another runtime folder, same data folder: refused";
    EXPECT_EQ(RunGateProbe(Name, InData), 1) << "same runtime folder: handed over to the first";
    EXPECT_EQ(RunGateProbe(Name, {QStringLiteral("folder"), OtherData.path()}), 0)
        << "another data folder is another session's";
    // None of the probes above may disturb the gate held here.
    EXPECT_EQ(Gate.State(), TSingleInstance::gsFirst);
}

TEST(SingleInstance, ALockFolderThatCannotBeWrittenIsReported)
{
    // A folder below a plain file cannot hold a lock, even for root.
    QTemporaryDir Data;
    // Creates a plain file, so a folder path below it can never be made.
    QFile Plain(Data.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(Plain.open(QIODevice::WriteOnly));
    TSingleInstance Gate(QStringLiteral("GateNoFolder"), QStringLiteral("Plenvo"), Plain.fileName() + "/sub");
    // Acquire fails, and the state and a non-empty error text report why.
    EXPECT_FALSE(Gate.Acquire());
    EXPECT_EQ(Gate.State(), TSingleInstance::gsUnavailable);
    EXPECT_FALSE(Gate.ErrorString().isEmpty());
}

TEST(SingleInstance, FindWindowByTitleMatchesTheTitlesBeginning)
{
    // Neither widget is shown, so FindWindowByTitle must also find windows that are not visible.
    QWidget Middle;
    Middle.setWindowTitle(QStringLiteral("Mein Plenvo"));
    // The match is a case-sensitive prefix of the title: "Mein Plenvo" contains the text but does
    // not start with it, so nothing is found yet.
    EXPECT_EQ(FindWindowByTitle(QStringLiteral("Plenvo")), nullptr);

    QWidget Main;
    Main.setWindowTitle(QStringLiteral("Plenvo 1.0 - a.thm"));
    EXPECT_EQ(FindWindowByTitle(QStringLiteral("Plenvo")), &Main);
    EXPECT_EQ(FindWindowByTitle(QStringLiteral("Plenvo 1.0 - a")), &Main);
    EXPECT_EQ(FindWindowByTitle(QStringLiteral("plenvo")), nullptr) << "case counts";
    EXPECT_EQ(FindWindowByTitle(QStringLiteral("Mein")), &Middle);
}

}  // namespace
