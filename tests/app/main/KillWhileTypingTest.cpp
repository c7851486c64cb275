#include "MainTestSupport.h"
#include "common/SessionProcess.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>

#include <QTest>
#include <gtest/gtest.h>

namespace MainTest {
namespace {

// The organiser runs in a probe process on a data folder of its own.
class KillWhileTyping : public testing::Test {
protected:
    void SetUp() override
    {
        const QString Home = TestEnv::NewDir();
        Folder = Home + "/data/Zentavo/Plenvo/";
        ASSERT_TRUE(QDir().mkpath(Folder));
        WriteSampleFile(Folder + "plenvo.thm");
        Environment = QProcessEnvironment::systemEnvironment();
        Environment.insert("XDG_DATA_HOME", Home + "/data");
        Environment.insert("XDG_CONFIG_HOME", Home + "/config");
    }

    void Start(QProcess &Probe, const QStringList &Arguments)
    {
        Probe.setProcessEnvironment(Environment);
        Probe.start(QStringLiteral(PLENVO_APP_PROBE), Arguments);
        ASSERT_TRUE(Probe.waitForStarted());
    }

    // Whether a body of the data file holds Text.
    bool Saved(const QString &Text)
    {
        TThemeItems Items;
        TMemoryRowList Themes;
        TMemoryEntryRowList Rows;
        EXPECT_TRUE(Items.LoadFromFile(Folder + "plenvo.thm", &Themes, &Rows));
        for (int I = 0; I < Items.Items.Count(); ++I)
            if (Items.Items[I]->RichText().contains(Text))
                return true;
        return false;
    }

    QStringList BodyFiles() const { return QDir(Folder).entryList({"$*.tmp"}, QDir::Files); }

    QString Folder;
    QProcessEnvironment Environment;
};

// Killed five seconds after the last keystroke, the organiser has saved
// what was typed; the next start clears the body file the kill left.
TEST_F(KillWhileTyping, WhatWasTypedBeforeAPauseSurvivesAKill)
{
    QProcess Probe;
    Start(Probe, {"type", "Absturzsicher"});
    QByteArray Output;
    while (!Output.contains("getippt") && Probe.waitForReadyRead(60000))
        Output += Probe.readAllStandardOutput();
    ASSERT_TRUE(Output.contains("getippt")) << Probe.readAllStandardError().toStdString();
    QTest::qWait(5000);
    Probe.kill();
    Probe.waitForFinished();

    EXPECT_TRUE(Saved("Absturzsicher"));
    EXPECT_EQ(BodyFiles().size(), 1) << "the body file the kill left";
    QProcess Next;
    Start(Next, {"start"});
    ASSERT_TRUE(Next.waitForFinished(60000));
    EXPECT_EQ(Next.exitCode(), 0);
    EXPECT_TRUE(BodyFiles().isEmpty());
    EXPECT_TRUE(Saved("Absturzsicher"));
}

// Sandboxes and containers start each session in a PID namespace of its
// own, so the next session has the PID of the one that was killed, and
// finds its own PID in the killed session's locks.
TEST_F(KillWhileTyping, TheNextSessionInASandboxStartsOnTheKilledOnesFiles)
{
    if (const QString Reason = TSessionProcess::Unavailable(TSessionProcess::ssNamespace); !Reason.isEmpty()) {
        GTEST_SKIP() << Reason.toStdString();
    }
    TSessionProcess Killed(TSessionProcess::ssNamespace);
    Killed.Start(QStringLiteral(PLENVO_APP_PROBE), {"type", "Sandkasten"}, Environment);
    QByteArray Line;
    do
        Line = Killed.ReadLine();
    while (!Line.isEmpty() && Line != "getippt\n");
    ASSERT_EQ(Line, "getippt\n");
    Killed.Kill();

    for (int Start = 1; Start <= 2; ++Start) {
        TSessionProcess Next(TSessionProcess::ssNamespace);
        Next.Start(QStringLiteral(PLENVO_APP_PROBE), {"start"}, Environment);
        EXPECT_EQ(Next.ExitCode(), 0) << "start " << Start << ": 1 refused, 3 without its data file";
    }
}

}  // namespace
}  // namespace MainTest
