// The organiser's start with an empty data file beside a trivial Qt program
// that shows a list of 10,000 rows: each a whole process on the same X
// display, from its launch until it ends right after the first paint of its
// window, in alternating rounds. Each start of the organiser gets a fresh
// home, so it finds no entries and no settings; the trivial program gets one
// too, so that both meet the same file system.
//
// Goal: the organiser takes at most 1.1 times the trivial program (medians).

#include "BenchRounds.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

constexpr int Rounds = 11;
constexpr double Goal = 1.1;

// Milliseconds of Program from its launch to its end, in a fresh home.
double StartInFreshHome(const QString &Program)
{
    QTemporaryDir Home;
    for (const char *Folder : {"config", "data", "runtime"})
        QDir().mkpath(Home.filePath(QString::fromLatin1(Folder)));
    QFile::setPermissions(Home.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("HOME", Home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", Home.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", Home.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", Home.filePath(QStringLiteral("runtime")).toLocal8Bit());
    return BenchRounds::ProcessMilliseconds(Program, {});
}

}  // namespace

int main(int argc, char **argv)
{
    BenchRounds::StartDisplay();
    QCoreApplication Application(argc, argv);
    const QString Organiser = QStringLiteral(STARTUP_PROBE);
    const QString Trivial = QStringLiteral(STARTUP_TRIVIAL);
    const BenchRounds::TRounds Result = BenchRounds::Alternate([&] { return StartInFreshHome(Organiser); },
                                                               [&] { return StartInFreshHome(Trivial); }, Rounds);
    BenchRounds::PrintVerdict("start with an empty data file until the first paint", Result,
                              "QListWidget of 10,000 rows", Goal);
    return 0;
}
