// Reading RTF bodies: RtfToPlainText and ReadRtf on a 1 MB and a 10 MB
// file with formatting, lists and tables, beside Debian's "unrtf --text" on
// the same files. Prints how much faster we are than unrtf and how the
// time grows from 1 MB to 10 MB.
//
// Long lists and a long table, each beside the same text without the list
// or table: reading into a document, showing it in the body editor, laying
// it out whole, and the editor's longest pause while Qt lays out the rest
// in idle steps. A numbered list also beside Qt's own HTML importer and Qt
// alone making one list of the same items: Qt marks every item of a list
// changed whenever one joins it, so no reader gets a long numbered list
// into a QTextDocument faster than that.

#include "platform/rtf/Rtf.h"
#include "platform/widgets/RichEdit.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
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

// Long lists -------------------------------------------------------------------

enum class ListKind { None, Bullets, Numbers, OldStyleBullets };

// 16,000 items only with --long_lists: a numbered list of that length
// takes Qt alone several seconds.
QList<int> ListSizes = {2000, 8000};

QByteArray ItemText(int i)
{
    return "Punkt " + QByteArray::number(i) + ": Lorem ipsum dolor sit amet";
}

// items paragraphs of one list of the kind, or without a list for None.
QByteArray ListRtf(ListKind kind, int items)
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Calibri;}"
                     "{\\f2\\fnil\\fcharset2 Symbol;}}\r\n"
                     "{\\*\\listtable{\\list{\\listlevel\\levelnfc23{\\leveltext\\'01\\'b7;}}\\listid1}"
                     "{\\list{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00.;}}\\listid2}}\r\n"
                     "{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}{\\listoverride\\listid2\\ls2}}\r\n";
    for (int i = 0; i < items; ++i) {
        rtf += "\\pard";
        switch (kind) {
        case ListKind::None:
            break;
        case ListKind::Bullets:
            rtf += "\\ls1";
            break;
        case ListKind::Numbers:
            rtf += "\\ls2";
            break;
        case ListKind::OldStyleBullets:
            rtf += "{\\pntext\\f2\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf2\\pnindent0{\\pntxtb\\'b7}}";
            break;
        }
        rtf += "\\fi-360\\li720 " + ItemText(i) + "\\par\r\n";
    }
    return rtf + "}";
}

void BM_ReadList(benchmark::State &State, ListKind Kind)
{
    const QByteArray rtf = ListRtf(Kind, int(State.range(0)));
    for (auto _ : State) {
        auto doc = std::make_unique<QTextDocument>();
        benchmark::DoNotOptimize(ReadRtf(rtf, doc.get()));
        State.PauseTiming();
        doc.reset();
        State.ResumeTiming();
    }
}

// Qt's own importer on the same items: one numbered list (<ol>) or plain
// paragraphs (<p>). Where it takes as long as ours, the time is Qt's.
void BM_HtmlList(benchmark::State &State, bool Numbered)
{
    QString html = QLatin1String(Numbered ? "<ol>" : "");
    for (int i = 0; i < State.range(0); ++i)
        html += QLatin1String(Numbered ? "<li>" : "<p>") + QLatin1String(ItemText(i)) +
                QLatin1String(Numbered ? "</li>" : "</p>");
    html += QLatin1String(Numbered ? "</ol>" : "");
    for (auto _ : State) {
        auto doc = std::make_unique<QTextDocument>();
        doc->setHtml(html);
        State.PauseTiming();
        doc.reset();
        State.ResumeTiming();
    }
}

// Qt alone: the items typed in through a cursor, each block then added to
// one QTextList, or left as they are.
void BM_QtList(benchmark::State &State, bool Numbered)
{
    QTextListFormat format;
    format.setStyle(QTextListFormat::ListDecimal);
    for (auto _ : State) {
        auto doc = std::make_unique<QTextDocument>();
        doc->setUndoRedoEnabled(false);
        QTextCursor cursor(doc.get());
        QTextList *list = nullptr;
        for (int i = 0; i < State.range(0); ++i) {
            if (i > 0)
                cursor.insertBlock();
            cursor.insertText(QLatin1String(ItemText(i)));
            if (!Numbered)
                continue;
            if (list)
                list->add(cursor.block());
            else
                list = cursor.createList(format);
        }
        State.PauseTiming();
        doc.reset();
        State.ResumeTiming();
    }
}

void RegisterListBenchmarks()
{
    const auto sized = [](benchmark::internal::Benchmark *bench) {
        for (const int items : ListSizes)
            bench->Arg(items);
        bench->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
    };
    sized(benchmark::RegisterBenchmark("BM_ReadList/none", BM_ReadList, ListKind::None));
    sized(benchmark::RegisterBenchmark("BM_ReadList/bullets", BM_ReadList, ListKind::Bullets));
    sized(benchmark::RegisterBenchmark("BM_ReadList/numbers", BM_ReadList, ListKind::Numbers));
    sized(benchmark::RegisterBenchmark("BM_ReadList/oldstyle", BM_ReadList, ListKind::OldStyleBullets));
    sized(benchmark::RegisterBenchmark("BM_HtmlList/paragraphs", BM_HtmlList, false));
    sized(benchmark::RegisterBenchmark("BM_HtmlList/numbers", BM_HtmlList, true));
    sized(benchmark::RegisterBenchmark("BM_QtList/paragraphs", BM_QtList, false));
    sized(benchmark::RegisterBenchmark("BM_QtList/numbers", BM_QtList, true));
}

// A long table ------------------------------------------------------------------

constexpr int TableRows = 20000;

// rows rows of three cells, or the same text as paragraphs with tabs.
QByteArray TableRtf(int rows, bool table)
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Calibri;}}\r\n"
                     "\\pard Tabelle:\\par\r\n";
    for (int n = 0; n < rows; ++n) {
        if (table)
            rtf += TableRow(n);
        else
            rtf += "\\pard Zeile " + QByteArray::number(n) + "\\tab \\b fett\\b0\\tab Wert " + QByteArray::number(n * 7) +
                   "\\par\r\n";
    }
    return rtf + "\\pard Ende\\par\r\n}\r\n";
}

// Reading into a document of its own, without layout.
void BM_ReadTable(benchmark::State &State, bool Table)
{
    const QByteArray rtf = TableRtf(int(State.range(0)), Table);
    for (auto _ : State) {
        auto doc = std::make_unique<QTextDocument>();
        benchmark::DoNotOptimize(ReadRtf(rtf, doc.get()));
        State.PauseTiming();
        doc.reset();
        State.ResumeTiming();
    }
}

// What selecting the entry costs: loading the body into the shown editor
// up to its first paint; Qt lays out the rest in idle steps.
// Complete: also the layout of the whole text, as scrolling to its end needs.
void BM_ShowTable(benchmark::State &State, bool Table, bool Complete)
{
    const QString rtf = QString::fromLatin1(TableRtf(int(State.range(0)), Table));
    TRichEdit edit;
    edit.resize(800, 600);
    edit.show();
    QApplication::processEvents();
    for (auto _ : State) {
        edit.SetText(rtf);
        if (Complete)
            benchmark::DoNotOptimize(edit.document()->documentLayout()->documentSize());
        edit.viewport()->repaint();
        QApplication::processEvents();
        State.PauseTiming();
        edit.SetText(QString());
        QApplication::processEvents();
        State.ResumeTiming();
    }
}

// After the first paint Qt lays out the rest in idle steps: how long the
// editor stays busy with it, and the longest it does not answer meanwhile.
// Watched for a fixed time, as Qt reports no end of the layout.
void BM_TableInBackground(benchmark::State &State, bool Table)
{
    constexpr qint64 watch = 6000;  // ms, more than the whole layout takes
    constexpr qint64 busy = 20;     // ms: a pause this long is layout work
    const QString rtf = QString::fromLatin1(TableRtf(int(State.range(0)), Table));
    TRichEdit edit;
    edit.resize(800, 600);
    edit.show();
    QApplication::processEvents();
    double longest = 0;
    for (auto _ : State) {
        edit.SetText(rtf);
        edit.viewport()->repaint();
        QElapsedTimer clock;
        clock.start();
        qint64 last = 0;
        qint64 done = 0;
        QEventLoop loop;
        QTimer tick;
        tick.setInterval(0);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const qint64 now = clock.elapsed();
            longest = std::max(longest, double(now - last));
            if (now - last >= busy)
                done = now;
            last = now;
            if (now > watch)
                loop.quit();
        });
        tick.start();
        loop.exec();
        State.SetIterationTime(done / 1000.0);
        State.PauseTiming();
        edit.SetText(QString());
        QApplication::processEvents();
        State.ResumeTiming();
    }
    State.counters["longest_pause_ms"] = longest;
}

BENCHMARK_CAPTURE(BM_ReadTable, paragraphs, false)
    ->Arg(TableRows)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK_CAPTURE(BM_ReadTable, table, true)
    ->Arg(TableRows)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK_CAPTURE(BM_ShowTable, paragraphs, false, false)
    ->Arg(TableRows)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK_CAPTURE(BM_ShowTable, table, true, false)
    ->Arg(TableRows)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK_CAPTURE(BM_ShowTable, paragraphs_complete, false, true)
    ->Arg(TableRows)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK_CAPTURE(BM_ShowTable, table_complete, true, true)
    ->Arg(TableRows)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK_CAPTURE(BM_TableInBackground, paragraphs, false)
    ->Arg(TableRows)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK_CAPTURE(BM_TableInBackground, table, true)
    ->Arg(TableRows)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// Files of megabytes -------------------------------------------------------------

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
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                Times[run.benchmark_name()] = run.GetAdjustedRealTime();
                if (const auto pause = run.counters.find("longest_pause_ms"); pause != run.counters.end())
                    Pauses[run.benchmark_name()] = pause->second.value;
            }
    }

    // The time of a benchmark at a size, whatever options its name carries.
    double Time(const std::string &Benchmark, int Size) const
    {
        const std::string prefix = Benchmark + "/" + std::to_string(Size) + "/";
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

    // A case beside its baseline at the same size, against a goal for the ratio.
    void PrintRatio(const char *What, const std::string &Benchmark, const std::string &Baseline, int Size,
                    double Goal) const
    {
        const double ours = Time(Benchmark, Size);
        const double base = Time(Baseline, Size);
        if (ours > 0 && base > 0)
            std::printf("%-28s %6d: %8.1f ms, without %8.1f ms: %5.2fx (goal <= %.0fx: %s)\n", What, Size, ours, base,
                        ours / base, Goal, ours / base <= Goal ? "met" : "MISSED");
    }

    // How the time grows from each list size to the next.
    void PrintListGrowth(const char *What, const std::string &Benchmark) const
    {
        for (qsizetype i = 1; i < ListSizes.size(); ++i) {
            const int small = ListSizes.at(i - 1);
            const int large = ListSizes.at(i);
            if (Time(Benchmark, small) > 0)
                std::printf("%-28s %d / %d items: %.1fx the time for %dx the items (linear: about %d)\n", What, large,
                            small, Time(Benchmark, large) / Time(Benchmark, small), large / small, large / small);
        }
    }

    // Our numbered list beside what bounds it: Qt's own HTML importer and Qt
    // alone making one list of the same items, each against the same text
    // without the list.
    void PrintListFloor(int Size) const
    {
        const double ours = Time("BM_ReadList/numbers", Size);
        const double plain = Time("BM_ReadList/none", Size);
        const double html = Time("BM_HtmlList/numbers", Size);
        const double htmlPlain = Time("BM_HtmlList/paragraphs", Size);
        const double qt = Time("BM_QtList/numbers", Size);
        const double qtPlain = Time("BM_QtList/paragraphs", Size);
        if (ours <= 0 || plain <= 0 || html <= 0 || htmlPlain <= 0 || qt <= 0 || qtPlain <= 0)
            return;
        std::printf("Numbered list %6d items: ReadRtf %7.1f ms (%5.1fx without the list) | Qt setHtml <ol> %7.1f ms "
                    "(%5.1fx <p>) | Qt QTextList::add %7.1f ms (%5.1fx without) | ReadRtf / setHtml: %.2fx, "
                    "ReadRtf - Qt's list cost: %.1f ms\n",
                    Size, ours, ours / plain, html, html / htmlPlain, qt, qt / qtPlain, ours / html,
                    ours - (qt - qtPlain));
    }

    void PrintTable(const char *What, const std::string &Benchmark, const std::string &Baseline, double Goal) const
    {
        const double ours = Time(Benchmark, TableRows);
        const double base = Time(Baseline, TableRows);
        if (ours > 0 && base > 0)
            std::printf("%-28s %6d rows: %8.1f ms (goal <= %.0f ms: %s), as paragraphs %8.1f ms: %5.2fx\n", What,
                        TableRows, ours, Goal, ours <= Goal ? "met" : "MISSED", base, ours / base);
    }

    void PrintBackground() const
    {
        const std::string prefix = "BM_TableInBackground/table/" + std::to_string(TableRows) + "/";
        for (const auto &[name, pause] : Pauses)
            if (name.rfind(prefix, 0) == 0)
                std::printf("%-28s %6d rows: busy %8.1f ms after the first paint, longest pause %6.1f ms "
                            "(goal <= 1000 ms: %s)\n",
                            "Editor, rest of the table", TableRows, Time("BM_TableInBackground/table", TableRows),
                            pause, pause <= 1000 ? "met" : "MISSED");
    }

    std::map<std::string, double> Times;
    std::map<std::string, double> Pauses;  // longest_pause_ms of the runs that count it
};

}  // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    for (const int mb : Sizes) {
        FileNames[mb] = dir.filePath(QStringLiteral("sample%1.rtf").arg(mb));
        QFile file(FileNames[mb]);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(FileNames[mb]));
        file.write(SampleRtf(mb));
    }

    // --long_lists: also lists of 16,000 items (a minute more).
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--long_lists") == 0) {
            ListSizes.append(16000);
            std::copy(argv + i + 1, argv + argc, argv + i);
            argv[--argc] = nullptr;
            break;
        }
    }
    RegisterListBenchmarks();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintAgainstUnrtf("RtfToPlainText", "BM_RtfToPlainText");
    reporter.PrintAgainstUnrtf("ReadRtf", "BM_ReadRtf");
    reporter.PrintGrowth("RtfToPlainText", "BM_RtfToPlainText");
    reporter.PrintGrowth("ReadRtf", "BM_ReadRtf");
    for (const int items : ListSizes) {
        reporter.PrintRatio("ReadRtf bulleted list", "BM_ReadList/bullets", "BM_ReadList/none", items, 2);
        reporter.PrintRatio("ReadRtf numbered list", "BM_ReadList/numbers", "BM_ReadList/none", items, 2);
        reporter.PrintRatio("ReadRtf old-style bullets", "BM_ReadList/oldstyle", "BM_ReadList/none", items, 2);
    }
    for (const int items : ListSizes)
        reporter.PrintListFloor(items);
    reporter.PrintListGrowth("ReadRtf bulleted list", "BM_ReadList/bullets");
    reporter.PrintListGrowth("ReadRtf numbered list", "BM_ReadList/numbers");
    reporter.PrintListGrowth("ReadRtf old-style bullets", "BM_ReadList/oldstyle");
    reporter.PrintListGrowth("Qt setHtml <ol>", "BM_HtmlList/numbers");
    reporter.PrintListGrowth("Qt QTextList::add", "BM_QtList/numbers");
    reporter.PrintTable("ReadRtf table", "BM_ReadTable/table", "BM_ReadTable/paragraphs", 1000);
    reporter.PrintTable("Editor shows table", "BM_ShowTable/table", "BM_ShowTable/paragraphs", 1000);
    reporter.PrintTable("Editor lays out whole table", "BM_ShowTable/table_complete",
                        "BM_ShowTable/paragraphs_complete", 1000);
    reporter.PrintBackground();
    benchmark::Shutdown();
    return 0;
}
