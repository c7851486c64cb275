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
//
// Last, files of 63 MB, near the read limit, of nothing but short lines, as
// a damaged or hostile file may be: short sections, a value in each
// section, tiny values, each shape read in a process of its own, which
// gives the time of the read and the growth of its peak memory.
//
// Goal: no shape takes more than 10 bytes of peak memory for a byte of the
// file.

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
constexpr qsizetype NearLimitSize = 63 * 1024 * 1024;
constexpr int PeakRounds = 5;
constexpr double PeakGoal = 10;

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

// The bytes taken on the heap, the blocks of their own among them.
std::size_t HeapInUse()
{
    const struct mallinfo2 Info = mallinfo2();
    return Info.uordblks + Info.hblkhd;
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
    const std::size_t Before = HeapInUse();
    const double Ms = BenchRounds::Milliseconds([] { TRegistry().KeyExists(QStringLiteral("Software")); });
    const double Memory = double(HeapInUse() - Before) / double(Text.size());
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

struct TShape {
    const char *What;
    QByteArray (*Line)(int I);
};

const TShape Shapes[] = {
    {"short sections", [](int I) { return '[' + QByteArray::number(I) + "]\n"; }},
    {"a value in each section", [](int I) { return '[' + QByteArray::number(I) + "]\nv=int:1\n"; }},
    {"tiny distinct values", [](int I) { return QByteArray::number(I) + "=int:1\n"; }},
    {"sections of two levels of capitalised names",
     [](int I) { return "[K" + QByteArray::number(I) + "]\n[K" + QByteArray::number(I) + "\\L]\n"; }},
    {"escaped values of capitalised names", [](int I) { return 'W' + QByteArray::number(I) + "=str:%25\n"; }},
};

// In a process of its own: reads the settings file, and prints the
// milliseconds taken and by how many KB the read raised the process's peak
// memory.
int RunPeakChild(int argc, char **argv)
{
    QCoreApplication App(argc, argv);
    QFile Peak(QStringLiteral("/proc/self/clear_refs"));
    if (!Peak.open(QIODevice::WriteOnly) || Peak.write("5") != 1)
        return 1;
    Peak.close();
    const long Before = BenchRounds::StatusKb("VmRSS:");
    const double Ms = BenchRounds::Milliseconds([] { TRegistry().KeyExists(QStringLiteral("Software")); });
    std::printf("%f %ld\n", Ms, BenchRounds::PeakKb() - Before);
    return 0;
}

void ComparePeaks()
{
    QTemporaryDir Home;
    const QString Config = Home.filePath(QStringLiteral("config"));
    qputenv("XDG_CONFIG_HOME", Config.toLocal8Bit());
    QDir().mkpath(QFileInfo(TRegistry::FileName()).path());
    QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
    Environment.insert(QStringLiteral("XDG_CONFIG_HOME"), Config);
    for (const TShape &Shape : Shapes) {
        QByteArray Text;
        for (int I = 0; Text.size() < NearLimitSize; ++I)
            Text += Shape.Line(I);
        BenchRounds::WriteFile(TRegistry::FileName(), Text);
        BenchRounds::TTimes Times;
        BenchRounds::TTimes Peaks;
        for (int Round = 0; Round < PeakRounds; ++Round) {
            QProcess Child;
            Child.setProcessEnvironment(Environment);
            Child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--peak")});
            const QList<QByteArray> Words = Child.waitForFinished(-1) && Child.exitCode() == 0
                ? Child.readAllStandardOutput().simplified().split(' ')
                : QList<QByteArray>();
            Times.Ms.push_back(Words.size() == 2 ? Words[0].toDouble() : -1);
            Peaks.Ms.push_back(Words.size() == 2 ? Words[1].toDouble() * 1024 / double(Text.size()) : -1);
        }
        const std::string What = std::string("near the limit, ") + Shape.What;
        const std::string Figure = BenchRounds::Format("%.2f", Peaks.Median());
        const char *Word = Peaks.Complete()
            ? BenchRounds::Judge(What, Figure + " bytes a byte", "<= 10", Peaks.Max() <= PeakGoal)
            : BenchRounds::Note(What, "no figure", "<= 10", "error");
        std::printf("%s: %.1f MB, read %s, peak memory %s bytes a byte of the file (%.2f-%.2f) (goal <= %.0f: %s)\n",
                    What.c_str(), double(Text.size()) / 1048576, BenchRounds::Times(Times).c_str(), Figure.c_str(),
                    Peaks.Min(), Peaks.Max(), PeakGoal, Word);
        std::fflush(stdout);
    }
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0)
        return RunChild(argc, argv, std::strcmp(argv[2], "session") == 0);
    if (argc == 2 && std::strcmp(argv[1], "--peak") == 0)
        return RunPeakChild(argc, argv);
    QCoreApplication App(argc, argv);
    std::printf("settings file: %lld bytes\n", static_cast<long long>(SettingsText(true).size()));
    BenchRounds::PrintVerdict("start, 1 MB settings", Compare(false), "empty settings", Goal);
    BenchRounds::PrintRatio("session, 1 MB settings", Compare(true), "empty settings");
    CompareReads();
    ComparePeaks();
    return 0;
}
