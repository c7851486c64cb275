/*
 * Checks the text helpers that the viewers use to edit line lists. A point's x is a column and its
 * y a line. An offset counts into the whole text of the lines, with two characters per line break
 * and one after the last line. PointToOffset, PointsToRange and RangeToPoints convert between
 * points and offsets, while the insert, delete and replace helpers edit a TStringList in place in
 * stream or block mode. The random test checks ReplaceLinesText against editing the joined text
 * and splitting it again.
 */
#include "platform/core/StringList.h"
#include "viewers/FormatUtils.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

// Builds the list with Add, one string per line, so no text is parsed for breaks.
TStringList MakeLines(const QStringList &Strings)
{
    TStringList Lines;
    for (const QString &S : Strings)
        Lines.Add(S);
    return Lines;
}

TEST(FormatUtilsTest, PointOrder)
{
    // Points compare by line first and then by column, so (5, 1) comes before (2, 2).
    EXPECT_EQ(MinPoint({5, 1}, {2, 2}), QPoint(5, 1));
    EXPECT_EQ(MinPoint({3, 1}, {3, 1}), QPoint(3, 1));
    EXPECT_EQ(MaxPoint({5, 1}, {2, 1}), QPoint(5, 1));
    // These take the smaller and the larger coordinate separately, so the corner need not be
    // either point.
    EXPECT_EQ(TopLeftPoint({5, 1}, {2, 3}), QPoint(2, 1));
    EXPECT_EQ(BottomRightPoint({5, 1}, {2, 3}), QPoint(5, 3));
    EXPECT_TRUE(PointInRange({2, 0}, {1, 2}, {0, 1}));
    EXPECT_FALSE(PointInRange({2, 0}, {1, 2}, {1, 0}));
    EXPECT_TRUE(PointInRange({2, 0}, {1, 2}, {1, 2}));
    EXPECT_FALSE(PointInRange({2, 1}, {4, 1}, {5, 1}));
}

TEST(FormatUtilsTest, PointsToRange)
{
    const TStringList Lines = MakeLines({"abcd", "xyz"});
    // Each case gives two points, the expected Start offset and the signed Len between them.
    // Worked for the first case: from (2, 0), "cd", CR, LF and "x" give Len 5.
    struct {
        QPoint A, B;
        int Start, Len;
    } const Cases[] = {
        {{2, 0}, {1, 1}, 2, 5},   // two characters, the line break, one character
        {{1, 0}, {3, 0}, 1, 2},
        {{3, 0}, {1, 0}, 3, -2},  // B left of A
        {{9, 0}, {9, 1}, 4, 5},   // columns past the end count as the end
        {{0, 1}, {0, 0}, 6, 0},   // B above A
        {{0, 2}, {0, 0}, 0, 0},   // a line outside the text
        {{0, -1}, {0, 0}, 0, 0},  // negative lines are outside too
        {{-3, 1}, {2, 1}, 6, 2},  // negative columns count as 0
    };
    for (const auto &C : Cases) {
        // Both values are preset to -1 so that a case fails if either is left unwritten.
        int Start = -1;
        int Len = -1;
        PointsToRange(Lines, C.A, C.B, Start, Len);
        EXPECT_EQ(Start, C.Start) << C.A.x() << "," << C.A.y();
        EXPECT_EQ(Len, C.Len) << C.A.x() << "," << C.A.y();
    }
    EXPECT_EQ(PointToOffset(Lines, {2, 1}), 8);
    // A point on a line outside the text converts to offset 0.
    EXPECT_EQ(PointToOffset(Lines, {2, 5}), 0);
}

TEST(FormatUtilsTest, OffsetsAndPointsRoundTrip)
{
    const TStringList Lines = MakeLines({"abcd", "", "xyz"});
    for (int y = 0; y < Lines.Count(); ++y) {
        for (int x = 0; x <= Lines.Strings(y).size(); ++x) {
            const int Offset = PointToOffset(Lines, {x, y});
            QPoint A;
            QPoint B;
            // A zero length must put B on A, and both must come back as the original point.
            RangeToPoints(Lines, A, B, Offset, 0);
            EXPECT_EQ(A, QPoint(x, y));
            EXPECT_EQ(B, QPoint(x, y));
        }
    }
    QPoint A;
    QPoint B;
    // Offset 5 lies between the CR and the LF after "abcd": it matches no
    // line, so the point keeps its value from the line before.
    RangeToPoints(Lines, A, B, 5, 0);
    EXPECT_EQ(A, QPoint(0, 0));
    RangeToPoints(Lines, A, B, 2, 6);
    EXPECT_EQ(A, QPoint(2, 0));
    EXPECT_EQ(B, QPoint(0, 2));
    // A range that runs past the end of the text sets both points to (0, 0).
    RangeToPoints(Lines, A, B, 2, 100);
    EXPECT_EQ(A, QPoint(0, 0));
    EXPECT_EQ(B, QPoint(0, 0));
    // Worked: every line, including the empty and the last, is followed by a two-character break,
    // so the length is 4 + 2 + 0 + 2 + 3 + 2.
    EXPECT_EQ(LinesTextLength(Lines), 13);
}

// The lines edited in place must equal the lines of the whole text edited
// and split again.
TEST(FormatUtilsTest, ReplaceLinesTextEqualsEditingTheWholeText)
{
    QRandomGenerator Random(42);
    const QStringList Pieces = {"", "a", "bc", "\r\n", "\n", "\r", "xyz\r\nq"};
    for (int Round = 0; Round < 2000; ++Round) {
        TStringList Lines;
        // Up to four lines of up to three repeated letters, so empty lines and an empty list also
        // occur.
        const int Count = Random.bounded(5);
        for (int i = 0; i < Count; ++i)
            Lines.Add(QString(Random.bounded(4), QChar(u'a' + i)));
        const QString Text = Lines.Text();
        // Offset can fall between CR and LF, and Delete can reach the end, so edits that split a
        // break are covered.
        const int Offset = Random.bounded(Text.size() + 1);
        const int Delete = Random.bounded(Text.size() - Offset + 1);
        // Two joined pieces can form a CR LF pair across their border, or leave a lone CR or LF.
        const QString Insert = Pieces[Random.bounded(Pieces.size())] + Pieces[Random.bounded(Pieces.size())];
        TStringList Expected;
        // The expected lines come from editing the joined text and splitting it again with
        // SetText.
        Expected.SetText(Text.left(Offset) + Insert + Text.mid(Offset + Delete));
        ReplaceLinesText(Lines, Offset, Delete, Insert);
        ASSERT_EQ(Lines.ToStringList(), Expected.ToStringList())
            << qPrintable(Text) << " at " << Offset << " -" << Delete << " +" << qPrintable(Insert);
    }
}

TEST(FormatUtilsTest, ReplaceLinesTextRebuildsLargeChanges)
{
    TStringList Lines;
    for (int i = 0; i < 200; ++i)
        Lines.Add(QString::number(i));
    int Changes = 0;
    // Counts change notifications, to see how many times the list reports a change.
    Lines.OnChange = [&](TObject *) { ++Changes; };
    ReplaceLinesText(Lines, PointToOffset(Lines, {0, 10}), PointToOffset(Lines, {0, 150}) - PointToOffset(Lines, {0, 10}), QStringLiteral("x"));
    EXPECT_EQ(Lines.Count(), 60);
    EXPECT_EQ(Lines.Strings(10), QStringLiteral("x150"));
    EXPECT_EQ(Changes, 1);
}

TEST(FormatUtilsTest, StreamInsertAndDelete)
{
    TStringList Lines = MakeLines({"abc", "def"});
    QPoint From;
    QPoint To;
    QPoint Pos(5, 0);
    // Inserting past the end of "abc" first pads it with blanks to column 5. From is the insertion
    // point, and To, also written to Pos, follows the last inserted character.
    InsertLinesText(Lines, QStringLiteral("X\r\nYZ"), From, false, Pos, To);
    EXPECT_EQ(Lines.ToStringList(), QStringList({"abc  X", "YZ", "def"}));
    EXPECT_EQ(From, QPoint(5, 0));
    EXPECT_EQ(To, QPoint(2, 1));
    EXPECT_EQ(Pos, To);
    // A text with bare line feeds ends where its last line ends.
    Pos = QPoint(1, 2);
    // Bare LF breaks split lines too. The text ends with a break, so To is column 0 of the next
    // line.
    InsertLinesText(Lines, QStringLiteral("1\n2\n"), From, false, Pos, To);
    EXPECT_EQ(Lines.ToStringList(), QStringList({"abc  X", "YZ", "d1", "2", "ef"}));
    EXPECT_EQ(To, QPoint(0, 4));

    // Keeps "abc " and joins it with "d1" from column 1 on, dropping the lines in between. Pos is
    // set to the start point.
    DeleteLinesText(Lines, {4, 0}, {1, 2}, false, Pos);
    EXPECT_EQ(Lines.ToStringList(), QStringList({"abc 1", "2", "ef"}));
    EXPECT_EQ(Pos, QPoint(4, 0));
    // An end left of the start on the same line deletes nothing.
    DeleteLinesText(Lines, {2, 1}, {0, 1}, false, Pos);
    EXPECT_EQ(Lines.ToStringList(), QStringList({"abc 1", "2", "ef"}));
}

TEST(FormatUtilsTest, BlockInsertAndDelete)
{
    TStringList Lines = MakeLines({"one", "tw", "three", "four"});
    QPoint From;
    QPoint To;
    QPoint Pos(5, 2);
    // Three rows at the line before the last: the third is dropped.
    InsertLinesText(Lines, QStringLiteral("ab \r\ncd \r\nef \r\n"), From, true, Pos, To);
    // Rows go to column 5 of consecutive lines. "four" is padded to column 5 first, and the rows'
    // trailing blanks are dropped.
    EXPECT_EQ(Lines.ToStringList(), QStringList({"one", "tw", "threeab", "four cd"}));
    EXPECT_EQ(From, QPoint(5, 2));
    EXPECT_EQ(To, QPoint(8, 3));
    EXPECT_EQ(Pos, To);

    DeleteLinesText(Lines, {1, 0}, {3, 3}, true, Pos);
    EXPECT_EQ(Lines.ToStringList(), QStringList({"o", "t", "teeab", "fr cd"}));
    EXPECT_EQ(Pos, QPoint(1, 0));
}

TEST(FormatUtilsTest, BreakLongLinesBreaksThePiecesToo)
{
    TStringList Lines = MakeLines({"abcdefghij", "xy"});
    // The line is cut into pieces of at most 4, and each piece is cut again as needed. True means
    // something changed, and a width of 0 changes nothing.
    EXPECT_TRUE(BreakLongLines(Lines, 4));
    EXPECT_EQ(Lines.ToStringList(), QStringList({"abcd", "efgh", "ij", "xy"}));
    EXPECT_FALSE(BreakLongLines(Lines, 4));
    EXPECT_FALSE(BreakLongLines(Lines, 0));
}

TEST(FormatUtilsTest, GetIndent)
{
    const TStringList Lines = MakeLines({"  a", "      deep", "", "\t  ", "x"});
    EXPECT_EQ(GetIndent(Lines, 3, 4), 2);
    EXPECT_EQ(GetIndent(Lines, 3, 8), 6);
    EXPECT_EQ(GetIndent(Lines, 4, 8), 0);
    // A line index beyond the last line gives 0.
    EXPECT_EQ(GetIndent(Lines, 99, 8), 0);
    EXPECT_EQ(GetIndent(Lines, 1, 1), 0);
}

TEST(FormatUtilsTest, WordMoves)
{
    // Each case gives a line, a position, the expected previous and next word positions, and the
    // bounds of the word at that position.
    struct {
        const char *S;
        int Pos, Prev, Next, Start, End;
    } const Cases[] = {
        {"abc def", 1, 0, 4, 0, 3},
        {"abc def", 0, 0, 0, 0, 3},
        {"abc def", 7, 4, 7, 4, 7},
        {"foo bar", 5, 4, 7, 4, 7},
        {"a   b", 3, 0, 5, 0, 1},
        // Outside the line: characters there are delimiters.
        {"abc", -5, 0, 0, 0, 3},
        {"abc", 20, 0, 3, 0, 3},
        {"", 3, 0, 0, 0, 0},
    };
    for (const auto &C : Cases) {
        const QString S = QString::fromLatin1(C.S);
        // Worked for "abc def" at 1: the previous word starts at 0, the next at 4, and the bounds
        // are 0 to 3 with the end excluded.
        EXPECT_EQ(PrevWordPos(S, C.Pos), C.Prev) << C.S << " " << C.Pos;
        EXPECT_EQ(NextWordPos(S, C.Pos), C.Next) << C.S << " " << C.Pos;
        int Start = -1;
        int End = -1;
        GetWordBounds(S, C.Pos, Start, End);
        EXPECT_EQ(Start, C.Start) << C.S << " " << C.Pos;
        EXPECT_EQ(End, C.End) << C.S << " " << C.Pos;
    }
    // The section sign counts as a word delimiter, while tab and underscore do not.
    EXPECT_TRUE(IsWordDelimiter(u'\u00A7'));
    EXPECT_FALSE(IsWordDelimiter(u'\t'));
    EXPECT_FALSE(IsWordDelimiter(u'_'));
    EXPECT_TRUE(IsDelimiterAt(u"ab", 0));
    EXPECT_TRUE(IsDelimiterAt(u"ab", 3));
}

TEST(FormatUtilsTest, StringsBitsAndNumbers)
{
    // Positions count from 1. Searching back from 5 finds the dot at 4, and with no match at or
    // before 1 the result is 0.
    EXPECT_EQ(LastPos(5, QStringLiteral("a.b.c.d"), QStringLiteral(".")), 4);
    EXPECT_EQ(LastPos(1, QStringLiteral("a.b"), QStringLiteral(".")), 0);
    // Worked: deleting 3 characters from position 2 of "abcdef" leaves "aef". A start past the end
    // changes nothing, and a count past the end is cut short.
    EXPECT_EQ(DeleteStr(QStringLiteral("abcdef"), 2, 3), QStringLiteral("aef"));
    EXPECT_EQ(DeleteStr(QStringLiteral("abc"), 5, 3), QStringLiteral("abc"));
    EXPECT_EQ(DeleteStr(QStringLiteral("abc"), 2, 99), QStringLiteral("a"));
    EXPECT_EQ(InsertStr(QStringLiteral("abc"), QStringLiteral("X"), 2), QStringLiteral("aXbc"));
    // An insert position past the end appends.
    EXPECT_EQ(InsertStr(QStringLiteral("abc"), QStringLiteral("X"), 9), QStringLiteral("abcX"));
    // Each control character becomes one blank, so CR and LF give two.
    EXPECT_EQ(ReplaceControlChars(QStringLiteral("a\tb\r\n")), QStringLiteral("a b  "));
    EXPECT_EQ(TrimRightBlanks(QStringLiteral(" a \t ")), QStringLiteral(" a"));
    // Bits are numbered from 0, and bit 31 is the sign bit of an int.
    EXPECT_TRUE(IsBitSet(-1, 31));
    EXPECT_FALSE(IsBitSet(1, 31));
    EXPECT_EQ(SetBit(0, 31, true), static_cast<int>(0x80000000u));
    EXPECT_EQ(SetBit(7, 1, false), 5);
    // IntPower(X, Base) raises Base to the integer X: 2^10 = 1024, 2^-2 = 0.25, and any base to
    // the power 0 is 1.
    EXPECT_DOUBLE_EQ(IntPower(10, 2.0), 1024.0);
    EXPECT_DOUBLE_EQ(IntPower(-2, 2.0), 0.25);
    EXPECT_DOUBLE_EQ(IntPower(0, 5.0), 1.0);
    EXPECT_EQ(MinIntOf({3, -1, 7}), -1);
    EXPECT_EQ(MaxIntOf({3, -1, 7}), 7);
    // CR LF, a lone CR and a lone LF each end a line, and a final break adds no empty line. A
    // single LF gives one empty line.
    EXPECT_EQ(SplitLines(u"a\r\nb\rc\nd\r\n"), QStringList({"a", "b", "c", "d"}));
    EXPECT_EQ(SplitLines(u"\n"), QStringList({""}));
    // An empty row between two breaks is kept, and the last row needs no break.
    EXPECT_EQ(SplitBlockRows(QStringLiteral("a\r\n\r\nb")), QStringList({"a", "", "b"}));
    // Every break style becomes CR LF.
    EXPECT_EQ(AdjustLineBreaks(u"a\nb\rc\r\n"), QStringLiteral("a\r\nb\r\nc\r\n"));
}

}  // namespace
