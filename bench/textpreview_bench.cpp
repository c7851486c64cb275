// The text preview of a 15 MB file that is one single line, against a
// 15 MB file of ordinary 80-character lines, in one shown window: from the
// click on the button that opens the preview to the first paint that shows
// text and to the last paint of the preview that it causes, and the longest
// time the window did not handle its events in between. Rounds alternate
// the two files.
// Goal: either preview shows within 1 s of the click, and the window never
// pauses longer than 100 ms while it loads.

#include "BenchRounds.h"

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

#include <algorithm>
#include <vector>

namespace {

constexpr qint64 FileBytes = qint64(15) << 20;
constexpr qint64 ShowGoalMs = 1000;
constexpr qint64 PauseGoalMs = 100;
constexpr qint64 HeartbeatMs = 5;

void MakeFile(const QString &Name, bool OneLine)
{
    const QByteArray Words = "Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor.";
    QByteArray Bytes;
    Bytes.reserve(FileBytes + 100);
    while (Bytes.size() < FileBytes) {
        Bytes += Words;
        Bytes += OneLine ? ' ' : '\n';
    }
    BenchRounds::WriteFile(Name, Bytes);
}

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

    // The click to the first paint that shows text, to the last paint, and
    // the longest pause in between.
    std::vector<double> Open(const QString &File)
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

}  // namespace

int main(int argc, char **argv)
{
    BenchRounds::StartDisplay();
    QApplication App(argc, argv);
    QTemporaryDir Dir;
    const QString OneLineFile = Dir.filePath(QStringLiteral("eine-zeile.txt"));
    const QString LinesFile = Dir.filePath(QStringLiteral("zeilen.txt"));
    MakeFile(OneLineFile, true);
    MakeFile(LinesFile, false);

    TWindow Window;
    const std::vector<BenchRounds::TRounds> Figures = BenchRounds::AlternateFigures(
        [&] { return Window.Open(OneLineFile); }, [&] { return Window.Open(LinesFile); }, 5);
    const BenchRounds::TRounds &FirstPaint = Figures[0], &LastPaint = Figures[1], &Pause = Figures[2];
    BenchRounds::PrintWithin("15 MB in one single line, click to first paint", FirstPaint.Ours, ShowGoalMs);
    BenchRounds::PrintWithin("15 MB in 80-character lines, click to first paint", FirstPaint.Baseline, ShowGoalMs);
    BenchRounds::PrintWithin("15 MB in one single line, longest pause", Pause.Ours, PauseGoalMs);
    BenchRounds::PrintWithin("15 MB in 80-character lines, longest pause", Pause.Baseline, PauseGoalMs);
    BenchRounds::PrintRatio("15 MB in one single line, click to last paint", LastPaint, "80-character lines");
    return 0;
}
