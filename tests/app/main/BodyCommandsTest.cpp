/*
 * Tests the body search helpers directly, then the main window's body commands through a minimal
 * editor. FindInBody, IsOccurrence and ReplacedOccurrences are checked on fixed cases and against
 * replacing one occurrence at a time on random texts, including characters beyond the 16-bit
 * range. The fixture loads a sample file whose theme "Arbeit" has three entries and forwards every
 * editor change to the main window, so a body is read back by selecting its row again. The command
 * tests cover find and replace through following entries, bodies still loading, read-only bodies,
 * marking, tables, pictures, printing and the context menu.
 */
#include "MainTestSupport.h"

#include "app/dialogs/FindReplaceDialog.h"
#include "app/main/BodyCommands.h"
#include "app/main/BodySearch.h"
#include "app/main/ListBox.h"
#include "app/main/MenuImages.h"
#include "common/LongTableRtf.h"
#include "library/AboutDialog.h"
#include "platform/plugins/PrintService.h"
#include "platform/widgets/RichEdit.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

namespace MainTest {
namespace {

// An entry editor that is just the rich-text editor: every change of the
// body goes to the main window as the frame's does.
class TMemoEditor : public QWidget, public TEntryEditor {
public:
    // Every change of the editor's text is handed to the main window for the selected entry, which
    // is how SetBodies stores bodies; nothing is handed on while MainForm is null.
    explicit TMemoEditor(QWidget *Parent) : QWidget(Parent), Edit(new TRichEdit(this))
    {
        Edit->setObjectName(QStringLiteral("Editor"));
        auto *Layout = new QVBoxLayout(this);
        Layout->setContentsMargins(0, 0, 0, 0);
        Layout->addWidget(Edit);
        Edit->OnChange = [this](TObject *) {
            if (MainForm)
                MainForm->EntryEditorChange(MainForm->SelectedEntry(), Edit->Text());
        };
    }

    TRichEdit *Edit;

    QWidget *Widget() override { return this; }
    void SetAttributeButton(int, int) override {}
    void SetAttributeButtonsEnabled(bool) override {}
    void SetText(const QString &Value) override { Edit->SetText(Value); }
    void UpdateAttributes() override {}
    void CreateAttributes() override {}
    void UpdateFrame() override {}
    void SetPasteEnabled(bool) override {}
    bool WordWrap() const override { return Edit->WordWrap(); }
    void SetWordWrap(bool Value) override { Edit->SetWordWrap(Value); }
    int AttributeAreaWidth() const override { return 300; }
    void SetAttributeAreaWidth(int) override {}
    TRichEdit *Memo() const override { return Edit; }
};

// Counts pixels more than half opaque, alpha above 128, so a blank or fully transparent image
// counts 0.
int OpaquePixels(const QImage &Image)
{
    int Count = 0;
    for (int Y = 0; Y < Image.height(); ++Y)
        for (int X = 0; X < Image.width(); ++X)
            Count += qAlpha(Image.pixel(X, Y)) > 128;
    return Count;
}

TEST(FindInBodyTest, FindsAsTheSearchTypesSay)
{
    // Positions in Body: "Ärger" at 0, "ärger" at 28 followed by "_", "ÄRGER" at 39, "Straße" at
    // 15 inside "Straßenbahn" and at 46 alone.
    const QString Body = QStringLiteral("Ärger über die Straßenbahn; ärger_los, ÄRGER. Straße");
    struct Case {
        const char *Text;
        int Start;
        bool WholeWord;
        bool MatchCase;
        int Expected;
    } const Cases[] = {
        {"ärger", 0, false, false, 0},
        {"ärger", 1, false, false, 28},
        {"ärger", 0, false, true, 28},
        {"ärger", 0, true, false, 0},
        {"ärger", 1, true, false, 39},
        {"ÄRGER", 1, true, true, 39},
        {"straße", 0, true, false, 46},
        {"STRASSE", 0, false, false, -1},
        {"Straße", 0, false, true, 15},
        {"Straße", 47, false, false, -1},
        {"", 0, false, false, -1},
        {"Ärger", -1, false, false, -1},
        {"Ärger", 200, false, false, -1},
    };
    // From 1 ignoring case, "ärger" is found at 28; as a whole word it is 39, since "_" counts as
    // a word character. "STRASSE" finds nothing, so "ß" is not folded to "SS"; an empty text and
    // starts before 0 or past the end give -1.
    for (const Case &C : Cases)
        EXPECT_EQ(FindInBody(Body, QString::fromUtf8(C.Text), C.Start, {C.WholeWord, C.MatchCase}), C.Expected)
            << C.Text << " from " << C.Start << " word " << C.WholeWord << " case " << C.MatchCase;
    // IsOccurrence tests one span: at 39 "ÄRGER" stands alone, at 28 the "_" after it breaks the
    // whole-word rule.
    EXPECT_TRUE(IsOccurrence(Body, 39, 5, QStringLiteral("ärger"), {true, false}));
    EXPECT_FALSE(IsOccurrence(Body, 28, 5, QStringLiteral("ärger"), {true, false}));
    EXPECT_EQ(NotFoundMessage(QStringLiteral("abc"), false), QStringLiteral("Konnte \"abc\" nicht finden."));
    // With true, the message also asks whether to go on in the next entry.
    EXPECT_EQ(NotFoundMessage(QStringLiteral("abc"), true),
              QStringLiteral("Konnte \"abc\" nicht finden. Im Nächsten suchen?"));
}

// A character beyond the 16-bit range is one character on either side of
// a whole word: a letter there joins the word, and half of it is never
// found as a word of its own.
TEST(FindInBodyTest, WholeWordsLookAtWholeCharactersBesideThem)
{
    const QString Deseret = QString::fromUtf16(u"\U00010428");  // a small letter
    const QString Smiley = QString::fromUtf16(u"\U0001F600");   // no letter
    const struct {
        const char *What;
        QString Body;
        QString Text;
        int Expected;
    } Cases[] = {
        {"letter before", QStringLiteral("Ä") + Deseret + QStringLiteral("I "), QStringLiteral("i"), -1},
        {"letter after", QStringLiteral(" I") + Deseret, QStringLiteral("i"), -1},
        {"no letter around", Smiley + QStringLiteral("i") + Smiley, QStringLiteral("i"), 2},
        {"first half", QStringLiteral(" ") + Smiley + QStringLiteral(" "), Smiley.left(1), -1},
        {"second half", QStringLiteral(" ") + Smiley + QStringLiteral(" "), Smiley.right(1), -1},
        {"whole character", QStringLiteral(" ") + Smiley + QStringLiteral(" "), Smiley, 1},
        {"lone half", QStringLiteral("a ") + Smiley.left(1) + QStringLiteral(" "), Smiley.left(1), 2},
    };
    // In "letter before" the Deseret pair takes 1 and 2 and "I" stands at 3, so it joins a word
    // and is not found; in "no letter around" the first smiley takes 0 and 1 and "i" is found at
    // 2; a lone half with spaces around it, as in the last case, is found at 2.
    for (const auto &C : Cases)
        EXPECT_EQ(FindInBody(C.Body, C.Text, 0, {true, false}), C.Expected) << C.What;
}

// Replacing one occurrence after another, as the editor did it: each
// search in the text as the replacements before have left it.
std::vector<int> ReplacedOneByOne(QString Body, const QString &Text, const QString &Replacement, int Start,
                                  TSearchTypes Types)
{
    // Shift is how far the replacements so far have moved the text, so each position is given in
    // the original body. The search goes on after the inserted replacement, so a replacement is
    // never searched within: "aaaa" with "aa" to "a" finds 0, leaves "aaa" with Shift -1, finds 1
    // and reports 2, then leaves "aa" and searches from 2, finding nothing: {0, 2}.
    std::vector<int> Positions;
    int Shift = 0;
    for (int From = Start;;) {
        const int Pos = FindInBody(Body, Text, From, Types);
        if (Pos < 0)
            return Positions;
        Positions.push_back(Pos - Shift);
        Body.replace(Pos, Text.size(), Replacement);
        Shift += int(Replacement.size() - Text.size());
        From = Pos + int(Replacement.size());
    }
}

// All occurrences found at once are those that replacing one after another
// replaces, where words meet replacements too: small texts of word and
// other characters, every search type.
TEST(FindInBodyTest, ReplacedOccurrencesAreThoseReplacedOneByOne)
{
    struct TCase {
        const char *Body;
        const char *Text;
        const char *Replacement;
        int Start;
        TSearchTypes Types;
    } const Cases[] = {
        {".a.a", ".a", ".", 0, {true, false}},     // the replacement makes the next one a whole word
        {".a-.a", ".a-", "x", 0, {true, false}},   // ... and here stops it from being one
        {"a a a", "a", "", 0, {true, false}},      // removed: the character before the last one stands
        {" a.a", ".a", "", 0, {true, false}},
        {"aaaa", "aa", "a", 0, {false, false}},    // no search within a replacement
        {"Maß MASS maß", "MAß", "x", 1, {false, false}},
    };
    for (const TCase &C : Cases) {
        const QString Body = QString::fromUtf8(C.Body);
        const QString Text = QString::fromUtf8(C.Text);
        const QString Replacement = QString::fromUtf8(C.Replacement);
        // Both must give the same positions, counted in the original body.
        EXPECT_EQ(ReplacedOccurrences(Body, Text, Replacement, C.Start, C.Types),
                  ReplacedOneByOne(Body, Text, Replacement, C.Start, C.Types))
            << C.Body << " / " << C.Text << " -> " << C.Replacement;
    }
    // With the halves of a letter and of a sign beyond the 16-bit range.
    const QString Alphabet = QStringLiteral("aA_.ä Ä") + QString::fromUtf16(u"\U00010428\U0001F600");
    // A fixed seed makes every run draw the same 20000 cases, so a failure repeats.
    QRandomGenerator Random(20261214);
    const auto RandomText = [&](int MaxLength) {
        QString Text;
        // Lengths run from 0 to MaxLength; at() draws single UTF-16 units, so a text may hold a
        // lone half of a pair as well as a whole one.
        for (int Length = int(Random.bounded(MaxLength + 1)); Length > 0; --Length)
            Text += Alphabet.at(Random.bounded(int(Alphabet.size())));
        return Text;
    };
    for (int Case = 0; Case < 20000; ++Case) {
        const QString Body = RandomText(10);
        QString Text = RandomText(3);
        // An empty text finds nothing, which would leave both sides trivially equal.
        if (Text.isEmpty())
            Text = QStringLiteral("a");
        const QString Replacement = RandomText(2);
        // Start may equal the body's length, past the last character.
        const int Start = int(Random.bounded(int(Body.size()) + 1));
        const TSearchTypes Types{Random.bounded(2) == 1, Random.bounded(2) == 1};
        // ASSERT stops at the first differing case rather than reporting thousands.
        ASSERT_EQ(ReplacedOccurrences(Body, Text, Replacement, Start, Types),
                  ReplacedOneByOne(Body, Text, Replacement, Start, Types))
            << "\"" << Body.toStdString() << "\", \"" << Text.toStdString() << "\" -> \""
            << Replacement.toStdString() << "\" from " << Start << " word " << Types.WholeWord << " case "
            << Types.MatchCase;
    }
}

// The entry list shows the three entries of "Arbeit"; their bodies are
// set by Bodies.
class BodyCommandsTest : public MainFormTest {
protected:
    // The sample file gives the theme "Arbeit"; the editor factory keeps a pointer to the editor
    // it makes under the parent the window passes. The about box only records its build and system
    // texts instead of showing.
    void SetUp() override
    {
        MainFormTest::SetUp();
        WriteSampleFile(FileName, 0, QStringLiteral("Arbeit"));
        TMainFormSetup Setup;
        Setup.Dialogs = Dialogs;
        Setup.CreateEditor = [this](QWidget *Parent) {
            Memo = new TMemoEditor(Parent);
            return Memo;
        };
        Form = std::make_unique<TMainForm>(Setup);
        Form->resize(1000, 700);
        Form->show();
        Commands = Form->BodyCommands;
        Commands->Dialogs.About = [this](TAboutDialog &Dialog) {
            AboutBuild = Dialog.Build();
            AboutSystem = Dialog.SystemInfo();
        };
        ASSERT_EQ(Form->ThemeList->Count(), 3);
    }

    void TearDown() override
    {
        // The window and its editor go first, before anything the base fixture set up is torn
        // down.
        Form.reset();
        MainFormTest::TearDown();
    }

    // Selects each row in turn and passes its body as an editor change, which stores it in that
    // entry; rows past Bodies keep theirs. Row 0 is selected at the end so each test starts there
    // with its body in the editor.
    void SetBodies(const QStringList &Bodies)
    {
        for (int Row = 0; Row < Bodies.size(); ++Row) {
            Select(Row);
            Form->EntryEditorChange(Form->SelectedEntry(), Bodies[Row]);
        }
        Select(0);
    }

    void Select(int Row)
    {
        Form->ThemeList->SetItemIndex(Row);
        // Setting the index alone selects the row; the click handler then shows that entry's body,
        // which the tests read right after.
        Form->ThemeListClick();
    }

    // The plain text of the body of Row as stored in its entry.
    QString StoredBody(int Row)
    {
        Select(Row);
        return Plain();
    }

    // The editor's plain text without the paragraph end the loader puts
    // after the last line.
    QString Plain() const
    {
        QString Text = Editor()->toPlainText();
        if (Text.endsWith(QLatin1Char('\n')))
            Text.chop(1);
        return Text;
    }

    TRichEdit *Editor() const { return Memo->Edit; }

    // The number of the body's characters shown in red.
    int RedCharacters() const
    {
        int Count = 0;
        // Walks every fragment of every block and adds the lengths of those whose text colour is
        // exactly red.
        for (QTextBlock Block = Editor()->document()->begin(); Block.isValid(); Block = Block.next())
            for (auto It = Block.begin(); !It.atEnd(); ++It)
                if (It.fragment().charFormat().foreground().color() == QColor(Qt::red))
                    Count += It.fragment().length();
        return Count;
    }

    // Only fills the dialog's fields; searching waits for a button or a call.
    void Search(TFindReplaceDialog *Dialog, const QString &Text, bool WholeWord = false, bool MatchCase = false)
    {
        Dialog->FindEdit->setText(Text);
        Dialog->WholeWordBox->setChecked(WholeWord);
        Dialog->MatchCaseBox->setChecked(MatchCase);
    }

    // Opens the replace dialog with Text to find and Replacement.
    void OpenReplace(const QString &Text, const QString &Replacement, bool WholeWord = false, bool MatchCase = false)
    {
        Commands->Replace1Click();
        Search(Commands->ReplaceDialog1, Text, WholeWord, MatchCase);
        Commands->ReplaceDialog1->ReplaceEdit->setText(Replacement);
    }

    void Click(QPushButton *Button) { QTest::mouseClick(Button, Qt::LeftButton); }

    // Where the selection stands: row, start, length.
    QString Selection() const
    {
        // For example "1:4+5": row 1, selection starting at 4, five characters long.
        return QStringLiteral("%1:%2+%3")
            .arg(Form->ThemeList->ItemIndex())
            .arg(Editor()->SelStart())
            .arg(Editor()->SelLength());
    }

    std::unique_ptr<TMainForm> Form;
    TMemoEditor *Memo = nullptr;
    TBodyCommands *Commands = nullptr;
    QString AboutBuild;
    QString AboutSystem;
};

TEST_F(BodyCommandsTest, FindRunsThroughTheFollowingEntries)
{
    SetBodies({QStringLiteral("Nichts hier."), QStringLiteral("Die Größe zählt: GRÖSSE, größer, größe."),
               QStringLiteral("Letzte Größe")});
    Commands->Find1Click();
    ASSERT_TRUE(Commands->FindDialog1->isVisible());
    Search(Commands->FindDialog1, QStringLiteral("größe"));

    Click(Commands->FindDialog1->FindButton);
    // Row 0 holds no match: the question to go on is answered yes and the search lands on row 1 at
    // 4.
    EXPECT_EQ(Dialogs->Questions, QStringList{QStringLiteral("Konnte \"größe\" nicht finden. Im Nächsten suchen?")});
    EXPECT_EQ(Selection(), "1:4+5");
    EXPECT_EQ(Editor()->SelText(), QStringLiteral("Größe"));
    Click(Commands->FindDialog1->FindButton);
    // 25 is the "größe" that begins "größer", and "GRÖSSE" at 17 is passed over, since "ß" is not
    // matched by "SS"; 33 is the last one.
    EXPECT_EQ(Selection(), "1:25+5");
    Click(Commands->FindDialog1->FindButton);
    EXPECT_EQ(Selection(), "1:33+5");
    Click(Commands->FindDialog1->FindButton);
    EXPECT_EQ(Selection(), "2:7+5");
    EXPECT_EQ(Dialogs->Questions.size(), 2);

    // Row 2 is the last entry, so there is nothing to go on to: a plain message, no question, and
    // the selection stays.
    Click(Commands->FindDialog1->FindButton);
    EXPECT_EQ(Dialogs->Messages, QStringList{QStringLiteral("Konnte \"größe\" nicht finden.")});
    EXPECT_EQ(Selection(), "2:7+5");
    EXPECT_EQ(Dialogs->Questions.size(), 2);
    // Every not-found box comes with the information icon.
    EXPECT_EQ(Dialogs->Informations, Dialogs->Questions + Dialogs->Messages);
}

// Find looks through the rows of a long table that still go in while the
// editor is idle.
TEST_F(BodyCommandsTest, FindReachesTheRowsStillLoading)
{
    SetBodies({LongTableRtf(), QString(), QString()});
    ASSERT_TRUE(Editor()->Loading());
    Commands->Find1Click();
    Search(Commands->FindDialog1, QStringLiteral("Zeile 999"));
    Click(Commands->FindDialog1->FindButton);
    // Nothing is asked, so the match lies in row 0, in rows of the table that were not yet loaded
    // when the search began.
    EXPECT_EQ(Dialogs->Questions, QStringList());
    EXPECT_EQ(Editor()->SelText(), QStringLiteral("Zeile 999"));
}

TEST_F(BodyCommandsTest, FindWithWholeWordAndCaseAndANoToGoingOn)
{
    SetBodies({QStringLiteral("Größer als GRÖSSE und Größe."), QStringLiteral("Größe"), QString()});
    Commands->Find1Click();
    Search(Commands->FindDialog1, QStringLiteral("Größe"), true, true);
    Click(Commands->FindDialog1->FindButton);
    // With whole word and case, "Größer" and "GRÖSSE" are passed over and "Größe" at 22 is found.
    EXPECT_EQ(Selection(), "0:22+5");
    Dialogs->AskAnswer = false;
    // Answering no leaves the search in row 0 with its selection.
    Click(Commands->FindDialog1->FindButton);
    EXPECT_EQ(Dialogs->Questions.size(), 1);
    EXPECT_EQ(Selection(), "0:22+5");
}

TEST_F(BodyCommandsTest, SingleReplaceTakesTheOccurrenceFindSelected)
{
    SetBodies({QStringLiteral("Äpfel, äpfel und Äpfel."), QString(), QString()});
    OpenReplace(QStringLiteral("äpfel"), QStringLiteral("Birnen"));
    Click(Commands->ReplaceDialog1->FindButton);
    EXPECT_EQ(Selection(), "0:0+5");

    // Replace takes the selected "Äpfel" and selects the next match, "äpfel" at 8; the next
    // Replace then takes that one.
    Click(Commands->ReplaceDialog1->ReplaceButton);
    EXPECT_EQ(Plain(), QStringLiteral("Birnen, äpfel und Äpfel."));
    EXPECT_EQ(Selection(), "0:8+5");
    Click(Commands->ReplaceDialog1->ReplaceButton);
    EXPECT_EQ(Plain(), QStringLiteral("Birnen, Birnen und Äpfel."));
    EXPECT_EQ(Selection(), "0:19+5");
    // Reading row 0 again shows the replacements reached the stored entry.
    EXPECT_EQ(StoredBody(0), QStringLiteral("Birnen, Birnen und Äpfel."));
}

TEST_F(BodyCommandsTest, SingleReplaceWithoutASelectedOccurrenceReplacesTheNextOne)
{
    SetBodies({QStringLiteral("eins zwei eins"), QString(), QString()});
    Editor()->SetSel(2, 0);
    OpenReplace(QStringLiteral("eins"), QStringLiteral("drei"));
    // With the caret at 2 and nothing selected, the next "eins" after it, at 10, is replaced, and
    // the replacement is selected.
    Click(Commands->ReplaceDialog1->ReplaceButton);
    EXPECT_EQ(Plain(), QStringLiteral("eins zwei drei"));
    EXPECT_EQ(Selection(), "0:10+4");
}

TEST_F(BodyCommandsTest, ReplaceAllStartsAtTheBodysBeginningAndGoesOnThroughTheEntries)
{
    SetBodies({QStringLiteral("Maß für Maß, MASS und maß."), QStringLiteral("Kein Treffer."),
               QStringLiteral("Das Maß ist voll.")});
    Editor()->SetSel(10, 0);
    OpenReplace(QStringLiteral("maß"), QStringLiteral("Maßband"));
    // Starts at 0 although the caret is at 10; "MASS" stays, since "ß" does not match "SS". One
    // question each for going on to rows 1 and 2, then the not-found message at the end; the
    // selection is on the last replacement in row 2, at 4 with 7 characters.
    Click(Commands->ReplaceDialog1->ReplaceAllButton);

    EXPECT_EQ(Dialogs->Questions.size(), 2);
    EXPECT_EQ(Dialogs->Messages, QStringList{QStringLiteral("Konnte \"maß\" nicht finden.")});
    EXPECT_EQ(Dialogs->Informations, Dialogs->Questions + Dialogs->Messages);
    EXPECT_EQ(Selection(), "2:4+7");
    EXPECT_EQ(Editor()->SelText(), QStringLiteral("Maßband"));
    EXPECT_EQ(StoredBody(0), QStringLiteral("Maßband für Maßband, MASS und Maßband."));
    EXPECT_EQ(StoredBody(1), QStringLiteral("Kein Treffer."));
    EXPECT_EQ(StoredBody(2), QStringLiteral("Das Maßband ist voll."));
}

// Replacing all occurrences of a long body is one step: one undo takes it
// back, and the body is stored once.
TEST_F(BodyCommandsTest, ReplaceAllInALongBodyIsOneStep)
{
    QString Body;
    // 3000 pieces of 12 characters make a 36000-character body.
    for (int I = 0; I < 3000; ++I)
        Body += QStringLiteral("Wort ab cd, ");
    SetBodies({Body, QString(), QString()});
    // No keeps replace-all in this body.
    Dialogs->AskAnswer = false;
    int Changes = 0;
    // This handler replaces the one that stores the body, and counts how often the text changes.
    Editor()->OnChange = [&Changes](TObject *) { ++Changes; };
    OpenReplace(QStringLiteral("ab"), QStringLiteral("xyz"), true);
    Click(Commands->ReplaceDialog1->ReplaceAllButton);

    QString Replaced = Body;
    Replaced.replace(QStringLiteral(" ab "), QStringLiteral(" xyz "));
    EXPECT_EQ(Plain(), Replaced);
    // Every " ab " is replaced, yet the text changed once, and the selection is on the last
    // replacement.
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(Editor()->SelText(), QStringLiteral("xyz"));
    EXPECT_EQ(Editor()->SelStart(), Replaced.lastIndexOf(QStringLiteral("xyz")));
    Editor()->undo();
    EXPECT_EQ(Plain(), Body);
}

// A body whose long table still goes in while the editor is idle is
// replaced and marked in whole.
TEST_F(BodyCommandsTest, ReplaceAllAndMarkReachTheRowsStillLoading)
{
    SetBodies({LongTableRtf(), QString(), QString()});
    ASSERT_TRUE(Editor()->Loading());
    Commands->Dialogs.Mark = [](QString &Text, TColor &Color, quint8 &) {
        Text = QStringLiteral("Wert");
        Color = clRed;
        return true;
    };
    Commands->Mark1->trigger();
    // Four red characters for each of the 1000 "Wert" in the table, those in rows still loading
    // included.
    EXPECT_EQ(RedCharacters(), 1000 * 4);

    // Selecting the row again reloads the body, so the table is loading once more for the replace.
    Select(0);
    ASSERT_TRUE(Editor()->Loading());
    Dialogs->AskAnswer = false;
    OpenReplace(QStringLiteral("Wert"), QStringLiteral("Zahl"));
    Click(Commands->ReplaceDialog1->ReplaceAllButton);
    EXPECT_EQ(Plain().count(QStringLiteral("Zahl")), 1000);
    EXPECT_EQ(Plain().count(QStringLiteral("Wert")), 0);
}

// Going on in the next entry, a replacement is found in the rows of its long
// table that still go in.
TEST_F(BodyCommandsTest, ReplaceGoesOnIntoTheRowsStillLoadingOfTheNextEntry)
{
    SetBodies({QStringLiteral("Nichts hier."), LongTableRtf(), QString()});
    OpenReplace(QStringLiteral("Zeile 999"), QStringLiteral("Letzte Zeile"));
    Click(Commands->ReplaceDialog1->ReplaceButton);
    // One question moves the search from row 0 to row 1, where "Zeile 999" becomes "Letzte Zeile",
    // 12 characters, and is selected.
    EXPECT_EQ(Dialogs->Questions.size(), 1);
    EXPECT_EQ(Selection(), QStringLiteral("1:%1+12").arg(Plain().indexOf(QStringLiteral("Letzte Zeile"))));
    EXPECT_FALSE(Plain().contains(QStringLiteral("Zeile 999")));
}

TEST_F(BodyCommandsTest, ReplaceAllStopsAtTheEntryWhenTheUserSaysNo)
{
    SetBodies({QStringLiteral("ab ab"), QStringLiteral("ab"), QString()});
    Dialogs->AskAnswer = false;
    // An empty replacement removes both whole-word "ab", leaving the space between them; answering
    // no keeps row 1 as it was.
    OpenReplace(QStringLiteral("ab"), QString(), true, true);
    Click(Commands->ReplaceDialog1->ReplaceAllButton);
    EXPECT_EQ(StoredBody(0), QStringLiteral(" "));
    EXPECT_EQ(StoredBody(1), QStringLiteral("ab"));
}

TEST_F(BodyCommandsTest, ReadOnlyBodiesAreLeftAlone)
{
    const QString Body = QStringLiteral("Grüße aus Köln");
    SetBodies({Body, QString(), QString()});
    // The selection covers "Grüße" and the clipboard holds text, so paste and cut would change the
    // body if they were allowed.
    Commands->ReadOnly1->trigger();
    ASSERT_TRUE(Editor()->isReadOnly());
    Editor()->SetSel(0, 5);
    QGuiApplication::clipboard()->setText(QStringLiteral("Eingefügt"));
    bool MarkAsked = false;
    bool TableAsked = false;
    bool PictureAsked = false;
    Commands->Dialogs.Mark = [&](QString &Text, TColor &, quint8 &) {
        MarkAsked = true;
        Text = QStringLiteral("Köln");
        return true;
    };
    Commands->Dialogs.Table = [&](int &, int &, TColor &) { return TableAsked = true; };
    Commands->Dialogs.OpenPicture = [&](QWidget *, QString &) { return PictureAsked = true; };

    // None of these may open its dialog or change the body; the refusals come as messages that
    // begin with the read-only notice.
    for (QAction *Item : {Commands->Paste1, Commands->Cut1, Commands->Undo1, Commands->Mark1,
                          Commands->InsertTable1, Commands->InsertImage1, Commands->Replace1})
        Item->trigger();
    Search(Commands->ReplaceDialog1, QStringLiteral("Köln"));
    Commands->ReplaceDialog1->ReplaceEdit->setText(QStringLiteral("Bonn"));
    Commands->ReplaceDialog1Replace();

    EXPECT_FALSE(MarkAsked || TableAsked || PictureAsked);
    EXPECT_FALSE(Commands->ReplaceDialog1->isVisible());
    EXPECT_EQ(Plain(), Body);
    // No colour in the HTML means no marking reached the text.
    EXPECT_EQ(Editor()->toHtml().count(QStringLiteral("color:")), 0);
    EXPECT_EQ(Dialogs->Messages.size(), 5);
    for (const QString &Message : Dialogs->Messages)
        EXPECT_TRUE(Message.startsWith(QStringLiteral("Der Text ist schreibgeschützt."))) << Message.toStdString();

    // Leaving read-only lets the same paste replace the selected "Grüße".
    Commands->ReadOnly1->trigger();
    Commands->Paste1->trigger();
    EXPECT_EQ(Plain(), QStringLiteral("Eingefügt aus Köln"));
}

TEST_F(BodyCommandsTest, MarkAndTableAndPictureReachTheBody)
{
    SetBodies({QStringLiteral("Termin Termine Termin"), QString(), QString()});
    // A file with a picture's name but no picture data, so inserting it must fail.
    QString PictureFile = Dir + "kaputt.png";
    QFile Broken(PictureFile);
    ASSERT_TRUE(Broken.open(QIODevice::WriteOnly));
    Broken.write("kein Bild");
    Broken.close();
    Commands->Dialogs.Mark = [](QString &Text, TColor &Color, quint8 &Style) {
        EXPECT_TRUE(Text.isEmpty());
        Text = QStringLiteral("Termin");
        // As a TColor this value is shown in red, as RedCharacters finds.
        Color = 0x0000FF;
        Style = 1;
        return true;
    };
    // The table dialog offers 3 by 3 with colour 0; the answer asks for 2 columns.
    Commands->Dialogs.Table = [](int &Columns, int &Rows, TColor &Color) {
        EXPECT_EQ(Columns, 3);
        EXPECT_EQ(Rows, 3);
        EXPECT_EQ(Color, 0);
        Columns = 2;
        return true;
    };
    Commands->Dialogs.OpenPicture = [&](QWidget *, QString &FileName) {
        FileName = PictureFile;
        return true;
    };

    Commands->Mark1->trigger();
    // 12 red characters: the two "Termin" standing alone, not the start of "Termine".
    EXPECT_EQ(RedCharacters(), 12);

    Commands->InsertImage1->trigger();
    EXPECT_EQ(Dialogs->Messages,
              QStringList{QStringLiteral("Das Bild \"%1\" konnte nicht eingefügt werden: Die Datei fehlt oder ist "
                                         "kein lesbares Bild.")
                              .arg(PictureFile)});
    // The failed picture leaves the body as it was.
    EXPECT_EQ(Plain(), QStringLiteral("Termin Termine Termin"));

    Commands->InsertTable1->trigger();
    // The table is one child frame of the document's root frame.
    ASSERT_EQ(Editor()->document()->rootFrame()->childFrames().size(), 1);
}

// Which items the menu shows and enables, over the editor and over the
// entry list.
TEST_F(BodyCommandsTest, MenuStatesFollowThePointerAndTheEditor)
{
    SetBodies({QStringLiteral("Text"), QString(), QString()});
    const QStringList BodyItems = {"Undo1", "Redo1",  "Cut1",     "Copy1", "Paste1",     "InsertImage1", "InsertTable1",
                                   "Print1", "Find1", "Replace1", "Mark1", "WordBreak1", "ReadOnly1"};
    const QStringList AlwaysItems = {"NewFile1", "OpenFile1", "SaveFile1", "SaveFileAs1",
                                     "FindIn1",  "StayOnTop1", "Options1", "Info1"};
    // Each visible item as its object name, with "-" when disabled and "*" when checked.
    const auto States = [&] {
        QStringList Shown;
        for (QAction *Item : Form->PopupMenu1->actions())
            if (!Item->isSeparator() && Item->isVisible())
                Shown << Item->objectName() + (Item->isEnabled() ? "" : "-") + (Item->isChecked() ? "*" : "");
        return Shown.join(' ');
    };
    const auto Open = [&](QWidget *Over) {
        // The cursor is moved over the widget first, since the items shown depend on where the
        // pointer is.
        QCursor::setPos(Over->mapToGlobal(Over->rect().center()));
        Commands->PopupMenu1Popup();
        return States();
    };
    // Text on the clipboard lets Paste be enabled.
    QGuiApplication::clipboard()->setText(QStringLiteral("x"));
    Editor()->document()->setModified(false);
    struct Case {
        const char *Name;
        std::function<void()> Prepare;
        QWidget *Over;
        const char *Expected;
    } const Cases[] = {
        {"over the list", [] {}, Form->ThemeList,
         "NewFile1 OpenFile1 SaveFile1 SaveFileAs1 FindIn1 StayOnTop1 Options1 Info1"},
        {"over the editor", [] {}, Editor(),
         "NewFile1 OpenFile1 SaveFile1 SaveFileAs1 Undo1- Redo1- Cut1- Copy1- Paste1 InsertImage1 InsertTable1 "
         "Print1 Find1 Replace1 Mark1 WordBreak1* ReadOnly1 FindIn1 StayOnTop1 Options1 Info1"},
        {"with a selection and an undo step", [&] {
             Editor()->SetSel(0, 2);
             Editor()->SetSelText(QStringLiteral("Ne"));
             Editor()->SetSel(0, 2);
         }, Editor(),
         "NewFile1 OpenFile1 SaveFile1 SaveFileAs1 Undo1 Redo1- Cut1 Copy1 Paste1 InsertImage1 InsertTable1 "
         "Print1 Find1 Replace1 Mark1 WordBreak1* ReadOnly1 FindIn1 StayOnTop1 Options1 Info1"},
        {"read-only", [&] { Commands->ReadOnly1Click(); }, Editor(),
         "NewFile1 OpenFile1 SaveFile1 SaveFileAs1 Undo1- Redo1- Cut1- Copy1 Paste1- InsertImage1- InsertTable1- "
         "Print1 Find1 Replace1- Mark1- WordBreak1* ReadOnly1* FindIn1 StayOnTop1 Options1 Info1"},
        {"no entry selected", [&] {
             Commands->ReadOnly1Click();
             Commands->WordBreak1Click();
             Form->ThemeList->SetItemIndex(-1);
         }, Editor(),
         "NewFile1 OpenFile1 SaveFile1 SaveFileAs1 Undo1- Redo1- Cut1- Copy1- Paste1- InsertImage1- "
         "InsertTable1- Print1- Find1- Replace1- Mark1- WordBreak1 ReadOnly1 FindIn1 StayOnTop1 Options1 Info1"},
    };
    // The cases build on each other: the read-only case switches it on, the last switches it and
    // word wrap off again and then selects no row.
    for (const Case &C : Cases) {
        C.Prepare();
        EXPECT_EQ(Open(C.Over), QString::fromLatin1(C.Expected)) << C.Name;
        Commands->PopupMenu1Close();
        // Once the menu closes all 21 items are visible again, 13 for the body and 8 others.
        EXPECT_EQ(States().split(' ').size(), BodyItems.size() + AlwaysItems.size()) << C.Name;
    }
}

TEST_F(BodyCommandsTest, ShortcutsWorkAfterTheMenuHid)
{
    SetBodies({QStringLiteral("Hallo Welt"), QString(), QString()});
    QCursor::setPos(Form->ThemeList->mapToGlobal(QPoint(5, 5)));
    Form->PopupMenu1->popup(QCursor::pos());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form->PopupMenu1));
    // Over the list the body items are hidden; closing the menu must show them again, because Qt
    // does not fire the shortcut of an invisible action.
    EXPECT_FALSE(Commands->Find1->isVisible());
    Form->PopupMenu1->close();
    EXPECT_TRUE(Commands->Find1->isVisible());
    EXPECT_TRUE(Commands->Find1->isEnabled());

    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    Editor()->setFocus();
    QTest::keyClick(Editor(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(Commands->FindDialog1->isVisible());
}

TEST_F(BodyCommandsTest, WindowSwitchesAndTheAboutBox)
{
    const bool Wrap = Editor()->WordWrap();
    Commands->WordBreak1->trigger();
    EXPECT_EQ(Editor()->WordWrap(), !Wrap);
    Commands->StayOnTop1->trigger();
    // Changing window flags hides a Qt widget, so the command must show the window again.
    EXPECT_TRUE(Form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(Form->isVisible());
    Commands->StayOnTop1->trigger();
    EXPECT_FALSE(Form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    Commands->Info1->trigger();
    // Assumes the tests run on Linux; the build number has four parts separated by dots.
    EXPECT_TRUE(AboutSystem.startsWith(QStringLiteral("Linux"))) << AboutSystem.toStdString();
    EXPECT_EQ(AboutBuild.count('.'), 3) << AboutBuild.toStdString();
}

TEST_F(BodyCommandsTest, PrintsTheBodyUnderTheProgramsTitle)
{
    SetBodies({QStringLiteral("Zu drucken"), QString(), QString()});
    const QString Pdf = Dir + "druck.pdf";
    QString JobName;
    Commands->Dialogs.Print = [&](QWidget *, TPrinter &Printer) {
        JobName = Printer.DocName();
        Printer.SetPdfFile(Pdf);
        return true;
    };
    Commands->Print1->trigger();
    // The print job is named after the program's title and version.
    EXPECT_EQ(JobName, QStringLiteral("Plenvo 1.0"));
    EXPECT_GT(QFileInfo(Pdf).size(), 0);
}

TEST_F(BodyCommandsTest, PrintingWithoutThePluginSaysSo)
{
    // With an empty plugin folder for this scope no print service is found, so the print dialog is
    // never asked.
    const TPluginFolderScope Empty(TestEnv::NewDir());
    SetBodies({QStringLiteral("Zu drucken"), QString(), QString()});
    bool Asked = false;
    Commands->Dialogs.Print = [&](QWidget *, TPrinter &) { return Asked = true; };
    Commands->Print1->trigger();
    EXPECT_FALSE(Asked);
    ASSERT_EQ(Dialogs->Messages.size(), 1);
    EXPECT_TRUE(Dialogs->Messages[0].startsWith(QStringLiteral("Drucken steht nicht zur Verfügung: ")))
        << Dialogs->Messages[0].toStdString();
}

TEST_F(BodyCommandsTest, OpenMenuOverTheEditorLooksComplete)
{
    SetBodies({QStringLiteral("Text"), QString(), QString()});
    QCursor::setPos(Editor()->mapToGlobal(Editor()->rect().center()));
    Form->PopupMenu1->popup(QCursor::pos());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form->PopupMenu1));
    const QImage Image = Form->PopupMenu1->grab().toImage();
    if (qEnvironmentVariableIsSet("PLENVO_GRAB_DIR"))
        Image.save(qEnvironmentVariable("PLENVO_GRAB_DIR") + "/popupmenu.png");
    // 21 items must take more than 18 pixels each on average.
    EXPECT_GT(Image.height(), 21 * 18);
    Form->PopupMenu1->close();
    // Each menu image needs more than 20 pixels over half opaque, so none is blank.
    for (int Image = 0; Image < miCount; ++Image)
        EXPECT_GT(OpaquePixels(MenuImage(static_cast<TMenuImage>(Image))), 20) << Image;
}

}  // namespace
}  // namespace MainTest
