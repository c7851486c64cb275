// The organiser's start beside a trivial Qt program that shows a list of
// 10,000 rows in a window of the organiser's size: each the real program
// started on the same X display, from its launch until its first pixels are
// on the screen (the first drawing into one of its windows, seen by the X
// server), then killed; alternating rounds, enough of them that the
// medians hold from run to run. Each start gets a fresh home; the trivial
// program gets one too, so that both meet the same file system.
//
// The organiser starts
//   - with an empty data file: a fresh home holds no entries and no settings;
//   - on a data file of 10,000 and of 100,000 entries (short bodies, three
//     documents each, 50 themes), which the settings of the fresh home name
//     as the file last opened, as a user's start finds it. The file is
//     loaded before the window is shown, so the first paint shows the filled
//     lists.
//
// Goals (medians): with an empty data file at most 1.1 times the trivial
// program, with 100,000 entries at most 2 times; 10,000 entries are shown
// for comparison.

#include "BenchRounds.h"
#include "startup/FirstPixels.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

constexpr int Rounds = 21;
constexpr double EmptyGoal = 1.1;
constexpr double LargeGoal = 2.0;
constexpr int BodyChars = 64;
constexpr int DocumentCount = 3;
const std::string Trivial = "QListWidget of 10,000 rows, 1344x818";

// Milliseconds of Program from its launch to its first pixels, in a fresh
// home whose settings name DataFile as the data file last opened (none when
// empty).
double StartInFreshHome(TFirstPixels &Screen, const QString &Program, const QString &DataFile = QString())
{
    QTemporaryDir Home;
    for (const char *Folder : {"config/Zentavo", "data", "runtime"})
        QDir().mkpath(Home.filePath(QString::fromLatin1(Folder)));
    QFile::setPermissions(Home.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!DataFile.isEmpty()) {
        QString Path = DataFile;
        Path.replace(u'%', QStringLiteral("%25"));
        BenchRounds::WriteFile(
            Home.filePath(QStringLiteral("config/Zentavo/Plenvo.ini")),
            QStringLiteral("[Software\\Zentavo\\Plenvo\\1.0\\Options]\nDataFile=str:%1\n").arg(Path).toUtf8());
    }
    qputenv("HOME", Home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", Home.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", Home.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", Home.filePath(QStringLiteral("runtime")).toLocal8Bit());
    return Screen.Launch(Program);
}

// A data file of Entries entries with short bodies and three documents each.
void WriteSampleFile(const QString &FileName, int Entries)
{
    const QString Body = BenchRounds::FilledRtfBody(BodyChars);
    BenchRounds::WriteDataFile(
        FileName, Entries, [&Body](int) { return Body; }, DocumentCount);
}

}  // namespace

int main(int argc, char **argv)
{
    BenchRounds::StartDisplay();
    QCoreApplication Application(argc, argv);
    const QString Organiser = QStringLiteral(STARTUP_ORGANISER);
    const QString TrivialProgram = QStringLiteral(STARTUP_TRIVIAL);
    TFirstPixels Screen;

    const BenchRounds::TRounds Empty = BenchRounds::Alternate([&] { return StartInFreshHome(Screen, Organiser); },
                                                              [&] { return StartInFreshHome(Screen, TrivialProgram); },
                                                              Rounds);
    BenchRounds::PrintVerdict("start with an empty data file until the first paint", Empty, Trivial, EmptyGoal);

    const QTemporaryDir Samples;
    for (const int Entries : {10000, 100000}) {
        const QString DataFile = Samples.filePath(QStringLiteral("todo-%1.thm").arg(Entries));
        WriteSampleFile(DataFile, Entries);
        const BenchRounds::TRounds Result = BenchRounds::Alternate(
            [&] { return StartInFreshHome(Screen, Organiser, DataFile); },
            [&] { return StartInFreshHome(Screen, TrivialProgram, DataFile); }, Rounds);
        const std::string What = "start with " + std::to_string(Entries / 1000) + ",000 entries until the first paint";
        if (Entries == 100000)
            BenchRounds::PrintVerdict(What, Result, Trivial, LargeGoal);
        else
            BenchRounds::PrintRatio(What, Result, Trivial);
        QFile::remove(DataFile);
    }
    return 0;
}
