// The Pascal highlighter over a 100,000-line source: recomputing every
// line's start state (LineOptions with All) against one pass of
// QString::indexOf("{") over the same lines (goal: at most 5 times as
// long), and painting lines, counting the heap allocations per token
// (goal: none). The two passes in alternating rounds.

#include "BenchRounds.h"

#include "platform/core/StringList.h"
#include "viewers/FormatPASHighlighter.h"

#include <QRandomGenerator>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <new>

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

double LineOptionsAll()
{
    TStringList &Lines = const_cast<TStringList &>(Source());
    TIntegerList Marks;
    Marks.AllocBy(Lines.Count());
    TFormatPASHighlighter Pas;
    return BenchRounds::Milliseconds([&] { Pas.LineOptions(&Lines, &Marks, 0, Lines.Count() - 1, true); });
}

double IndexOfBrace()
{
    const TStringList &Lines = Source();
    const QString Brace = QStringLiteral("{");
    volatile qsizetype Kept = 0;
    return BenchRounds::Milliseconds([&] {
        qsizetype Found = 0;
        for (int i = 0; i < Lines.Count(); ++i)
            Found += Lines.Strings(i).indexOf(Brace);
        Kept = Found;
    });
}

// A canvas that draws nothing and only counts the text outputs and their
// characters.
class TCountingCanvas : public TFormatCanvas {
public:
    long long Outputs = 0;
    long long Chars = 0;
    TColor BrushColor() const override { return FBrush; }
    void SetBrushColor(TColor Color) override { FBrush = Color; }
    TColor FontColor() const override { return FFont; }
    void SetFontColor(TColor Color) override { FFont = Color; }
    TFontStyles FontStyle() const override { return FStyle; }
    void SetFontStyle(TFontStyles Style) override { FStyle = Style; }
    void TextOutOpaque(const TRect &, int, int, QStringView Text) override
    {
        Chars += Text.size();
        ++Outputs;
    }
    void FillRect(const TRect &) override {}

private:
    TColor FBrush = clWhite;
    TColor FFont = clBlack;
    TFontStyles FStyle = 0;
};

// Paints 1,000 lines and prints the heap allocations it made.
void PrintAllocationsPerToken()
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
    const std::function<void()> Paint = [&] {
        for (const QString &Text : Texts)
            Pas.DrawText(Canvas, clWhite, clBlack, 8, 16, Row, 1, Text, 0, false);
    };
    // Once first, for what is made once and kept.
    Paint();
    Canvas.Outputs = 0;
    const long long Before = Allocations.load();
    const double Time = BenchRounds::Milliseconds(Paint);
    const long long After = Allocations.load();
    std::printf(
        "painting 1000 lines: %.3f ms, %lld tokens, %lld allocations (goal: none: %s)\n", Time, Canvas.Outputs,
        After - Before,
        BenchRounds::Judge("allocations painting 1000 lines", std::to_string(After - Before), "none", After == Before));
}

}  // namespace

int main()
{
    std::printf("%d lines of Pascal source\n", Source().Count());
    BenchRounds::PrintVerdict("LineOptions(All)", BenchRounds::Alternate(LineOptionsAll, IndexOfBrace),
                              "indexOf(\"{\")", 5);
    PrintAllocationsPerToken();
    return 0;
}
