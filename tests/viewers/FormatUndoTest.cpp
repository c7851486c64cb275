/*
 * Checks the undo list against a line list the tests edit themselves. Each edit is applied to
 * Lines and recorded with AddChange, which takes the text involved, a start point, a point Undo
 * hands back, a kind and a block flag. Undo and Redo then apply the records to the lines. Records
 * between BeginAddChange and EndAddChange form one group that is taken back at once, and a lone
 * AddChange is a group of its own. The list keeps a bounded number of groups, and a random model
 * test compares undo, redo and new edits against a recorded history of texts.
 */
#include "platform/core/StringList.h"
#include "viewers/FormatUndo.h"
#include "viewers/FormatUtils.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

// A tiny editor that edits lines and records each edit, so undo and redo
// can be checked against the texts it went through.
class UndoTest : public testing::Test {
protected:
    TStringList Lines;
    TUndoList Undo;

    // Every test starts from the lines "abc" and "def". The trailing break adds no empty third
    // line.
    void SetUp() override { Lines.SetText(QStringLiteral("abc\r\ndef\r\n")); }

    QStringList Text() const { return Lines.ToStringList(); }

    // Types S into line Y at column X as one group.
    void Type(const QString &S, int X, int Y)
    {
        // Records the typed text as a line insertion before applying it. InsertStr counts
        // positions from 1, hence X + 1.
        Undo.AddChange(S, {X, Y}, {X, Y}, ufLineInsert, false);
        Lines.SetStrings(Y, InsertStr(Lines.Strings(Y), S, X + 1));
    }
};

TEST_F(UndoTest, KeepsTheNewest99Groups)
{
    for (int i = 0; i < 100; ++i)
        Type(QStringLiteral("x"), 0, 0);
    // Only 99 of the 100 groups are kept, so the oldest typed x can no longer be undone.
    EXPECT_EQ(Undo.UndoCount(), 99);
    for (int i = 0; i < 100; ++i)
        Undo.Undo(Lines);
    // The hundredth undo has nothing left to take back, so one x remains.
    EXPECT_EQ(Text(), QStringList({"xabc", "def"}));
    EXPECT_FALSE(Undo.CanUndo());
}

TEST_F(UndoTest, MaxUndoDropsTheOldestGroupsAtOnce)
{
    for (int i = 0; i < 40; ++i)
        Type(QStringLiteral("x"), 0, 0);
    // Lowering the limit drops the 30 oldest groups at once. The kept items carry UndoIndex 0 to 9
    // in order.
    Undo.SetMaxUndo(10);
    EXPECT_EQ(Undo.UndoCount(), 10);
    EXPECT_EQ(Undo.GetUndoItem(0)->UndoIndex, 0);
    EXPECT_EQ(Undo.GetUndoItem(9)->UndoIndex, 9);
    // A limit of 0 is ignored, and the previous limit of 10 stays.
    Undo.SetMaxUndo(0);
    EXPECT_EQ(Undo.MaxUndo(), 10);
    // Any index outside 0 to UndoCount - 1 gives null.
    EXPECT_EQ(Undo.GetUndoItem(10), nullptr);
    EXPECT_EQ(Undo.GetUndoItem(-1), nullptr);
}

TEST_F(UndoTest, AGroupIsTakenBackWholeNewestFirst)
{
    Undo.BeginAddChange();
    Undo.AddChange(QStringLiteral("1"), {0, 0}, {7, 7}, ufLineInsert, false);
    Lines.SetStrings(0, QStringLiteral("1abc"));
    Undo.AddChange(QStringLiteral("2"), {1, 0}, {8, 8}, ufLineInsert, false);
    Lines.SetStrings(0, QStringLiteral("12abc"));
    Undo.AddChange(QStringLiteral("1"), {0, 0}, {9, 9}, ufLineDelete, false);
    Lines.SetStrings(0, QStringLiteral("2abc"));
    Undo.EndAddChange();
    // Undoing the group reverts its three records newest first: the delete, then both inserts. It
    // returns the point given with the group's first record, (7, 7).
    EXPECT_EQ(Undo.Undo(Lines), QPoint(7, 7));
    EXPECT_EQ(Text(), QStringList({"abc", "def"}));
    // The whole group moves to the redo side as its three records.
    EXPECT_EQ(Undo.RedoCount(), 3);
    // Redo replays the records oldest first and ends at the text after the last one.
    Undo.Redo(Lines);
    EXPECT_EQ(Text(), QStringList({"2abc", "def"}));
}

TEST_F(UndoTest, ANewEditForgetsTheRedoList)
{
    Type(QStringLiteral("x"), 0, 0);
    Undo.Undo(Lines);
    EXPECT_TRUE(Undo.CanRedo());
    Type(QStringLiteral("y"), 0, 0);
    // Recording a new edit has emptied the redo list.
    EXPECT_FALSE(Undo.CanRedo());
}

TEST_F(UndoTest, TheEditAfterARedoIsAGroupOfItsOwn)
{
    Type(QStringLiteral("1"), 0, 0);
    // An empty group must not become an undo step, so the two undos below take back both typed
    // characters.
    Undo.BeginAddChange();  // a group that receives nothing
    Undo.EndAddChange();
    Type(QStringLiteral("2"), 0, 0);
    Undo.Undo(Lines);
    Undo.Undo(Lines);
    Undo.Redo(Lines);
    Undo.Redo(Lines);
    EXPECT_EQ(Text(), QStringList({"21abc", "def"}));
    // The edit after the redos must open a new group instead of joining the redone one, so undoing
    // it removes only the 3.
    Type(QStringLiteral("3"), 0, 0);
    Undo.Undo(Lines);
    EXPECT_EQ(Text(), QStringList({"21abc", "def"}));
    EXPECT_EQ(Undo.GetUndoItem(0)->UndoIndex, 0);
    EXPECT_EQ(Undo.GetUndoItem(1)->UndoIndex, 1);
}

TEST_F(UndoTest, EmptyGroupsTakeNoSlots)
{
    // The 200 empty groups take no slots. The 1 + 98 typed groups fill all 99, so the first, "x",
    // is still item 0.
    for (int i = 0; i < 200; ++i) {
        Undo.BeginAddChange();
        Undo.EndAddChange();
    }
    Type(QStringLiteral("x"), 0, 0);
    for (int i = 0; i < 98; ++i)
        Type(QStringLiteral("y"), 0, 1);
    EXPECT_EQ(Undo.UndoCount(), 99);
    EXPECT_EQ(Undo.GetUndoItem(0)->UndoString, QStringLiteral("x"));
}

TEST_F(UndoTest, ReplaceRecordsAlternate)
{
    Lines.SetText(QStringLiteral("1\r\n2\r\n3\r\nabc\r\n"));
    // A line-replace record holds the old line. Each undo or redo swaps it with the current line,
    // so one record alternates between abc and xyz.
    Undo.AddChange(QStringLiteral("abc"), {0, 3}, {0, 3}, ufLineReplace, false);
    Lines.SetStrings(3, QStringLiteral("xyz"));
    Undo.Undo(Lines);
    EXPECT_EQ(Lines.Strings(3), QStringLiteral("abc"));
    Undo.Redo(Lines);
    EXPECT_EQ(Lines.Strings(3), QStringLiteral("xyz"));
    Undo.Undo(Lines);
    EXPECT_EQ(Lines.Strings(3), QStringLiteral("abc"));

    // A ufReplace record holds the whole text and is swapped with the whole text of Lines in the
    // same way.
    Undo.AddChange(Lines.Text(), {0, 0}, {0, 0}, ufReplace, false);
    Lines.SetText(QStringLiteral("new"));
    Undo.Undo(Lines);
    EXPECT_EQ(Text(), QStringList({"1", "2", "3", "abc"}));
    Undo.Redo(Lines);
    EXPECT_EQ(Text(), QStringList({"new"}));
}

TEST_F(UndoTest, StreamRecords)
{
    QPoint From;
    QPoint To;
    QPoint Pos(1, 0);
    // Recorded at (1, 0) before InsertLinesText moves Pos and sets To to the end of the inserted
    // text.
    Undo.AddChange(QStringLiteral("X\r\nY"), Pos, Pos, ufInsert, false);
    InsertLinesText(Lines, QStringLiteral("X\r\nY"), From, false, Pos, To);
    EXPECT_EQ(Text(), QStringList({"aX", "Ybc", "def"}));
    // Records the text that DeleteLinesText removes between (1, 1) and (1, 2), "bc", the break and
    // "d".
    Undo.AddChange(QStringLiteral("bc\r\nd"), {1, 1}, To, ufDelete, false);
    DeleteLinesText(Lines, {1, 1}, {1, 2}, false, Pos);
    EXPECT_EQ(Text(), QStringList({"aX", "Yef"}));
    // Undos run newest first: the deleted text comes back, then the insertion is taken out.
    Undo.Undo(Lines);
    EXPECT_EQ(Text(), QStringList({"aX", "Ybc", "def"}));
    Undo.Undo(Lines);
    EXPECT_EQ(Text(), QStringList({"abc", "def"}));
    Undo.Redo(Lines);
    Undo.Redo(Lines);
    EXPECT_EQ(Text(), QStringList({"aX", "Yef"}));
}

TEST_F(UndoTest, BlockRecords)
{
    Lines.SetText(QStringLiteral("xyabz\r\nuvcdw\r\n"));
    // The rows "ab" and "cd" had been inserted at column 2.
    Undo.AddChange(QStringLiteral("ab\r\ncd\r\n"), {2, 0}, {2, 0}, ufInsert, true);
    Undo.Undo(Lines);
    EXPECT_EQ(Text(), QStringList({"xyz", "uvw"}));
    Undo.Redo(Lines);
    EXPECT_EQ(Text(), QStringList({"xyabz", "uvcdw"}));

    // A deleted block padded with blanks comes back without trailing blanks.
    Lines.SetText(QStringLiteral("a\r\nb\r\n"));
    // Undo pads "a" and "b" with blanks to column 3, then inserts the rows without their trailing
    // blanks. Redo removes the rows and the padding.
    Undo.AddChange(QStringLiteral("12 \r\n3  \r\n"), {3, 0}, {3, 0}, ufDelete, true);
    Undo.Undo(Lines);
    EXPECT_EQ(Text(), QStringList({"a  12", "b  3"}));
    Undo.Redo(Lines);
    EXPECT_EQ(Text(), QStringList({"a", "b"}));
}

TEST_F(UndoTest, RecordsThatNoLongerFitDoNoHarm)
{
    // Each record points far outside the two lines. Undoing them must neither fault nor add lines.
    Undo.AddChange(QStringLiteral("zz"), {50, 40}, {0, 0}, ufLineInsert, false);
    Undo.AddChange(QStringLiteral("zz\r\nyy\r\nxx"), {9, 1}, {0, 0}, ufDelete, true);
    Undo.AddChange(QStringLiteral("zzzzzzzzzzzzzz"), {2, 9}, {0, 0}, ufInsert, false);
    // The stream record's line is gone: its offset counts as 0.
    Undo.Undo(Lines);
    // Removing 14 characters from offset 0 takes all 10 characters of "abc\r\ndef\r\n", leaving no
    // lines.
    EXPECT_TRUE(Lines.ToStringList().isEmpty());
    Undo.Undo(Lines);
    Undo.Undo(Lines);
    EXPECT_TRUE(Lines.ToStringList().isEmpty());
    // With nothing left to undo, Undo returns the point it was given.
    EXPECT_EQ(Undo.Undo(Lines, QPoint(4, 4)), QPoint(4, 4));
}

}  // namespace

namespace {

// Undo and redo against a model: random edits as the text control records
// them, checked against the texts the lines went through.
TEST(UndoModelTest, UndoAndRedoWalkTheHistory)
{
    // A fixed seed makes the 50 rounds repeatable.
    QRandomGenerator Random(3);
    const QStringList Pieces = {"x", "yz", "\r\n", "a\r\nb", " "};
    for (int Round = 0; Round < 50; ++Round) {
        TStringList Lines;
        Lines.SetText(QStringLiteral("first\r\nsecond\r\nthird\r\n"));
        TUndoList Undo;
        // History holds the text after each edit on the current branch. Current indexes the entry
        // Lines must show.
        std::vector<QStringList> History{Lines.ToStringList()};
        int Current = 0;  // the history entry the lines show
        for (int Step = 0; Step < 40; ++Step) {
            const int Action = Random.bounded(6);
            // Actions 0 and 1 undo or redo when possible. Otherwise, as with actions 2 to 5, a new
            // edit is made.
            if (Action == 0 && Undo.CanUndo()) {
                Undo.Undo(Lines);
                --Current;
            } else if (Action == 1 && Undo.CanRedo()) {
                Undo.Redo(Lines);
                ++Current;
            } else {
                const int Y = Random.bounded(Lines.Count());
                // X may equal the line length, the point just past the last character.
                const int X = Random.bounded(Lines.Strings(Y).size() + 1);
                const QPoint P(X, Y);
                const int Kind = Random.bounded(4);
                if (Kind == 0) {
                    const QString S = Pieces[Random.bounded(Pieces.size())];
                    QPoint From;
                    QPoint To;
                    QPoint Pos = P;
                    Undo.AddChange(S, P, P, ufInsert, false);
                    InsertLinesText(Lines, S, From, false, Pos, To);
                } else if (Kind == 1) {
                    // End is at column 0 to 3 on line Y or the next line, so it may lie before P.
                    // Ranges without a positive length are skipped.
                    const QPoint End(Random.bounded(4), std::min(Y + Random.bounded(2), Lines.Count() - 1));
                    int Start = 0;
                    int Len = 0;
                    PointsToRange(Lines, P, End, Start, Len);
                    // A skipped step records nothing and leaves the history unchanged.
                    if (Len <= 0)
                        continue;
                    QPoint Pos;
                    // The recorded text is cut from the whole text using the same range
                    // DeleteLinesText is about to remove.
                    Undo.AddChange(Lines.Text().mid(Start, Len), P, P, ufDelete, false);
                    DeleteLinesText(Lines, P, End, false, Pos);
                } else if (Kind == 2) {
                    Undo.AddChange(QStringLiteral("ab"), P, P, ufLineInsert, false);
                    Lines.SetStrings(Y, InsertStr(Lines.Strings(Y), QStringLiteral("ab"), X + 1));
                } else {
                    // This line replace is wrapped in a group holding that one record.
                    Undo.BeginAddChange();
                    Undo.AddChange(Lines.Strings(Y), P, P, ufLineReplace, false);
                    Lines.SetStrings(Y, QStringLiteral("line %1").arg(Step));
                    Undo.EndAddChange();
                }
                // A new edit drops the redo branch of the history, just as it empties the undo
                // list's redo side.
                History.resize(Current + 1);
                History.push_back(Lines.ToStringList());
                ++Current;
            }
            ASSERT_EQ(Lines.ToStringList(), History[Current]) << "round " << Round << " step " << Step;
            // Undo must be possible exactly when the lines are past the first history entry.
            ASSERT_EQ(Undo.UndoCount() > 0, Current > 0);
        }
    }
}

}  // namespace
