// The text preview's first screen: a real Free Pascal source of 100,000
// lines opened and painted in a shown window by the text control, each time
// in a fresh process of its own, timed from the start of the process (as a
// preview that opens a file) to the end of the last paint that showing the
// file causes. Beside it, in the same rounds, the floor: the text control
// opening a one-line file the same way, which is what starting a Qt process
// and showing a window costs; the goal is the large file within 1.2 times
// the floor. Qt's QPlainTextEdit with a keyword highlighter opening the
// large file is timed the same way, for information. The memory the
// control's lines and marks hold is set against the file's size (goal: at
// most twice).
//
// The source is made of the Free Pascal compiler's own sources where they
// are installed, else of generated Pascal.

#include "BenchRounds.h"
#include "KeywordHighlighter.h"
#include "PascalSamples.h"

#include "viewers/FormatEdit.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int LineCount = 100000;
constexpr double Goal = 1.2;
// Whole processes vary more than work within one.
constexpr int Rounds = 15;

// Concatenates whole Free Pascal sources until LineCount lines; false when
// none are installed.
bool CollectFpcSources(QByteArray &Text)
{
    QStringList Files;
    for (const QString &Root : {QStringLiteral("/usr/share/fpcsrc"), QStringLiteral("/usr/lib/fpc")})
        for (QDirIterator It(Root, {QStringLiteral("*.pas"), QStringLiteral("*.pp")}, QDir::Files,
                             QDirIterator::Subdirectories);
             It.hasNext();)
            Files << It.next();
    Files.sort();
    int Lines = 0;
    for (const QString &Name : Files) {
        QFile File(Name);
        if (!File.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &Line : File.readAll().split('\n')) {
            if (Lines == LineCount)
                return true;
            Text += Line;
            Text += '\n';
            ++Lines;
        }
    }
    return Lines == LineCount;
}

void GeneratePascal(QByteArray &Text)
{
    const QByteArrayList Samples = PascalSampleLines({"  (* a comment", "     over two lines *)", "end;", ""});
    for (int i = 0; i < LineCount; ++i) {
        Text += Samples.at(i % Samples.size());
        Text += "\r\n";
    }
}

// One side in this process: the window made, the file opened and shown,
// until the end of the last paint that causes (work the window does
// afterwards while idle is not counted). Prints that end as a moment of
// the monotonic clock in nanoseconds, the peak in KB and, for the control,
// the bytes its lines and marks hold.
int RunSide(BenchRounds::TPaintClock &App, const char *Side, const QString &Name)
{
    const bool Control = std::strcmp(Side, "control") == 0;
    std::unique_ptr<TFormatEdit> Edit;
    std::unique_ptr<QPlainTextEdit> Plain;
    std::unique_ptr<TKeywordHighlighter> Highlighter;
    const qint64 Start = BenchRounds::MonotonicNs();
    const double Ms = App.Pause([&] {
        QAbstractScrollArea *Shown = nullptr;
        if (Control) {
            Edit = std::make_unique<TFormatEdit>();
            Edit->SetFormatType(ftPas);
            Edit->Lines()->LoadFromFile(Name);
            Shown = Edit.get();
        } else {
            Plain = std::make_unique<QPlainTextEdit>();
            Plain->setLineWrapMode(QPlainTextEdit::NoWrap);
            Highlighter = std::make_unique<TKeywordHighlighter>(Plain->document());
            QFile File(Name);
            if (!File.open(QIODevice::ReadOnly))
                qFatal("cannot read %s", qPrintable(Name));
            Plain->setPlainText(QString::fromUtf8(File.readAll()));
            Shown = Plain.get();
        }
        Shown->resize(800, 600);
        Shown->show();
    });
    qsizetype Held = 0;
    if (Control)
        Held = Edit->Lines()->Store().AllocatedBytes() + qsizetype(Edit->Lines()->Count()) * 4;
    std::printf("%lld %ld %lld\n", static_cast<long long>(Start + qint64(Ms * 1e6)), BenchRounds::PeakKb(),
                static_cast<long long>(Held));
    return 0;
}

struct TFigures {
    double Ms = -1;
    long PeakKb = 0;
    long long Held = 0;
};

// One side in a fresh process, its time from the start of the process to
// its last paint; a side that fails ends the benchmark.
TFigures RunChild(const char *Side, const QString &Name)
{
    QProcess Child;
    const qint64 Start = BenchRounds::MonotonicNs();
    Child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--side"), QString::fromLatin1(Side), Name});
    TFigures Figures;
    if (Child.waitForFinished(120000) && Child.exitCode() == 0) {
        const QList<QByteArray> Words = Child.readAllStandardOutput().simplified().split(' ');
        if (Words.size() >= 3) {
            Figures.Ms = double(Words[0].toLongLong() - Start) / 1e6;
            Figures.PeakKb = Words[1].toLong();
            Figures.Held = Words[2].toLongLong();
        }
    }
    if (Figures.Ms < 0)
        qFatal("the %s side did not run", Side);
    return Figures;
}

}  // namespace

int main(int argc, char **argv)
{
    BenchRounds::StartDisplay();
    BenchRounds::TPaintClock App(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "--side") == 0)
        return RunSide(App, argv[2], QString::fromLocal8Bit(argv[3]));

    QTemporaryDir Dir;
    const QString Name = Dir.filePath(QStringLiteral("source.pas"));
    QByteArray Text;
    const bool Real = CollectFpcSources(Text);
    if (!Real) {
        Text.clear();
        GeneratePascal(Text);
    }
    BenchRounds::WriteFile(Name, Text);
    const QString Tiny = Dir.filePath(QStringLiteral("tiny.pas"));
    BenchRounds::WriteFile(Tiny, "program Klein; begin end.\n");
    std::printf("source: %d lines, %lld bytes, %s\n", LineCount, static_cast<long long>(Text.size()),
                Real ? "Free Pascal sources" : "generated Pascal");

    TFigures Last;
    const auto Control = [&]() -> std::vector<double> {
        Last = RunChild("control", Name);
        return {Last.Ms, Last.Ms};
    };
    const auto Others = [&]() -> std::vector<double> {
        return {RunChild("control", Tiny).Ms, RunChild("plain", Name).Ms};
    };
    const std::vector<BenchRounds::TRounds> Figures = BenchRounds::AlternateFigures(Control, Others, Rounds);
    BenchRounds::PrintVerdict("from the process start until painted: text control", Figures[0],
                              "the floor (the same on a one-line file)", Goal);
    BenchRounds::PrintRatio("from the process start until painted: text control", Figures[1],
                            "QPlainTextEdit with a keyword highlighter");
    const double Ratio = double(Last.Held) / double(Text.size());
    const std::string Figure = BenchRounds::Format("%.2fx the file", Ratio);
    std::printf("lines and marks hold %s (goal <= 2x: %s), peak %ld KB\n", Figure.c_str(),
                BenchRounds::Judge("lines and marks hold", Figure, "<= 2x", Ratio <= 2.0), Last.PeakKb);
    return 0;
}
