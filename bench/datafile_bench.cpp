// Load and save of a large data file, each beside plain file work on the
// same bytes: a load beside reading the file and beside copying it (a load
// keeps a working copy), a save beside writing the data file and its backup
// as two plain files. Each side is the median of its repetitions. Prints the
// ratios and the memory that a loaded file holds for two body sizes.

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
#include <iterator>
#include <malloc.h>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

constexpr qint64 ChunkSize = 1024 * 1024;
constexpr int Repetitions = 5;

// The two sample files: many entries with long bodies, and ten times as
// many with short ones, where the cost per entry shows.
struct TSample {
    int Entries;
    int BodyChars;
    QString FileName;
};
TSample Samples[] = {{10000, 2048, {}}, {100000, 64, {}}};
constexpr int DocumentCount = 3;

QString SavedFileName;
QString PlainFileName;

// A data file of Entries entries with bodies of BodyChars characters and
// DocumentCount documents each.
void WriteSampleFile(const QString &FileName, int Entries, int BodyChars)
{
    QFile file(FileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(FileName));
    TDataWriter stream;
    stream.AddTarget(file, FileName);
    WriteStreamInteger(stream, DataFileMagic);
    WriteStreamInteger(stream, 0);
    WriteStreamString(stream, QString());
    WriteStreamInteger(stream, Entries);
    const QString text = QStringLiteral("Lorem ipsum dolor sit amet, \\b consectetur\\b0  adipiscing elit. ");
    QString body = QStringLiteral("{\\rtf1\\ansi ");
    while (body.size() < BodyChars - 1)
        body += text;
    body.truncate(BodyChars - 1);
    body += u'}';
    for (int i = 0; i < Entries; ++i) {
        WriteStreamString(stream, QStringLiteral("Eintrag %1").arg(i));
        WriteStreamString(stream, QStringLiteral("Thema %1").arg(i % 50));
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

const QString &SampleFile(const benchmark::State &State)
{
    return Samples[State.range(0)].FileName;
}

void Label(benchmark::State &State)
{
    const TSample &sample = Samples[State.range(0)];
    State.SetLabel(std::to_string(sample.Entries) + " entries");
    State.SetBytesProcessed(State.iterations() * QFile(sample.FileName).size());
}

// Loading: the working copy made, the entries read, the lists filled.
void BM_Load(benchmark::State &State)
{
    TThemeItems items;
    TMemoryRowList themes;
    TMemoryEntryRowList todos;
    for (auto _ : State)
        benchmark::DoNotOptimize(items.LoadFromFile(SampleFile(State), &themes, &todos));
    Label(State);
}

// Reading the file's bytes, nothing else.
void BM_PlainRead(benchmark::State &State)
{
    QByteArray chunk(ChunkSize, Qt::Uninitialized);
    for (auto _ : State) {
        QFile file(SampleFile(State));
        file.open(QIODevice::ReadOnly);
        while (file.read(chunk.data(), ChunkSize) > 0)
            benchmark::DoNotOptimize(chunk.data());
    }
    Label(State);
}

// Reading the file's bytes and writing them to a copy that replaces the
// previous one: what a load must do at least, since it keeps a copy.
void BM_PlainCopy(benchmark::State &State)
{
    QByteArray chunk(ChunkSize, Qt::Uninitialized);
    for (auto _ : State) {
        QFile source(SampleFile(State));
        source.open(QIODevice::ReadOnly);
        QFile copy(PlainFileName);
        copy.open(QIODevice::WriteOnly | QIODevice::Truncate);
        qint64 got;
        while ((got = source.read(chunk.data(), ChunkSize)) > 0)
            copy.write(chunk.constData(), got);
    }
    Label(State);
}

// Saving the loaded file: the data file, forced to disk, and its backup.
void BM_Save(benchmark::State &State)
{
    TThemeItems items;
    TMemoryRowList themes;
    TMemoryEntryRowList todos;
    items.LoadFromFile(SampleFile(State), &themes, &todos);
    for (auto _ : State)
        items.SaveToFile(SavedFileName, &todos);
    Label(State);
}

void WriteWhole(const QString &FileName, const QByteArray &Bytes, bool Durable)
{
    const QString temp = FileName + QStringLiteral(".neu");
    QFile file(temp);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    for (qint64 offset = 0; offset < Bytes.size(); offset += ChunkSize)
        file.write(Bytes.constData() + offset, std::min(ChunkSize, Bytes.size() - offset));
    file.flush();
    if (Durable)
        fsync(file.handle());
    file.close();
    std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(FileName).constData());
}

// Writing the same bytes as two plain files, each replacing its old one:
// the first forced to disk, as every crash-safe save must, the second not.
void BM_PlainWriteTwoFiles(benchmark::State &State)
{
    QFile source(SampleFile(State));
    source.open(QIODevice::ReadOnly);
    const QByteArray bytes = source.readAll();
    for (auto _ : State) {
        WriteWhole(PlainFileName, bytes, true);
        WriteWhole(PlainFileName + QStringLiteral(".2"), bytes, false);
    }
    Label(State);
}

void Arguments(benchmark::internal::Benchmark *Bench)
{
    Bench->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.2);
    Bench->Repetitions(Repetitions)->ReportAggregatesOnly(true);
}

BENCHMARK(BM_Load)->Apply(Arguments);
BENCHMARK(BM_PlainRead)->Apply(Arguments);
BENCHMARK(BM_PlainCopy)->Apply(Arguments);
BENCHMARK(BM_Save)->Apply(Arguments);
BENCHMARK(BM_PlainWriteTwoFiles)->Apply(Arguments);

// Keeps the median of the repetitions of every benchmark for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &Reports) override
    {
        ConsoleReporter::ReportRuns(Reports);
        for (const Run &run : Reports)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" && !run.error_occurred)
                Medians[run.run_name.function_name + "/" + run.run_name.args] = run.GetAdjustedRealTime();
    }

    void PrintRatio(const char *What, const std::string &Measured, const std::string &Plain, double Goal) const
    {
        for (std::size_t sample = 0; sample < std::size(Samples); ++sample) {
            const std::string arg = "/" + std::to_string(sample);
            const auto measured = Medians.find(Measured + arg);
            const auto plain = Medians.find(Plain + arg);
            if (measured == Medians.end() || plain == Medians.end() || plain->second <= 0)
                continue;
            const double ratio = measured->second / plain->second;
            std::printf("%6d entries: %-5s %8.2f ms / %-18s %8.2f ms = %5.2fx (goal <= %.1fx: %s)\n",
                        Samples[sample].Entries, What, measured->second, Plain.c_str() + 3, plain->second, ratio,
                        Goal, ratio <= Goal ? "met" : "MISSED");
        }
    }

    std::map<std::string, double> Medians;
};

// The heap in use after loading a file whose bodies have BodyChars
// characters.
double HeapAfterLoad(const QString &FileName, int BodyChars)
{
    WriteSampleFile(FileName, Samples[0].Entries, BodyChars);
    const std::size_t before = mallinfo2().uordblks;
    auto items = std::make_unique<TThemeItems>();
    TMemoryRowList themes;
    TMemoryEntryRowList todos;
    items->LoadFromFile(FileName, &themes, &todos);
    return double(mallinfo2().uordblks - before) / (1024 * 1024);
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    DataDir = dir.path() + QStringLiteral("/");
    SavedFileName = dir.filePath(QStringLiteral("saved.thm"));
    PlainFileName = dir.filePath(QStringLiteral("plain.bin"));
    for (std::size_t i = 0; i < std::size(Samples); ++i) {
        TSample &sample = Samples[i];
        sample.FileName = dir.filePath(QStringLiteral("bench%1.thm").arg(i));
        WriteSampleFile(sample.FileName, sample.Entries, sample.BodyChars);
        std::printf("%6d entries, %4d-character bodies, %d documents each: %.1f MB\n", sample.Entries,
                    sample.BodyChars, DocumentCount, double(QFile(sample.FileName).size()) / (1024 * 1024));
    }

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("Medians of %d repetitions:\n", Repetitions);
    reporter.PrintRatio("load", "BM_Load", "BM_PlainRead", 3);
    reporter.PrintRatio("load", "BM_Load", "BM_PlainCopy", 1.2);
    reporter.PrintRatio("save", "BM_Save", "BM_PlainWriteTwoFiles", 1.2);

    const QString memoryFile = dir.filePath(QStringLiteral("memory.thm"));
    for (const int chars : {Samples[0].BodyChars, 8 * Samples[0].BodyChars})
        std::printf("heap held after a load, %5d-character bodies: %.2f MB\n", chars, HeapAfterLoad(memoryFile, chars));
    benchmark::Shutdown();
    return 0;
}
