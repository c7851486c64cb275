/*
 * Tests the editor's line commands. RunLineCommands applies a set of key flags and a fixed day to
 * a TRichEdit, and LineCommandKeys turns a key event into those flags. Table-driven cases give a
 * starting text, a selection and command letters. They then compare the resulting text, the
 * selection, the handled result and how many change notifications fired. Further tests cover
 * undoing a whole command, read-only editors, and which key chords count as commands.
 */
#include "app/editor/EditActions.h"

#include "EditTestSupport.h"
#include "platform/widgets/RichEdit.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

// Fixed day passed to every run, so the date command's output never depends on the clock.
const QDate Day(2024, 2, 29);

// Builds the flags from a letter string. U, I, L, R and D fill the aggregate in that order, which
// the comparisons below match to Unindent, Indent, RemoveDash, AddDash and Date. Other letters are
// ignored and "" sets nothing; "IL", for example, sets only Indent and RemoveDash.
TLineCommandKeys Keys(const char *Letters)
{
    const std::string L(Letters);
    const auto Has = [&L](char C) { return L.find(C) != std::string::npos; };
    return {Has('U'), Has('I'), Has('L'), Has('R'), Has('D')};
}

// One table row: the starting text and selection, the command letters, the expected text and
// selection, and whether the key counts as handled.
struct TLineCase {
    const char *Name;
    const char *Text;
    int SelStart;
    int SelLength;
    const char *Letters;
    const char *Expected;
    int ExpectedStart;
    int ExpectedLength;
    bool Handled;
};

class LineCommandTest : public testing::TestWithParam<TLineCase> {};

TEST_P(LineCommandTest, ChangesTheLinesAndTheSelection)
{
    const TLineCase &Case = GetParam();
    TRichEdit Editor;
    Editor.SetText(QString::fromUtf8(Case.Text));
    Editor.SetSel(Case.SelStart, Case.SelLength);
    int Changes = 0;
    // The hook is set after SetText and SetSel, so loading the text is not counted as a change.
    Editor.OnChange = [&Changes](TObject *) { ++Changes; };

    EXPECT_EQ(RunLineCommands(Editor, Keys(Case.Letters), Day), Case.Handled);

    EXPECT_EQ(Editor.toPlainText(), QString::fromUtf8(Case.Expected));
    EXPECT_EQ(Editor.SelStart(), Case.ExpectedStart);
    EXPECT_EQ(Editor.SelLength(), Case.ExpectedLength);
    // A count above two would mean the body was notified once per changed line.
    EXPECT_LE(Changes, 2) << "one change per command, not one per line";
}

// IndentCaretLine: the caret at 7 lies in "zwei", which starts at 5. Two blanks go in and the
// selection becomes start 5, length 6, the whole "  zwei". IndentTakesLineOfEnd: 0..5 ends at the
// start of "zwei", so both lines grow and 0,13 spans "  eins\n  zwei". In the refused cases one
// line cannot change, so no line changes and the result is false. In IndentWinsWhenDashesFail the
// dash removal fails and the indent still applies.
INSTANTIATE_TEST_SUITE_P(
    Commands, LineCommandTest,
    testing::Values(
        // A caret inside a line indents that line and selects it whole.
        TLineCase{"IndentCaretLine", "eins\nzwei\ndrei", 7, 0, "I", "eins\n  zwei\ndrei", 5, 6, true},
        // A selection ending at the start of a line takes that line in.
        TLineCase{"IndentTakesLineOfEnd", "eins\nzwei\ndrei", 0, 5, "I", "  eins\n  zwei\ndrei", 0, 13, true},
        TLineCase{"IndentTwoLinesFromInside", "eins\nzwei\ndrei", 6, 6, "I", "eins\n  zwei\n  drei", 5, 13, true},
        TLineCase{"Unindent", "  eins\n  zwei\ndrei", 3, 5, "U", "eins\nzwei\ndrei", 0, 9, true},
        // One line with a single blank: nothing changes, the selection
        // stays widened and the key goes on.
        TLineCase{"UnindentRefused", "  eins\n zwei", 0, 10, "U", "  eins\n zwei", 0, 12, false},
        TLineCase{"AddDashes", "a\nb\n", 0, 3, "R", "- a\n- b\n", 0, 7, true},
        TLineCase{"RemoveDashes", "- a\n- b", 1, 0, "L", "a\n- b", 0, 1, true},
        TLineCase{"RemoveDashesRefused", "- a\nb", 0, 5, "L", "- a\nb", 0, 5, false},
        TLineCase{"RemoveThenInsert", "  x", 1, 0, "UI", "  x", 0, 3, true},
        TLineCase{"EmptyLineIndented", "", 0, 0, "I", "  ", 0, 2, true},
        // The date replaces the selection and leaves the key unhandled.
        TLineCase{"Date", "abc", 1, 1, "D", "a29.02.2024c", 11, 0, false},
        TLineCase{"IndentWinsWhenDashesFail", "x\ny", 0, 0, "IL", "  x\ny", 0, 3, true},
        TLineCase{"NoKeys", "abc", 1, 1, "", "abc", 1, 1, false}),
    [](const testing::TestParamInfo<TLineCase> &Info) { return std::string(Info.param.Name); });

// A three-line dash command must form one undo step: a single undo restores all three lines.
TEST(LineCommands, UndoTakesAWholeCommandBack)
{
    TRichEdit Editor;
    Editor.SetText(QStringLiteral("a\nb\nc"));
    Editor.SetSel(0, 5);
    RunLineCommands(Editor, Keys("R"), Day);
    ASSERT_EQ(Editor.toPlainText(), QStringLiteral("- a\n- b\n- c"));
    Editor.undo();
    EXPECT_EQ(Editor.toPlainText(), QStringLiteral("a\nb\nc"));
}

TEST(LineCommands, ReadOnlyBodiesAreLeftAlone)
{
    // Every command letter, including the date, must refuse a read-only body. The text stays as it
    // was and the selection start is not widened to the line start.
    for (const char *Letters : {"I", "U", "R", "L", "D"}) {
        TRichEdit Editor;
        Editor.SetText(QStringLiteral("  - x"));
        Editor.setReadOnly(true);
        Editor.SetSel(2, 1);
        EXPECT_FALSE(RunLineCommands(Editor, Keys(Letters), Day)) << Letters;
        EXPECT_EQ(Editor.toPlainText(), QStringLiteral("  - x")) << Letters;
        EXPECT_EQ(Editor.SelStart(), 2) << Letters;
    }
}

struct TKeyCase {
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    const char *Letters;
};

class LineCommandKeysTest : public testing::TestWithParam<TKeyCase> {};

// Only Ctrl and Shift together with I, U, L, R or D set a flag. Either modifier alone, or another
// letter, gives no flags.
TEST_P(LineCommandKeysTest, NeedCtrlAndShift)
{
    const TKeyCase &Case = GetParam();
    const QKeyEvent Event(QEvent::KeyPress, Case.Key, Case.Modifiers);
    const TLineCommandKeys Got = LineCommandKeys(Event);
    const TLineCommandKeys Want = Keys(Case.Letters);
    EXPECT_EQ(Got.Unindent, Want.Unindent);
    EXPECT_EQ(Got.Indent, Want.Indent);
    EXPECT_EQ(Got.RemoveDash, Want.RemoveDash);
    EXPECT_EQ(Got.AddDash, Want.AddDash);
    EXPECT_EQ(Got.Date, Want.Date);
}

INSTANTIATE_TEST_SUITE_P(Keys, LineCommandKeysTest,
                         testing::Values(TKeyCase{Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier, "I"},
                                         TKeyCase{Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier, "U"},
                                         TKeyCase{Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier, "L"},
                                         TKeyCase{Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier, "R"},
                                         TKeyCase{Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier, "D"},
                                         TKeyCase{Qt::Key_I, Qt::ControlModifier, ""},
                                         TKeyCase{Qt::Key_I, Qt::ShiftModifier, ""},
                                         TKeyCase{Qt::Key_X, Qt::ControlModifier | Qt::ShiftModifier, ""}));

}  // namespace
