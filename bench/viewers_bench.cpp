// The Pascal highlighter over a 100,000-line source: recomputing every
// line's start state (LineOptions with All) against one pass of
// QString::indexOf("{") over the same lines (goal: at most 5 times as
// long), and painting lines, counting the heap allocations per token
// (goal: none).

#include "platform/core/StringList.h"
#include "viewers/FormatPASHighlighter.h"

#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>

namespace {

std::atomic<long long> Allocations{0};

}  // namespace

void *operator new(std::size_t Size)
{
    ++Allocations;
    if (void *P = std::malloc(Size ? Size : 1))
        return P;
    throw std::bad_alloc();
}

void operator delete(void *P) noexcept
{
    std::free(P);
}

void operator delete(void *P, std::size_t) noexcept
{
    std::free(P);
}

namespace {

constexpr int LineCount = 100000;

// Pascal-like lines: declarations, statements with strings, brace and
// line comments, and now and then a paren-star comment over three lines.
const TStringList &Source()
{
    static TStringList Lines = [] {
        TStringList Result;
        QRandomGenerator Random(11);
        const QStringList Samples = {
            QStringLiteral("procedure TMainForm.UpdateForm(Sender: TObject);"),
            QStringLiteral("  if Count > 0 then Caption := 'Eintr\u00e4ge: ' + IntToStr(Count);"),
            QStringLiteral("  { keep the selection }"),
            QStringLiteral("  for i := 0 to List.Count - 1 do // every row"),
            QStringLiteral("begin"),
            QStringLiteral("end;"),
            QStringLiteral("  Result := FItems[Index].Value * 2 + Offset;"),
            QStringLiteral("  while not Eof(F) do ReadLn(F, S);"),
        };
        while (Result.Count() < LineCount) {
            if (Random.bounded(50) == 0) {
                Result.Add(QStringLiteral("(* a longer note"));
                Result.Add(QStringLiteral("   over several lines"));
                Result.Add(QStringLiteral("*) x := 1;"));
            } else {
                Result.Add(Samples[Random.bounded(Samples.size())]);
            }
        }
        return Result;
    }();
    return Lines;
}

void BM_LineOptionsAll(benchmark::State &State)
{
    TStringList &Lines = const_cast<TStringList &>(Source());
    TIntegerList Marks;
    Marks.AllocBy(Lines.Count());
    TFormatPASHighlighter Pas;
    for (auto _ : State)
        benchmark::DoNotOptimize(Pas.LineOptions(&Lines, &Marks, 0, Lines.Count() - 1, true));
}
BENCHMARK(BM_LineOptionsAll)->Unit(benchmark::kMillisecond);

void BM_IndexOfBrace(benchmark::State &State)
{
    const TStringList &Lines = Source();
    const QString Brace = QStringLiteral("{");
    for (auto _ : State) {
        qsizetype Found = 0;
        for (int i = 0; i < Lines.Count(); ++i)
            Found += Lines.Strings(i).indexOf(Brace);
        benchmark::DoNotOptimize(Found);
    }
}
BENCHMARK(BM_IndexOfBrace)->Unit(benchmark::kMillisecond);

// A canvas that draws nothing and only counts the text outputs.
class TCountingCanvas : public TFormatCanvas {
public:
    long long Outputs = 0;
    TColor BrushColor() const override { return FBrush; }
    void SetBrushColor(TColor Color) override { FBrush = Color; }
    TColor FontColor() const override { return FFont; }
    void SetFontColor(TColor Color) override { FFont = Color; }
    TFontStyles FontStyle() const override { return FStyle; }
    void SetFontStyle(TFontStyles Style) override { FStyle = Style; }
    void TextOutOpaque(const TRect &, int, int, QStringView Text) override
    {
        benchmark::DoNotOptimize(Text.data());
        ++Outputs;
    }
    void FillRect(const TRect &) override {}

private:
    TColor FBrush = clWhite;
    TColor FFont = clBlack;
    TFontStyles FStyle = 0;
};

void BM_PaintLines(benchmark::State &State)
{
    const TStringList &Lines = Source();
    TFormatPASHighlighter Pas;
    TCountingCanvas Canvas;
    const TRect Row{0, 0, 8000, 16};
    // The lines are taken out of the list first, as the control does once
    // per painted line, so that only painting is counted.
    std::vector<QString> Texts;
    for (int i = 0; i < 1000; ++i)
        Texts.push_back(Lines.Strings(i));
    long long Before = 0;
    long long After = 0;
    for (auto _ : State) {
        Before = Allocations.load();
        for (const QString &Text : Texts)
            Pas.DrawText(Canvas, clWhite, clBlack, 8, 16, Row, 1, Text, 0, false);
        After = Allocations.load();
    }
    State.counters["allocations_per_token"] =
        Canvas.Outputs ? double(After - Before) * double(State.iterations()) / double(Canvas.Outputs) : 0;
    State.counters["tokens_per_line"] = double(Canvas.Outputs) / double(State.iterations() * Texts.size());
}
BENCHMARK(BM_PaintLines)->Unit(benchmark::kMicrosecond);

// Prints the usual table and keeps each benchmark's time for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &Reports) override
    {
        ConsoleReporter::ReportRuns(Reports);
        for (const Run &Report : Reports)
            if (Report.run_type == Run::RT_Iteration && !Report.error_occurred)
                Times[Report.benchmark_name()] = Report.GetAdjustedRealTime();
    }
    void PrintRatio(const char *What, const std::string &Measured, const std::string &Baseline, double Goal) const
    {
        const auto M = Times.find(Measured);
        const auto B = Times.find(Baseline);
        if (M == Times.end() || B == Times.end() || B->second <= 0)
            return;
        const double Ratio = M->second / B->second;
        std::printf("%s: %.2f x the baseline (goal <= %.0f x): %s\n", What, Ratio, Goal,
                    Ratio <= Goal ? "met" : "missed");
    }

private:
    std::map<std::string, double> Times;
};

}  // namespace

int main(int argc, char **argv)
{
    std::printf("%d lines of Pascal source\n", Source().Count());
    benchmark::Initialize(&argc, argv);
    RatioReporter Reporter;
    benchmark::RunSpecifiedBenchmarks(&Reporter);
    Reporter.PrintRatio("LineOptions(All) against indexOf(\"{\")", "BM_LineOptionsAll", "BM_IndexOfBrace", 5);
    benchmark::Shutdown();
    return 0;
}
