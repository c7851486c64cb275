#include "platform/widgets/SingleInstance.h"

#include "common/ProbeProcess.h"

#include <QApplication>
#include <QFileInfo>
#include <QLockFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

int RunGateProbe(const QString &Name, const QStringList &More = {})
{
    return RunProbe(QStringList{QStringLiteral("gate"), Name} + More);
}

TEST(SingleInstance, AStartAloneIsFirstAndFreesTheGateWhenItEnds)
{
    const QString Name = QStringLiteral("GateAlone");
    EXPECT_EQ(RunGateProbe(Name), 0);
    EXPECT_FALSE(QFileInfo::exists(TSingleInstance::LockFileName(Name)));
    EXPECT_EQ(RunGateProbe(Name), 0);
}

TEST(SingleInstance, ASecondStartBringsTheFirstInstancesWindowToTheFront)
{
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
    ASSERT_TRUE(Gate.Acquire());
    EXPECT_TRUE(Gate.Acquire()) << "asking again keeps the gate";
    EXPECT_EQ(RunGateProbe(QStringLiteral("GateActivate")), 1);
    QCoreApplication::processEvents();

    EXPECT_FALSE(Window.isMinimized());
    EXPECT_TRUE(Window.isVisible());
    EXPECT_EQ(QApplication::activeWindow(), &Window);
}

TEST(SingleInstance, TheLockOfADeadProcessIsTakenOver)
{
    const QString Name = QStringLiteral("GateStale");
    ASSERT_EQ(RunGateProbe(Name, {QStringLiteral("crash")}), 0);
    ASSERT_TRUE(QFileInfo::exists(TSingleInstance::LockFileName(Name))) << "the dead process left its lock behind";

    TSingleInstance Gate(Name, QStringLiteral("Plenvo"));
    EXPECT_TRUE(Gate.Acquire());
    EXPECT_EQ(RunGateProbe(Name), 1) << "the gate taken over is held";
}

TEST(SingleInstance, ASecondStartEndsWhenTheFirstDoesNotAnswer)
{
    const QString Name = QStringLiteral("GateSilent");
    QLockFile Lock(TSingleInstance::LockFileName(Name));
    Lock.setStaleLockTime(0);
    ASSERT_TRUE(Lock.tryLock(0));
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
    TSingleInstance Gate(Name, QStringLiteral("Plenvo"), Data.path());
    ASSERT_TRUE(Gate.Acquire());
    EXPECT_EQ(Gate.State(), TSingleInstance::gsFirst);
    EXPECT_TRUE(QFileInfo::exists(TSingleInstance::LockFileName(Name, Data.path())));

    QProcessEnvironment Elsewhere = QProcessEnvironment::systemEnvironment();
    Elsewhere.insert(QStringLiteral("XDG_RUNTIME_DIR"), OtherRuntime.path());
    EXPECT_EQ(RunProbe(QStringList{QStringLiteral("gate"), Name} + InData, Elsewhere), 3)
        << "another runtime folder, same data folder: refused";
    EXPECT_EQ(RunGateProbe(Name, InData), 1) << "same runtime folder: handed over to the first";
    EXPECT_EQ(RunGateProbe(Name, {QStringLiteral("folder"), OtherData.path()}), 0)
        << "another data folder is another session's";
    EXPECT_EQ(Gate.State(), TSingleInstance::gsFirst);
}

TEST(SingleInstance, ALockFolderThatCannotBeWrittenIsReported)
{
    // A folder below a plain file cannot hold a lock, even for root.
    QTemporaryDir Data;
    QFile Plain(Data.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(Plain.open(QIODevice::WriteOnly));
    TSingleInstance Gate(QStringLiteral("GateNoFolder"), QStringLiteral("Plenvo"), Plain.fileName() + "/sub");
    EXPECT_FALSE(Gate.Acquire());
    EXPECT_EQ(Gate.State(), TSingleInstance::gsUnavailable);
    EXPECT_FALSE(Gate.ErrorString().isEmpty());
}

TEST(SingleInstance, FindWindowByTitleMatchesTheTitlesBeginning)
{
    QWidget Middle;
    Middle.setWindowTitle(QStringLiteral("Mein Plenvo"));
    EXPECT_EQ(FindWindowByTitle(QStringLiteral("Plenvo")), nullptr);

    QWidget Main;
    Main.setWindowTitle(QStringLiteral("Plenvo 1.0 - a.thm"));
    EXPECT_EQ(FindWindowByTitle(QStringLiteral("Plenvo")), &Main);
    EXPECT_EQ(FindWindowByTitle(QStringLiteral("Plenvo 1.0 - a")), &Main);
    EXPECT_EQ(FindWindowByTitle(QStringLiteral("plenvo")), nullptr) << "case counts";
    EXPECT_EQ(FindWindowByTitle(QStringLiteral("Mein")), &Middle);
}

}  // namespace
