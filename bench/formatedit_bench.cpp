// The text control against QPlainTextEdit: open a 100,000-line Pascal
// source and paint the first screen (goal: 10 times faster), the plain text
// edit with a keyword QSyntaxHighlighter on the same file; and the peak
// memory of either above Qt's base (goal for the control: at most twice the
// file size). Each memory figure comes from a child process of its own.
//
// Qt's base is the control showing a source of one screen: painting text
// at all costs Qt its fonts and glyph caches, whatever the file's size. The
// figure above an empty control is printed as well.

#include "viewers/FormatEdit.h"

#include <QApplication>
#include <QFile>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {

constexpr int LineCount = 100000;
constexpr int ScreenLineCount = 100;

QString SourceFile;

void MakeSource(const QString &Name, int Lines)
{
    const char *Samples[] = {
        "procedure TMainForm.UpdateForm(Sender: TObject);",
        "var",
        "  i, Count: Integer;",
        "begin",
        "  if Count > 0 then Caption := 'Eintraege: ' + IntToStr(Count);",
        "  { keep the selection }",
        "  for i := 0 to List.Count - 1 do // every row",
        "    with List.Items[i] do begin Checked := False; Update; end;",
        "  (* a comment",
        "     over three",
        "     lines *)",
        "  while not Done do Step(i);",
        "end;",
        "",
    };
    QByteArray Text;
    for (int i = 0; i < Lines; ++i) {
        Text += Samples[i % std::size(Samples)];
        Text += "\r\n";
    }
    QFile File(Name);
    if (!File.open(QIODevice::WriteOnly) || File.write(Text) != Text.size())
        std::abort();
}

class TKeywordHighlighter : public QSyntaxHighlighter {
public:
    explicit TKeywordHighlighter(QTextDocument *Document)
        : QSyntaxHighlighter(Document),
          FKeywords(QStringLiteral("\\b(begin|end|if|then|else|for|to|do|while|with|var|procedure|function|"
                                   "not|and|or|of|array|record|class|const|type|unit|uses|case)\\b"),
                    QRegularExpression::CaseInsensitiveOption)
    {
        FFormat.setFontWeight(QFont::Bold);
    }

protected:
    void highlightBlock(const QString &Text) override
    {
        for (auto It = FKeywords.globalMatch(Text); It.hasNext();) {
            const QRegularExpressionMatch M = It.next();
            setFormat(int(M.capturedStart()), int(M.capturedLength()), FFormat);
        }
    }

private:
    QRegularExpression FKeywords;
    QTextCharFormat FFormat;
};

void PaintFirstScreen(QWidget &Viewport)
{
    QPixmap Target(Viewport.size());
    Viewport.render(&Target);
}

void BM_FormatEditOpenAndPaint(benchmark::State &State)
{
    for (auto _ : State) {
        TFormatEdit Edit;
        Edit.resize(800, 600);
        Edit.SetFormatType(ftPas);
        Edit.Lines()->LoadFromFile(SourceFile);
        PaintFirstScreen(*Edit.viewport());
    }
}

void BM_PlainTextEditOpenAndPaint(benchmark::State &State)
{
    for (auto _ : State) {
        QPlainTextEdit Edit;
        Edit.resize(800, 600);
        TKeywordHighlighter Highlighter(Edit.document());
        QFile File(SourceFile);
        if (!File.open(QIODevice::ReadOnly))
            State.SkipWithError("cannot read the source");
        Edit.setPlainText(QString::fromUtf8(File.readAll()));
        PaintFirstScreen(*Edit.viewport());
    }
}

// Operations that walk every line (find, offsets of positions) read each
// line once: the compact lines decode it, the plain string list copies a
// reference.
template <typename TList>
void WalkLines(benchmark::State &State)
{
    TList Lines;
    QFile File(SourceFile);
    if (!File.open(QIODevice::ReadOnly))
        State.SkipWithError("cannot read the source");
    Lines.SetText(QString::fromUtf8(File.readAll()));
    for (auto _ : State) {
        qsizetype Chars = 0;
        for (int i = 0; i < Lines.Count(); ++i)
            Chars += Lines.Strings(i).size();
        benchmark::DoNotOptimize(Chars);
    }
}

void BM_WalkLinesCompact(benchmark::State &State)
{
    WalkLines<TEditList>(State);
}

void BM_WalkLinesStringList(benchmark::State &State)
{
    WalkLines<TStringList>(State);
}

long PeakKb()
{
    QFile Status(QStringLiteral("/proc/self/status"));
    if (!Status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &Line : Status.readAll().split('\n'))
        if (Line.startsWith("VmHWM:"))
            return Line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// One measurement in a child process: "empty" shows an empty control,
// "edit" the control with the file Name, "plain" the plain text edit with
// it. "edit" prints the bytes of the lines' arena and the memory the lines
// hold after the peak.
int MeasurePeak(const char *Mode, const QString &Name)
{
    SourceFile = Name;
    if (std::strcmp(Mode, "plain") == 0) {
        QPlainTextEdit Edit;
        Edit.resize(800, 600);
        TKeywordHighlighter Highlighter(Edit.document());
        QFile File(SourceFile);
        if (!File.open(QIODevice::ReadOnly))
            return 1;
        Edit.setPlainText(QString::fromUtf8(File.readAll()));
        PaintFirstScreen(*Edit.viewport());
    } else {
        TFormatEdit Edit;
        Edit.resize(800, 600);
        Edit.SetFormatType(ftPas);
        if (std::strcmp(Mode, "edit") == 0)
            Edit.Lines()->LoadFromFile(SourceFile);
        PaintFirstScreen(*Edit.viewport());
        std::printf("%ld %lld %lld\n", PeakKb(), static_cast<long long>(Edit.Lines()->Store().ArenaBytes()),
                    static_cast<long long>(Edit.Lines()->Store().AllocatedBytes()));
        return 0;
    }
    std::printf("%ld\n", PeakKb());
    return 0;
}

// The figures a child process prints; the first is its peak in KB.
QList<long> ChildFigures(const char *Mode, const QString &Name)
{
    QProcess Child;
    Child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--peak"), QString::fromLatin1(Mode), Name});
    QList<long> Figures;
    if (!Child.waitForFinished(60000))
        return {-1, 0, 0};
    for (const QByteArray &Word : Child.readAllStandardOutput().simplified().split(' '))
        Figures.append(Word.toLong());
    while (Figures.size() < 3)
        Figures.append(0);
    return Figures;
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &Reports) override
    {
        ConsoleReporter::ReportRuns(Reports);
        for (const Run &Report : Reports)
            if (Report.run_type == Run::RT_Iteration && !Report.error_occurred)
                Times[Report.benchmark_name()] = Report.GetAdjustedRealTime();
    }
    std::map<std::string, double> Times;
};

}  // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication App(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "--peak") == 0)
        return MeasurePeak(argv[2], QString::fromLocal8Bit(argv[3]));

    QTemporaryDir Dir;
    SourceFile = Dir.filePath(QStringLiteral("source.pas"));
    MakeSource(SourceFile, LineCount);
    const QString ScreenFile = Dir.filePath(QStringLiteral("screen.pas"));
    MakeSource(ScreenFile, ScreenLineCount);

    benchmark::RegisterBenchmark("BM_FormatEditOpenAndPaint", BM_FormatEditOpenAndPaint)
        ->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("BM_PlainTextEditOpenAndPaint", BM_PlainTextEditOpenAndPaint)
        ->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("BM_WalkLinesCompact", BM_WalkLinesCompact)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("BM_WalkLinesStringList", BM_WalkLinesStringList)
        ->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::Initialize(&argc, argv);
    RatioReporter Reporter;
    benchmark::RunSpecifiedBenchmarks(&Reporter);

    const double Ours = Reporter.Times["BM_FormatEditOpenAndPaint/real_time"];
    const double Theirs = Reporter.Times["BM_PlainTextEditOpenAndPaint/real_time"];
    if (Ours > 0 && Theirs > 0) {
        const double Speedup = Theirs / Ours;
        std::printf("\nopen and paint, QPlainTextEdit / text control: %.1f x faster (goal >= 10 x: %s)\n", Speedup,
                    Speedup >= 10 ? "met" : "MISSED");
    }
    const double Compact = Reporter.Times["BM_WalkLinesCompact/real_time"];
    const double Vector = Reporter.Times["BM_WalkLinesStringList/real_time"];
    if (Compact > 0 && Vector > 0)
        std::printf("reading every line, compact lines / string list: %.1f x the time\n", Compact / Vector);

    const long FileKb = long(QFileInfo(SourceFile).size() / 1024);
    const long Empty = ChildFigures("empty", SourceFile)[0];
    const long Base = ChildFigures("edit", ScreenFile)[0];
    const QList<long> Edit = ChildFigures("edit", SourceFile);
    const long Plain = ChildFigures("plain", SourceFile)[0];
    const long Above = Edit[0] - Base;
    std::printf("file %ld KB; peak above Qt's base: text control %ld KB (%.2f x the file, goal <= 2: %s), "
                "QPlainTextEdit %ld KB (%.2f x)\n",
                FileKb, Above, double(Above) / FileKb, Above <= 2 * FileKb ? "met" : "MISSED", Plain - Base,
                double(Plain - Base) / FileKb);
    std::printf("the lines hold %ld KB (%ld KB of text in their arena, %ld bytes per line besides); "
                "one screen of text costs Qt %ld KB over an empty control, above which the text control "
                "peaks at %ld KB (%.2f x)\n",
                Edit[2] / 1024, Edit[1] / 1024, (Edit[2] - Edit[1]) / LineCount, Base - Empty, Edit[0] - Empty,
                double(Edit[0] - Empty) / FileKb);
    return 0;
}
