// Load and save of a large data file, each beside reading or writing the
// same number of bytes as one plain file. Prints the ratios and the memory
// that a loaded file holds for two body sizes.

#include "data/DataFields.h"
#include "data/DataStream.h"
#include "data/ProgramState.h"
#include "data/RowList.h"
#include "data/ThemeItems.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <malloc.h>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

constexpr int EntryCount = 10000;
constexpr int DocumentCount = 3;
constexpr int BodyLength = 2048;
constexpr qint64 ChunkSize = 1024 * 1024;

QString DataFileName;
QString SavedFileName;
QString PlainFileName;

// A data file of EntryCount entries with bodies of BodyChars characters and
// DocumentCount documents each.
void WriteSampleFile(const QString &FileName, int BodyChars)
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
    const QString text = QStringLiteral("Lorem ipsum dolor sit amet, \\b consectetur\\b0  adipiscing elit. ");
    for (int i = 0; i < EntryCount; ++i) {
        WriteStreamString(stream, QStringLiteral("Eintrag %1").arg(i));
        WriteStreamString(stream, QStringLiteral("Thema %1").arg(i % 50));
        WriteStreamColor(stream, 0x336699);
        for (const int value : {i % 5, i % 5, i % 4, i % 5, 45000 + i % 400, -1})
            WriteStreamInteger(stream, value);
        QString body = QStringLiteral("{\\rtf1\\ansi ");
        while (body.size() < BodyChars - 1)
            body += text;
        body.truncate(BodyChars - 1);
        WriteStreamString(stream, body + u'}');
        WriteStreamInteger(stream, DocumentCount);
        for (int j = 0; j < DocumentCount; ++j)
            WriteStreamString(stream, QStringLiteral("/home/nutzer/Dokumente/Projekt %1/Anlage %2.pdf").arg(i).arg(j));
    }
    stream.Flush();
}

void BM_Load(benchmark::State &State)
{
    TThemeItems items;
    TMemoryRowList themes, todos;
    for (auto _ : State)
        benchmark::DoNotOptimize(items.LoadFromFile(DataFileName, &themes, &todos));
    State.SetBytesProcessed(State.iterations() * QFile(DataFileName).size());
}

void BM_PlainRead(benchmark::State &State)
{
    QByteArray chunk(ChunkSize, Qt::Uninitialized);
    for (auto _ : State) {
        QFile file(DataFileName);
        file.open(QIODevice::ReadOnly);
        while (file.read(chunk.data(), ChunkSize) > 0)
            benchmark::DoNotOptimize(chunk.data());
    }
    State.SetBytesProcessed(State.iterations() * QFile(DataFileName).size());
}

void BM_Save(benchmark::State &State)
{
    TThemeItems items;
    TMemoryRowList themes, todos;
    items.LoadFromFile(DataFileName, &themes, &todos);
    for (auto _ : State)
        items.SaveToFile(SavedFileName, &themes, &todos);
    State.SetBytesProcessed(State.iterations() * QFile(SavedFileName).size());
}

// Writes the data file's bytes as one plain file; Durable also forces them
// to disk, as every crash-safe save must.
void PlainWrite(benchmark::State &State, bool Durable)
{
    QFile source(DataFileName);
    source.open(QIODevice::ReadOnly);
    const QByteArray bytes = source.readAll();
    for (auto _ : State) {
        QFile file(PlainFileName);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        for (qint64 offset = 0; offset < bytes.size(); offset += ChunkSize)
            file.write(bytes.constData() + offset, std::min(ChunkSize, bytes.size() - offset));
        file.flush();
        if (Durable)
            fsync(file.handle());
        file.close();
    }
    State.SetBytesProcessed(State.iterations() * bytes.size());
}

void BM_PlainWrite(benchmark::State &State)
{
    PlainWrite(State, false);
}

void BM_PlainWriteSynced(benchmark::State &State)
{
    PlainWrite(State, true);
}

BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWriteSynced)->Unit(benchmark::kMillisecond);

// Keeps the time per iteration of every run for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &Reports) override
    {
        ConsoleReporter::ReportRuns(Reports);
        for (const Run &run : Reports)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                Times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }

    void PrintRatio(const char *What, const std::string &Measured, const std::string &Plain, double Goal) const
    {
        const auto measured = Times.find(Measured);
        const auto plain = Times.find(Plain);
        if (measured == Times.end() || plain == Times.end() || plain->second <= 0)
            return;
        const double ratio = measured->second / plain->second;
        std::printf("%-5s %7.2f ms / plain %7.2f ms = %.2fx (goal <= %.0fx: %s)\n", What, measured->second,
                    plain->second, ratio, Goal, ratio <= Goal ? "met" : "MISSED");
    }

    std::map<std::string, double> Times;
};

// The heap in use after loading a file whose bodies have BodyChars
// characters.
double HeapAfterLoad(const QString &FileName, int BodyChars)
{
    WriteSampleFile(FileName, BodyChars);
    const std::size_t before = mallinfo2().uordblks;
    auto items = std::make_unique<TThemeItems>();
    TMemoryRowList themes, todos;
    items->LoadFromFile(FileName, &themes, &todos);
    return double(mallinfo2().uordblks - before) / (1024 * 1024);
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    DataDir = dir.path() + QStringLiteral("/");
    DataFileName = dir.filePath(QStringLiteral("bench.thm"));
    SavedFileName = dir.filePath(QStringLiteral("saved.thm"));
    PlainFileName = dir.filePath(QStringLiteral("plain.bin"));
    WriteSampleFile(DataFileName, BodyLength);
    std::printf("%d entries, %d-character bodies, %d documents each: %.1f MB\n", EntryCount, BodyLength,
                DocumentCount, double(QFile(DataFileName).size()) / (1024 * 1024));

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("load", "BM_Load", "BM_PlainRead", 3);
    reporter.PrintRatio("save", "BM_Save", "BM_PlainWrite", 4);
    reporter.PrintRatio("save", "BM_Save", "BM_PlainWriteSynced", 4);

    const QString memoryFile = dir.filePath(QStringLiteral("memory.thm"));
    for (const int chars : {BodyLength, 8 * BodyLength})
        std::printf("heap held after a load, %5d-character bodies: %.2f MB\n", chars, HeapAfterLoad(memoryFile, chars));
    benchmark::Shutdown();
    return 0;
}
