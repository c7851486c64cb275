/*
 * Checks TFormatEditModel against a TStringList in several ways. Direct changes to the list, such
 * as clearing, adding or replacing, make the model break long lines, recompute line states, drop
 * its undo history and raise OnChange. Other tests cover offset-based editing with undo and redo,
 * FindText over exact ranges, selections expressed as offsets, and moving or copying a selection.
 * Further tests load files into a TFormatEdit's lines and compare how the compact lines break long
 * lines with a plain list. The last test checks the edit font choice.
 */
#include "common/TestFiles.h"
#include "platform/core/Exceptions.h"
#include "platform/core/StringList.h"
#include "platform/core/TextFile.h"
#include "viewers/FormatEdit.h"
#include "viewers/FormatEditModel.h"
#include "viewers/FormatPASHighlighter.h"
#include "viewers/FormatUtils.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The text control's model: outside changes, editing by offset, find.

namespace {

// Lines is declared before Model, so it already exists when Model{Lines} is built. Changes counts
// OnChange calls.
class FormatEditModelTest : public testing::Test {
protected:
    TStringList Lines;
    TFormatEditModel Model{Lines};
    int Changes = 0;

    // The handler is installed after construction, so nothing the constructor triggers is counted.
    void SetUp() override { Model.OnChange = [this] { ++Changes; }; }
    void Set(const QString &Text)
    {
        // The text is replaced from outside and then Changes is zeroed, so each test counts only
        // what it does afterwards.
        Lines.SetText(Text);
        Changes = 0;
    }
};

} // namespace

TEST_F(FormatEditModelTest, ClearingFromOutsideLeavesOneEmptyLine)
{
    Set(QStringLiteral("abc\r\ndef"));
    // An edit comes first so that there is undo history for the outside clear to drop.
    Model.InsertText(QStringLiteral("x"), 0);
    ASSERT_TRUE(Model.CanUndo());
    Changes = 0;
    // Clearing the list directly leaves one empty line and drops the undo history. It also calls
    // OnChange once and shrinks the marks to a single entry.
    Lines.Clear();
    EXPECT_EQ(Lines.Count(), 1);
    EXPECT_TRUE(Model.IsTextEmpty());
    EXPECT_FALSE(Model.CanUndo());
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(Model.Marks().Count(), 1);
}

// An outside change breaks long lines before it computes the line states,
// so that each state belongs to the line it is stored with.
TEST_F(FormatEditModelTest, OutsideChangeBreaksLinesBeforeComputingStates)
{
    Model.SetHighlighter(std::make_unique<TFormatPASHighlighter>());
    // CharCount copies of 'a' followed by "{ open". Breaking at CharCount puts the comment opener
    // at the start of its own line, so three source lines become four.
    const QString Long = QString(Model.CharCount(), u'a') + QStringLiteral("{ open");
    Set(Long + QStringLiteral("\r\nstill inside }\r\nafter"));
    ASSERT_EQ(Lines.Count(), 4);
    ASSERT_EQ(Model.Marks().Count(), 4);
    EXPECT_EQ(Model.Marks().Value(0), 0);
    EXPECT_EQ(Model.Marks().Value(1), 0);  // the piece that opens the comment
    EXPECT_NE(Model.Marks().Value(2) & LineStateOpen, 0);  // starts inside it
    EXPECT_EQ(Model.Marks().Value(3), 0);
}

TEST_F(FormatEditModelTest, InsertTextNormalisesLineBreaks)
{
    Set(QStringLiteral("abc\r\ndef"));
    // Offset 1 falls after the 'a'. Both "\n" and "\r" start a new line, so "bc" ends up after
    // "3". A single Undo takes the whole insert back, and Redo repeats it.
    Model.InsertText(QStringLiteral("1\n2\r3"), 1);
    EXPECT_EQ(Lines.ToStringList(), QStringList({"a1", "2", "3bc", "def"}));
    Model.Undo();
    EXPECT_EQ(Lines.ToStringList(), QStringList({"abc", "def"}));
    Model.Redo();
    EXPECT_EQ(Lines.ToStringList(), QStringList({"a1", "2", "3bc", "def"}));
}

TEST_F(FormatEditModelTest, InsertAtTheEndGoesBeforeTheFinalBreak)
{
    Set(QStringLiteral("abc"));
    Model.InsertText(QStringLiteral("X"), int(Model.Text().size()));
    EXPECT_EQ(Lines.ToStringList(), QStringList({"abcX"}));
}

// Ranges never start or end between CR and LF; the undo record holds
// exactly what was deleted.
TEST_F(FormatEditModelTest, DeleteTextSnapsOffCrLf)
{
    struct TCase {
        int Pos;
        int Len;
        QStringList Want;
    };
    // The text is "abc\r\nde\r\n": a=0, b=1, c=2, CR=3, LF=4, d=5. In the case (4,2) the start
    // moves back to 3 while the length stays 2, so exactly CR LF is removed and "abcde" results.
    const TCase Cases[] = {
        {0, 5, {"de"}},          // abc CR LF
        {0, 4, {"", "de"}},      // ends between CR and LF: stops before the CR
        {4, 2, {"abcde"}},       // starts between CR and LF: begins before the CR
        {1, 100, {"a"}},         // runs past the end: up to the final break
    };
    // Each case starts from fresh text, and one Undo must bring back both lines.
    for (const TCase &C : Cases) {
        Set(QStringLiteral("abc\r\nde"));
        Model.DeleteText(C.Pos, C.Len);
        EXPECT_EQ(Lines.ToStringList(), C.Want) << C.Pos << " " << C.Len;
        Model.Undo();
        EXPECT_EQ(Lines.ToStringList(), QStringList({"abc", "de"})) << C.Pos << " " << C.Len;
    }
}

TEST_F(FormatEditModelTest, FindSearchesExactlyTheRange)
{
    // "abc\r\nxyz\r\n" is 10 characters: CR and LF sit at 3-4 and 8-9, and x is at 5. A hit must
    // lie wholly inside Start..Start+Len. Letters match regardless of ASCII case, so "B" is found
    // at 1 and "XYZ" at 5.
    Set(QStringLiteral("abc\r\nxyz"));
    struct TCase {
        const char *Find;
        int Start;
        int Len;
        int Want;
    };
    const TCase Cases[] = {
        {"B", 0, 8, 1},
        {"b", 0, 10, 1},     // the whole text with its final break
        {"yz", 5, 2, -1},    // the range "xy" does not hold "yz"
        {"yz", 5, 3, 6},
        {"XYZ", 0, 10, 5},
        {"c", 3, 5, -1},
        {"a", 11, 5, -1},    // beyond the text
        {"a", -1, 5, -1},
        {"", 0, 10, -1},
        {"cx", 0, 10, -1},   // a hit does not span lines
    };
    for (const TCase &C : Cases)
        EXPECT_EQ(Model.FindText(QString::fromUtf8(C.Find), C.Start, C.Len), C.Want) << C.Find << " " << C.Start;
    // Here only the letter in its own case is found, at offset 0. The range of 3 covers the letter
    // and the final CR LF.
    Set(QStringLiteral("ä"));
    EXPECT_EQ(Model.FindText(QStringLiteral("Ä"), 0, 3), -1);
    EXPECT_EQ(Model.FindText(QStringLiteral("ä"), 0, 3), 0);
}

TEST_F(FormatEditModelTest, SelTextOfStreamAndBlock)
{
    Set(QStringLiteral("abcd\r\nde\r\nxyz"));
    Model.SetSelection(QPoint(0, 0), QPoint(3, 1), true);
    EXPECT_EQ(Model.SelText(), QStringLiteral("abc\r\nde \r\n"));
    EXPECT_EQ(Model.SelLength(), 0);
    // SelectBlock gives a run of text from (2,0) to (1,1): "cd", the break and "d". That is 5
    // characters starting at offset 2.
    Model.SelectBlock(QPoint(2, 0), QPoint(1, 1));
    EXPECT_EQ(Model.SelText(), QStringLiteral("cd\r\nd"));
    EXPECT_EQ(Model.SelStart(), 2);
    EXPECT_EQ(Model.SelLength(), 5);
}

TEST_F(FormatEditModelTest, SelStartAndLength)
{
    Set(QStringLiteral("abc\r\nxyz"));
    // Offset 10 lies past the final break. The caret goes to the end of the last line, (3,1), not
    // onto a new line.
    Model.SetSelStart(int(Model.Text().size()));
    EXPECT_EQ(Model.Caret(), QPoint(3, 1));
    Model.SetSelStart(4);  // between CR and LF
    EXPECT_EQ(Model.Caret(), QPoint(3, 0));
    Model.SetSelStart(1);
    // Five characters from offset 1: b, c, CR, LF, x.
    Model.SetSelLength(5);
    EXPECT_EQ(Model.SelText(), QStringLiteral("bc\r\nx"));
    Model.SetSelLength(0);
    EXPECT_FALSE(Model.Selected());
}

TEST_F(FormatEditModelTest, MoveAndCopySelection)
{
    Set(QStringLiteral("abc def ghi"));
    // "abc " is selected. The target (8,0) is measured in the text before the move. Once the 4
    // selected characters are taken out, the text lands at column 4, where the caret ends and the
    // moved text stays selected. A single Undo reverts the whole move.
    Model.SelectBlock(QPoint(0, 0), QPoint(4, 0));
    Model.MoveSelText(QPoint(8, 0));
    EXPECT_EQ(Lines.Strings(0), QStringLiteral("def abc ghi"));
    EXPECT_EQ(Model.SelText(), QStringLiteral("abc "));
    EXPECT_EQ(Model.Caret(), QPoint(4, 0));
    Model.Undo();
    EXPECT_EQ(Lines.Strings(0), QStringLiteral("abc def ghi"));

    Model.SelectBlock(QPoint(0, 0), QPoint(3, 0));
    // The copy goes to the end of the line, and the original stays in place. The caret ends after
    // the copy, at 11+3=14.
    Model.CopySelText(QPoint(11, 0));
    EXPECT_EQ(Lines.Strings(0), QStringLiteral("abc def ghiabc"));
    EXPECT_EQ(Model.Caret(), QPoint(14, 0));
    // Onto a point inside itself: nothing changes.
    Model.SelectBlock(QPoint(0, 0), QPoint(3, 0));
    // Column 1 lies inside the selected "abc".
    Model.MoveSelText(QPoint(1, 0));
    EXPECT_EQ(Lines.Strings(0), QStringLiteral("abc def ghiabc"));
}

TEST_F(FormatEditModelTest, LineLevelEditsAndUndoSteps)
{
    Set(QStringLiteral("abc"));
    // Column 6 is three columns past the end of "abc", so the line is first padded with blanks.
    // The padding and the insert are separate undo steps, as the two Undo calls show.
    Model.InsertLineText(QStringLiteral("Z"), 6, 0);
    EXPECT_EQ(Lines.Strings(0), QStringLiteral("abc   Z"));
    Model.Undo();
    EXPECT_EQ(Lines.Strings(0), QStringLiteral("abc   "));
    Model.Undo();
    EXPECT_EQ(Lines.Strings(0), QStringLiteral("abc"));
    // Text that contains a line break is refused by InsertLineText, and the line stays as it was.
    Model.InsertLineText(QStringLiteral("a\nb"), 0, 0);
    EXPECT_EQ(Lines.ToStringList(), QStringList({"abc"}));
    // Neither the refused insert nor writing back the unchanged line leaves a step to undo.
    Model.SetTextLine(0, QStringLiteral("abc"));
    EXPECT_FALSE(Model.CanUndo());
}

TEST_F(FormatEditModelTest, BeginUpdateTrueHandlesOneOutsideChange)
{
    Set(QStringLiteral("a"));
    Model.InsertText(QStringLiteral("x"), 0);
    Changes = 0;
    // Three Adds are made between BeginUpdate(true) and EndUpdate(true). Afterwards OnChange has
    // run four times, the earlier InsertText can no longer be undone, and the marks cover all four
    // lines.
    Model.BeginUpdate(true);
    Lines.Add(QStringLiteral("b"));
    Lines.Add(QStringLiteral("c"));
    Lines.Add(QStringLiteral("d"));
    Model.EndUpdate(true);
    EXPECT_EQ(Changes, 4);
    EXPECT_FALSE(Model.CanUndo());
    EXPECT_EQ(Model.Marks().Count(), 4);
}

TEST(FormatEditList, LoadFromFile)
{
    QTemporaryDir Dir;
    TFormatEdit Edit;
    int Loads = 0;
    // One LoadFromFile call must fire OnLoadFromStream exactly once.
    Edit.Lines()->OnLoadFromStream = [&Loads](TObject *) { ++Loads; };
    const QString Utf8 = Dir.filePath(QStringLiteral("u.txt"));
    Plant(Utf8, QByteArray("gr\xc3\xbc\xc3\x9f\r\nzwei"));
    Edit.Lines()->LoadFromFile(Utf8);
    EXPECT_EQ(Edit.Lines()->ToStringList(), QStringList({QStringLiteral("grüß"), QStringLiteral("zwei")}));
    EXPECT_EQ(Loads, 1);

    const QString Ansi = Dir.filePath(QStringLiteral("a.txt"));
    // The length is given because the data holds a zero byte. These bytes are not valid UTF-8, and
    // they load as the expected line shows, with the 0 and 1 kept as characters. A load leaves
    // nothing to undo.
    Plant(Ansi, QByteArray("gr\xfc\xdf\x80\x00\x01", 7));
    Edit.Lines()->LoadFromFile(Ansi);
    EXPECT_EQ(Edit.TextLine(0), QString::fromUtf8("grüß€") + QChar(0) + QChar(1));
    EXPECT_FALSE(Edit.CanUndo());

    // A missing file throws EInOutError with the file name in its message and leaves the text
    // empty. Loading a directory does the same.
    try {
        Edit.Lines()->LoadFromFile(Dir.filePath(QStringLiteral("missing.txt")));
        FAIL() << "no error";
    } catch (const EInOutError &E) {
        EXPECT_TRUE(E.Message().contains(QStringLiteral("missing.txt")));
    }
    EXPECT_TRUE(Edit.IsTextEmpty());
    EXPECT_THROW(Edit.Lines()->LoadFromFile(Dir.path()), EInOutError);
    EXPECT_TRUE(Edit.IsTextEmpty());
}

// The control's compact lines tell from their byte counts whether a line
// can be too long, and only then are they searched for lines to break: the
// lines come out as a plain list gives them, which is always searched.
TEST(FormatEditList, LongLinesAreBrokenAsInAPlainList)
{
    const QByteArray Umlaut("\xc3\xa4");
    const QByteArray Smiley("\xf0\x9f\x98\x80");
    // Each pair of texts sits one unit either side of 1024, built from one-byte, two-byte and
    // four-byte pieces and a three-byte prefix, so byte counts and character counts differ.
    const QByteArray Texts[] = {
        QByteArray(1024, 'x') + "\r\nkurz",
        QByteArray(1025, 'x') + "\r\nkurz",
        Umlaut.repeated(1024),
        Umlaut.repeated(1025),
        Smiley.repeated(512),
        Smiley.repeated(512) + "a",
        "\xef\xbb\xbf" + QByteArray(1024, 'x'),
        "\xef\xbb\xbf" + QByteArray(1025, 'x'),
        QByteArray(1024, '\xe4'),
        QByteArray(1025, '\xe4'),
    };
    for (const QByteArray &Text : Texts) {
        // The first 8 bytes in hex plus the size tell failing texts apart.
        const std::string Name = Text.left(8).toHex().toStdString() + ", " + std::to_string(Text.size()) + " bytes";
        TFormatEdit Edit;
        QByteArray Bytes = Text;
        QBuffer Buffer(&Bytes);
        Buffer.open(QIODevice::ReadOnly);
        Edit.Lines()->LoadFromStream(Buffer);
        // Plain is an ordinary list with a model of its own, filled in one BeginUpdate/EndUpdate
        // batch with the same decoded lines. Its model breaks the long lines, and the compact
        // lines must come out equal to the result.
        TStringList Plain;
        TFormatEditModel Model(Plain);
        Plain.BeginUpdate();
        Plain.Clear();
        for (const QString &Line : SplitLines(DecodeText(Text)))
            Plain.Add(Line);
        Plain.EndUpdate();
        const auto Same = [&] { return Edit.Lines()->ToStringList() == Plain.ToStringList(); };
        EXPECT_TRUE(Same()) << Name << ": " << Edit.Lines()->Count() << " lines, plain " << Plain.Count();

        // A line made longer from outside afterwards is broken as well.
        Edit.Lines()->SetStrings(0, QString(1025, u'z'));
        Plain.SetStrings(0, QString(1025, u'z'));
        EXPECT_TRUE(Same()) << Name << ", changed: " << Edit.Lines()->Count() << " lines, plain " << Plain.Count();
    }
}

TEST(FormatEditFont, ProportionalSubstitutesDoNotLoop)
{
    // The predicate calls every font proportional. The choice must still end, at size 10, rather
    // than keep substituting.
    const QFont Chosen = ChooseEditFont(QFont(QStringLiteral("DejaVu Sans"), 12), [](const QFont &) { return true; });
    EXPECT_EQ(Chosen.pointSize(), 10);
    // A font that the real check accepts, given at size 30, also comes back at size 10.
    EXPECT_EQ(ChooseEditFont(QFont(QStringLiteral("DejaVu Sans Mono"), 30), IsProportionalFont).pointSize(), 10);
    TFormatEdit Edit;
    // After setFont with a font the test treats as proportional, the control's own font is not
    // proportional.
    Edit.setFont(QFont(QStringLiteral("DejaVu Sans"), 12));
    EXPECT_FALSE(IsProportionalFont(Edit.font()));
}
