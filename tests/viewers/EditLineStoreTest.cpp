/*
 * Tests TEditLineStore, which keeps all lines in one byte arena. Each line is stored as the
 * shorter of UTF-8 and UTF-16. A changed line is written in place when it fits or at the arena's
 * end when it does not. Compaction keeps the unused bytes bounded. Raw loaded bytes can be recoded
 * as Windows-1252 after the fact. ArenaBytes and WastedBytes let the tests see the size of the
 * arena and its unused part.
 */
#include "viewers/EditLineStore.h"
#include "platform/core/TextFile.h"
#include "viewers/EditLineTesting.h"

#include <QStringList>

#include <gtest/gtest.h>

// The compact line store: how many bytes a line takes, where changed lines
// go, compacting, and taking loaded bytes as Windows-1252 afterwards.

namespace {

TEST(EditLineStore, EachLineTakesTheShorterOfUtf8AndUtf16)
{
    // A high surrogate with no low one after it cannot be written as UTF-8, so the line stays in
    // UTF-16: 3 units, 6 bytes.
    QString Lone = QStringLiteral("ab");
    Lone.append(QChar(0xDBFF));
    // The byte counts: äöü takes 6 bytes either way; 日本語 is 9 bytes in UTF-8 but 6 in UTF-16; the
    // mark plus a takes 4, its UTF-16 size.
    const struct {
        const char *Name;
        QString Line;
        qsizetype Bytes;
    } Cases[] = {
        {"ASCII", QStringLiteral("begin end;"), 10},
        {"umlauts", QStringLiteral("äöü"), 6},
        {"Japanese, shorter in UTF-16", QStringLiteral("日本語"), 6},
        {"an unpaired surrogate, which UTF-8 cannot hold", Lone, 6},
        {"a leading byte-order mark, which UTF-8 decoding would drop",
         QString(QChar::ByteOrderMark) + QStringLiteral("a"), 4},
        {"empty", QString(), 0},
    };
    for (const auto &Case : Cases) {
        TEditLineStore Store;
        Store.Insert(0, Case.Line);
        EXPECT_EQ(Store.ArenaBytes(), Case.Bytes) << Case.Name;
        EXPECT_EQ(Store.Line(0), Case.Line) << Case.Name;
    }
}

TEST(EditLineStore, ChangedLinesReuseTheirPlaceWhereTheyCan)
{
    TEditLineStore Store;
    Store.Insert(0, QStringLiteral("first line"));
    Store.Insert(1, QStringLiteral("second line"));
    const qsizetype Start = Store.ArenaBytes();

    // The last line in the arena grows where it is, as typing does.
    Store.SetLine(1, QStringLiteral("second line, longer"));
    // "second line" is 11 bytes and the new text 19, so growing the last line in place adds
    // exactly 8.
    EXPECT_EQ(Store.ArenaBytes(), Start + 8);
    EXPECT_EQ(Store.WastedBytes(), 0);
    // A shorter text takes the old place.
    Store.SetLine(0, QStringLiteral("first"));
    EXPECT_EQ(Store.ArenaBytes(), Start + 8);
    // "first" uses 5 of the 10 bytes of "first line", which leaves 5 unused.
    EXPECT_EQ(Store.WastedBytes(), 5);
    // A longer one goes to the end and leaves its old place unused.
    Store.SetLine(0, QStringLiteral("first line again"));
    // The 16-byte text goes to the arena's end, and all 10 bytes of its old place now count as
    // unused.
    EXPECT_EQ(Store.WastedBytes(), 10);
    Store.Remove(1);
    EXPECT_EQ(Lines(Store), QStringList({"first line again"}));
}

TEST(EditLineStore, CompactsWhenUnusedBytesOutgrowTheLinesAndKeepsEveryLine)
{
    TEditLineStore Store;
    QStringList Expected;
    for (int i = 0; i < 200; ++i) {
        Expected.append(QStringLiteral("Zeile %1 – grüße").arg(i));
        Store.Insert(i, Expected.last());
    }
    // A lone surrogate keeps this one line in UTF-16 through every compaction.
    Store.Insert(100, QString(QChar(0xD800)));
    Expected.insert(100, QString(QChar(0xD800)));
    int Compactions = 0;
    for (int Round = 0; Round < 20; ++Round) {
        // Every second line grows each round, alternating between the two halves, so most grown
        // lines move to the arena's end and leave their old bytes unused.
        for (int i = Round % 2; i < Store.Count(); i += 2) {
            Expected[i] += QStringLiteral("日本");
            const qsizetype Before = Store.WastedBytes();
            Store.SetLine(i, Expected[i]);
            const qsizetype Wasted = Store.WastedBytes();
            // A drop in unused bytes across one SetLine counts as a compaction.
            Compactions += Wasted < Before;
            // The waste bound: under 4096 bytes, or no more than the bytes in use.
            ASSERT_TRUE(Wasted < 4096 || Wasted <= Store.ArenaBytes() - Wasted)
                << Wasted << " of " << Store.ArenaBytes() << " bytes unused";
        }
        ASSERT_EQ(Lines(Store), Expected) << Round;
    }
    EXPECT_GT(Compactions, 0);
}

TEST(EditLineStore, LoadedBytesCanBeTakenAsWindows1252Afterwards)
{
    const QByteArray Raw[] = {QByteArray("gr\xc3\xbc\xc3\x9f"), QByteArray(), QByteArray("\x80 \x81 \xff")};
    const QByteArray Pending("\x9f"
                             "end");
    TEditLineStore Store;
    for (const QByteArray &Line : Raw) {
        Store.AppendBytes(Line);
        Store.EndLine();
    }
    Store.AppendBytes(Pending);
    // The finished lines and the pending bytes, \x9f followed by end, are taken as Windows-1252.
    // AppendCp1252 then adds to that same pending line.
    Store.RecodeCp1252();
    Store.AppendCp1252("\xe4");
    Store.EndLine();
    EXPECT_EQ(Lines(Store),
              QStringList({DecodeCp1252(Raw[0]), QString(), DecodeCp1252(Raw[2]), DecodeCp1252(Pending + "\xe4")}));
    EXPECT_EQ(Store.Line(0), QStringLiteral("grÃ¼ÃŸ"));
}

// Lines of 8 MB and more carry their byte count in the arena.
TEST(EditLineStore, LongLinesKeepTheirLengthThroughEditsAndRecoding)
{
    const QString Long(9 * 1024 * 1024, u'x');
    TEditLineStore Store;
    Store.Insert(0, QStringLiteral("short"));
    Store.Insert(1, Long);
    Store.Insert(2, QStringLiteral("after"));
    // The two short lines take 10 bytes between them. The long line costs its 9 MB of UTF-8 plus 8
    // bytes for its length.
    EXPECT_EQ(Store.ArenaBytes(), 10 + Long.size() + 8);
    EXPECT_EQ(Store.Line(1), Long);
    Store.SetLine(1, Long.left(Long.size() - 1));
    Store.SetLine(0, Long + QStringLiteral("y"));
    Store.Remove(2);
    EXPECT_EQ(Store.Line(0), Long + QStringLiteral("y"));
    EXPECT_EQ(Store.Line(1), Long.left(Long.size() - 1));

    // Six million bytes of valid UTF-8 that grow past 8 MB as Windows-1252.
    const QByteArray Accents = QByteArray("\xc3\xa9").repeated(3 * 1024 * 1024);
    TEditLineStore Loaded;
    Loaded.AppendBytes("first");
    Loaded.EndLine();
    Loaded.AppendBytes(Accents);
    Loaded.EndLine();
    Loaded.AppendBytes("\xe4");
    // The recoding runs while \xe4 is still pending. Each two-byte pair of the middle line becomes
    // two characters of two bytes each, 12 MB in all.
    Loaded.RecodeCp1252();
    Loaded.EndLine();
    ASSERT_EQ(Loaded.Count(), 3);
    EXPECT_EQ(Loaded.Line(0), QStringLiteral("first"));
    EXPECT_EQ(Loaded.Line(1), DecodeCp1252(Accents));
    EXPECT_EQ(Loaded.Line(2), QStringLiteral("ä"));
}

}  // namespace
