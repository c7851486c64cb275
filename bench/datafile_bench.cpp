// Load and save of a large data file, each beside plain file work on the
// same bytes, in alternating rounds: a load into a new object, as opening
// the file does, beside reading the file and beside copying it (a load
// keeps a working copy); a save beside writing the data file and its backup
// as two plain files. Prints the memory that a loaded file holds for two
// body sizes.

#include "BenchRounds.h"

#include "data/RowList.h"
#include "data/ThemeItems.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <malloc.h>
#include <memory>
#include <unistd.h>

namespace {

constexpr qint64 ChunkSize = 1024 * 1024;
constexpr int DocumentCount = 3;

// The two sample files: many entries with long bodies, and ten times as
// many with short ones, where the cost per entry shows.
struct TSample {
    int Entries;
    int BodyChars;
    QString FileName;
};
TSample Samples[] = {{10000, 2048, {}}, {100000, 64, {}}};

QString SavedFileName;
QString PlainFileName;

// A data file of Entries entries with bodies of BodyChars characters and
// DocumentCount documents each.
void WriteSampleFile(const QString &FileName, int Entries, int BodyChars)
{
    const QString body = BenchRounds::FilledRtfBody(
        BodyChars, QStringLiteral("Lorem ipsum dolor sit amet, \\b consectetur\\b0  adipiscing elit. "));
    BenchRounds::WriteDataFile(
        FileName, Entries, [&body](int) { return body; }, DocumentCount);
}

// Loading into a new object: the working copy made, the entries read, the
// lists filled. Freeing it afterwards is not counted.
double Load(const QString &FileName)
{
    auto items = std::make_unique<TThemeItems>();
    TMemoryRowList themes;
    TMemoryEntryRowList todos;
    return BenchRounds::Milliseconds([&] { items->LoadFromFile(FileName, &themes, &todos); });
}

// Reading the file's bytes, nothing else.
double PlainRead(const QString &FileName)
{
    QByteArray chunk(ChunkSize, Qt::Uninitialized);
    return BenchRounds::Milliseconds([&] {
        QFile file(FileName);
        file.open(QIODevice::ReadOnly);
        while (file.read(chunk.data(), ChunkSize) > 0) { }
    });
}

// Reading the file's bytes and writing them to a copy that replaces the
// previous one: what a load must do at least, since it keeps a copy.
double PlainCopy(const QString &FileName)
{
    QByteArray chunk(ChunkSize, Qt::Uninitialized);
    return BenchRounds::Milliseconds([&] {
        QFile source(FileName);
        source.open(QIODevice::ReadOnly);
        QFile copy(PlainFileName);
        copy.open(QIODevice::WriteOnly | QIODevice::Truncate);
        qint64 got;
        while ((got = source.read(chunk.data(), ChunkSize)) > 0)
            copy.write(chunk.constData(), got);
    });
}

void WriteWhole(const QString &FileName, const QByteArray &Bytes, bool Durable)
{
    const QString temp = FileName + QStringLiteral(".neu");
    QFile file(temp);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    for (qint64 offset = 0; offset < Bytes.size(); offset += ChunkSize)
        file.write(Bytes.constData() + offset, std::min(ChunkSize, Bytes.size() - offset));
    file.flush();
    if (Durable)
        fsync(file.handle());
    file.close();
    std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(FileName).constData());
}

// Writing the same bytes as two plain files, each replacing its old one:
// the first forced to disk, as every crash-safe save must, the second not.
double PlainWriteTwoFiles(const QByteArray &Bytes)
{
    return BenchRounds::Milliseconds([&] {
        WriteWhole(PlainFileName, Bytes, true);
        WriteWhole(PlainFileName + QStringLiteral(".2"), Bytes, false);
    });
}

void CompareSample(const TSample &Sample)
{
    const QString &file = Sample.FileName;
    const std::string what = std::to_string(Sample.Entries) + " entries: ";
    BenchRounds::PrintVerdict(what + "load",
                              BenchRounds::Alternate([&] { return Load(file); }, [&] { return PlainRead(file); }),
                              "plain read", 3);
    BenchRounds::PrintVerdict(what + "load",
                              BenchRounds::Alternate([&] { return Load(file); }, [&] { return PlainCopy(file); }),
                              "plain copy", 1.2);

    // Saving the loaded file: the data file, forced to disk, and its backup.
    TThemeItems items;
    TMemoryRowList themes;
    TMemoryEntryRowList todos;
    items.LoadFromFile(file, &themes, &todos);
    QFile source(file);
    source.open(QIODevice::ReadOnly);
    const QByteArray bytes = source.readAll();
    BenchRounds::PrintVerdict(
        what + "save",
        BenchRounds::Alternate(
            [&] { return BenchRounds::Milliseconds([&] { items.SaveToFile(SavedFileName, &todos); }); },
            [&] { return PlainWriteTwoFiles(bytes); }),
        "plain write of two files", 1.2);
}

// The heap in use after loading a file whose bodies have BodyChars
// characters.
double HeapAfterLoad(const QString &FileName, int BodyChars)
{
    WriteSampleFile(FileName, Samples[0].Entries, BodyChars);
    const std::size_t before = mallinfo2().uordblks;
    auto items = std::make_unique<TThemeItems>();
    TMemoryRowList themes;
    TMemoryEntryRowList todos;
    items->LoadFromFile(FileName, &themes, &todos);
    return double(mallinfo2().uordblks - before) / (1024 * 1024);
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    BenchRounds::TDataFolder dir;
    SavedFileName = dir.filePath(QStringLiteral("saved.thm"));
    PlainFileName = dir.filePath(QStringLiteral("plain.bin"));
    for (std::size_t i = 0; i < std::size(Samples); ++i) {
        TSample &sample = Samples[i];
        sample.FileName = dir.filePath(QStringLiteral("bench%1.thm").arg(i));
        WriteSampleFile(sample.FileName, sample.Entries, sample.BodyChars);
        std::printf("%6d entries, %4d-character bodies, %d documents each: %.1f MB\n", sample.Entries, sample.BodyChars,
                    DocumentCount, double(QFile(sample.FileName).size()) / (1024 * 1024));
    }
    std::printf("Medians of %d alternating rounds (min-max):\n", BenchRounds::DefaultRounds);
    for (const TSample &sample : Samples)
        CompareSample(sample);

    const QString memoryFile = dir.filePath(QStringLiteral("memory.thm"));
    for (const int chars : {Samples[0].BodyChars, 8 * Samples[0].BodyChars})
        std::printf("heap held after a load, %5d-character bodies: %.2f MB\n", chars, HeapAfterLoad(memoryFile, chars));
    return 0;
}
