// The cost of each entry when a data file is loaded: 100,000 entries with
// short bodies and three documents each, where the work per entry outweighs
// the bytes. In the same process, each in alternating rounds against a
// plain read of the file's bytes, it times
//   - reading the entries (ReadDataFile: records parsed into entries),
//   - the whole load (the working copy made, the entries read, the lists
//     filled),
// and prints the medians, the min-max and the ratios against the plain read,
// and the share of the working copy alone (made as a load makes it), which
// has no goal of its own. Then the heap that the loaded entries hold,
// against the file's size.

#include "BenchRounds.h"

#include "data/DataFile.h"
#include "data/RowList.h"
#include "data/ThemeItems.h"
#include "data/WorkingCopy.h"
#include "platform/core/HugePages.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <memory>

namespace {

constexpr int EntryCount = 100000;
constexpr int BodyChars = 64;
constexpr int DocumentCount = 3;
constexpr double LoadGoal = 3.0;
constexpr double HeapGoal = 1.0;

QString SampleName;
// The memory that the loaded entries hold (measured first).
std::size_t HeldBytes = 0;

void WriteSampleFile(const QString &FileName)
{
    const QString body = BenchRounds::FilledRtfBody(BodyChars);
    BenchRounds::WriteDataFile(
        FileName, EntryCount, [&body](int) { return body; }, DocumentCount);
}

double PlainRead()
{
    static QByteArray chunk(1024 * 1024, Qt::Uninitialized);
    return BenchRounds::Milliseconds([] {
        QFile file(SampleName);
        file.open(QIODevice::ReadOnly);
        while (file.read(chunk.data(), chunk.size()) > 0) { }
    });
}

// The milliseconds of Work; what it makes is destroyed outside the timed
// part, so that only reading counts.
template <typename F> double Timed(F &&Work)
{
    decltype(Work()) kept;
    return BenchRounds::Milliseconds([&] { kept = Work(); });
}

double ReadEntries()
{
    return Timed([] {
        QFile file(SampleName);
        file.open(QIODevice::ReadOnly);
        return std::make_unique<TDataFileContents>(ReadDataFile(file, SampleName));
    });
}

// Making the working copy of the file, as a load does before it reads it;
// the copy is thrown away outside the timed part.
double WorkingCopy()
{
    return Timed([] {
        auto copy = std::make_unique<TWorkingCopyCandidate>(SampleName);
        copy->Finish();
        return copy;
    });
}

// What no load can undercut: the plain read, and then as many bytes of
// fresh memory written as the loaded entries hold (in huge pages, given
// back after the round like the entries); for a whole load, the working
// copy made meanwhile on its own thread as a load makes it.
double ReadAndFillFreshMemory(bool Copying)
{
    const std::size_t bytes = (HeldBytes + HugePageSize - 1) & ~(HugePageSize - 1);
    void *block = nullptr;
    std::unique_ptr<TWorkingCopyCandidate> copy;
    const double milliseconds = BenchRounds::Milliseconds([&] {
        if (Copying)
            copy = std::make_unique<TWorkingCopyCandidate>(SampleName);
        PlainRead();
        block = AllocateHugeBlock(bytes);
        std::memset(block, 1, bytes);
        if (copy)
            copy->Finish();
    });
    FreeHugeBlock(block, bytes);
    return milliseconds;
}

struct TLoaded {
    TThemeItems Items;
    TMemoryRowList Themes;
    TMemoryEntryRowList Todos;
};

std::unique_ptr<TLoaded> Load()
{
    auto loaded = std::make_unique<TLoaded>();
    loaded->Items.LoadFromFile(SampleName, &loaded->Themes, &loaded->Todos);
    return loaded;
}

void CompareWithPlainRead()
{
    std::printf("%d entries, %d-character bodies, %d documents each, %.1f MB; medians of %d alternating rounds "
                "(min-max):\n",
                EntryCount, BodyChars, DocumentCount, double(QFile(SampleName).size()) / (1024 * 1024),
                BenchRounds::DefaultRounds);
    BenchRounds::PrintVerdict("entries read", BenchRounds::Alternate(ReadEntries, PlainRead), "plain read", LoadGoal);
    BenchRounds::PrintVerdict("whole load (it also copies the file)",
                              BenchRounds::Alternate([] { return Timed(Load); }, PlainRead), "plain read", LoadGoal);
    BenchRounds::PrintRatio("the working copy alone", BenchRounds::Alternate(WorkingCopy, PlainRead), "plain read");
    BenchRounds::PrintRatio("the floor of reading entries: the plain read, then as much fresh memory filled as "
                            "the entries hold",
                            BenchRounds::Alternate([] { return ReadAndFillFreshMemory(false); }, PlainRead),
                            "plain read");
    BenchRounds::PrintRatio("the floor of a whole load: the same while the working copy is made",
                            BenchRounds::Alternate([] { return ReadAndFillFreshMemory(true); }, PlainRead),
                            "plain read");
}

// The memory in use: the C heap's blocks, those it maps on their own, and
// the huge-page blocks taken beside it.
std::size_t MemoryInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd + HugeBlockBytes();
}

// The heap that a whole load holds, measured in use before and after the
// first load in the process, against the file's size.
void PrintHeapAfterLoad()
{
    malloc_trim(0);
    const std::size_t before = MemoryInUse();
    auto loaded = Load();
    HeldBytes = MemoryInUse() - before;
    const double held = double(HeldBytes);
    const double file = double(QFile(SampleName).size());
    const std::string Figure = BenchRounds::Format("%.2fx the file", held / file);
    const std::string Goal = BenchRounds::Format("<= %.1fx", HeapGoal);
    std::printf("heap held after loading: %.1f MB = %.0f bytes per entry = %s (goal %s: %s)\n", held / (1024 * 1024),
                held / EntryCount, Figure.c_str(), Goal.c_str(),
                BenchRounds::Judge("heap held after loading", Figure, Goal, held / file <= HeapGoal));
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    BenchRounds::TDataFolder dir;
    SampleName = dir.filePath(QStringLiteral("entries.thm"));
    WriteSampleFile(SampleName);

    // The heap first, while the process has made no entries yet.
    PrintHeapAfterLoad();
    CompareWithPlainRead();
    return 0;
}
