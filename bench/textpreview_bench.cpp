// The text preview of a 15 MB file that is one single line, against a
// 15 MB file of ordinary 80-character lines, in one shown window: from the
// click on the button that opens the preview to the first paint that shows
// text and to the last paint of the preview that it causes, and the longest
// time the window did not handle its events in between. Rounds alternate
// the two files.
// Goal: either preview shows within 1 s of the click, and the window never
// pauses longer than 100 ms while it loads.
#include "app/preview/PreviewChain.h"
#include "app/preview/TextPreviewMemo.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr qint64 FileBytes = qint64(15) << 20;
constexpr int Rounds = 5;
constexpr qint64 ShowGoalMs = 1000;
constexpr qint64 PauseGoalMs = 100;
constexpr qint64 HeartbeatMs = 5;

void MakeFile(const QString &Name, bool OneLine)
{
    QFile File(Name);
    if (!File.open(QIODevice::WriteOnly))
        qFatal("cannot create %s", qPrintable(Name));
    const QByteArray Words = "Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor.";
    QByteArray Bytes;
    Bytes.reserve(FileBytes + 100);
    while (Bytes.size() < FileBytes) {
        Bytes += Words;
        Bytes += OneLine ? ' ' : '\n';
    }
    File.write(Bytes);
}

struct TRound {
    double FirstPaintMs = 0;
    double LastPaintMs = 0;
    double LongestPauseMs = 0;
};

// The window: a button that opens the preview of one file in the panel
// below it.
class TWindow : public QWidget {
public:
    TWindow()
    {
        resize(900, 700);
        auto *Layout = new QVBoxLayout(this);
        Button = new QPushButton(QStringLiteral("Vorschau"), this);
        Panel = new QWidget(this);
        Layout->addWidget(Button);
        Layout->addWidget(Panel, 1);
        QObject::connect(Button, &QPushButton::clicked,
                         [this] { Choice = ChoosePreview(Panel, FileName, PreviewKinds(FileName)); });
        qApp->installEventFilter(&Watcher);
        show();
    }

    TRound Open(const QString &File)
    {
        Choice = TPreviewChoice();
        QApplication::processEvents();
        FileName = File;
        Watcher.Reset();
        QElapsedTimer Clock;
        Watcher.Clock = &Clock;
        // The window's pauses: a heartbeat that is due every HeartbeatMs
        // comes late by as long as the window was busy.
        qint64 LastBeat = 0;
        qint64 Longest = 0;
        QTimer Heartbeat;
        Heartbeat.setTimerType(Qt::PreciseTimer);
        Heartbeat.setInterval(HeartbeatMs);
        QObject::connect(&Heartbeat, &QTimer::timeout, [&] {
            const qint64 Now = Clock.elapsed();
            Longest = std::max(Longest, Now - LastBeat - HeartbeatMs);
            LastBeat = Now;
        });
        QEventLoop Loop;
        QTimer Check;
        Check.setInterval(20);
        QObject::connect(&Check, &QTimer::timeout, [&] {
            const auto *Memo = Panel->findChild<TTextPreviewMemo *>();
            const bool Done = Choice.Preview && (!Memo || !Memo->Loading());
            // Complete, and no paint followed for 300 ms.
            if ((Done && Watcher.LastPaint >= 0 && Clock.elapsed() - Watcher.LastPaint > 300)
                || Clock.elapsed() > 120000)
                Loop.quit();
        });
        const QPoint Centre = Button->rect().center();
        Clock.start();
        Heartbeat.start();
        Check.start();
        QApplication::postEvent(Button,
                                new QMouseEvent(QEvent::MouseButtonPress, Centre, Button->mapToGlobal(Centre),
                                                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        QApplication::postEvent(Button,
                                new QMouseEvent(QEvent::MouseButtonRelease, Centre, Button->mapToGlobal(Centre),
                                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
        Loop.exec();
        Watcher.Clock = nullptr;
        return {double(Watcher.FirstPaint), double(Watcher.LastPaint), double(Longest)};
    }

private:
    // Paints of the preview's controls.
    class TWatcher : public QObject {
    public:
        void Reset()
        {
            FirstPaint = -1;
            LastPaint = -1;
        }
        bool eventFilter(QObject *Object, QEvent *Event) override
        {
            if (Clock && Event->type() == QEvent::Paint && Panel(Object)) {
                const qint64 Now = Clock->elapsed();
                if (FirstPaint < 0)
                    FirstPaint = Now;
                LastPaint = Now;
            }
            return false;
        }
        // True for the preview's memo and its parts once text is in it.
        bool Panel(QObject *Object) const
        {
            for (QObject *Up = Object; Up; Up = Up->parent())
                if (auto *Memo = qobject_cast<QPlainTextEdit *>(Up))
                    return !Memo->document()->isEmpty();
            return false;
        }
        QElapsedTimer *Clock = nullptr;
        qint64 FirstPaint = -1;
        qint64 LastPaint = -1;
    };

    QPushButton *Button;
    QWidget *Panel;
    QString FileName;
    TPreviewChoice Choice;
    TWatcher Watcher;
};

QString OneLineFile;
QString LinesFile;
std::vector<TRound> OneLineRounds;
std::vector<TRound> LinesRounds;

double Median(std::vector<double> Values)
{
    std::sort(Values.begin(), Values.end());
    const size_t N = Values.size();
    return N % 2 ? Values[N / 2] : (Values[N / 2 - 1] + Values[N / 2]) / 2;
}

struct TFigure {
    double Median;
    double Min;
    double Max;
};

TFigure Figure(const std::vector<TRound> &Rounds, double TRound::*Field)
{
    std::vector<double> Values;
    for (const TRound &Round : Rounds)
        Values.push_back(Round.*Field);
    return {Median(Values), *std::min_element(Values.begin(), Values.end()),
            *std::max_element(Values.begin(), Values.end())};
}

void BM_TextPreviewRounds(benchmark::State &State)
{
    TWindow Window;
    for (auto _ : State) {
        for (int Round = 0; Round < Rounds; ++Round) {
            OneLineRounds.push_back(Window.Open(OneLineFile));
            LinesRounds.push_back(Window.Open(LinesFile));
        }
    }
    State.counters["one_line_last_paint_ms"] = Figure(OneLineRounds, &TRound::LastPaintMs).Median;
    State.counters["lines_last_paint_ms"] = Figure(LinesRounds, &TRound::LastPaintMs).Median;
}

void Print(const char *What, const std::vector<TRound> &Rounds, double TRound::*Field)
{
    const TFigure F = Figure(Rounds, Field);
    std::printf("  %-34s median %7.0f ms  (min %.0f, max %.0f)\n", What, F.Median, F.Min, F.Max);
}

}  // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication App(argc, argv);
    QTemporaryDir Dir;
    OneLineFile = Dir.path() + QStringLiteral("/eine-zeile.txt");
    LinesFile = Dir.path() + QStringLiteral("/zeilen.txt");
    MakeFile(OneLineFile, true);
    MakeFile(LinesFile, false);

    benchmark::RegisterBenchmark("BM_TextPreviewRounds", BM_TextPreviewRounds)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    std::printf("\n15 MB, %d rounds each, alternating:\n", Rounds);
    std::printf("one single line:\n");
    Print("click to first paint", OneLineRounds, &TRound::FirstPaintMs);
    Print("click to last paint", OneLineRounds, &TRound::LastPaintMs);
    Print("longest pause", OneLineRounds, &TRound::LongestPauseMs);
    std::printf("80-character lines (baseline):\n");
    Print("click to first paint", LinesRounds, &TRound::FirstPaintMs);
    Print("click to last paint", LinesRounds, &TRound::LastPaintMs);
    Print("longest pause", LinesRounds, &TRound::LongestPauseMs);
    const double OneFirst = Figure(OneLineRounds, &TRound::FirstPaintMs).Median;
    const double LinesFirst = Figure(LinesRounds, &TRound::FirstPaintMs).Median;
    const double OnePause = Figure(OneLineRounds, &TRound::LongestPauseMs).Median;
    const double LinesPause = Figure(LinesRounds, &TRound::LongestPauseMs).Median;
    std::printf("last paint, one line against lines: %.2f x\n",
                Figure(OneLineRounds, &TRound::LastPaintMs).Median / Figure(LinesRounds, &TRound::LastPaintMs).Median);
    const bool Shows = OneFirst <= ShowGoalMs && LinesFirst <= ShowGoalMs;
    const bool Pauses = OnePause <= PauseGoalMs && LinesPause <= PauseGoalMs;
    std::printf("shown within %lld ms of the click: %s\n", ShowGoalMs, Shows ? "met" : "MISSED");
    std::printf("no pause longer than %lld ms: %s\n", PauseGoalMs, Pauses ? "met" : "MISSED");
    return 0;
}
