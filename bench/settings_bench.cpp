// The program's start with a settings file of 1 MB beside its start with an
// empty one. Each round starts the program twice as a process of its own,
// the two sides in turn: this program again in its child mode, which does
// what the program's entry does (single-instance gate, settings root, main
// window with its data file, placement and options read) and ends at once
// when the main window has painted for the first time. The time is the whole
// process, from its launch to its end. A second pair of sides runs whole
// sessions (start, close and the settings written at the end).
//
// Goal: the start with the 1 MB file takes at most 1.2 times the start with
// the empty one (medians).

#include "app/program/Startup.h"
#include "platform/widgets/Application.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int Rounds = 15;
constexpr qint64 LargeSize = 1024 * 1024;
constexpr double Goal = 1.2;

// Ends the process once the window has painted: at once after the paint,
// or through the window's own close for a whole session.
class TFirstPaint : public QObject {
public:
    TFirstPaint(QWidget *Form, bool Close) : FForm(Form), FClose(Close) { }

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        if (Watched == FForm && Event->type() == QEvent::Paint && !FDone) {
            FDone = true;
            QTimer::singleShot(0, FForm, [this] {
                if (FClose)
                    FForm->close();
                else
                    std::_Exit(0);
            });
        }
        return false;
    }

private:
    QWidget *FForm;
    bool FClose;
    bool FDone = false;
};

int RunChild(int argc, char **argv, bool Close)
{
    TApplication Application(argc, argv);
    CheckSingleInstance();
    if (!FirstInstance)
        return 3;
    InitProgram();
    std::unique_ptr<TMainForm> Form = CreateMainForm();
    TFirstPaint Watch(Form.get(), Close);
    Form->installEventFilter(&Watch);
    Form->show();
    const int Result = Application.exec();
    FinishMainForm(std::move(Form));
    return Result;
}

// The program's own settings and, when Large, values of other options up
// to Size bytes in all.
QByteArray SettingsText(bool Large)
{
    if (!Large)
        return {};
    QByteArray Text = "[Software]\n\n[Software\\Zentavo]\n\n[Software\\Zentavo\\Plenvo]\n\n"
                      "[Software\\Zentavo\\Plenvo\\1.0]\nWinFlags=int:0\nWinShowCmd=int:1\nWinNormPosLeft=int:20\n"
                      "WinNormPosTop=int:20\nWinNormPosRight=int:1300\nWinNormPosBottom=int:820\n"
                      "\n[Software\\Zentavo\\Plenvo\\1.0\\Options]\nLeftArea=int:305\nBottomArea=int:120\n"
                      "RightArea=int:300\nTopArea=int:300\nWordWrap=bool:1\nTodoListSingleLine=bool:0\n"
                      "EditFontName=str:Courier New\nEditFontSize=int:10\nDateAlarm=bool:0\nDateAlarmEx=bool:0\n";
    for (int I = 0; Text.size() < LargeSize; ++I)
        Text += "Option" + QByteArray::number(I).rightJustified(6, '0') + "=str:" + QByteArray(56, 'x') + '\n';
    return Text;
}

struct TSide {
    const char *Name;
    bool Large;
    bool Close;
    std::vector<double> Times;
};

// One run of a side in a fresh home: milliseconds from the launch to the
// end of the process.
double RunOnce(const QString &Program, const TSide &Side)
{
    QTemporaryDir Home;
    for (const char *Folder : {"config/Zentavo", "data", "runtime"})
        QDir().mkpath(Home.filePath(QString::fromLatin1(Folder)));
    QFile Settings(Home.filePath(QStringLiteral("config/Zentavo/Plenvo.ini")));
    if (!Settings.open(QIODevice::WriteOnly) || Settings.write(SettingsText(Side.Large)) < 0)
        qFatal("cannot write the settings file");
    Settings.close();
    QFile::setPermissions(Home.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
    Environment.insert(QStringLiteral("HOME"), Home.path());
    Environment.insert(QStringLiteral("XDG_CONFIG_HOME"), Home.filePath(QStringLiteral("config")));
    Environment.insert(QStringLiteral("XDG_DATA_HOME"), Home.filePath(QStringLiteral("data")));
    Environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), Home.filePath(QStringLiteral("runtime")));
    Environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess Child;
    Child.setProcessEnvironment(Environment);
    Child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer Timer;
    Timer.start();
    Child.start(Program, {QStringLiteral("--child"), Side.Close ? QStringLiteral("session") : QStringLiteral("start")});
    if (!Child.waitForFinished(120000) || Child.exitStatus() != QProcess::NormalExit || Child.exitCode() != 0)
        qFatal("the child did not end well: %s", qPrintable(Child.errorString()));
    return double(Timer.nsecsElapsed()) / 1e6;
}

double Median(std::vector<double> Values)
{
    std::sort(Values.begin(), Values.end());
    const size_t Mid = Values.size() / 2;
    return Values.size() % 2 ? Values[Mid] : (Values[Mid - 1] + Values[Mid]) / 2;
}

void Report(const TSide &Side)
{
    const auto [Min, Max] = std::minmax_element(Side.Times.begin(), Side.Times.end());
    std::printf("%-28s median %8.1f ms  (min %.1f, max %.1f, %zu runs)\n", Side.Name, Median(Side.Times), *Min, *Max,
                Side.Times.size());
}

// The sides of a comparison in turn, round after round.
void Compare(benchmark::State &State, TSide &Empty, TSide &Large)
{
    const QString Program = QCoreApplication::applicationFilePath();
    for (auto _ : State) {
        for (int Round = 0; Round < Rounds; ++Round)
            for (TSide *Side : {&Empty, &Large})
                Side->Times.push_back(RunOnce(Program, *Side));
    }
    const double Ratio = Median(Large.Times) / Median(Empty.Times);
    State.counters["empty_ms"] = Median(Empty.Times);
    State.counters["large_ms"] = Median(Large.Times);
    State.counters["ratio"] = Ratio;
    Report(Empty);
    Report(Large);
    std::printf("ratio of the medians: %.2f\n", Ratio);
}

void BM_Start(benchmark::State &State)
{
    TSide Empty{"start, empty settings", false, false, {}};
    TSide Large{"start, 1 MB settings", true, false, {}};
    Compare(State, Empty, Large);
    const double Ratio = Median(Large.Times) / Median(Empty.Times);
    std::printf("goal: start with 1 MB settings <= %.1f x start with empty settings: %s\n", Goal,
                Ratio <= Goal ? "met" : "NOT met");
}
BENCHMARK(BM_Start)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Session(benchmark::State &State)
{
    TSide Empty{"session, empty settings", false, true, {}};
    TSide Large{"session, 1 MB settings", true, true, {}};
    Compare(State, Empty, Large);
}
BENCHMARK(BM_Session)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0)
        return RunChild(argc, argv, std::strcmp(argv[2], "session") == 0);
    QCoreApplication App(argc, argv);
    std::printf("settings file: %lld bytes\n", static_cast<long long>(SettingsText(true).size()));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
