/*
 * Typed test suite that every string list class must pass; the fixture counts OnChange events in
 * Changes and checks that each one comes from the list under test. Each test drives List through
 * operations and then compares lines, attached objects, the count and the number of events with
 * exact values. A and B are distinct objects whose addresses serve as the objects attached to
 * lines. The suite is registered at the end of the file and then instantiated once for each list
 * class.
 */
#pragma once

// What every storage of a string list must do alike: the same lines and
// objects after the same operations, the same change events, the same
// errors. Instantiated for each list class with
// INSTANTIATE_TYPED_TEST_SUITE_P(Name, StringListContract, ListClass).

#include "platform/core/StringList.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <stdexcept>

template <typename TList> class StringListContract : public testing::Test {
protected:
    // Empty TObject subclass so the fixture owns objects whose addresses can be attached to lines
    // and compared; nothing in them is ever read.
    struct TTag : TObject { };

    // The handler is installed before any test body runs, so every change a test makes is counted.
    void SetUp() override
    {
        List.OnChange = [this](TObject *Sender) {
            EXPECT_EQ(Sender, &List);
            ++Changes;
        };
    }
    TList List;
    // Tests compare this to exact totals, so an operation that raises two events or none fails.
    int Changes = 0;
    TTag A;
    TTag B;
};

TYPED_TEST_SUITE_P(StringListContract);

// Strings that a compact storage could get wrong: empty, accents, symbols
// outside Latin-1, text that is shorter in UTF-16 than in UTF-8, a pair of
// surrogates, unpaired surrogates, a leading byte-order mark, control
// characters and a long line.
inline QStringList AwkwardStrings()
{
    // Built by appending because a lone surrogate cannot be written as a valid literal: LoneHigh
    // ends with a high surrogate and LoneLow starts with a low one.
    QString LoneHigh = QStringLiteral("a");
    LoneHigh.append(QChar(0xD800));
    QString LoneLow;
    LoneLow.append(QChar(0xDC00));
    LoneLow.append(u'b');
    // The explicit length 8 keeps the embedded NUL, where a plain C string would end; the last
    // line has 70000 characters, more than 65535.
    return {QString(),
            QStringLiteral("plain"),
            QStringLiteral("Grüße, Straße"),
            QStringLiteral("€ 5 – „Zitat“"),
            QStringLiteral("日本語のテキスト"),
            QStringLiteral("😀 lacht"),
            LoneHigh,
            LoneLow,
            QString(QChar::ByteOrderMark) + QStringLiteral("bom"),
            QString::fromLatin1("nul\0tab\t", 8),
            QString(70000, u'x')};
}

TYPED_TEST_P(StringListContract, EveryOperationRaisesOneChange)
{
    auto &L = this->List;
    L.Add("b");
    L.Insert(0, "a", &this->A);
    L.Add("c");
    // Move takes the line at index 0 out and puts it at index 2, so a,b,c becomes b,c,a, and A
    // stays attached to "a" as it moves.
    L.Move(0, 2);
    EXPECT_EQ(L.ToStringList(), QStringList({"b", "c", "a"}));
    L.Exchange(0, 2);
    EXPECT_EQ(L.ToStringList(), QStringList({"a", "c", "b"}));
    EXPECT_EQ(L.Objects(0), &this->A);
    EXPECT_EQ(L.Objects(2), nullptr);
    L.SetStrings(1, "longer than before");
    L.SetObjects(1, &this->B);
    // Deleting index 0 removes "a" together with A, so B moves to index 0 and A is found nowhere.
    L.Delete(0);
    EXPECT_EQ(L.ToStringList(), QStringList({"longer than before", "b"}));
    EXPECT_EQ(L.Objects(0), &this->B);
    EXPECT_EQ(L.IndexOfObject(&this->B), 0);
    EXPECT_EQ(L.IndexOfObject(&this->A), -1);
    // One change for each of the eight mutating calls above; the reads in between raise none.
    EXPECT_EQ(this->Changes, 8);

    L.Move(1, 1);
    EXPECT_EQ(this->Changes, 8) << "moving a line onto itself changes nothing";
    L.Clear();
    // The first Clear empties two lines and raises the ninth change; the second has nothing to
    // clear.
    L.Clear();
    EXPECT_EQ(this->Changes, 9) << "clearing an empty list changes nothing";
    EXPECT_EQ(L.Count(), 0);
}

TYPED_TEST_P(StringListContract, UpdatesBatchTheirChanges)
{
    auto &L = this->List;
    // Updates nest: only the EndUpdate that brings the depth back to zero raises the batched
    // change, and only one, however many operations ran inside.
    L.BeginUpdate();
    L.BeginUpdate();
    L.Add("x");
    L.SetText("y\nz");
    L.EndUpdate();
    EXPECT_EQ(this->Changes, 0);
    L.EndUpdate();
    EXPECT_EQ(this->Changes, 1);
    L.EndUpdate();
    EXPECT_EQ(this->Changes, 1) << "an unmatched EndUpdate does nothing";
    L.BeginUpdate();
    L.EndUpdate();
    EXPECT_EQ(this->Changes, 1) << "an update without changes raises none";
}

TYPED_TEST_P(StringListContract, KeepsEveryStringExactly)
{
    auto &L = this->List;
    const QStringList Strings = AwkwardStrings();
    for (const QString &S : Strings)
        L.Add(S);
    // Exact equality, so a storage that recodes, trims or drops a NUL or a surrogate fails here.
    EXPECT_EQ(L.ToStringList(), Strings);
    // Each line replaced by its neighbour's text: longer, shorter and
    // other encodings in every place.
    for (int i = 0; i < L.Count(); ++i)
        L.SetStrings(i, Strings[(i + 1) % Strings.size()]);
    // Index i now holds the string that was at i+1, wrapping at the end, so each read is compared
    // with that neighbour.
    for (int i = 0; i < L.Count(); ++i)
        EXPECT_EQ(L.Strings(i), Strings[(i + 1) % Strings.size()]) << i;
    // After the shift, Strings[4] sits at index 3, and IndexOf must find it there.
    EXPECT_EQ(L.IndexOf(Strings[4]), 3);
}

TYPED_TEST_P(StringListContract, TextSplitsAtEveryLineBreakAndJoinsWithCrLf)
{
    auto &L = this->List;
    // CR LF, LF and a lone CR each end a line, and CR LF counts as one break, not two.
    L.SetText("a\r\nb\nc\rd");
    EXPECT_EQ(L.ToStringList(), QStringList({"a", "b", "c", "d"}));
    EXPECT_EQ(L.Text(), "a\r\nb\r\nc\r\nd\r\n");
    L.SetText("x\r\n\r\n");
    // A trailing break ends the last line without adding one more, so two breaks give "x" and one
    // empty line.
    EXPECT_EQ(L.ToStringList(), QStringList({"x", ""}));
    // An empty text leaves no lines and still raises a change, making three together with the two
    // calls above.
    L.SetText(QString());
    EXPECT_EQ(L.Count(), 0);
    EXPECT_EQ(this->Changes, 3) << "setting the text always raises a change";
}

TYPED_TEST_P(StringListContract, AssignCopiesLinesAndObjects)
{
    // Source is always a TStringList, whatever TList is, so Assign must copy from another storage.
    TStringList Source;
    Source.Add("one", &this->A);
    Source.Add("zwei");
    auto &L = this->List;
    L.Add("old", &this->B);
    // Reserve raises no change: the two that are counted are the Add above and the Assign below.
    L.Reserve(100);
    L.Assign(Source);
    EXPECT_EQ(L.ToStringList(), QStringList({"one", "zwei"}));
    EXPECT_EQ(L.Objects(0), &this->A);
    EXPECT_EQ(L.Objects(1), nullptr);
    EXPECT_EQ(this->Changes, 2);
    // Self-assignment must neither empty the list before copying nor raise a change.
    L.Assign(L);
    EXPECT_EQ(this->Changes, 2) << "assigning a list to itself changes nothing";
    EXPECT_EQ(L.Count(), 2);
}

TYPED_TEST_P(StringListContract, IndexOfIgnoresCaseUnlessCaseSensitive)
{
    auto &L = this->List;
    // By default IndexOf compares without case, the non-ASCII Ä included.
    L.Add("/Home/A");
    L.Add("Ärger");
    EXPECT_EQ(L.IndexOf("/home/a"), 0);
    EXPECT_EQ(L.IndexOf("ärger"), 1);
    L.SetCaseSensitive(true);
    EXPECT_EQ(L.IndexOf("/home/a"), -1);
    EXPECT_EQ(L.IndexOf("/Home/A"), 0);
}

TYPED_TEST_P(StringListContract, BadIndexesRaiseAndChangeNothing)
{
    auto &L = this->List;
    L.Add("only");
    // Reset so that only events from the failing calls below are counted.
    this->Changes = 0;
    EXPECT_THROW(L.Strings(1), std::out_of_range);
    EXPECT_THROW(L.Strings(-1), std::out_of_range);
    EXPECT_THROW(L.SetStrings(1, "x"), std::out_of_range);
    EXPECT_THROW(L.Objects(1), std::out_of_range);
    EXPECT_THROW(L.SetObjects(-1, nullptr), std::out_of_range);
    // Insert accepts index Count, so 2 is the first bad index for a one-line list; Move and
    // Exchange fail when either index is bad.
    EXPECT_THROW(L.Insert(2, "x"), std::out_of_range);
    EXPECT_THROW(L.Delete(1), std::out_of_range);
    EXPECT_THROW(L.Move(0, 1), std::out_of_range);
    EXPECT_THROW(L.Exchange(1, 0), std::out_of_range);
    EXPECT_EQ(this->Changes, 0);
    EXPECT_EQ(L.ToStringList(), QStringList({"only"}));
    L.Insert(1, "end is allowed");
    EXPECT_EQ(L.Count(), 2);
}

// Each test defined with TYPED_TEST_P must be named here for an instantiation to run it.
REGISTER_TYPED_TEST_SUITE_P(StringListContract, EveryOperationRaisesOneChange, UpdatesBatchTheirChanges,
                            KeepsEveryStringExactly, TextSplitsAtEveryLineBreakAndJoinsWithCrLf,
                            AssignCopiesLinesAndObjects, IndexOfIgnoresCaseUnlessCaseSensitive,
                            BadIndexesRaiseAndChangeNothing);
