#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

// A test whose steps might never return runs in a child: this test program
// started again on that one test, which says after each step that it
// returned. Where no step returns for a long while, the child is ended and
// the test fails, naming the last step that did return, instead of the test
// run hanging. A test does
//
//     if (!WatchedChild::InChild())
//         return WatchedChild::Run();
//
// first, and calls WatchedChild::Returned after each step.
namespace WatchedChild {

inline constexpr const char *Variable = "PLENVO_WATCHED_CHILD";

inline bool InChild()
{
    return qEnvironmentVariableIsSet(Variable);
}

// Tells the parent that Step returned.
inline void Returned(const std::string &Step)
{
    std::printf("returned: %s\n", Step.c_str());
    std::fflush(stdout);
}

// Runs the current test in a child and fails where it fails or where no
// step returns for a minute (a guard against a hang only: a step takes a
// fraction of a second).
inline void Run()
{
    const testing::TestInfo *Test = testing::UnitTest::GetInstance()->current_test_info();
    QProcess Child;
    QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
    Environment.insert(QString::fromLatin1(Variable), QStringLiteral("1"));
    Child.setProcessEnvironment(Environment);
    Child.setProcessChannelMode(QProcess::MergedChannels);
    Child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=%1.%2").arg(Test->test_suite_name(), Test->name())});
    ASSERT_TRUE(Child.waitForStarted());
    QByteArray Output;
    bool Hung = false;
    while (Child.state() != QProcess::NotRunning) {
        if (!Child.waitForReadyRead(60000) && Child.state() != QProcess::NotRunning) {
            Hung = true;
            Child.kill();
            Child.waitForFinished();
        }
        Output += Child.readAll();
    }
    Output += Child.readAll();
    if (Hung) {
        const qsizetype Last = Output.lastIndexOf("returned: ");
        const QByteArray After = Last < 0 ? QByteArray("(none)") : Output.mid(Last).split('\n').first();
        FAIL() << "a step did not return; the last that did: " << After.toStdString();
    }
    QByteArray Failures;
    for (const QByteArray &Line : Output.split('\n')) {
        if (!Line.startsWith("returned: "))
            Failures += Line + '\n';
    }
    EXPECT_EQ(Child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(Child.exitCode(), 0) << Failures.toStdString();
}

}  // namespace WatchedChild
