/*
 * Tests TEditList, the text control's line list backed by a compact store. It must pass the shared
 * string-list contract and match a plain TStringList over thousands of random edits, change
 * notifications included. It must also load and save through streams. Loading replaces every line
 * and fires OnLoadFromStream before a single OnChange. A failed load leaves an empty list. Saving
 * writes UTF-8 with CR LF after each line.
 */
#include "platform/core/StringListContract.h"
#include "viewers/FormatEdit.h"
#include "viewers/EditLineTesting.h"

#include <QBuffer>
#include <QRandomGenerator>

#include <gtest/gtest.h>

// The text control's compact lines: the string list contract, the same
// results as the plain list under a long run of edits, loading and saving.

INSTANTIATE_TYPED_TEST_SUITE_P(CompactStorage, StringListContract, TEditList);

namespace {

TEST(EditList, EditsGiveWhatThePlainListGivesAndWasteStaysBounded)
{
    TStringList Plain;
    TEditList Compact;
    int PlainChanges = 0;
    int CompactChanges = 0;
    Plain.OnChange = [&](TObject *) { ++PlainChanges; };
    Compact.OnChange = [&](TObject *) { ++CompactChanges; };
    TObject Tag;
    QStringList Pool = AwkwardStrings();
    for (int i = 0; i < 20; ++i)
        Pool.append(QStringLiteral("  line %1 with some text").arg(i).repeated(1 + i % 4));
    // A fixed seed makes a failing step come back on every run.
    QRandomGenerator Random(20261214);
    const auto Pick = [&] { return Pool[Random.bounded(int(Pool.size()))]; };
    for (int Step = 0; Step < 6000; ++Step) {
        const int N = Plain.Count();
        // With no lines only an insert is possible, so the operation and both indices are forced
        // to 0.
        const int Op = N == 0 ? 0 : Random.bounded(8);
        const int I = N == 0 ? 0 : Random.bounded(N);
        const int J = N == 0 ? 0 : Random.bounded(N);
        // Each operation runs on both lists through the TStringList interface, with TEditList used
        // as a TStringList.
        const auto Both = [&](auto &&F) {
            F(Plain);
            F(Compact);
        };
        switch (Op) {
        case 0:
        case 1: {
            const QString S = Pick();
            // About one insert in five attaches the shared tag object, so objects are compared as
            // well as strings.
            TObject *Object = Random.bounded(5) == 0 ? &Tag : nullptr;
            const int At = Random.bounded(N + 1);
            Both([&](TStringList &L) { L.Insert(At, S, Object); });
            break;
        }
        case 2:
        case 3: {
            // Growing one line a character at a time, as typing does.
            const QString S = Plain.Strings(I) + QChar(u'a' + Step % 26);
            Both([&](TStringList &L) { L.SetStrings(I, S); });
            break;
        }
        case 4: {
            const QString S = Pick();
            Both([&](TStringList &L) { L.SetStrings(I, S); });
            break;
        }
        case 5:
            Both([&](TStringList &L) { L.Delete(I); });
            break;
        case 6:
            Both([&](TStringList &L) { L.Move(I, J); });
            break;
        case 7:
            Both([&](TStringList &L) { L.SetObjects(I, L.Objects(J) ? nullptr : &Tag); });
            break;
        }
        ASSERT_EQ(Compact.Count(), Plain.Count()) << Step;
        if (Op != 5 && N > 0) {
            ASSERT_EQ(Compact.Strings(I), Plain.Strings(I)) << Step;
            ASSERT_EQ(Compact.Objects(I), Plain.Objects(I)) << Step;
        }
        const qsizetype Wasted = Compact.Store().WastedBytes();
        // The same waste bound as in the store tests: under 4096 bytes, or no more than the bytes
        // in use.
        ASSERT_TRUE(Wasted < 4096 || Wasted <= Compact.Store().ArenaBytes() - Wasted)
            << "step " << Step << ": " << Wasted << " of " << Compact.Store().ArenaBytes() << " bytes unused";
        if (Step % 500 == 0 || Step == 5999) {
            ASSERT_EQ(Compact.ToStringList(), Plain.ToStringList()) << Step;
            for (int k = 0; k < Plain.Count(); ++k)
                ASSERT_EQ(Compact.Objects(k), Plain.Objects(k)) << Step << " line " << k;
        }
    }
    // Both lists must have fired OnChange the same number of times.
    EXPECT_EQ(CompactChanges, PlainChanges);
}

TEST(EditList, LoadReplacesTheLinesWithOneChangeAfterTheLoadEvent)
{
    TEditList Lines;
    TObject Tag;
    Lines.Add(QStringLiteral("old"), &Tag);
    QStringList Events;
    Lines.OnLoadFromStream = [&](TObject *) { Events << QStringLiteral("load:%1").arg(Lines.Count()); };
    Lines.OnChange = [&](TObject *) { Events << QStringLiteral("change:%1").arg(Lines.Count()); };
    QByteArray Bytes("eins\r\nzwei\n");
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::ReadOnly);
    Lines.LoadFromStream(Buffer);
    // The load event still sees the single old line; the one change event sees the two new lines.
    EXPECT_EQ(Events, QStringList({"load:1", "change:2"}));
    EXPECT_EQ(Lines.ToStringList(), QStringList({"eins", "zwei"}));
    // The object attached to the replaced line is dropped.
    EXPECT_EQ(Lines.Objects(0), nullptr);
}

TEST(EditList, AReadErrorLeavesNoLinesNeverHalfALoad)
{
    TEditList Lines;
    Lines.Add(QStringLiteral("old"));
    int Changes = 0;
    Lines.OnChange = [&](TObject *) { ++Changes; };
    // The 180,000 bytes fit in one 1 MB step, so the failing read comes only after all bytes are
    // out. Even so, no line remains and one change is reported.
    TTrickleDevice Device(QByteArray("first line\r\nsecond").repeated(10000), 1 << 20, TTrickleDevice::ReadError);
    Lines.LoadFromStream(Device);
    EXPECT_EQ(Lines.Count(), 0);
    EXPECT_EQ(Changes, 1);
}

TEST(EditList, SavesEveryLineWithCrLfInUtf8)
{
    TEditList Lines;
    Lines.SetText(QStringLiteral("grüß\n\n€"));
    int Saves = 0;
    Lines.OnSaveToStream = [&](TObject *) { ++Saves; };
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    Lines.SaveToStream(Buffer);
    // The last line also gets a CR LF after it.
    EXPECT_EQ(Bytes, QByteArray("gr\xc3\xbc\xc3\x9f\r\n\r\n\xe2\x82\xac\r\n"));
    EXPECT_EQ(Saves, 1);
}

}  // namespace
