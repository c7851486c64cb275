// The cost of each entry when a data file is loaded: 100,000 entries with
// short bodies and three documents each, where the work per entry outweighs
// the bytes. In the same process and round by round (read, parse, load,
// read, parse, load, ...) it times
//   - a plain read of the file's bytes,
//   - reading the entries (ReadDataFile: records parsed into entries),
//   - the whole load (the working copy made, the entries read, the lists
//     filled),
// and prints the medians, the min-max and the ratios against the plain read.
// Then the heap that the loaded entries hold, against the file's size.

#include "data/DataFields.h"
#include "data/DataFile.h"
#include "data/DataStream.h"
#include "data/ProgramState.h"
#include "data/RowList.h"
#include "data/ThemeItems.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <memory>
#include <vector>

namespace {

constexpr int EntryCount = 100000;
constexpr int BodyChars = 64;
constexpr int DocumentCount = 3;
constexpr int ThemeCount = 50;
constexpr int Rounds = 7;
constexpr double LoadGoal = 3.0;
constexpr double HeapGoal = 1.0;

QString SampleName;

void WriteSampleFile(const QString &FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(FileName));
    TDataWriter stream;
    stream.AddTarget(file, FileName);
    WriteStreamInteger(stream, DataFileMagic);
    WriteStreamInteger(stream, 0);
    WriteStreamString(stream, QString());
    WriteStreamInteger(stream, EntryCount);
    QString body = QStringLiteral("{\\rtf1\\ansi ");
    while (body.size() < BodyChars - 1)
        body += QStringLiteral("Lorem ipsum dolor sit amet, consectetur adipiscing elit. ");
    body.truncate(BodyChars - 1);
    body += u'}';
    for (int i = 0; i < EntryCount; ++i) {
        WriteStreamString(stream, QStringLiteral("Eintrag %1").arg(i));
        WriteStreamString(stream, QStringLiteral("Thema %1").arg(i % ThemeCount));
        WriteStreamColor(stream, 0x336699);
        for (const int value : {i % 5, i % 5, i % 4, i % 5, 45000 + i % 400, -1})
            WriteStreamInteger(stream, value);
        WriteStreamString(stream, body);
        WriteStreamInteger(stream, DocumentCount);
        for (int j = 0; j < DocumentCount; ++j)
            WriteStreamString(stream, QStringLiteral("/home/nutzer/Dokumente/Projekt %1/Anlage %2.pdf").arg(i).arg(j));
    }
    stream.Flush();
}

void PlainRead()
{
    static QByteArray chunk(1024 * 1024, Qt::Uninitialized);
    QFile file(SampleName);
    file.open(QIODevice::ReadOnly);
    while (file.read(chunk.data(), chunk.size()) > 0)
        benchmark::DoNotOptimize(chunk.data());
}

// The entries are destroyed outside the timed part: only reading counts.
std::unique_ptr<TDataFileContents> ReadEntries()
{
    QFile file(SampleName);
    file.open(QIODevice::ReadOnly);
    return std::make_unique<TDataFileContents>(ReadDataFile(file, SampleName));
}

struct TLoaded {
    TThemeItems Items;
    TMemoryRowList Themes;
    TMemoryEntryRowList Todos;
};

std::unique_ptr<TLoaded> Load()
{
    auto loaded = std::make_unique<TLoaded>();
    loaded->Items.LoadFromFile(SampleName, &loaded->Themes, &loaded->Todos);
    return loaded;
}

struct TSide {
    const char *Name;
    std::vector<double> Ms;

    double Median() const
    {
        std::vector<double> sorted = Ms;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t n = sorted.size();
        return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    }
    double Min() const { return *std::min_element(Ms.begin(), Ms.end()); }
    double Max() const { return *std::max_element(Ms.begin(), Ms.end()); }
};

template <typename F> double Timed(F &&Work)
{
    QElapsedTimer timer;
    timer.start();
    auto kept = Work();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    benchmark::DoNotOptimize(kept);
    return ms;
}

void BM_EntryLoad(benchmark::State &State)
{
    TSide read{"plain read", {}};
    TSide entries{"entries read", {}};
    TSide load{"whole load", {}};
    for (auto _ : State) {
        // A warm-up round fills the page cache and the heap's free lists.
        PlainRead();
        Load();
        for (int round = 0; round < Rounds; ++round) {
            read.Ms.push_back(Timed([] {
                PlainRead();
                return 0;
            }));
            entries.Ms.push_back(Timed(ReadEntries));
            load.Ms.push_back(Timed(Load));
        }
    }
    std::printf("%d entries, %d-character bodies, %d documents each, %.1f MB; medians of %d alternated rounds:\n",
                EntryCount, BodyChars, DocumentCount, double(QFile(SampleName).size()) / (1024 * 1024), Rounds);
    for (const TSide *side : {&read, &entries, &load})
        std::printf("  %-13s %8.2f ms (min-max %.2f-%.2f)\n", side->Name, side->Median(), side->Min(), side->Max());
    const double plain = read.Median();
    std::printf("  entries read / plain read = %.2fx (goal <= %.1fx: %s)\n", entries.Median() / plain, LoadGoal,
                entries.Median() / plain <= LoadGoal ? "met" : "MISSED");
    std::printf("  whole load   / plain read = %.2fx (goal <= %.1fx: %s; the load also copies the file)\n",
                load.Median() / plain, LoadGoal, load.Median() / plain <= LoadGoal ? "met" : "MISSED");
    State.counters["read_ms"] = plain;
    State.counters["entries_ms"] = entries.Median();
    State.counters["load_ms"] = load.Median();
}
BENCHMARK(BM_EntryLoad)->Iterations(1)->Unit(benchmark::kMillisecond);

// The heap that a whole load holds, measured in use (mallinfo2) before and
// after the first load in the process, against the file's size.
void PrintHeapAfterLoad()
{
    malloc_trim(0);
    const std::size_t before = mallinfo2().uordblks;
    auto loaded = Load();
    const double held = double(mallinfo2().uordblks - before);
    const double file = double(QFile(SampleName).size());
    std::printf("heap held after loading: %.1f MB = %.0f bytes per entry = %.2fx the file (goal <= %.1fx: %s)\n",
                held / (1024 * 1024), held / EntryCount, held / file, HeapGoal,
                held / file <= HeapGoal ? "met" : "MISSED");
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    DataDir = dir.path() + QStringLiteral("/");
    SampleName = dir.filePath(QStringLiteral("entries.thm"));
    WriteSampleFile(SampleName);

    // The heap first, while the process has made no entries yet.
    PrintHeapAfterLoad();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
