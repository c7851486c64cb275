// Searching the bodies of a large data file for a word, beside grep counting
// the word in the same bodies kept as plain text files. The first search
// turns every body from RTF into plain text; a repeated search finds the
// plain texts kept from the first.

#include "data/BodyTextCache.h"
#include "data/DataFields.h"
#include "data/DataStream.h"
#include "data/EntrySearch.h"
#include "data/ProgramState.h"
#include "data/RowList.h"
#include "data/ThemeItems.h"
#include "platform/core/StringList.h"
#include "platform/rtf/Rtf.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr int EntryCount = 10000;
constexpr int BodyLength = 2048;
const QString Word = QStringLiteral("Rotkehlchen");

TThemeItems *Items = nullptr;
QString PlainDir;
qint64 RtfBytes = 0;

// The RTF body of entry Index, BodyLength characters: formatted sentences,
// German letters as hexadecimal escapes, and Word in every tenth entry.
QString SampleBody(int Index)
{
    const QString Text = QStringLiteral("Lorem ipsum dolor sit amet, {\\b consectetur} adipiscing elit, "
                                        "\\'e4rger \\'fcber Stra\\'dfen.\\par ");
    QString Body = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}"
                                  "\\viewkind4\\uc1\\pard\\f0\\fs20 Eintrag %1: ")
                       .arg(Index);
    if (Index % 10 == 0)
        Body += QStringLiteral("Ein ") + Word + QStringLiteral(" sitzt im Baum. ");
    while (Body.size() < BodyLength - 1)
        Body += Text;
    Body.truncate(BodyLength - 1);
    return Body + u'}';
}

void WriteSampleFile(const QString &FileName)
{
    QFile File(FileName);
    if (!File.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(FileName));
    TDataWriter Stream;
    Stream.AddTarget(File, FileName);
    WriteStreamInteger(Stream, DataFileMagic);
    WriteStreamInteger(Stream, 0);
    WriteStreamString(Stream, QString());
    WriteStreamInteger(Stream, EntryCount);
    for (int Index = 0; Index < EntryCount; ++Index) {
        WriteStreamString(Stream, QStringLiteral("Eintrag %1").arg(Index));
        WriteStreamString(Stream, QStringLiteral("Thema %1").arg(Index % 50));
        WriteStreamColor(Stream, 0x336699);
        for (const int Value : {Index % 5, Index % 5, Index % 4, Index % 5, 45000 + Index % 400, -1})
            WriteStreamInteger(Stream, Value);
        const QString Body = SampleBody(Index);
        RtfBytes += Body.size();
        WriteStreamString(Stream, Body);
        WriteStreamInteger(Stream, 0);
    }
    Stream.Flush();
}

// The plain text of every body as a file of its own, for grep.
void WritePlainFiles()
{
    QDir().mkpath(PlainDir);
    for (int Index = 0; Index < Items->Items.Count(); ++Index) {
        QFile File(PlainDir + QStringLiteral("/%1.txt").arg(Index));
        if (!File.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(File.fileName()));
        File.write(RtfToPlainText(Items->Items[Index]->RichText().toUtf8()).toUtf8());
    }
}

TFindCriteria WordCriteria()
{
    TFindCriteria Criteria;
    Criteria.Text = Word;
    return Criteria;
}

int Search(TBodyTextCache &Cache)
{
    TStringList Results;
    TEntrySearch(WordCriteria(), Cache).Find(Items->Items, Results);
    return Results.Count();
}

void BM_GrepCount(benchmark::State &State)
{
    for (auto _ : State) {
        QProcess Grep;
        Grep.start(QStringLiteral("grep"), {QStringLiteral("-c"), QStringLiteral("-r"), QStringLiteral("-i"),
                                            QStringLiteral("-F"), Word, PlainDir});
        if (!Grep.waitForFinished(-1))
            State.SkipWithError("grep did not run");
        benchmark::DoNotOptimize(Grep.readAllStandardOutput());
    }
    State.SetBytesProcessed(State.iterations() * RtfBytes);
}

// A search with nothing kept: reads and converts every body.
void BM_FindFirst(benchmark::State &State)
{
    int Found = 0;
    for (auto _ : State) {
        TBodyTextCache Cache;
        Found = Search(Cache);
    }
    State.counters["found"] = Found;
    State.SetBytesProcessed(State.iterations() * RtfBytes);
}

// The same search once more with the plain texts of the last.
void BM_FindRepeated(benchmark::State &State)
{
    TBodyTextCache Cache;
    Search(Cache);
    int Found = 0;
    for (auto _ : State)
        Found = Search(Cache);
    State.counters["found"] = Found;
    State.SetBytesProcessed(State.iterations() * RtfBytes);
}

// Reading the bodies from the working copy alone.
void BM_ReadBodies(benchmark::State &State)
{
    for (auto _ : State)
        for (int Index = 0; Index < Items->Items.Count(); ++Index)
            benchmark::DoNotOptimize(Items->Items[Index]->RichText());
    State.SetBytesProcessed(State.iterations() * RtfBytes);
}

// Turning the bodies into plain text alone, without reading them.
void BM_RtfToPlainText(benchmark::State &State)
{
    std::vector<QByteArray> Bodies;
    for (int Index = 0; Index < Items->Items.Count(); ++Index)
        Bodies.push_back(Items->Items[Index]->RichText().toUtf8());
    for (auto _ : State)
        for (const QByteArray &Body : Bodies)
            benchmark::DoNotOptimize(RtfToPlainText(Body));
    State.SetBytesProcessed(State.iterations() * RtfBytes);
}

BENCHMARK(BM_GrepCount)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FindRepeated)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FindFirst)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadBodies)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RtfToPlainText)->Unit(benchmark::kMillisecond)->UseRealTime();

// Keeps the time per iteration of every run for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &Reports) override
    {
        ConsoleReporter::ReportRuns(Reports);
        for (const Run &R : Reports)
            if (R.run_type == Run::RT_Iteration && !R.error_occurred)
                Times[R.benchmark_name()] = R.GetAdjustedRealTime();
    }

    void PrintRatio(const char *What, const std::string &Measured, const std::string &Baseline, double Goal) const
    {
        const auto M = Times.find(Measured);
        const auto B = Times.find(Baseline);
        if (M == Times.end() || B == Times.end() || B->second <= 0)
            return;
        const double Ratio = M->second / B->second;
        if (Goal > 0)
            std::printf("%-16s %7.2f ms / grep %7.2f ms = %.2fx (goal <= %.0fx: %s)\n", What, M->second, B->second,
                        Ratio, Goal, Ratio <= Goal ? "met" : "MISSED");
        else
            std::printf("%-16s %7.2f ms / grep %7.2f ms = %.2fx\n", What, M->second, B->second, Ratio);
    }

    std::map<std::string, double> Times;
};

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication App(argc, argv);
    QTemporaryDir Dir;
    DataDir = Dir.path() + QStringLiteral("/");
    const QString DataFileName = Dir.filePath(QStringLiteral("bench.thm"));
    PlainDir = Dir.filePath(QStringLiteral("plain"));
    WriteSampleFile(DataFileName);
    auto Loaded = std::make_unique<TThemeItems>();
    TMemoryRowList Themes;
    TMemoryEntryRowList Todos;
    Loaded->LoadFromFile(DataFileName, &Themes, &Todos);
    Items = Loaded.get();
    WritePlainFiles();
    std::printf("%d entries, %d-character RTF bodies: %.1f MB of RTF\n", EntryCount, BodyLength,
                double(RtfBytes) / (1024 * 1024));

    benchmark::Initialize(&argc, argv);
    RatioReporter Reporter;
    benchmark::RunSpecifiedBenchmarks(&Reporter);
    Reporter.PrintRatio("repeated search", "BM_FindRepeated/real_time", "BM_GrepCount/real_time", 2);
    Reporter.PrintRatio("first search", "BM_FindFirst/real_time", "BM_GrepCount/real_time", 0);
    const auto Convert = Reporter.Times.find("BM_RtfToPlainText/real_time");
    if (Convert != Reporter.Times.end())
        std::printf("RTF to plain text: %.1f ms per MB\n", Convert->second / (double(RtfBytes) / (1024 * 1024)));
    benchmark::Shutdown();
    Items = nullptr;
    return 0;
}
