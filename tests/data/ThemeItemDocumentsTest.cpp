/*
 * Tests TThemeItemDocuments, an entry's document list that can hold its lines packed. SetPacked
 * takes scrambled lines gathered by a TStringPacker without firing OnChange. Reads leave the list
 * packed, while the first change turns it into plain rows and fires one change event. Lists packed
 * by one packer share a block until one of them changes. A large file's blocks go into huge pages
 * that outlive any single list and are given back with the last list using them. The type also
 * runs the shared string-list contract.
 */
#include "data/ThemeItemDocuments.h"

#include "data/ScrambledString.h"
#include "platform/core/HugePages.h"
#include "platform/core/StringListContract.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

// Runs the generic string-list contract suite against this type as well.
INSTANTIATE_TYPED_TEST_SUITE_P(EntryDocuments, StringListContract, TThemeItemDocuments);

namespace {

// Only its address is used, as a row object.
struct TTag : TObject { };

// Appends Line as a data file holds it.
void Append(TStringPacker &Packer, const QString &Line)
{
    const QByteArray scrambled = ScrambleString(Line);
    // The packer takes the scrambled bytes together with the line's length in UTF-16 characters,
    // as the data file stores them.
    Packer.AppendScrambled(scrambled.constData(), static_cast<qint32>(Line.size()));
}

void Pack(TThemeItemDocuments &List, const QStringList &Lines)
{
    TStringPacker packer;
    // Clear starts a new set of lines; the packer itself is reused across lists in the tests
    // below.
    packer.Clear();
    for (const QString &line : Lines)
        Append(packer, line);
    List.SetPacked(packer);
}

QStringList ManyDocuments(int Count)
{
    QStringList result;
    // Builds Count distinct paths, so a list can sit exactly at the packing limit or one over it.
    for (int i = 0; i < Count; ++i)
        result.append(QStringLiteral("/home/u/Anlage %1.pdf").arg(i));
    return result;
}

}  // namespace

// Packed lines read back exactly, whether all fit Latin-1, a later line
// needs UTF-16 or the list is too long to pack.
TEST(ThemeItemDocuments, PackedLinesReadBackExactly)
{
    const QStringList latin1 = {QStringLiteral("/a"), QStringLiteral("Grüße"), QString(), QString(300, u'ÿ')};
    // Covers all-Latin-1 lines, a later line needing UTF-16, awkward strings, exactly MaxPacked
    // lines, one more than that, and no lines.
    const QStringList cases[] = {latin1,
                                 latin1 + QStringList{QStringLiteral("€ wide")},
                                 AwkwardStrings(),
                                 ManyDocuments(TThemeItemDocuments::MaxPacked),
                                 ManyDocuments(TThemeItemDocuments::MaxPacked + 1),
                                 QStringList()};
    for (const QStringList &lines : cases) {
        TThemeItemDocuments list;
        int changes = 0;
        list.OnChange = [&](TObject *) { ++changes; };
        Pack(list, lines);
        EXPECT_EQ(list.ToStringList(), lines);
        EXPECT_EQ(list.Count(), lines.size());
        // Lists that are empty or longer than MaxPacked are kept plain; every other list is
        // packed.
        EXPECT_EQ(list.IsPacked(), !lines.isEmpty() && lines.size() <= TThemeItemDocuments::MaxPacked);
        EXPECT_EQ(changes, 0) << "packing is loading, not a change";
        if (!lines.isEmpty()) {
            // Packed lines carry no objects.
            EXPECT_EQ(list.Objects(0), nullptr);
        }
    }
}

// Every change of a packed list does what it does to a plain string list
// holding the same lines, with one change event.
TEST(ThemeItemDocuments, ChangesOfAPackedListMatchAPlainList)
{
    // Static, so the capture-free lambdas below can refer to it.
    static TTag tag;
    const std::function<void(TStringList &)> changes[] = {
        [](TStringList &L) { L.SetStrings(1, QStringLiteral("/neu")); },
        [](TStringList &L) { L.Insert(0, QStringLiteral("/vorn")); },
        [](TStringList &L) { L.Add(QStringLiteral("/hinten"), &tag); },
        [](TStringList &L) { L.Delete(2); },
        [](TStringList &L) { L.Move(0, 2); },
        [](TStringList &L) { L.Exchange(0, 1); },
        [](TStringList &L) { L.SetObjects(1, &tag); },
        [](TStringList &L) { L.Clear(); },
        [](TStringList &L) { L.SetText(QStringLiteral("x\ny")); },
        [](TStringList &L) {
            // A batch inside BeginUpdate and EndUpdate must still fire a single change event.
            L.BeginUpdate();
            L.Add(QStringLiteral("/d"));
            L.Delete(0);
            L.EndUpdate();
        },
    };
    const QStringList lines = {QStringLiteral("/a"), QStringLiteral("/B"), QStringLiteral("/ç")};
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE(i);
        TThemeItemDocuments packed;
        // Both lists are case-sensitive, so the only difference between them is packing.
        packed.SetCaseSensitive(true);
        Pack(packed, lines);
        TStringList plain;
        plain.SetCaseSensitive(true);
        for (const QString &line : lines)
            plain.Add(line);
        int events = 0;
        packed.OnChange = [&](TObject *) { ++events; };
        // The same change goes to both lists; texts, objects, event count and the unpacked state
        // are compared afterwards.
        changes[i](packed);
        changes[i](plain);
        EXPECT_EQ(packed.ToStringList(), plain.ToStringList());
        for (int row = 0; row < plain.Count(); ++row)
            EXPECT_EQ(packed.Objects(row), plain.Objects(row));
        EXPECT_EQ(events, 1);
        EXPECT_FALSE(packed.IsPacked());
    }
}

TEST(ThemeItemDocuments, ReadingAPackedListLeavesItPacked)
{
    TThemeItemDocuments list;
    list.SetCaseSensitive(true);
    Pack(list, {QStringLiteral("/a"), QStringLiteral("/B")});
    // The lookup honours case sensitivity, so "/b" is not found.
    EXPECT_EQ(list.IndexOf(QStringLiteral("/B")), 1);
    EXPECT_EQ(list.IndexOf(QStringLiteral("/b")), -1);
    // Text joins the lines with CRLF and ends with one.
    EXPECT_EQ(list.Text(), QStringLiteral("/a\r\n/B\r\n"));
    // An index past the end throws std::out_of_range.
    EXPECT_THROW(list.Strings(2), std::out_of_range);
    EXPECT_TRUE(list.IsPacked());
}

// One packer fills blocks shared by many lists; a list that has been changed
// lets go of its block.
TEST(ThemeItemDocuments, ListsPackedByOnePackerShareABlock)
{
    TStringPacker packer;
    TThemeItemDocuments first;
    TThemeItemDocuments second;
    for (TThemeItemDocuments *list : {&first, &second}) {
        // Clearing before each list gives it its own lines, while the packer keeps filling the
        // same block.
        packer.Clear();
        Append(packer, QStringLiteral("/x"));
        list->SetPacked(packer);
    }
    EXPECT_TRUE(first.SharesBlockWith(second));
    // Adding a line unpacks second, so it stops using the shared block; first keeps its line.
    second.Add(QStringLiteral("/y"));
    EXPECT_FALSE(first.SharesBlockWith(second));
    EXPECT_EQ(first.ToStringList(), QStringList{QStringLiteral("/x")});
    EXPECT_EQ(second.ToStringList(), QStringList({QStringLiteral("/x"), QStringLiteral("/y")}));
}

// A large file's documents go into huge-page blocks: every list reads back
// its own documents whatever other lists are destroyed first, and a block
// is given back with the last list that uses it.
TEST(ThemeItemDocuments, ListsOfALargeFileKeepTheirDocumentsUntilDestroyed)
{
    // Baseline, so the test measures only the bytes it adds and gives back.
    const std::size_t before = HugeBlockBytes();
    // Every seventh list gets characters outside Latin-1, so both encodings are packed.
    const auto document = [](int List, int Index) {
        return QStringLiteral("/home/nutzer/Dokumente/Projekt %1/Anlage %2 %3.pdf")
            .arg(List)
            .arg(Index)
            .arg(List % 7 == 0 ? QStringLiteral("ä€") : QString());
    };
    constexpr int Lists = 40000;  // about 10 MB of documents
    std::vector<std::unique_ptr<TThemeItemDocuments>> lists;
    {
        // The packer goes out of scope after packing, so the lists alone must keep the blocks
        // alive.
        TStringPacker packer;
        for (int i = 0; i < Lists; ++i) {
            packer.Clear();
            // List i holds i % 4 + 1 documents, between one and four.
            for (int j = 0; j < i % 4 + 1; ++j)
                Append(packer, document(i, j));
            lists.push_back(std::make_unique<TThemeItemDocuments>());
            lists.back()->SetPacked(packer);
        }
    }
    EXPECT_GT(HugeBlockBytes(), before) << "the documents fill more than a huge page";
    // Every other list goes first, then the lower half, then the rest.
    for (int i = 1; i < Lists; i += 2)
        lists[std::size_t(i)].reset();
    for (int i = 0; i < Lists; i += 2) {
        ASSERT_EQ(lists[std::size_t(i)]->Count(), i % 4 + 1) << i;
        for (int j = 0; j < i % 4 + 1; ++j)
            ASSERT_EQ(lists[std::size_t(i)]->Strings(j), document(i, j)) << i;
    }
    // The lower half goes next, including even lists already checked; the remaining upper even
    // lists must still read correctly.
    for (int i = 0; i < Lists / 2; ++i)
        lists[std::size_t(i)].reset();
    for (int i = Lists / 2; i < Lists; i += 2)
        ASSERT_EQ(lists[std::size_t(i)]->Strings(0), document(i, 0)) << i;
    lists.clear();
    EXPECT_EQ(HugeBlockBytes(), before) << "every block is given back";
}
