// The hex viewer on big files, side by side with a baseline in the same run:
// - opening a 5 GB sparse file and painting the first screen, and jumping to
//   the last row and painting, against the same on a 1 KB file (goal: each
//   within 3×); the memory in use after each, which must not grow with the
//   file;
// - searching a 1 GB mostly sparse file for an 8-byte pattern, through the
//   view as the user's search runs, against `grep -c -F` over the same file
//   (goal: within 2×; skipped without grep); and the same over 256 MB of
//   random bytes, where neither can skip anything.

#include "viewers/HexView.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>

namespace {

constexpr qint64 BigSize = qint64(5) << 30;
constexpr qint64 SmallSize = 1024;
constexpr qint64 SearchSize = qint64(1) << 30;
const QByteArray Pattern("Qz7#pK2w");
constexpr int PatternCount = 5;
constexpr qint64 DenseSize = qint64(256) << 20;

QString BigFile;
QString SmallFile;
QString SearchFile;
QString DenseFile;

QByteArray RandomBytes(qint64 Count, quint32 Seed)
{
    QRandomGenerator Random(Seed);
    QByteArray Bytes(Count, Qt::Uninitialized);
    for (char &Byte : Bytes)
        Byte = static_cast<char>(Random.bounded(256));
    return Bytes;
}

// A file of Size bytes: holes, with the pieces written at their offsets.
void MakeFile(const QString &Name, qint64 Size, const std::map<qint64, QByteArray> &Pieces)
{
    QFile File(Name);
    if (!File.open(QIODevice::WriteOnly) || !File.resize(Size))
        qFatal("cannot create %s", qPrintable(Name));
    for (const auto &[Offset, Bytes] : Pieces) {
        File.seek(Offset);
        File.write(Bytes);
    }
}

void MakeFiles(const QString &Dir)
{
    BigFile = Dir + QStringLiteral("/big.bin");
    SmallFile = Dir + QStringLiteral("/small.bin");
    SearchFile = Dir + QStringLiteral("/search.bin");
    // Real bytes where the screens show them, so both paint the same kind
    // of rows.
    MakeFile(SmallFile, SmallSize, {{0, RandomBytes(SmallSize, 1)}});
    MakeFile(BigFile, BigSize, {{0, RandomBytes(65536, 2)}, {BigSize - 65536, RandomBytes(65536, 3)}});
    // 64 KB of data every 16 MB, and the pattern a few times in between.
    std::map<qint64, QByteArray> Pieces;
    for (qint64 Offset = 0; Offset < SearchSize; Offset += qint64(16) << 20)
        Pieces[Offset] = RandomBytes(65536, quint32(Offset >> 20));
    for (int I = 0; I < PatternCount; ++I)
        Pieces[SearchSize / PatternCount * I + 100000] = Pattern;
    MakeFile(SearchFile, SearchSize, Pieces);
    DenseFile = Dir + QStringLiteral("/dense.bin");
    Pieces.clear();
    for (qint64 Offset = 0; Offset < DenseSize; Offset += qint64(16) << 20)
        Pieces[Offset] = RandomBytes(qint64(16) << 20, quint32(Offset >> 20));
    for (int I = 0; I < PatternCount; ++I)
        Pieces[DenseSize / PatternCount * I + 100000] = Pattern;
    MakeFile(DenseFile, DenseSize, Pieces);
}

// Resident memory of this process in KB.
qint64 ResidentKb()
{
    QFile Statm(QStringLiteral("/proc/self/statm"));
    if (!Statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> Fields = Statm.readAll().split(' ');
    return Fields.size() > 1 ? Fields[1].toLongLong() * 4 : -1;
}

struct TScreen {
    THexView View;
    QImage Image{800, 600, QImage::Format_RGB32};

    TScreen()
    {
        View.resize(Image.size());
        View.show();
    }

    void Paint() { View.viewport()->render(&Image); }
};

TScreen *Screen = nullptr;

void BM_OpenAndPaintFirstScreen(benchmark::State &State, const QString *Name)
{
    for (auto _ : State) {
        Screen->View.LoadFromFile(*Name);
        Screen->Paint();
    }
}

void BM_JumpToLastRowAndPaint(benchmark::State &State, const QString *Name)
{
    Screen->View.LoadFromFile(*Name);
    for (auto _ : State) {
        Screen->View.SetTopIndex(0);
        Screen->View.SetTopIndex(Screen->View.ItemCount() - Screen->View.ShowItems());
        Screen->Paint();
    }
}

void BM_HexViewSearch(benchmark::State &State, const QString *Name)
{
    Screen->View.LoadFromFile(*Name);
    for (auto _ : State) {
        int Found = 0;
        for (qint64 P = Screen->View.InStr(1, Pattern); P > 0; P = Screen->View.InStr(P + 1, Pattern))
            ++Found;
        if (Found != PatternCount)
            State.SkipWithError("wrong number of matches");
    }
}

void BM_GrepCount(benchmark::State &State, const QString *Grep, const QString *Name)
{
    for (auto _ : State) {
        QProcess Process;
        QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
        Env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        Process.setProcessEnvironment(Env);
        Process.start(*Grep, {QStringLiteral("-c"), QStringLiteral("-F"), QString::fromLatin1(Pattern), *Name});
        if (!Process.waitForFinished(60000) || Process.readAllStandardOutput().trimmed().toInt() < 1)
            State.SkipWithError("grep failed");
    }
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &Reports) override
    {
        ConsoleReporter::ReportRuns(Reports);
        for (const Run &Report : Reports) {
            if (Report.run_type == Run::RT_Iteration && !Report.error_occurred)
                Times[Report.benchmark_name()] = Report.GetAdjustedRealTime();
        }
    }

    void PrintRatio(const char *What, const std::string &Measured, const std::string &Baseline, double Goal) const
    {
        const auto M = Times.find(Measured);
        const auto B = Times.find(Baseline);
        if (M == Times.end() || B == Times.end() || B->second <= 0) {
            std::printf("%-40s not measured\n", What);
            return;
        }
        const double Ratio = M->second / B->second;
        std::printf("%-40s %6.2f x  (goal <= %.0f x: %s)\n", What, Ratio, Goal, Ratio <= Goal ? "met" : "MISSED");
    }

    std::map<std::string, double> Times;
};

}  // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication App(argc, argv);
    QTemporaryDir Dir;
    MakeFiles(Dir.path());
    TScreen Shown;
    Screen = &Shown;

    benchmark::RegisterBenchmark("BM_OpenAndPaintFirstScreen/1KB", BM_OpenAndPaintFirstScreen, &SmallFile)
        ->Unit(benchmark::kMicrosecond)->UseRealTime();
    benchmark::RegisterBenchmark("BM_OpenAndPaintFirstScreen/5GB", BM_OpenAndPaintFirstScreen, &BigFile)
        ->Unit(benchmark::kMicrosecond)->UseRealTime();
    benchmark::RegisterBenchmark("BM_JumpToLastRowAndPaint/1KB", BM_JumpToLastRowAndPaint, &SmallFile)
        ->Unit(benchmark::kMicrosecond)->UseRealTime();
    benchmark::RegisterBenchmark("BM_JumpToLastRowAndPaint/5GB", BM_JumpToLastRowAndPaint, &BigFile)
        ->Unit(benchmark::kMicrosecond)->UseRealTime();
    const QString Grep = QStandardPaths::findExecutable(QStringLiteral("grep"));
    for (const auto &[Label, Name] : {std::pair{"1GB", &SearchFile}, std::pair{"256MBdense", &DenseFile}}) {
        benchmark::RegisterBenchmark((std::string("BM_HexViewSearch/") + Label).c_str(), BM_HexViewSearch, Name)
            ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
        if (!Grep.isEmpty())
            benchmark::RegisterBenchmark((std::string("BM_GrepCount/") + Label).c_str(), BM_GrepCount, &Grep, Name)
                ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
    }

    benchmark::Initialize(&argc, argv);
    RatioReporter Reporter;
    benchmark::RunSpecifiedBenchmarks(&Reporter);

    std::printf("\nRatios (5 GB file against 1 KB file, view search against grep):\n");
    Reporter.PrintRatio("open and paint the first screen", "BM_OpenAndPaintFirstScreen/5GB/real_time",
                        "BM_OpenAndPaintFirstScreen/1KB/real_time", 3);
    Reporter.PrintRatio("jump to the last row and paint", "BM_JumpToLastRowAndPaint/5GB/real_time",
                        "BM_JumpToLastRowAndPaint/1KB/real_time", 3);
    if (Grep.isEmpty()) {
        std::printf("%-40s skipped: grep not found\n", "search against grep");
    } else {
        Reporter.PrintRatio("search 8 bytes in 1 GB against grep", "BM_HexViewSearch/1GB/iterations:5/real_time",
                            "BM_GrepCount/1GB/iterations:5/real_time", 2);
        Reporter.PrintRatio("the same in 256 MB of random bytes", "BM_HexViewSearch/256MBdense/iterations:5/real_time",
                            "BM_GrepCount/256MBdense/iterations:5/real_time", 2);
    }

    // Memory: the same steps on either file, after the other's.
    const auto Steps = [](const QString &Name) {
        Screen->View.LoadFromFile(Name);
        Screen->Paint();
        Screen->View.SetTopIndex(Screen->View.ItemCount() - Screen->View.ShowItems());
        Screen->Paint();
        return ResidentKb();
    };
    const qint64 Small = Steps(SmallFile);
    const qint64 Big = Steps(BigFile);
    const qint64 SmallAgain = Steps(SmallFile);
    std::printf("resident memory after 1 KB: %lld KB, after 5 GB: %lld KB (%+lld KB), after 1 KB again: %lld KB\n",
                static_cast<long long>(Small), static_cast<long long>(Big), static_cast<long long>(Big - Small),
                static_cast<long long>(SmallAgain));
    benchmark::Shutdown();
    return 0;
}
