// What every benchmark here shares: two sides doing the same work on the
// same input, timed in alternating rounds, their medians and spread, and
// the verdict line against a goal.
//
//   int main(int argc, char **argv)
//   {
//       BenchRounds::StartDisplay();               // where a window is shown: before the application
//       BenchRounds::TPaintClock App(argc, argv);  // a QApplication that notes the end of every paint
//       ... show Ours and Plain side by side, then App.Settle() ...
//       const BenchRounds::TRounds Rounds = BenchRounds::Alternate(
//           [&] { return App.Pause([&] { QTest::mouseClick(Ours.viewport(), Qt::LeftButton); }); },
//           [&] { return App.Pause([&] { QTest::mouseClick(Plain.viewport(), Qt::LeftButton); }); });
//       BenchRounds::PrintVerdict("click until repainted", Rounds, "QListView", 2);
//   }
//
// prints
//
//   click until repainted: 12.3 ms (11.8-13.1) / QListView 8.1 ms (7.9-8.6) = 1.52x (goal <= 2x: met)
//
// - Alternate runs each side once to warm up, then rounds of our side and
//   then the baseline (7 unless given), so that both meet the same state of
//   the machine. Each side returns the milliseconds of one round; Repeat
//   does the same for one side alone.
// - AlternateFigures does the same for sides that give several figures a
//   round.
// - Milliseconds times a call (work that shows no window needs neither a
//   display nor TPaintClock); ProcessMilliseconds a whole process from its
//   start to its end, SelfMilliseconds this benchmark run as one (its main
//   answers the arguments it is given); TPaintClock::Pause an input event
//   until the end of the last paint it causes, Settle waits for the paints
//   of a window just shown.
// - PrintVerdict: ours <= Goal times the baseline; PrintSpeedup: the
//   baseline >= Goal times ours; PrintWithin: ours <= a number of ms;
//   PrintThroughput: ours >= a number of MB/s; PrintRatio: the ratio alone,
//   for figures without a goal. PeakKb: the peak memory of the process.
// - WriteFile, WriteSparseFile and WriteDataFile make the input files, in a
//   TDataFolder where the program is to load them; FilledRtfBody a body of
//   a given length.

#pragma once

#include "data/DataFields.h"
#include "data/DataStream.h"
#include "data/ProgramState.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace BenchRounds {

constexpr int DefaultRounds = 7;

// The times of one side in milliseconds, one a round.
struct TTimes {
    std::vector<double> Ms;

    double Median() const
    {
        if (Ms.empty())
            return 0;
        std::vector<double> Sorted = Ms;
        std::sort(Sorted.begin(), Sorted.end());
        const std::size_t Middle = Sorted.size() / 2;
        return Sorted.size() % 2 ? Sorted[Middle] : (Sorted[Middle - 1] + Sorted[Middle]) / 2;
    }
    double Min() const { return Ms.empty() ? 0 : *std::min_element(Ms.begin(), Ms.end()); }
    double Max() const { return Ms.empty() ? 0 : *std::max_element(Ms.begin(), Ms.end()); }
};

struct TRounds {
    TTimes Ours;
    TTimes Baseline;

    double Ratio() const { return Baseline.Median() > 0 ? Ours.Median() / Baseline.Median() : 0; }
};

using TSide = std::function<double()>;

inline TRounds Alternate(const TSide &Ours, const TSide &Baseline, int Rounds = DefaultRounds)
{
    Ours();
    Baseline();
    TRounds Result;
    for (int Round = 0; Round < Rounds; ++Round) {
        Result.Ours.Ms.push_back(Ours());
        Result.Baseline.Ms.push_back(Baseline());
    }
    return Result;
}

using TFigureSide = std::function<std::vector<double>()>;

// Alternate for sides that give several figures a round (the longest pause
// and the last paint, say): one TRounds a figure, in the order given.
inline std::vector<TRounds> AlternateFigures(const TFigureSide &Ours, const TFigureSide &Baseline,
                                             int Rounds = DefaultRounds)
{
    Ours();
    Baseline();
    std::vector<TRounds> Result;
    for (int Round = 0; Round < Rounds; ++Round) {
        const std::vector<double> OursFigures = Ours();
        const std::vector<double> BaselineFigures = Baseline();
        Result.resize(OursFigures.size());
        for (std::size_t Figure = 0; Figure < OursFigures.size(); ++Figure) {
            Result[Figure].Ours.Ms.push_back(OursFigures[Figure]);
            Result[Figure].Baseline.Ms.push_back(BaselineFigures.at(Figure));
        }
    }
    return Result;
}

// One side alone in rounds, for a goal in milliseconds.
inline TTimes Repeat(const TSide &Side, int Rounds = DefaultRounds)
{
    Side();
    TTimes Result;
    for (int Round = 0; Round < Rounds; ++Round)
        Result.Ms.push_back(Side());
    return Result;
}

// The milliseconds of one call of Work; with Times, the mean of that many
// calls in a row, for work too short to time once.
inline double Milliseconds(const std::function<void()> &Work, int Times = 1)
{
    QElapsedTimer Clock;
    Clock.start();
    for (int Time = 0; Time < Times; ++Time)
        Work();
    return double(Clock.nsecsElapsed()) / 1e6 / Times;
}

// A whole process from its start until it has ended, its output thrown
// away. A process that cannot run or fails ends the benchmark.
inline double ProcessMilliseconds(const QString &Program, const QStringList &Arguments,
                                  const QProcessEnvironment &Environment = QProcessEnvironment::systemEnvironment())
{
    QProcess Process;
    Process.setProcessEnvironment(Environment);
    Process.setStandardOutputFile(QProcess::nullDevice());
    Process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer Clock;
    Clock.start();
    Process.start(Program, Arguments);
    if (!Process.waitForFinished(-1) || Process.exitStatus() != QProcess::NormalExit || Process.exitCode() != 0)
        qFatal("%s did not run: status %d code %d error %d", qPrintable(Program), int(Process.exitStatus()),
               Process.exitCode(), int(Process.error()));
    return double(Clock.nsecsElapsed()) / 1e6;
}

// This benchmark run once more as a process of its own, for a side that is
// to be a whole process like the program it is compared with.
inline double SelfMilliseconds(const QStringList &Arguments,
                               const QProcessEnvironment &Environment = QProcessEnvironment::systemEnvironment())
{
    return ProcessMilliseconds(QCoreApplication::applicationFilePath(), Arguments, Environment);
}

inline std::string Times(const TTimes &Side)
{
    char Text[96];
    std::snprintf(Text, sizeof Text, "%.4g ms (%.4g-%.4g)", Side.Median(), Side.Min(), Side.Max());
    return Text;
}

inline const char *Verdict(bool Met)
{
    return Met ? "met" : "missed";
}

inline void PrintVerdict(const std::string &What, const TRounds &Rounds, const std::string &Baseline, double Goal)
{
    const double Ratio = Rounds.Ratio();
    std::printf("%s: %s / %s %s = %.2fx (goal <= %gx: %s)\n", What.c_str(), Times(Rounds.Ours).c_str(),
                Baseline.c_str(), Times(Rounds.Baseline).c_str(), Ratio, Goal, Verdict(Ratio <= Goal));
    std::fflush(stdout);
}

inline void PrintSpeedup(const std::string &What, const TRounds &Rounds, const std::string &Baseline, double Goal)
{
    const double Speedup = Rounds.Ours.Median() > 0 ? Rounds.Baseline.Median() / Rounds.Ours.Median() : 0;
    std::printf("%s: %s / %s %s: %.2fx faster (goal >= %gx: %s)\n", What.c_str(), Times(Rounds.Ours).c_str(),
                Baseline.c_str(), Times(Rounds.Baseline).c_str(), Speedup, Goal, Verdict(Speedup >= Goal));
    std::fflush(stdout);
}

inline void PrintWithin(const std::string &What, const TTimes &Ours, double GoalMs)
{
    std::printf("%s: %s (goal <= %g ms: %s)\n", What.c_str(), Times(Ours).c_str(), GoalMs,
                Verdict(Ours.Median() <= GoalMs));
    std::fflush(stdout);
}

// Megabytes a second against a goal in MB/s.
inline void PrintThroughput(const std::string &What, const TTimes &Ours, double Megabytes, double GoalMBps)
{
    const double Rate = Ours.Median() > 0 ? Megabytes / (Ours.Median() / 1000) : 0;
    std::printf("%s: %s = %.0f MB/s (goal >= %g MB/s: %s)\n", What.c_str(), Times(Ours).c_str(), Rate, GoalMBps,
                Verdict(Rate >= GoalMBps));
    std::fflush(stdout);
}

inline void PrintRatio(const std::string &What, const TRounds &Rounds, const std::string &Baseline)
{
    std::printf("%s: %s / %s %s = %.2fx\n", What.c_str(), Times(Rounds.Ours).c_str(), Baseline.c_str(),
                Times(Rounds.Baseline).c_str(), Rounds.Ratio());
    std::fflush(stdout);
}

// Display ---------------------------------------------------------------------

inline pid_t XvfbProcess = 0;

inline void StopXvfb()
{
    if (XvfbProcess > 0) {
        kill(XvfbProcess, SIGTERM);
        waitpid(XvfbProcess, nullptr, 0);
        XvfbProcess = 0;
    }
}

// Windows are to be shown on a real X display: the one set in DISPLAY, or
// an Xvfb of our own, stopped when the benchmark ends. Without Xvfb the
// windows are shown offscreen, which is said. Call before the application
// is made.
inline void StartDisplay()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        int Pipe[2];
        if (pipe(Pipe) != 0)
            qFatal("no pipe for Xvfb");
        XvfbProcess = fork();
        if (XvfbProcess == 0) {
            close(Pipe[0]);
            const std::string Fd = std::to_string(Pipe[1]);
            if (std::freopen("/dev/null", "w", stderr) == nullptr || std::freopen("/dev/null", "w", stdout) == nullptr)
                _exit(127);
            execlp("Xvfb", "Xvfb", "-displayfd", Fd.c_str(), "-screen", "0", "1600x1000x24", "-nolisten", "tcp",
                   static_cast<char *>(nullptr));
            _exit(127);
        }
        close(Pipe[1]);
        std::string Number;
        char Byte;
        while (read(Pipe[0], &Byte, 1) == 1 && Byte != '\n')
            Number += Byte;
        close(Pipe[0]);
        if (Number.empty()) {
            StopXvfb();
            std::printf("Xvfb did not start: the windows are shown offscreen\n");
            qputenv("QT_QPA_PLATFORM", "offscreen");
            return;
        }
        qputenv("DISPLAY", QByteArray(":") + QByteArray::fromStdString(Number));
        std::atexit(StopXvfb);
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
}

// The application, noting when each paint of a window ends.
class TPaintClock : public QApplication {
public:
    TPaintClock(int &Argc, char **Argv) : QApplication(Argc, Argv) { FClock.start(); }

    bool notify(QObject *Receiver, QEvent *Event) override
    {
        const QEvent::Type Type = Event->type();
        const bool Result = QApplication::notify(Receiver, Event);
        if (Type == QEvent::Paint || Type == QEvent::UpdateRequest)
            FLastPaint = FClock.nsecsElapsed();
        return Result;
    }

    // Milliseconds from the input event until the end of the last paint it
    // causes: events are handled until no paint has come for QuietMs.
    double Pause(const std::function<void()> &Input, int QuietMs = 50)
    {
        const qint64 Start = FClock.nsecsElapsed();
        FLastPaint = Start;
        Input();
        const qint64 Handled = FClock.nsecsElapsed();
        const qint64 Quiet = qint64(QuietMs) * 1000000;
        for (;;) {
            processEvents();
            if (FClock.nsecsElapsed() - std::max(FLastPaint, Handled) >= Quiet)
                break;
            QThread::usleep(200);
        }
        return double(std::max(FLastPaint, Handled) - Start) / 1e6;
    }

    // Handles events until no paint has come for QuietMs, as after a window
    // is first shown.
    void Settle(int QuietMs = 50)
    {
        Pause([] {}, QuietMs);
    }

private:
    QElapsedTimer FClock;
    qint64 FLastPaint = 0;
};

// The peak memory of this process in KB, -1 where it is not known.
inline long PeakKb()
{
    QFile Status(QStringLiteral("/proc/self/status"));
    if (!Status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &Line : Status.readAll().split('\n'))
        if (Line.startsWith("VmHWM:"))
            return Line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// Files -----------------------------------------------------------------------

// A folder of its own for the input files, which the program also takes as
// its data folder (the working copy of a loaded file goes there).
class TDataFolder : public QTemporaryDir {
public:
    TDataFolder() { DataDir = path() + QStringLiteral("/"); }
};

inline void WriteFile(const QString &Name, const QByteArray &Bytes)
{
    QFile File(Name);
    if (!File.open(QIODevice::WriteOnly | QIODevice::Truncate) || File.write(Bytes) != Bytes.size())
        qFatal("cannot write %s", qPrintable(Name));
}

// A file of Size bytes: holes, with the pieces written at their offsets.
inline void WriteSparseFile(const QString &Name, qint64 Size, const std::map<qint64, QByteArray> &Pieces = {})
{
    QFile File(Name);
    if (!File.open(QIODevice::WriteOnly | QIODevice::Truncate) || !File.resize(Size))
        qFatal("cannot create %s", qPrintable(Name));
    for (const auto &[Offset, Bytes] : Pieces) {
        File.seek(Offset);
        File.write(Bytes);
    }
}

// An RTF body of Chars characters: Filler repeated as far as it fits.
inline QString
FilledRtfBody(int Chars,
              const QString &Filler = QStringLiteral("Lorem ipsum dolor sit amet, consectetur adipiscing elit. "))
{
    QString Body = QStringLiteral("{\\rtf1\\ansi ");
    while (Body.size() < Chars - 1)
        Body += Filler;
    Body.truncate(Chars - 1);
    Body += u'}';
    return Body;
}

// A data file of Entries entries in 50 themes, each with the body that
// Body gives and Documents document paths.
inline void WriteDataFile(const QString &Name, int Entries, const std::function<QString(int)> &Body, int Documents = 0)
{
    QFile File(Name);
    if (!File.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(Name));
    TDataWriter Stream;
    Stream.AddTarget(File, Name);
    WriteStreamInteger(Stream, DataFileMagic);
    WriteStreamInteger(Stream, 0);
    WriteStreamString(Stream, QString());
    WriteStreamInteger(Stream, Entries);
    for (int Index = 0; Index < Entries; ++Index) {
        WriteStreamString(Stream, QStringLiteral("Eintrag %1").arg(Index));
        WriteStreamString(Stream, QStringLiteral("Thema %1").arg(Index % 50));
        WriteStreamColor(Stream, 0x336699);
        for (const int Value : {Index % 5, Index % 5, Index % 4, Index % 5, 45000 + Index % 400, -1})
            WriteStreamInteger(Stream, Value);
        WriteStreamString(Stream, Body(Index));
        WriteStreamInteger(Stream, Documents);
        for (int Document = 0; Document < Documents; ++Document)
            WriteStreamString(
                Stream, QStringLiteral("/home/nutzer/Dokumente/Projekt %1/Anlage %2.pdf").arg(Index).arg(Document));
    }
    Stream.Flush();
}

}  // namespace BenchRounds
