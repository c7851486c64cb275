// Byte search a chunk at a time: every start position and window size
// against a plain scan, the file's edges, and a sparse file across the
// 4 GB mark.

#include "HexViewTestFiles.h"

#include "viewers/HexSearch.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

// The plain scans the chunked search must agree with.
qint64 NaiveForward(const QByteArray &Hay, qint64 From, const QByteArray &Needle)
{
    // A negative From starts at byte 0. The loop stops at the last start where the whole needle
    // still fits.
    for (qint64 I = std::max<qint64>(0, From); I + Needle.size() <= Hay.size(); ++I) {
        if (Hay.mid(I, Needle.size()) == Needle)
            return I;
    }
    return -1;
}

qint64 NaiveBackward(const QByteArray &Hay, qint64 LastStart, const QByteArray &Needle)
{
    // LastStart is the last start allowed, cut down to the last start where the needle still fits.
    for (qint64 I = std::min<qint64>(LastStart, Hay.size() - Needle.size()); I >= 0; --I) {
        if (Hay.mid(I, Needle.size()) == Needle)
            return I;
    }
    return -1;
}

TEST(HexSearch, AgreesWithAPlainScanForEveryStartAndChunkSize)
{
    // A small alphabet, so that partial and overlapping matches abound.
    QRandomGenerator Random(42);
    // The fixed seed makes every run search the same 300 bytes of a and b.
    QByteArray Hay(300, Qt::Uninitialized);
    for (char &Byte : Hay)
        Byte = "ab"[Random.bounded(2)];
    THexMemorySource Source(Hay);
    for (const QByteArray &Needle : {QByteArray("a"), QByteArray("abba"), QByteArray("bbbbb"), QByteArray("aaaaaaaaaaaa")}) {
        // Chunk sizes run from one byte to more than the whole haystack, so matches cross chunk
        // borders in every way.
        for (const qint64 Chunk : {1, 2, 3, 7, 64, 1 << 20}) {
            THexSearch Search(Source, Chunk);
            // Start positions run two past each end to cover out-of-range starts. For Backward,
            // the start is the last start it may return.
            for (qint64 Pos = -2; Pos <= Hay.size() + 2; ++Pos) {
                SCOPED_TRACE(testing::Message() << Needle.constData() << " chunk " << Chunk << " pos " << Pos);
                const THexSearchResult F = Search.Forward(Pos, Needle);
                // ASSERT stops at the first mismatch instead of repeating it through thousands of
                // positions.
                ASSERT_EQ(F.Index, NaiveForward(Hay, Pos, Needle));
                const THexSearchResult B = Search.Backward(Pos, Needle);
                ASSERT_EQ(B.Index, NaiveBackward(Hay, Pos, Needle));
                ASSERT_FALSE(F.Cancelled || B.Cancelled);
            }
        }
    }
}

TEST(HexSearch, EdgesOfTheSource)
{
    THexMemorySource Source(QByteArray("xyzabcxyz"));
    THexSearch Search(Source, 4);
    EXPECT_EQ(Search.Forward(0, "xyz").Index, 0);
    EXPECT_EQ(Search.Backward(8, "xyz").Index, 6);  // ends at the last byte
    EXPECT_EQ(Search.Forward(0, "xyzabcxyz!").Index, -1);
    EXPECT_EQ(Search.Backward(100, "xyzabcxyz!").Index, -1);
    // An empty needle finds nothing in either direction.
    EXPECT_EQ(Search.Forward(0, "").Index, -1);
    EXPECT_EQ(Search.Backward(8, "").Index, -1);
    THexMemorySource Empty(QByteArray{});
    EXPECT_EQ(THexSearch(Empty).Forward(0, "a").Index, -1);
}

TEST(HexSearch, StopsWhenTheCallerSaysSo)
{
    THexMemorySource Source(QByteArray(1000, 'a'));
    THexSearch Search(Source, 10);
    int Asked = 0;
    // The callback is asked as the search goes. Returning false on the third call cancels the
    // search, which then yields -1.
    Search.KeepGoing = [&] { return ++Asked < 3; };
    const THexSearchResult F = Search.Forward(0, "b");
    EXPECT_TRUE(F.Cancelled);
    EXPECT_EQ(F.Index, -1);
    EXPECT_EQ(Asked, 3);
    Asked = 0;
    EXPECT_TRUE(Search.Backward(999, "b").Cancelled);
}

TEST(HexSearch, FindsAcrossTheFourGigabyteMark)
{
    const qint64 G4 = qint64(1) << 32;
    const QByteArray Pattern("\x01\x02\x03\x04\x05\x06\x07\x08", 8);
    const QString Name = SparseFile(G4 + (qint64(1) << 20), {{G4 - 3, Pattern}, {G4 + 100, Pattern}, {G4 - 200, Pattern}});
    THexFileSource Source(Name);
    THexSearch Search(Source);
    // Matches lie at G4 − 200, G4 − 3 and G4 + 100. Each Forward start lies just past the previous
    // match, and each Backward limit just before the next one.
    EXPECT_EQ(Search.Forward(G4 - 100000, Pattern).Index, G4 - 200);
    EXPECT_EQ(Search.Forward(G4 - 199, Pattern).Index, G4 - 3);  // straddles the mark
    EXPECT_EQ(Search.Forward(G4 - 2, Pattern).Index, G4 + 100);
    EXPECT_EQ(Search.Backward(Source.Size(), Pattern).Index, G4 + 100);
    EXPECT_EQ(Search.Backward(G4 + 99, Pattern).Index, G4 - 3);
    EXPECT_EQ(Search.Backward(G4 - 4, Pattern).Index, G4 - 200);
}

TEST(HexSearch, MatchesThatRunIntoTheHolesOfASparseFile)
{
    // Data in the middle of holes; holes are whole blocks of the file system.
    const qint64 Data = qint64(8) << 20;
    const QString Name = SparseFile(qint64(64) << 20, {{Data, "\x01\x02"}, {Data * 5, "\x03"}});
    THexFileSource Source(Name);
    // Holes cover whole blocks, so the reported data may begin earlier and end later than the
    // bytes written; hence bounds rather than equality.
    EXPECT_LE(Source.DataFrom(0), Data);
    EXPECT_GE(Source.ZerosFrom(Data), Data + 2);
    struct TCase {
        QByteArray Pattern;
        qint64 From;
        qint64 Index;
    };
    const TCase Cases[] = {
        {QByteArray("\0\0\0\x01\x02", 5), 0, Data - 3},  // begins in the hole before
        {QByteArray("\x02\0\0\0", 4), 0, Data + 1},       // ends in the hole after
        {QByteArray("\0\0\0\x03\0", 5), Data, Data * 5 - 3},
        {QByteArray("\0\0\0\0", 4), Data, Data + 2},       // zeros only: read as they are
        {QByteArray("\x01\x02", 2), Data + 1, -1},
    };
    THexSearch Search(Source);
    for (const TCase &Case : Cases) {
        SCOPED_TRACE(Case.Pattern.toHex().toStdString());
        EXPECT_EQ(Search.Forward(Case.From, Case.Pattern).Index, Case.Index);
    }
    // Backward from Data × 5 still finds the pattern that begins in the hole one byte before Data.
    EXPECT_EQ(Search.Backward(Data * 5, QByteArray("\0\x01\x02\0", 4)).Index, Data - 1);
}

}  // namespace
