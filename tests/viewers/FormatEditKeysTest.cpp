/*
 * Drives the edit model through key sequences without a widget and checks what comes out. Each
 * TKeyCase row gives starting lines, a caret and key names. Press turns each key name into KeyDown
 * or KeyPress calls. The parameterised Table test then compares the lines, caret, selection and
 * mark count with the row's wanted values. The FormatEditKeysLimits tests cover the CharCount
 * limit on typing and joining, marks that follow split and joined lines, and which modifier
 * combinations still type a character.
 */
#include "platform/core/StringList.h"
#include "viewers/FormatEditModel.h"

#include <QHash>
#include <QStringList>

#include <gtest/gtest.h>

// Key tables for the text control without its window: lines, caret and
// keys in; lines, caret and selection out.

namespace {

// One table row. Points are (column, line), and the starting caret may lie past the end of its
// line. The Want fields are checked only after every key in Keys has been pressed.
struct TKeyCase {
    const char *Name;
    QStringList Lines;
    QPoint Caret;
    QStringList Keys;  // "Return", "S+Right", "C+Z", "CS+I", or 'c' for a typed character
    QStringList WantLines;
    QPoint WantCaret;
    QPoint WantFrom;  // the selection; equal points for none
    QPoint WantTo;
    // Set on the model before any key is pressed. It defaults to false, so only the rows that test
    // read-only behaviour set it.
    bool ReadOnly = false;
};

// Maps the key names used in the table to Qt key codes. Any other name gives 0, which Press
// reports as a broken row.
int KeyCode(const QString &Name)
{
    static const QHash<QString, int> Keys = {
        {"Left", Qt::Key_Left},         {"Right", Qt::Key_Right},   {"Up", Qt::Key_Up},
        {"Down", Qt::Key_Down},         {"Home", Qt::Key_Home},     {"End", Qt::Key_End},
        {"PgUp", Qt::Key_PageUp},       {"PgDn", Qt::Key_PageDown}, {"Return", Qt::Key_Return},
        {"Backspace", Qt::Key_Backspace}, {"Delete", Qt::Key_Delete}, {"Z", Qt::Key_Z},
        {"Y", Qt::Key_Y},               {"A", Qt::Key_A},           {"I", Qt::Key_I},
        {"U", Qt::Key_U}};
    return Keys.value(Name, 0);
}

void Press(TFormatEditModel &Model, const QString &Key)
{
    if (Key.startsWith(u'\'')) {
        if (!Model.KeyDown(0, Qt::NoModifier))
            Model.KeyPress(Key.at(1), Qt::NoModifier);
        return;
    }
    Qt::KeyboardModifiers M;
    QString Name = Key;
    // Plus > 0 means at least one modifier letter comes before the '+'.
    const qsizetype Plus = Key.indexOf(u'+');
    if (Plus > 0) {
        const QString Mods = Key.left(Plus);
        if (Mods.contains(u'C'))
            M |= Qt::ControlModifier;
        if (Mods.contains(u'S'))
            M |= Qt::ShiftModifier;
        Name = Key.mid(Plus + 1);
    }
    // A failed ASSERT inside this helper returns only from Press. The failure is recorded, and the
    // test goes on with the next key.
    ASSERT_NE(KeyCode(Name), 0) << Key.toStdString();
    Model.KeyDown(KeyCode(Name), M);
}

class FormatEditKeys : public testing::TestWithParam<TKeyCase> {};

TEST_P(FormatEditKeys, Table)
{
    const TKeyCase &C = GetParam();
    TStringList Lines;
    TFormatEditModel Model(Lines);
    Model.SetViewSize(40, 10);
    // Joining with CR LF makes each table entry one line of the list.
    Lines.SetText(C.Lines.join(QStringLiteral("\r\n")));
    Model.SetCaret(C.Caret);
    Model.SetReadOnly(C.ReadOnly);
    for (const QString &Key : C.Keys)
        Press(Model, Key);
    EXPECT_EQ(Lines.ToStringList(), C.WantLines);
    EXPECT_EQ(Model.Caret(), C.WantCaret);
    // Selected() must be false exactly when WantFrom equals WantTo, so a row with no selection can
    // give any equal pair.
    EXPECT_EQ(Model.Selected(), C.WantFrom != C.WantTo);
    if (C.WantFrom != C.WantTo) {
        EXPECT_EQ(Model.Selection().FromPoint, C.WantFrom);
        EXPECT_EQ(Model.Selection().ToPoint, C.WantTo);
    }
    // After every row, including those that split or join lines, the marks list must still hold
    // one entry per line.
    EXPECT_EQ(Model.Marks().Count(), Lines.Count());
}

const QStringList Ten = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15",
                         "16", "17", "18", "19", "20", "21", "22"};

// Example from DeletePastEndPadsAndJoins: the caret is at (4,0), two columns past the end of "ab".
// Delete pads the line to "ab  " and then appends "cd", giving "ab  cd". In
// BackspaceDeletesSelection, S+Down from (1,0) selects up to (1,1), and Backspace removes "bcd",
// the break and "e", leaving "afgh". Each row's Name becomes the test's name through the lambda,
// so names must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(
    Keys, FormatEditKeys,
    testing::Values(
        TKeyCase{"ReturnIndents", {"    foo bar"}, {6, 0}, {"Return"}, {"    fo", "    o bar"}, {4, 1}, {4, 1}, {4, 1}},
        TKeyCase{"ReturnTakesIndentFromAbove", {"x", "    foo"}, {2, 1}, {"Return"}, {"x", "  ", "  foo"}, {0, 2}, {0, 2}, {0, 2}},
        TKeyCase{"ReturnAtColumnZeroInsertsAbove", {"ab", "cd"}, {0, 1}, {"Return"}, {"ab", "", "cd"}, {0, 2}, {0, 2}, {0, 2}},
        TKeyCase{"ReturnThenUndo", {"    foo bar"}, {6, 0}, {"Return", "C+Z"}, {"    foo bar"}, {6, 0}, {6, 0}, {6, 0}},
        TKeyCase{"BackspaceLeadingBlanks", {"    foo"}, {4, 0}, {"Backspace"}, {"foo"}, {0, 0}, {0, 0}, {0, 0}},
        TKeyCase{"BackspaceTrailingBlanks", {"abc  "}, {20, 0}, {"Backspace"}, {"abc"}, {3, 0}, {0, 0}, {0, 0}},
        TKeyCase{"BackspaceJoins", {"ab", "cd"}, {0, 1}, {"Backspace"}, {"abcd"}, {2, 0}, {0, 0}, {0, 0}},
        TKeyCase{"BackspaceCharacterAndUndo", {"abc"}, {2, 0}, {"Backspace", "C+Z"}, {"abc"}, {2, 0}, {2, 0}, {2, 0}},
        TKeyCase{"DeletePastEndPadsAndJoins", {"ab", "cd"}, {4, 0}, {"Delete"}, {"ab  cd"}, {4, 0}, {0, 0}, {0, 0}},
        TKeyCase{"DeleteCharacter", {"abc"}, {1, 0}, {"Delete"}, {"ac"}, {1, 0}, {0, 0}, {0, 0}},
        TKeyCase{"DeleteOnLastLineEnd", {"abc"}, {3, 0}, {"Delete"}, {"abc"}, {3, 0}, {0, 0}, {0, 0}},
        TKeyCase{"TypedBlankPastEndStoresNothing", {"ab"}, {4, 0}, {"' "}, {"ab"}, {5, 0}, {0, 0}, {0, 0}},
        TKeyCase{"TypedLetterPastEndPads", {"ab"}, {4, 0}, {"'x"}, {"ab  x"}, {5, 0}, {0, 0}, {0, 0}},
        TKeyCase{"TypedAndUndone", {"ab"}, {1, 0}, {"'x", "'y", "C+Z"}, {"axb"}, {2, 0}, {2, 0}, {2, 0}},
        TKeyCase{"ShiftRightSelects", {"abc"}, {0, 0}, {"S+Right", "S+Right"}, {"abc"}, {2, 0}, {0, 0}, {2, 0}},
        TKeyCase{"ShiftEndPastLineEnd", {"abc"}, {2, 0}, {"S+Right", "S+Right", "S+End"}, {"abc"}, {3, 0}, {2, 0}, {3, 0}},
        TKeyCase{"ShiftRightBeyondEndClampsSelection", {"abc"}, {2, 0}, {"S+Right", "S+Right"}, {"abc"}, {4, 0}, {2, 0}, {3, 0}},
        TKeyCase{"TypingReplacesSelection", {"abcd"}, {0, 0}, {"S+Right", "S+Right", "'x"}, {"xcd"}, {1, 0}, {1, 0}, {1, 0}},
        TKeyCase{"ArrowDropsSelection", {"abcd"}, {0, 0}, {"S+Right", "Right"}, {"abcd"}, {2, 0}, {2, 0}, {2, 0}},
        TKeyCase{"BackspaceDeletesSelection", {"abcd", "efgh"}, {1, 0}, {"S+Down", "Backspace"}, {"afgh"}, {1, 0}, {1, 0}, {1, 0}},
        TKeyCase{"CtrlRightWord", {"abc def"}, {1, 0}, {"C+Right"}, {"abc def"}, {4, 0}, {0, 0}, {0, 0}},
        TKeyCase{"CtrlLeftAtColumnZero", {"abc", "def"}, {0, 1}, {"C+Left"}, {"abc", "def"}, {3, 0}, {0, 0}, {0, 0}},
        TKeyCase{"CtrlASelectsAll", {"abc", "de"}, {0, 0}, {"C+A"}, {"abc", "de"}, {2, 1}, {0, 0}, {2, 1}},
        TKeyCase{"PgUpKeepsRow", Ten, {0, 15}, {"PgUp"}, Ten, {0, 5}, {0, 0}, {0, 0}},
        TKeyCase{"PgUpNearTopDoesNothing", Ten, {0, 9}, {"PgUp"}, Ten, {0, 9}, {0, 0}, {0, 0}},
        TKeyCase{"IndentSelectedLines", {"a", "b", "c"}, {0, 0}, {"S+Down", "CS+I"}, {"  a", "  b", "c"}, {2, 1}, {2, 0}, {2, 1}},
        TKeyCase{"IndentUndone", {"a", "b", "c"}, {0, 0}, {"S+Down", "CS+I", "C+Z"}, {"a", "b", "c"}, {0, 1}, {0, 1}, {0, 1}},
        TKeyCase{"UnindentRefusedOnSingleBlank", {"  a", " b", "  c"}, {0, 0}, {"S+Down", "S+Down", "CS+U"}, {"  a", " b", "  c"}, {0, 2}, {0, 0}, {0, 2}},
        TKeyCase{"UnindentLines", {"  a", "  b"}, {0, 0}, {"S+Down", "CS+U"}, {"a", "b"}, {0, 1}, {0, 0}, {0, 1}},
        TKeyCase{"ReadOnlyRefusesReturn", {"abc"}, {1, 0}, {"Return", "Backspace", "Delete", "'x"}, {"abc"}, {1, 0}, {0, 0}, {0, 0}, true},
        TKeyCase{"ReadOnlyRefusesIndent", {"a", "b"}, {0, 0}, {"S+Down", "CS+I", "Backspace"}, {"a", "b"}, {0, 1}, {0, 0}, {0, 1}, true},
        TKeyCase{"ReadOnlyStillSelects", {"abc"}, {0, 0}, {"S+Right", "S+Right"}, {"abc"}, {2, 0}, {0, 0}, {2, 0}, true}),
    [](const testing::TestParamInfo<TKeyCase> &Info) { return std::string(Info.param.Name); });

} // namespace

// A character typed at column CharCount would make the line longer than
// CharCount: it is refused, and the line keeps its length.
TEST(FormatEditKeysLimits, TypingAtCharCountIsRefused)
{
    TStringList Lines;
    TFormatEditModel Model(Lines);
    Lines.SetText(QStringLiteral("abc"));
    Model.SetCaret(QPoint(Model.CharCount(), 0));
    Model.KeyPress(u'x', Qt::NoModifier);
    EXPECT_EQ(Lines.Strings(0), QStringLiteral("abc"));
    // A refused character also leaves no undo step behind.
    EXPECT_FALSE(Model.CanUndo());

    // Second case: the line holds CharCount-2 characters and the caret is at its end. After the
    // tab the line is exactly CharCount long, and the 'y' typed at that column is refused.
    Lines.SetText(QString(Model.CharCount() - 2, u'a'));
    Model.SetCaret(QPoint(Model.CharCount() - 2, 0));
    Model.KeyPress(u'\t', Qt::NoModifier);
    EXPECT_EQ(Lines.Strings(0).size(), Model.CharCount());
    Model.KeyPress(u'y', Qt::NoModifier);
    EXPECT_EQ(Lines.Strings(0).size(), Model.CharCount());
}

TEST(FormatEditKeysLimits, JoinsThatWouldExceedCharCountAreRefused)
{
    TStringList Lines;
    TFormatEditModel Model(Lines);
    const QString Long(Model.CharCount() - 1, u'a');
    Lines.SetText(Long + QStringLiteral("\r\nbc"));
    Model.SetCaret(QPoint(0, 1));
    Model.KeyDown(Qt::Key_Backspace, Qt::NoModifier);
    EXPECT_EQ(Lines.Count(), 2);
    Model.SetCaret(QPoint(int(Long.size()), 0));
    Model.KeyDown(Qt::Key_Delete, Qt::NoModifier);
    EXPECT_EQ(Lines.Count(), 2);
}

// Splitting a line moves the marks of the lines below with them; a join
// drops the lower line's marks word.
TEST(FormatEditKeysLimits, MarksMoveWithSplitAndJoin)
{
    TStringList Lines;
    TFormatEditModel Model(Lines);
    Lines.SetText(QStringLiteral("ab\r\ncd"));
    Model.SetMarks(1, 0, true);
    Model.SetCaret(QPoint(0, 1));
    Model.KeyDown(Qt::Key_Return, Qt::NoModifier);
    EXPECT_FALSE(Model.GetMarks(1, 0));
    EXPECT_TRUE(Model.GetMarks(2, 0));
    Model.SetMarks(0, 1, true);
    Model.SetCaret(QPoint(0, 1));
    Model.KeyDown(Qt::Key_Backspace, Qt::NoModifier);
    EXPECT_TRUE(Model.GetMarks(0, 1));
    EXPECT_TRUE(Model.GetMarks(1, 0));
    EXPECT_EQ(Model.Marks().Count(), 2);
}

TEST(FormatEditKeysLimits, ShiftTypesCapitals)
{
    TStringList Lines;
    TFormatEditModel Model(Lines);
    // KeyDown returns false for Shift+A, so the character is left for KeyPress. A shifted
    // character is typed, Control alone is refused, and Control together with Alt is typed.
    EXPECT_FALSE(Model.KeyDown(Qt::Key_A, Qt::ShiftModifier));
    EXPECT_TRUE(Model.KeyPress(u'A', Qt::ShiftModifier));
    EXPECT_FALSE(Model.KeyPress(u'a', Qt::ControlModifier));
    EXPECT_TRUE(Model.KeyPress(u'@', Qt::ControlModifier | Qt::AltModifier));
    // Only the two accepted characters reach the empty starting line.
    EXPECT_EQ(Lines.Strings(0), QStringLiteral("A@"));
}
