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
//
// Then the settings store alone, in this process, reads a file of one key of
// 32 names of 256 characters with short values under it (the shape that
// once took 1,400 times the file's size in memory) beside a file of the same
// values under the program's short key; and the deep file with three times
// the values beside the deep file, which shows whether reading stays linear.
//
// Goal: the deep file reads in at most 1.5 times the time of the short-key
// file, and either takes at most 24 bytes of memory for a byte of the file.

#include "BenchRounds.h"

#include "app/program/Startup.h"
#include "platform/core/Registry.h"
#include "platform/widgets/Application.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <malloc.h>

namespace {

constexpr int Rounds = 15;
constexpr qint64 LargeSize = 1024 * 1024;
constexpr double Goal = 1.2;
constexpr int ReadRounds = 15;
constexpr int ShortValues = 16000;
constexpr double ReadGoal = 1.5;
constexpr double MemoryGoal = 24;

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

// One key of 32 names of 256 characters, or the program's options key, with
// Values short values under it.
QByteArray ReadText(bool Deep, int Values)
{
    QByteArray Text = "[Software\\Zentavo\\Plenvo\\1.0\\Options]\n";
    if (Deep) {
        QByteArrayList Names;
        for (int Level = 0; Level < 32; ++Level)
            Names.append(QByteArray(256, char('a' + Level % 26)));
        Text = '[' + Names.join('\\') + "]\n";
    }
    for (int I = 0; I < Values; ++I)
        Text += "Wert" + QByteArray::number(I) + "=int:" + QByteArray::number(I) + '\n';
    return Text;
}

// Milliseconds to read Text as the settings file, and the bytes of memory
// it then takes for a byte of the file. The file is put in place under a
// new name, as another process writes it, so the store reads it anew.
std::vector<double> ReadOnce(const QByteArray &Text)
{
    const QString FileName = TRegistry::FileName();
    const auto Put = [&FileName](const QByteArray &Bytes) {
        QFile File(FileName + QStringLiteral(".neu"));
        if (!File.open(QIODevice::WriteOnly) || File.write(Bytes) != Bytes.size())
            qFatal("cannot write the settings file");
        File.close();
        QFile::remove(FileName);
        File.rename(FileName);
    };
    Put("[Leer]\n");
    TRegistry().KeyExists(QStringLiteral("Leer"));
    Put(Text);
    const std::size_t Before = mallinfo2().uordblks;
    const double Ms = BenchRounds::Milliseconds([] { TRegistry().KeyExists(QStringLiteral("Software")); });
    const double Memory = double(mallinfo2().uordblks - Before) / double(Text.size());
    return {Ms, Memory};
}

void CompareReads()
{
    QTemporaryDir Home;
    qputenv("XDG_CONFIG_HOME", Home.filePath(QStringLiteral("config")).toLocal8Bit());
    QDir().mkpath(QFileInfo(TRegistry::FileName()).path());
    const QByteArray Deep = ReadText(true, ShortValues);
    const QByteArray Short = ReadText(false, ShortValues);
    const QByteArray Deeper = ReadText(true, 3 * ShortValues);
    std::printf("read: deep file %lld bytes, short-key file %lld bytes, three times the values %lld bytes\n",
                static_cast<long long>(Deep.size()), static_cast<long long>(Short.size()),
                static_cast<long long>(Deeper.size()));
    const std::vector<BenchRounds::TRounds> Reads = BenchRounds::AlternateFigures(
        [&Deep] { return ReadOnce(Deep); }, [&Short] { return ReadOnce(Short); }, ReadRounds);
    BenchRounds::PrintVerdict("read, deep key", Reads[0], "short key", ReadGoal);
    const double DeepMemory = Reads[1].Ours.Max();
    const double ShortMemory = Reads[1].Baseline.Max();
    std::printf("memory for a byte of the file, at most: deep key %.1f, short key %.1f (goal <= %.0f: %s)\n",
                DeepMemory, ShortMemory, MemoryGoal,
                BenchRounds::Verdict(DeepMemory <= MemoryGoal && ShortMemory <= MemoryGoal));
    const std::vector<BenchRounds::TRounds> Linear = BenchRounds::AlternateFigures(
        [&Deeper] { return ReadOnce(Deeper); }, [&Deep] { return ReadOnce(Deep); }, ReadRounds);
    BenchRounds::PrintRatio("read, deep key, three times the values", Linear[0], "once the values");
    std::printf("(the file is %.2f times as large)\n", double(Deeper.size()) / double(Deep.size()));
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
    CompareReads();
    return 0;
}
