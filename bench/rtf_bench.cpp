// Reading RTF bodies: RtfToPlainText and ReadRtf on a 1 MB and a 10 MB
// file with formatting, lists and tables, beside Debian's "unrtf --text" on
// the same files. Prints how much faster we are than unrtf and how the
// time grows from 1 MB to 10 MB.

#include "platform/rtf/Rtf.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr int Sizes[] = {1, 10};  // MB

QString FileNames[11];

QByteArray Paragraphs(int n)
{
    QByteArray rtf;
    rtf += "\\pard\\sa200\\sl276\\slmult1\\f0\\fs22 Absatz " + QByteArray::number(n) +
           ": Lorem ipsum dolor sit amet, \\b consectetur\\b0  adipiscing elit, \\i sed do\\i0  eiusmod "
           "\\cf1 tempor\\cf0  incididunt ut labore et dolore magna aliqua. Stra\\'dfe, Gr\\'fc\\'dfe, "
           "\\u8364? und {\\ul unterstrichen} sowie {\\highlight2 markiert}.\\par\r\n";
    rtf += "\\pard{\\pntext\\f2\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf2\\pnindent0{\\pntxtb\\'b7}}\\fi-360\\li720 "
           "Erster Punkt\\par\r\n{\\pntext\\f2\\'b7\\tab}Zweiter Punkt mit \\f1 Courier\\f0\\par\r\n";
    return rtf;
}

QByteArray TableRow(int n)
{
    QByteArray rtf = "\\trowd\\trgaph108\\trleft-108";
    for (const int right : {2000, 4000, 6000})
        rtf += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10"
               "\\cellx" + QByteArray::number(right);
    rtf += "\r\n\\pard\\intbl Zeile " + QByteArray::number(n) + "\\cell \\b fett\\b0\\cell Wert " +
           QByteArray::number(n * 7) + "\\cell\\row\r\n";
    return rtf;
}

// An RTF body of about megabytes MB: paragraphs, lists and small tables,
// and at the end one table of many rows.
QByteArray SampleRtf(int megabytes)
{
    const qsizetype size = qsizetype(megabytes) * 1024 * 1024;
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1031{\\fonttbl{\\f0\\fnil\\fcharset0 "
                     "Calibri;}{\\f1\\fnil\\fcharset0 Courier New;}{\\f2\\fnil\\fcharset2 Symbol;}}\r\n"
                     "{\\colortbl ;\\red255\\green0\\blue0;\\red255\\green255\\blue0;}\r\n\\viewkind4\\uc1 \r\n";
    int n = 0;
    while (rtf.size() < size * 9 / 10) {
        rtf += Paragraphs(n);
        if (n % 10 == 0)
            for (int row = 0; row < 5; ++row)
                rtf += TableRow(row);
        ++n;
    }
    rtf += "\\pard Gro\\'dfe Tabelle:\\par\r\n";
    while (rtf.size() < size)
        rtf += TableRow(n++);
    rtf += "\\pard Ende\\par\r\n}\r\n";
    return rtf;
}

QByteArray ReadSample(int megabytes)
{
    QFile file(FileNames[megabytes]);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

void BM_RtfToPlainText(benchmark::State &State)
{
    const QByteArray rtf = ReadSample(int(State.range(0)));
    for (auto _ : State)
        benchmark::DoNotOptimize(RtfToPlainText(rtf));
    State.SetBytesProcessed(State.iterations() * rtf.size());
}

void BM_ReadRtf(benchmark::State &State)
{
    const QByteArray rtf = ReadSample(int(State.range(0)));
    for (auto _ : State) {
        auto doc = std::make_unique<QTextDocument>();
        benchmark::DoNotOptimize(ReadRtf(rtf, doc.get()));
        State.PauseTiming();  // Qt's own cost of freeing the document is not reading
        doc.reset();
        State.ResumeTiming();
    }
    State.SetBytesProcessed(State.iterations() * rtf.size());
}

void BM_Unrtf(benchmark::State &State)
{
    const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
    if (unrtf.isEmpty()) {
        State.SkipWithError("unrtf is not installed");
        return;
    }
    const QString fileName = FileNames[State.range(0)];
    for (auto _ : State) {
        QProcess process;
        process.start(unrtf, {QStringLiteral("--text"), fileName});
        process.waitForFinished(-1);
        benchmark::DoNotOptimize(process.readAllStandardOutput());
    }
    State.SetBytesProcessed(State.iterations() * QFile(fileName).size());
}

BENCHMARK(BM_RtfToPlainText)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_ReadRtf)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_Unrtf)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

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

    // The time of a benchmark at a size, whatever options its name carries.
    double Time(const std::string &Benchmark, int Megabytes) const
    {
        const std::string prefix = Benchmark + "/" + std::to_string(Megabytes) + "/";
        for (const auto &[name, time] : Times)
            if (name.rfind(prefix, 0) == 0)
                return time;
        return 0;
    }

    void PrintAgainstUnrtf(const char *What, const std::string &Benchmark) const
    {
        for (const int mb : Sizes) {
            const double ours = Time(Benchmark, mb);
            const double unrtf = Time("BM_Unrtf", mb);
            if (ours > 0 && unrtf > 0)
                std::printf("%-15s %2d MB: %8.1f ms, unrtf --text %8.1f ms: %.1fx faster (goal > 1x: %s)\n",
                            What, mb, ours, unrtf, unrtf / ours, unrtf > ours ? "met" : "MISSED");
        }
    }

    void PrintGrowth(const char *What, const std::string &Benchmark) const
    {
        const double small = Time(Benchmark, 1);
        const double large = Time(Benchmark, 10);
        if (small > 0)
            std::printf("%-15s 10 MB / 1 MB: %.1fx the time for 10x the input (linear: about 10)\n", What,
                        large / small);
    }

    std::map<std::string, double> Times;
};

}  // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    for (const int mb : Sizes) {
        FileNames[mb] = dir.filePath(QStringLiteral("sample%1.rtf").arg(mb));
        QFile file(FileNames[mb]);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(FileNames[mb]));
        file.write(SampleRtf(mb));
    }

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintAgainstUnrtf("RtfToPlainText", "BM_RtfToPlainText");
    reporter.PrintAgainstUnrtf("ReadRtf", "BM_ReadRtf");
    reporter.PrintGrowth("RtfToPlainText", "BM_RtfToPlainText");
    reporter.PrintGrowth("ReadRtf", "BM_ReadRtf");
    benchmark::Shutdown();
    return 0;
}
