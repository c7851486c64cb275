// The hex view's keys, pressed for real: caret, hex position, anchor and
// first visible row after each sequence. Ten rows of 8 bytes are in view.

#include "HexViewFixture.h"

#include <vector>

namespace {

struct TKey {
    int Key;
    // Left unset it means a plain key, so {Qt::Key_Right} alone is an unmodified arrow.
    Qt::KeyboardModifiers Modifiers = Qt::NoModifier;
};

struct TKeyCase {
    const char *Name;
    int Size;
    TSelFlags Flag;
    qint64 Start;
    // The anchor set before the keys; -1 leaves the view without one.
    qint64 Mark;
    std::vector<TKey> Keys;
    // The state expected after the keys. In text mode SelStartHex is three times SelStart, as in
    // 10 → 30.
    qint64 SelStart;
    qint64 SelStartHex;
    qint64 SelMark;
    qint64 TopIndex;
};

constexpr auto Shift = Qt::ShiftModifier;
constexpr auto Ctrl = Qt::ControlModifier;

// Worked example for HexPageDownMovesWholeRows: Right moves the hex position to 1, and each
// PageDown adds ten rows of 8 bytes. That gives byte 160 and hex 1 + 480 = 481. Byte 160 sits in
// row 20, so row 11 becomes the top to keep it in the last visible row. For
// CtrlEndShowsTheLastRows, 1000 bytes make 126 rows, and 126 − 10 gives TopIndex 116.
const TKeyCase KeyCases[] = {
    {"RightStopsAfterTheLastByte", 10, sfTXT, 9, -1, {{Qt::Key_Right}, {Qt::Key_Right}}, 10, 30, -1, 0},
    {"DownWithinTheFile", 10, sfTXT, 1, -1, {{Qt::Key_Down}}, 9, 27, -1, 0},
    {"DownPastTheEndStays", 10, sfTXT, 3, -1, {{Qt::Key_Down}}, 3, 9, -1, 0},
    {"HexRightByThirds", 10, sfHEX, 0, -1, {{Qt::Key_Right}, {Qt::Key_Right}, {Qt::Key_Right}}, 1, 3, -1, 0},
    {"HexBlankCountsAsNextByte", 10, sfHEX, 0, -1, {{Qt::Key_Right}, {Qt::Key_Right}}, 1, 2, -1, 0},
    {"HexLeftOntoTheBlank", 10, sfHEX, 1, -1, {{Qt::Key_Left}}, 1, 2, -1, 0},
    {"HexUp", 20, sfHEX, 10, -1, {{Qt::Key_Up}}, 2, 6, -1, 0},
    {"HexEndOfRow", 20, sfHEX, 0, -1, {{Qt::Key_Right}, {Qt::Key_Right}, {Qt::Key_Right}, {Qt::Key_Right}, {Qt::Key_Right}, {Qt::Key_End}}, 8, 24, -1, 0},
    {"HexHome", 20, sfHEX, 0, -1, {{Qt::Key_Right}, {Qt::Key_Right}, {Qt::Key_Right}, {Qt::Key_Right}, {Qt::Key_Right}, {Qt::Key_Home}}, 0, 0, -1, 0},
    {"EndGoesAfterTheRow", 20, sfTXT, 3, -1, {{Qt::Key_End}}, 8, 24, -1, 0},
    {"CtrlEndGoesToTheEnd", 20, sfTXT, 3, -1, {{Qt::Key_End, Ctrl}}, 20, 60, -1, 0},
    {"ShiftExtends", 20, sfTXT, 4, -1, {{Qt::Key_Right, Shift}, {Qt::Key_Right, Shift}}, 6, 18, 4, 0},
    {"ShiftBackLeavesTheAnchor", 20, sfTXT, 4, -1, {{Qt::Key_Right, Shift}, {Qt::Key_Right, Shift}, {Qt::Key_Left, Shift}, {Qt::Key_Left, Shift}}, 4, 12, 4, 0},
    {"ShiftExtendsBytewiseInHex", 20, sfHEX, 4, -1, {{Qt::Key_Right, Shift}}, 5, 15, 4, 0},
    {"ShiftAtTheEdgeSetsNoAnchor", 20, sfTXT, 0, -1, {{Qt::Key_Left, Shift}}, 0, 0, -1, 0},
    {"ShiftCtrlEndActsLikeShiftEnd", 20, sfTXT, 3, -1, {{Qt::Key_End, Shift | Ctrl}}, 8, 24, 3, 0},
    {"ShiftPageDownStopsAtTheEnd", 20, sfTXT, 3, -1, {{Qt::Key_PageDown, Shift}}, 20, 60, 3, 0},
    {"ArrowAtTheEdgeRemovesTheSelection", 20, sfTXT, 0, 5, {{Qt::Key_Left}}, 0, 0, -1, 0},
    {"LetterAloneRemovesTheSelection", 20, sfTXT, 3, 7, {{Qt::Key_A}}, 3, 9, -1, 0},
    {"CtrlShiftASelectsAll", 20, sfHEX, 3, -1, {{Qt::Key_A, Ctrl | Shift}}, 20, 60, 0, 0},
    {"CtrlAOnAnEmptyFile", 0, sfHEX, 0, -1, {{Qt::Key_A, Ctrl}}, 0, 0, -1, 0},
    {"OtherKeysDoNothing", 20, sfTXT, 3, 7, {{Qt::Key_X}, {Qt::Key_Shift, Shift}, {Qt::Key_Tab, Ctrl}}, 3, 9, 7, 0},
    {"PageDownScrollsTheCaretIntoTheLastRow", 1000, sfTXT, 3, -1, {{Qt::Key_PageDown}}, 83, 249, -1, 1},
    {"PageUpBackToTheTop", 1000, sfTXT, 83, -1, {{Qt::Key_PageUp}}, 3, 9, -1, 0},
    {"CtrlEndShowsTheLastRows", 1000, sfHEX, 0, -1, {{Qt::Key_End, Ctrl}}, 1000, 3000, -1, 116},
    {"CtrlHomeFromTheMiddle", 1000, sfTXT, 500, -1, {{Qt::Key_Home, Ctrl}}, 0, 0, -1, 0},
    {"HexPageDownMovesWholeRows", 1000, sfHEX, 0, -1, {{Qt::Key_Right}, {Qt::Key_PageDown}, {Qt::Key_PageDown}}, 160, 481, -1, 11},
};

class HexViewKeys : public HexViewFixture, public testing::WithParamInterface<TKeyCase> {};

TEST_P(HexViewKeys, MoveCaretAndSelection)
{
    const TKeyCase &Case = GetParam();
    Show(Counting(Case.Size));
    View.SetSelFlag(Case.Flag);
    View.SetSelStart(Case.Start);
    if (Case.Mark >= 0)
        View.SetSelMark(Case.Mark);
    View.setFocus();
    for (const TKey &Key : Case.Keys)
        QTest::keyClick(&View, Qt::Key(Key.Key), Key.Modifiers);
    EXPECT_EQ(View.SelStart(), Case.SelStart);
    EXPECT_EQ(View.SelStartHex(), Case.SelStartHex);
    EXPECT_EQ(View.SelMark(), Case.SelMark);
    EXPECT_EQ(View.TopIndex(), Case.TopIndex);
}

// Each case's Name becomes the test's name, so names must stay unique and use only letters, digits
// and underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(Table, HexViewKeys, testing::ValuesIn(KeyCases),
                         [](const testing::TestParamInfo<TKeyCase> &Info) { return std::string(Info.param.Name); });

TEST_F(HexViewFixture, KeysReportSelectionChangesOnlyWhenHandled)
{
    Show(Counting(20));
    View.setFocus();
    QTest::keyClick(&View, Qt::Key_Right);
    QTest::keyClick(&View, Qt::Key_Left);
    QTest::keyClick(&View, Qt::Key_Left);  // at the edge, still handled
    // Right, then two Lefts. The second Left hits byte 0 yet still counts, which makes three.
    EXPECT_EQ(Changes, 3);
    QTest::keyClick(&View, Qt::Key_Left, Qt::ShiftModifier);  // nothing moves
    QTest::keyClick(&View, Qt::Key_X);
    // Shift+Left at byte 0 and an unhandled X add nothing.
    EXPECT_EQ(Changes, 3);
    QTest::keyClick(&View, Qt::Key_A, Qt::ControlModifier);
    // Select all counts once more.
    EXPECT_EQ(Changes, 4);
}

}  // namespace
