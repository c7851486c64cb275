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
// - Alternate runs each side once to warm up, then rounds of both sides (7
//   unless given), so that both meet the same state of the machine; every
//   other round the baseline goes first, so that neither side always meets
//   what the other leaves behind. Each side returns the milliseconds of one
//   round; Repeat does the same for one side alone.
// - AlternateFigures does the same for sides that give several figures a
//   round.
// - Milliseconds times a call (work that shows no window needs neither a
//   display nor TPaintClock); RunProcess a whole process from its start
//   until it has ended and its output is read, which it gives with the
//   time (ProcessMilliseconds the time alone); SelfMilliseconds this
//   benchmark run as one (its main answers the arguments it is given);
//   TPaintClock::Pause an input event until the end of the last paint it
//   causes, Settle waits for the paints of a window just shown. MonotonicNs
//   is a moment that another process on this machine reads alike, for a
//   time that starts in one process and ends in another.
// - PrintVerdict: ours <= Goal times the baseline; PrintSpeedup: the
//   baseline >= Goal times ours; PrintWithin: ours <= a number of ms;
//   PrintThroughput: ours >= a number of MB/s; PrintRatio: the ratio alone,
//   for figures without a goal; Judge: any other figure against its goal.
//   A side that gave no time (a negative or missing figure), or a figure to
//   divide by whose median is 0, makes the verdict "error" instead of a
//   ratio; so does a Fault noted in the rounds, where the sides did not do
//   the same work (a baseline that counts other matches than ours finds).
//   PeakKb: the peak memory of the process.
// - Every verdict is also noted, as one line of tab-separated fields
//   (benchmark, line with its baseline, figure, goal, verdict), in the file that the
//   environment variable BENCH_VERDICTS names, where it is set: `make bench`
//   prints them all as one table at its end.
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
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <limits>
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
    // Every round gave a time: a number, not below zero.
    bool Complete() const
    {
        return !Ms.empty()
            && std::all_of(Ms.begin(), Ms.end(), [](double Time) { return std::isfinite(Time) && Time >= 0; });
    }
};

constexpr double NoRatio = std::numeric_limits<double>::quiet_NaN();

struct TRounds {
    TTimes Ours;
    TTimes Baseline;
    // Why the sides' times cannot be compared although both gave them:
    // they did not do the same work. Empty where they did.
    std::string Fault;

    // Ours over the baseline; NoRatio where either side gave no time or the
    // baseline's median is 0.
    double Ratio() const
    {
        return Ours.Complete() && Baseline.Complete() && Baseline.Median() > 0 ? Ours.Median() / Baseline.Median()
                                                                               : NoRatio;
    }
};

using TSide = std::function<double()>;

inline TRounds Alternate(const TSide &Ours, const TSide &Baseline, int Rounds = DefaultRounds)
{
    Ours();
    Baseline();
    TRounds Result;
    for (int Round = 0; Round < Rounds; ++Round) {
        if (Round % 2 == 0) {
            Result.Ours.Ms.push_back(Ours());
            Result.Baseline.Ms.push_back(Baseline());
        } else {
            Result.Baseline.Ms.push_back(Baseline());
            Result.Ours.Ms.push_back(Ours());
        }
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
        std::vector<double> OursFigures;
        std::vector<double> BaselineFigures;
        if (Round % 2 == 0) {
            OursFigures = Ours();
            BaselineFigures = Baseline();
        } else {
            BaselineFigures = Baseline();
            OursFigures = Ours();
        }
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

// A process run whole: its time from its start until it has ended and all
// it wrote has been read, and what it wrote to its standard output.
struct TProcessRun {
    double Ms = -1;
    QByteArray Output;
};

// Runs a process whole. Its output goes into pipes that are read as it
// writes, as a program using it would read them; never to the null device,
// where a program may leave out work nobody reads (GNU grep stops at its
// first match). A process that cannot run or fails ends the benchmark,
// showing what it wrote to its standard error.
inline TProcessRun RunProcess(const QString &Program, const QStringList &Arguments,
                              const QProcessEnvironment &Environment = QProcessEnvironment::systemEnvironment())
{
    QProcess Process;
    Process.setProcessEnvironment(Environment);
    QElapsedTimer Clock;
    Clock.start();
    Process.start(Program, Arguments);
    if (!Process.waitForFinished(-1) || Process.exitStatus() != QProcess::NormalExit || Process.exitCode() != 0)
        qFatal("%s did not run: status %d code %d error %d: %s", qPrintable(Program), int(Process.exitStatus()),
               Process.exitCode(), int(Process.error()), Process.readAllStandardError().trimmed().constData());
    TProcessRun Run;
    Run.Ms = double(Clock.nsecsElapsed()) / 1e6;
    Run.Output = Process.readAllStandardOutput();
    return Run;
}

// The milliseconds of RunProcess, for a process whose output tells nothing.
inline double ProcessMilliseconds(const QString &Program, const QStringList &Arguments,
                                  const QProcessEnvironment &Environment = QProcessEnvironment::systemEnvironment())
{
    return RunProcess(Program, Arguments, Environment).Ms;
}

// This benchmark run once more as a process of its own, for a side that is
// to be a whole process like the program it is compared with.
inline double SelfMilliseconds(const QStringList &Arguments,
                               const QProcessEnvironment &Environment = QProcessEnvironment::systemEnvironment())
{
    return ProcessMilliseconds(QCoreApplication::applicationFilePath(), Arguments, Environment);
}

// Now on the monotonic clock, in nanoseconds: the same clock in every
// process of this machine.
inline qint64 MonotonicNs()
{
    timespec Now;
    clock_gettime(CLOCK_MONOTONIC, &Now);
    return qint64(Now.tv_sec) * 1000000000 + Now.tv_nsec;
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

// Notes a verdict for the table of `make bench` and gives its word: "met",
// "missed" or, where Figure could not be had, "error".
inline const char *Note(const std::string &What, const std::string &Figure, const std::string &Goal, const char *Word)
{
    const char *File = std::getenv("BENCH_VERDICTS");
    if (File != nullptr && *File != 0) {
        if (std::FILE *Verdicts = std::fopen(File, "a")) {
            std::fprintf(Verdicts, "%s\t%s\t%s\t%s\t%s\n", program_invocation_short_name, What.c_str(), Figure.c_str(),
                         Goal.c_str(), Word);
            std::fclose(Verdicts);
        }
    }
    return Word;
}

// Figure against Goal, both as printed: the verdict's word, noted.
inline const char *Judge(const std::string &What, const std::string &Figure, const std::string &Goal, bool Met)
{
    return Note(What, Figure, Goal, Verdict(Met));
}

inline std::string Format(const char *Pattern, double Value)
{
    char Text[64];
    std::snprintf(Text, sizeof Text, Pattern, Value);
    return Text;
}

// Why a figure cannot be had from Rounds, or nothing: the sides did other
// work, a side gave no time, or a median to divide by is 0.
inline std::string Failure(const TRounds &Rounds, bool DivideByOurs)
{
    if (!Rounds.Fault.empty())
        return Rounds.Fault;
    if (!Rounds.Ours.Complete())
        return "our side gave no time";
    if (!Rounds.Baseline.Complete())
        return "the baseline gave no time";
    if (DivideByOurs ? Rounds.Ours.Median() <= 0 : Rounds.Baseline.Median() <= 0)
        return DivideByOurs ? "our median is 0" : "the baseline's median is 0";
    return std::string();
}

// The line of a verdict that could not be given; noted as Line where that
// is given (the line and its baseline).
inline void PrintError(const std::string &What, const std::string &Figures, const std::string &Goal,
                       const std::string &Reason, const std::string &Line = std::string())
{
    std::printf("%s: %s (goal %s: %s: %s)\n", What.c_str(), Figures.c_str(), Goal.c_str(),
                Note(Line.empty() ? What : Line, Reason, Goal, "error"), Reason.c_str());
    std::fflush(stdout);
}

inline void PrintVerdict(const std::string &What, const TRounds &Rounds, const std::string &Baseline, double Goal)
{
    const std::string GoalText = Format("<= %gx", Goal);
    const std::string Figures = Times(Rounds.Ours) + " / " + Baseline + " " + Times(Rounds.Baseline);
    const std::string Line = What + " / " + Baseline;
    if (const std::string Reason = Failure(Rounds, false); !Reason.empty())
        return PrintError(What, Figures, GoalText, Reason, Line);
    const double Ratio = Rounds.Ratio();
    const std::string Figure = Format("%.2fx", Ratio);
    std::printf("%s: %s = %s (goal %s: %s)\n", What.c_str(), Figures.c_str(), Figure.c_str(), GoalText.c_str(),
                Judge(Line, Figure, GoalText, Ratio <= Goal));
    std::fflush(stdout);
}

inline void PrintSpeedup(const std::string &What, const TRounds &Rounds, const std::string &Baseline, double Goal)
{
    const std::string GoalText = Format(">= %gx", Goal);
    const std::string Figures = Times(Rounds.Ours) + " / " + Baseline + " " + Times(Rounds.Baseline);
    const std::string Line = What + " / " + Baseline;
    if (const std::string Reason = Failure(Rounds, true); !Reason.empty())
        return PrintError(What, Figures, GoalText, Reason, Line);
    const double Speedup = Rounds.Baseline.Median() / Rounds.Ours.Median();
    const std::string Figure = Format("%.2fx", Speedup);
    std::printf("%s: %s: %s faster (goal %s: %s)\n", What.c_str(), Figures.c_str(), Figure.c_str(), GoalText.c_str(),
                Judge(Line, Figure + " faster", GoalText, Speedup >= Goal));
    std::fflush(stdout);
}

inline void PrintWithin(const std::string &What, const TTimes &Ours, double GoalMs)
{
    const std::string GoalText = Format("<= %g ms", GoalMs);
    if (!Ours.Complete())
        return PrintError(What, Times(Ours), GoalText, "our side gave no time");
    std::printf("%s: %s (goal %s: %s)\n", What.c_str(), Times(Ours).c_str(), GoalText.c_str(),
                Judge(What, Format("%.4g ms", Ours.Median()), GoalText, Ours.Median() <= GoalMs));
    std::fflush(stdout);
}

// Megabytes a second against a goal in MB/s.
inline void PrintThroughput(const std::string &What, const TTimes &Ours, double Megabytes, double GoalMBps)
{
    const std::string GoalText = Format(">= %g MB/s", GoalMBps);
    if (!Ours.Complete() || Ours.Median() <= 0)
        return PrintError(What, Times(Ours), GoalText, Ours.Complete() ? "our median is 0" : "our side gave no time");
    const double Rate = Megabytes / (Ours.Median() / 1000);
    const std::string Figure = Format("%.0f MB/s", Rate);
    std::printf("%s: %s = %s (goal %s: %s)\n", What.c_str(), Times(Ours).c_str(), Figure.c_str(), GoalText.c_str(),
                Judge(What, Figure, GoalText, Rate >= GoalMBps));
    std::fflush(stdout);
}

inline void PrintRatio(const std::string &What, const TRounds &Rounds, const std::string &Baseline)
{
    const std::string Reason = Failure(Rounds, false);
    std::printf("%s: %s / %s %s = %s\n", What.c_str(), Times(Rounds.Ours).c_str(), Baseline.c_str(),
                Times(Rounds.Baseline).c_str(),
                Reason.empty() ? Format("%.2fx", Rounds.Ratio()).c_str() : ("no ratio: " + Reason).c_str());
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

// The application, noting when each paint of a window ends; TBase is
// QApplication or the program's own application object.
template <class TBase>
class TPaintClockOf : public TBase {
public:
    TPaintClockOf(int &Argc, char **Argv) : TBase(Argc, Argv) { FClock.start(); }

    bool notify(QObject *Receiver, QEvent *Event) override
    {
        const QEvent::Type Type = Event->type();
        const bool Result = TBase::notify(Receiver, Event);
        if (Type == QEvent::Paint || Type == QEvent::UpdateRequest)
            FLastPaint = FClock.nsecsElapsed();
        return Result;
    }

    qint64 Now() const { return FClock.nsecsElapsed(); }

    // Handles events until no paint has come for QuietMs since Since (or
    // the last paint after it); gives the end of that last paint.
    qint64 Quiet(qint64 Since, int QuietMs = 50)
    {
        FLastPaint = std::max(FLastPaint, Since);
        for (;;) {
            TBase::processEvents();
            if (Now() - std::max(FLastPaint, Since) >= qint64(QuietMs) * 1000000)
                return std::max(FLastPaint, Since);
            QThread::usleep(200);
        }
    }

    // Milliseconds from the input event until the end of the last paint it
    // causes: events are handled until no paint has come for QuietMs.
    double Pause(const std::function<void()> &Input, int QuietMs = 50)
    {
        const qint64 Start = Now();
        FLastPaint = Start;
        Input();
        return double(Quiet(Now(), QuietMs) - Start) / 1e6;
    }

    // Handles events until no paint has come for QuietMs, as after a window
    // is first shown.
    void Settle(int QuietMs = 50)
    {
        Pause([] {}, QuietMs);
    }

protected:
    // Counts paints from Start on only.
    void StartFrom(qint64 Start) { FLastPaint = Start; }

private:
    QElapsedTimer FClock;
    qint64 FLastPaint = 0;
};

using TPaintClock = TPaintClockOf<QApplication>;

// A memory figure of this process in KB from /proc/self/status (Field as
// "VmHWM:" or "VmRSS:"), -1 where it is not known.
inline long StatusKb(const QByteArray &Field)
{
    QFile Status(QStringLiteral("/proc/self/status"));
    if (!Status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &Line : Status.readAll().split('\n'))
        if (Line.startsWith(Field))
            return Line.mid(Field.size()).trimmed().split(' ').first().toLong();
    return -1;
}

// The peak memory of this process in KB, -1 where it is not known.
inline long PeakKb()
{
    return StatusKb("VmHWM:");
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
