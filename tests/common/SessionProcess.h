#pragma once

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

#include <utility>

// A second session in a process of its own, started plainly, or as
// sandboxes and containers start programs, in a PID namespace of its own
// (unshare): there it is the namespace's first process, PID 1, and its /proc
// is the namespace's. Or started where the file system takes no locks on
// one file, as on an NFS share without its lock service: strace makes
// every flock() on that file fail with ENOLCK. Or with other faults that
// strace injects, standing in for file systems that refuse what others
// allow.
class TSessionProcess {
public:
    enum TSetting { ssPlain, ssNamespace, ssNoLocks, ssFaults };

    // Why Setting cannot be had here; empty when it can. A PID namespace
    // needs unshare (util-linux) and root; a file without locks and other
    // faults strace.
    static QString Unavailable(TSetting Setting)
    {
        if (!QFile::exists(QStringLiteral("/proc/self/task/%1/children").arg(::getpid())))
            return QStringLiteral("the kernel does not list a process's children in /proc");
        if (Setting == ssNamespace) {
            static const QString Reason = Try(QStringLiteral("unshare"), NamespaceArguments(QStringLiteral("true")),
                                              QStringLiteral("no PID namespace can be made here (needs root)"));
            return Reason;
        }
        if (Setting == ssNoLocks || Setting == ssFaults) {
            static const QString Reason = Try(
                QStringLiteral("strace"), {QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("true")},
                QStringLiteral("strace cannot trace here"));
            return Reason;
        }
        return QString();
    }

    // LockFile only for ssNoLocks: the file whose locks fail.
    explicit TSessionProcess(TSetting Setting, const QString &LockFile = QString()) : FSetting(Setting)
    {
        if (Setting == ssNoLocks)
            FFaults = {QStringLiteral("-o"), QStringLiteral("/dev/null"),
                       QStringLiteral("-P"), LockFile,
                       QStringLiteral("-e"), QStringLiteral("trace=flock"),
                       QStringLiteral("-e"), QStringLiteral("inject=flock:error=ENOLCK")};
    }
    // ssFaults: strace's options that say which calls fail how, on which
    // files, and where its log goes.
    explicit TSessionProcess(QStringList Faults) : FSetting(ssFaults), FFaults(std::move(Faults)) {}
    ~TSessionProcess() { Kill(); }
    TSessionProcess(const TSessionProcess &) = delete;
    TSessionProcess &operator=(const TSessionProcess &) = delete;

    void Start(const QString &Program, const QStringList &Arguments,
               const QProcessEnvironment &Environment = QProcessEnvironment::systemEnvironment())
    {
        FProcess.setProcessEnvironment(Environment);
        if (FSetting == ssNamespace)
            FProcess.start(QStringLiteral("unshare"), NamespaceArguments(Program) + Arguments);
        else if (FSetting == ssNoLocks || FSetting == ssFaults)
            FProcess.start(QStringLiteral("strace"),
                           QStringList{QStringLiteral("-f"), QStringLiteral("-qq")} + FFaults + QStringList{Program}
                               + Arguments);
        else
            FProcess.start(Program, Arguments);
        FProcess.waitForStarted();
    }

    // Sends Line to the session's standard input.
    void Write(const QByteArray &Line)
    {
        FProcess.write(Line);
        FProcess.waitForBytesWritten();
    }

    // The next line the session prints, with its line end; empty when it
    // ends or says nothing for a minute.
    QByteArray ReadLine()
    {
        while (!FOutput.contains('\n') && FProcess.waitForReadyRead(60000))
            FOutput += FProcess.readAllStandardOutput();
        FOutput += FProcess.readAllStandardOutput();
        const qsizetype End = FOutput.indexOf('\n');
        const QByteArray Line = FOutput.left(End + 1);
        FOutput.remove(0, Line.size());
        return Line;
    }

    // The session's exit code once it ends by itself, within a minute; -1
    // when it crashed or goes on.
    int ExitCode()
    {
        if (FProcess.state() != QProcess::NotRunning && !FProcess.waitForFinished(60000))
            return -1;
        return FProcess.exitStatus() == QProcess::NormalExit ? FProcess.exitCode() : -1;
    }

    // Ends the session as `kill -9` does (the session itself, not unshare or
    // strace) and waits until it is gone.
    void Kill()
    {
        if (FProcess.state() == QProcess::NotRunning)
            return;
        pid_t Session = pid_t(FProcess.processId());
        if (FSetting != ssPlain) {
            QFile Children(QStringLiteral("/proc/%1/task/%1/children").arg(Session));
            Session = Children.open(QIODevice::ReadOnly) ? pid_t(Children.readAll().split(' ').value(0).toLongLong())
                                                         : 0;
        }
        if (Session > 0)
            ::kill(Session, SIGKILL);
        if (!FProcess.waitForFinished(10000))
            FProcess.kill();
        FProcess.waitForFinished();
    }

private:
    static QStringList NamespaceArguments(const QString &Program)
    {
        return {QStringLiteral("--pid"), QStringLiteral("--fork"), QStringLiteral("--mount-proc"),
                QStringLiteral("--kill-child"), Program};
    }

    // Empty when Program runs Arguments to success, else Failure and why.
    static QString Try(const QString &Program, const QStringList &Arguments, const QString &Failure)
    {
        if (QStandardPaths::findExecutable(Program).isEmpty())
            return Program + QStringLiteral(" is not installed");
        QProcess Trial;
        Trial.start(Program, Arguments);
        if (Trial.waitForFinished(10000) && Trial.exitStatus() == QProcess::NormalExit && Trial.exitCode() == 0)
            return QString();
        return Failure + QStringLiteral(": ") + QString::fromLocal8Bit(Trial.readAllStandardError()).trimmed();
    }

    TSetting FSetting;
    // The options that tell strace what to make fail.
    QStringList FFaults;
    QProcess FProcess;
    QByteArray FOutput;
};

// A session that holds a lock, dead or alive, and the next that asks for it,
// each in a PID namespace of its own or not. Two sessions in namespaces of
// their own both have PID 1.
struct TNamespaceCase {
    const char *Name;
    TSessionProcess::TSetting Holder;
    bool HolderDies;
    TSessionProcess::TSetting Next;

    bool SamePid() const { return Holder == TSessionProcess::ssNamespace && Next == TSessionProcess::ssNamespace; }
};

inline constexpr TNamespaceCase NamespaceCases[] = {
    {"dead in a namespace, the next in another with the same PID", TSessionProcess::ssNamespace, true,
     TSessionProcess::ssNamespace},
    {"dead outside, the next in a namespace", TSessionProcess::ssPlain, true, TSessionProcess::ssNamespace},
    {"dead in a namespace, the next outside", TSessionProcess::ssNamespace, true, TSessionProcess::ssPlain},
    {"living in a namespace, the next outside", TSessionProcess::ssNamespace, false, TSessionProcess::ssPlain},
    {"living outside, the next in a namespace", TSessionProcess::ssPlain, false, TSessionProcess::ssNamespace},
    {"living in a namespace, the next in another with the same PID", TSessionProcess::ssNamespace, false,
     TSessionProcess::ssNamespace},
};
