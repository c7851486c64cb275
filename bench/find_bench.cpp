// Searching the bodies of a large data file for a word, beside grep counting
// the word in the same bodies kept as plain text files, in alternating
// rounds. The first search turns every body from RTF into plain text, as
// the search dialog does: on worker threads behind a progress window; a
// repeated search finds the plain texts kept from the first.

#include "BenchRounds.h"

#include "app/find/BodyConversion.h"

#include "data/BodyTextCache.h"
#include "data/EntrySearch.h"
#include "data/ProgramState.h"
#include "data/RowList.h"
#include "data/ThemeItems.h"
#include "platform/core/StringList.h"
#include "platform/rtf/Rtf.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

constexpr int EntryCount = 10000;
constexpr int BodyLength = 4096;
const QString Word = QStringLiteral("Rotkehlchen");

TThemeItems *Items = nullptr;
QString PlainDir;
qint64 RtfBytes = 0;

// The RTF body of entry Index, BodyLength characters: formatted sentences,
// German letters as hexadecimal escapes, and Word in every tenth entry.
QString SampleBody(int Index)
{
    const QString Text = QStringLiteral("Lorem ipsum dolor sit amet, {\\b consectetur} adipiscing elit, "
                                        "\\'e4rger \\'fcber Stra\\'dfen.\\par ");
    QString Body = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}"
                                  "\\viewkind4\\uc1\\pard\\f0\\fs20 Eintrag %1: ")
                       .arg(Index);
    if (Index % 10 == 0)
        Body += QStringLiteral("Ein ") + Word + QStringLiteral(" sitzt im Baum. ");
    while (Body.size() < BodyLength - 1)
        Body += Text;
    Body.truncate(BodyLength - 1);
    return Body + u'}';
}

// The plain text of every body as a file of its own, for grep.
void WritePlainFiles()
{
    QDir().mkpath(PlainDir);
    for (int Index = 0; Index < Items->Items.Count(); ++Index)
        BenchRounds::WriteFile(PlainDir + QStringLiteral("/%1.txt").arg(Index),
                               RtfToPlainText(Items->Items[Index]->RichText().toUtf8()).toUtf8());
}

int Search(TBodyTextCache &Cache)
{
    TFindCriteria Criteria;
    Criteria.Text = Word;
    const TEntrySearch Search(Criteria, Cache);
    std::vector<TBodyTextJob> Jobs = Cache.MissingBodies(Search.BodiesToRead(Items->Items));
    ConvertBodies(nullptr, Jobs);
    Cache.Keep(Jobs);
    TStringList Results;
    Search.Find(Items->Items, Results);
    return Results.Count();
}

double Grep()
{
    return BenchRounds::ProcessMilliseconds(
        QStringLiteral("grep"), {QStringLiteral("-c"), QStringLiteral("-r"), QStringLiteral("-i"), QStringLiteral("-F"),
                                 Word, PlainDir});
}

// A search with nothing kept: reads and converts every body.
double FindFirst()
{
    TBodyTextCache Cache;
    return BenchRounds::Milliseconds([&] { Search(Cache); });
}

}  // namespace

int main(int argc, char **argv)
{
    BenchRounds::StartDisplay();
    QApplication App(argc, argv);
    QTemporaryDir Dir;
    DataDir = Dir.path() + QStringLiteral("/");
    const QString DataFileName = Dir.filePath(QStringLiteral("bench.thm"));
    PlainDir = Dir.filePath(QStringLiteral("plain"));
    BenchRounds::WriteDataFile(DataFileName, EntryCount, [](int Index) {
        const QString Body = SampleBody(Index);
        RtfBytes += Body.size();
        return Body;
    });
    auto Loaded = std::make_unique<TThemeItems>();
    TMemoryRowList Themes;
    TMemoryEntryRowList Todos;
    Loaded->LoadFromFile(DataFileName, &Themes, &Todos);
    Items = Loaded.get();
    WritePlainFiles();
    std::printf("%d entries, %d-character RTF bodies: %.1f MB of RTF\n", EntryCount, BodyLength,
                double(RtfBytes) / (1024 * 1024));
    {
        TBodyTextCache Cache;
        std::printf("the word is found in %d entries\n", Search(Cache));
    }

    BenchRounds::PrintVerdict("first search", BenchRounds::Alternate(FindFirst, Grep, 5), "grep -c -r -i -F", 2);
    TBodyTextCache Kept;
    Search(Kept);
    BenchRounds::PrintVerdict("repeated search",
                              BenchRounds::Alternate([&] { return BenchRounds::Milliseconds([&] { Search(Kept); }); },
                                                     Grep),
                              "grep -c -r -i -F", 2);

    std::vector<QByteArray> Bodies;
    for (int Index = 0; Index < Items->Items.Count(); ++Index)
        Bodies.push_back(Items->Items[Index]->RichText().toUtf8());
    const BenchRounds::TTimes Convert = BenchRounds::Repeat([&] {
        return BenchRounds::Milliseconds([&] {
            for (const QByteArray &Body : Bodies)
                RtfToPlainText(Body);
        });
    });
    std::printf("RTF to plain text alone: %s, %.1f ms per MB\n", BenchRounds::Times(Convert).c_str(),
                Convert.Median() / (double(RtfBytes) / (1024 * 1024)));
    Items = nullptr;
    return 0;
}
