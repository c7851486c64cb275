#pragma once

#include <QEventLoop>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTimer>

// Runs the platform probe (tests/platform/probe) with Arguments while this
// process goes on answering its own events, and gives its exit code; -1 when
// it did not start, crashed or hung. Environment replaces this process's
// environment when given. With Trace, the probe runs under strace with
// those options: system calls that fail as the options say.
inline int RunProbe(const QStringList &Arguments, const QProcessEnvironment &Environment = {},
                    const QStringList &Trace = {})
{
    QProcess Probe;
    if (!Environment.isEmpty())
        Probe.setProcessEnvironment(Environment);
    Probe.setProcessChannelMode(QProcess::ForwardedChannels);
    if (Trace.isEmpty())
        Probe.start(QStringLiteral(PLENVO_PLATFORM_PROBE), Arguments);
    else
        Probe.start(QStringLiteral("strace"), Trace + QStringList(QStringLiteral(PLENVO_PLATFORM_PROBE)) + Arguments);
    if (!Probe.waitForStarted())
        return -1;
    QEventLoop Loop;
    QObject::connect(&Probe, &QProcess::finished, &Loop, &QEventLoop::quit);
    // Only a guard against a probe that never ends.
    QTimer::singleShot(120000, &Loop, &QEventLoop::quit);
    if (Probe.state() != QProcess::NotRunning)
        Loop.exec();
    if (Probe.state() != QProcess::NotRunning) {
        Probe.kill();
        Probe.waitForFinished();
        return -1;
    }
    return Probe.exitStatus() == QProcess::NormalExit ? Probe.exitCode() : -1;
}
