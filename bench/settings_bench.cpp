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

#include "BenchRounds.h"

#include "app/program/Startup.h"
#include "platform/widgets/Application.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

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

// One run in a fresh home: milliseconds from the launch to the end of the
// process, with the large settings file or the empty one, ending at the
// first paint or after a whole session.
double RunOnce(bool Large, bool Close)
{
    QTemporaryDir Home;
    for (const char *Folder : {"config/Zentavo", "data", "runtime"})
        QDir().mkpath(Home.filePath(QString::fromLatin1(Folder)));
    QFile Settings(Home.filePath(QStringLiteral("config/Zentavo/Plenvo.ini")));
    if (!Settings.open(QIODevice::WriteOnly) || Settings.write(SettingsText(Large)) < 0)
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
    return BenchRounds::SelfMilliseconds(
        {QStringLiteral("--child"), Close ? QStringLiteral("session") : QStringLiteral("start")}, Environment);
}

// The large settings file against the empty one, in turn, round after
// round.
BenchRounds::TRounds Compare(bool Close)
{
    return BenchRounds::Alternate([Close] { return RunOnce(true, Close); }, [Close] { return RunOnce(false, Close); },
                                  Rounds);
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0)
        return RunChild(argc, argv, std::strcmp(argv[2], "session") == 0);
    QCoreApplication App(argc, argv);
    std::printf("settings file: %lld bytes\n", static_cast<long long>(SettingsText(true).size()));
    BenchRounds::PrintVerdict("start, 1 MB settings", Compare(false), "empty settings", Goal);
    BenchRounds::PrintRatio("session, 1 MB settings", Compare(true), "empty settings");
    return 0;
}
