// The text preview on a slow share: the preview of a 3 MB text whose
// background read hangs in a slow read() is left for a small text, as a
// click on another document does (the preview freed, the next one chosen),
// timed from the click to the end of the last paint it causes. Beside it, in
// the same rounds, the same switch away from a 3 MB text that was read in
// full. The reads of the slow file are slowed by strace, which delays every
// read() of that file by ReadDelayS seconds, as a network share's worth of
// delay does; the other files are read at the disk's speed.
// Goal: the switch away from the hanging read within 1.5x of the other.
// Needs strace and the right to trace this process; skipped without them.

#include "BenchRounds.h"

#include "app/preview/BasePreview.h"
#include "app/preview/PreviewChain.h"
#include "app/preview/TextPreviewMemo.h"

#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>

#include <QTest>

#include <cstdio>
#include <memory>
#include <string>

#include <sys/prctl.h>

namespace {

constexpr int ReadDelayS = 4;
constexpr double Goal = 1.5;
const char *const What = "switch away from a 3 MB text whose read() hangs 4 s, click to last paint";
const char *const Baseline = "the same from a text read in full";

QByteArray LargeText()
{
    QByteArray Bytes;
    for (int Line = 0; Bytes.size() < (qsizetype(3) << 20); ++Line)
        Bytes += "Zeile " + QByteArray::number(Line) + " mit etwas Text, wie er in Notizen steht.\n";
    return Bytes;
}

// A button above a panel; the button shows the preview of Next in place of
// the one shown, as the main window's document list does.
class TWindow : public QWidget {
public:
    TWindow()
    {
        resize(900, 700);
        auto *Layout = new QVBoxLayout(this);
        Button = new QPushButton(QStringLiteral("Nächstes Dokument"), this);
        Panel = new QWidget(this);
        Layout->addWidget(Button);
        Layout->addWidget(Panel, 1);
        QObject::connect(Button, &QPushButton::clicked, [this] { Show(Next); });
        show();
    }

    void Show(const QString &File)
    {
        Preview.reset();
        Preview = ChoosePreview(Panel, File, PreviewKinds(File)).Preview;
    }

    // Whether the text shown is still being read or filled in.
    bool Loading() const
    {
        const auto *Memo = Panel->findChild<TTextPreviewMemo *>();
        return Memo && Memo->Loading();
    }

    QPushButton *Button;
    QWidget *Panel;
    QString Next;
    std::unique_ptr<TBasePreview> Preview;
};

// strace attached to this process, delaying every read() of Slow; stopped
// with the benchmark.
class TSlowReads {
public:
    explicit TSlowReads(const QString &Slow)
    {
        const QString Strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
        if (Strace.isEmpty()) {
            Error = "strace is not installed";
            return;
        }
        // Where only a process's ancestors may trace it, strace may too.
        ::prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY);
        Process.setProgram(Strace);
        Process.setArguments({"-f", "-q", "-p", QString::number(QCoreApplication::applicationPid()), "-P", Slow, "-e",
                              "trace=read", "-e", QStringLiteral("inject=read:delay_enter=%1s").arg(ReadDelayS), "-o",
                              "/dev/null"});
        Process.start();
        if (!Process.waitForStarted()) {
            Error = "strace cannot be started";
            return;
        }
        // Attached once the threads of this process show it as their tracer.
        if (!QTest::qWaitFor([] { return Traced(); }, 10000))
            Error = "strace cannot trace this process: " + Process.readAllStandardError().trimmed().toStdString();
    }

    ~TSlowReads()
    {
        Process.terminate();
        Process.waitForFinished();
    }

    std::string Error;

private:
    static bool Traced()
    {
        QFile Status(QStringLiteral("/proc/self/status"));
        if (!Status.open(QIODevice::ReadOnly))
            return false;
        for (const QByteArray &Line : Status.readAll().split('\n'))
            if (Line.startsWith("TracerPid:"))
                return Line.mid(10).trimmed() != "0";
        return false;
    }

    QProcess Process;
};

}  // namespace

int main(int argc, char **argv)
{
    BenchRounds::StartDisplay();
    BenchRounds::TPaintClock App(argc, argv);
    QTemporaryDir Dir;
    const QString Slow = Dir.filePath(QStringLiteral("langsam.txt"));
    const QString Read = Dir.filePath(QStringLiteral("gelesen.txt"));
    const QString Small = Dir.filePath(QStringLiteral("klein.txt"));
    BenchRounds::WriteFile(Slow, LargeText());
    BenchRounds::WriteFile(Read, LargeText());
    BenchRounds::WriteFile(Small, "Ein kleiner Text.\n");

    TWindow Window;
    Window.Next = Small;
    App.Settle();
    const TSlowReads SlowReads(Slow);
    if (!SlowReads.Error.empty()) {
        std::printf("%s: %s skipped\n", SlowReads.Error.c_str(), What);
        return 0;
    }
    const auto SwitchAway = [&](const QString &From, bool ReadInFull) {
        Window.Show(From);
        if (ReadInFull && !QTest::qWaitFor([&Window] { return !Window.Loading(); }, 60000))
            return -1.0;
        App.Settle();
        return App.Pause([&] { QTest::mouseClick(Window.Button, Qt::LeftButton); });
    };
    const BenchRounds::TRounds Rounds = BenchRounds::Alternate([&] { return SwitchAway(Slow, false); },
                                                               [&] { return SwitchAway(Read, true); }, 5);
    BenchRounds::PrintVerdict(What, Rounds, Baseline, Goal);
    return 0;
}
