// The hex viewer on big files, side by side with a baseline in the same run:
// - opening a 5 GB sparse file and painting the first screen, and jumping to
//   the last row and painting, against the same on a 1 KB file (goal: each
//   within 3×); the memory in use after each, which must not grow with the
//   file;
// - searching a 1 GB mostly sparse file for an 8-byte pattern, through the
//   view as the user's search runs, against `grep -c -F` over the same file
//   (goal: within 2×; skipped without grep); and the same over 256 MB of
//   random bytes, where neither can skip anything. grep's count is read
//   from its output and must be the view's matches: a grep whose output
//   nobody reads stops at its first match.
// Each pair in alternating rounds.

#include "BenchRounds.h"

#include "viewers/HexView.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <string>
#include <utility>

namespace {

constexpr qint64 BigSize = qint64(5) << 30;
constexpr qint64 SmallSize = 1024;
constexpr qint64 SearchSize = qint64(1) << 30;
const QByteArray Pattern("Qz7#pK2w");
constexpr int PatternCount = 5;
constexpr qint64 DenseSize = qint64(256) << 20;

QString BigFile;
QString SmallFile;
QString SearchFile;
QString DenseFile;

QByteArray RandomBytes(qint64 Count, quint32 Seed)
{
    QRandomGenerator Random(Seed);
    QByteArray Bytes(Count, Qt::Uninitialized);
    for (char &Byte : Bytes)
        Byte = static_cast<char>(Random.bounded(256));
    return Bytes;
}

void MakeFiles(const QString &Dir)
{
    BigFile = Dir + QStringLiteral("/big.bin");
    SmallFile = Dir + QStringLiteral("/small.bin");
    SearchFile = Dir + QStringLiteral("/search.bin");
    // Real bytes where the screens show them, so both paint the same kind
    // of rows.
    BenchRounds::WriteSparseFile(SmallFile, SmallSize, {{0, RandomBytes(SmallSize, 1)}});
    BenchRounds::WriteSparseFile(BigFile, BigSize, {{0, RandomBytes(65536, 2)}, {BigSize - 65536, RandomBytes(65536, 3)}});
    // 64 KB of data every 16 MB, and the pattern a few times in between.
    std::map<qint64, QByteArray> Pieces;
    for (qint64 Offset = 0; Offset < SearchSize; Offset += qint64(16) << 20)
        Pieces[Offset] = RandomBytes(65536, quint32(Offset >> 20));
    for (int I = 0; I < PatternCount; ++I)
        Pieces[SearchSize / PatternCount * I + 100000] = Pattern;
    BenchRounds::WriteSparseFile(SearchFile, SearchSize, Pieces);
    DenseFile = Dir + QStringLiteral("/dense.bin");
    Pieces.clear();
    for (qint64 Offset = 0; Offset < DenseSize; Offset += qint64(16) << 20)
        Pieces[Offset] = RandomBytes(qint64(16) << 20, quint32(Offset >> 20));
    for (int I = 0; I < PatternCount; ++I)
        Pieces[DenseSize / PatternCount * I + 100000] = Pattern;
    BenchRounds::WriteSparseFile(DenseFile, DenseSize, Pieces);
}

// Resident memory of this process in KB.
qint64 ResidentKb()
{
    QFile Statm(QStringLiteral("/proc/self/statm"));
    if (!Statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> Fields = Statm.readAll().split(' ');
    return Fields.size() > 1 ? Fields[1].toLongLong() * 4 : -1;
}

struct TScreen {
    THexView View;
    QImage Image{800, 600, QImage::Format_RGB32};

    TScreen()
    {
        View.resize(Image.size());
        View.show();
    }

    void Paint() { View.viewport()->render(&Image); }
};

TScreen *Screen = nullptr;

double OpenAndPaintFirstScreen(const QString &Name)
{
    return BenchRounds::Milliseconds(
        [&] {
            Screen->View.LoadFromFile(Name);
            Screen->Paint();
        },
        20);
}

double JumpToLastRowAndPaint(const QString &Name)
{
    Screen->View.LoadFromFile(Name);
    return BenchRounds::Milliseconds(
        [] {
            Screen->View.SetTopIndex(0);
            Screen->View.SetTopIndex(Screen->View.ItemCount() - Screen->View.ShowItems());
            Screen->Paint();
        },
        20);
}

double HexViewSearch(const QString &Name)
{
    Screen->View.LoadFromFile(Name);
    return BenchRounds::Milliseconds([] {
        int Found = 0;
        for (qint64 P = Screen->View.InStr(1, Pattern); P > 0; P = Screen->View.InStr(P + 1, Pattern))
            ++Found;
        if (Found != PatternCount)
            qFatal("wrong number of matches");
    });
}

// grep's time for counting the lines with Pattern in Name; where its count
// is not the view's matches, Fault says so.
double GrepCount(const QString &Grep, const QString &Name, std::string &Fault)
{
    const BenchRounds::TProcessRun Run = BenchRounds::RunProcess(
        Grep, {QStringLiteral("-c"), QStringLiteral("-F"), QString::fromLatin1(Pattern), Name});
    if (Run.Output.trimmed() != QByteArray::number(PatternCount))
        Fault = "grep counted " + Run.Output.trimmed().toStdString() + ", the view found "
            + std::to_string(PatternCount);
    return Run.Ms;
}

}  // namespace

int main(int argc, char **argv)
{
    BenchRounds::StartDisplay();
    QApplication App(argc, argv);
    QTemporaryDir Dir;
    MakeFiles(Dir.path());
    TScreen Shown;
    Screen = &Shown;

    std::printf("5 GB file against 1 KB file, view search against grep, %d alternating rounds:\n",
                BenchRounds::DefaultRounds);
    BenchRounds::PrintVerdict("open and paint the first screen of 5 GB",
                              BenchRounds::Alternate([] { return OpenAndPaintFirstScreen(BigFile); },
                                                     [] { return OpenAndPaintFirstScreen(SmallFile); }),
                              "1 KB", 3);
    BenchRounds::PrintVerdict("jump to the last row of 5 GB and paint",
                              BenchRounds::Alternate([] { return JumpToLastRowAndPaint(BigFile); },
                                                     [] { return JumpToLastRowAndPaint(SmallFile); }),
                              "1 KB", 3);
    const QString Grep = QStandardPaths::findExecutable(QStringLiteral("grep"));
    if (Grep.isEmpty()) {
        std::printf("search against grep skipped: grep not found\n");
    } else {
        qputenv("LC_ALL", "C");
        for (const auto &[What, Name] : {std::pair{"search 8 bytes in 1 GB", &SearchFile},
                                         std::pair{"the same in 256 MB of random bytes", &DenseFile}}) {
            const QString File = *Name;
            std::string Fault;
            BenchRounds::TRounds Rounds = BenchRounds::Alternate([&] { return HexViewSearch(File); },
                                                                 [&] { return GrepCount(Grep, File, Fault); }, 5);
            Rounds.Fault = Fault;
            BenchRounds::PrintVerdict(What, Rounds, "grep -c -F", 2);
        }
    }

    // Memory: the same steps on either file, after the other's.
    const auto Steps = [](const QString &Name) {
        Screen->View.LoadFromFile(Name);
        Screen->Paint();
        Screen->View.SetTopIndex(Screen->View.ItemCount() - Screen->View.ShowItems());
        Screen->Paint();
        return ResidentKb();
    };
    const qint64 Small = Steps(SmallFile);
    const qint64 Big = Steps(BigFile);
    const qint64 SmallAgain = Steps(SmallFile);
    std::printf("resident memory after 1 KB: %lld KB, after 5 GB: %lld KB (%+lld KB), after 1 KB again: %lld KB\n",
                static_cast<long long>(Small), static_cast<long long>(Big), static_cast<long long>(Big - Small),
                static_cast<long long>(SmallAgain));
    return 0;
}
