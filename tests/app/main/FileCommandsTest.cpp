/*
 * Tests the main form's file commands (new, open, save and save as), along with its popup menu,
 * its shortcuts, the real message-box dialogs and the file-name helpers. Each fixture writes
 * sample data files into the test's folder, builds a form and drives it through its click
 * handlers. The scripted Dialogs supply the answers and record every query, question, message and
 * error the form shows. Checks then read the form's state, ThemeItems and the bytes on disk.
 * Parameterised suites run one test body over tables of name answers, unreadable files and save-as
 * choices.
 */
#include "MainTestSupport.h"

#include "app/main/FileNames.h"
#include "common/WhenShown.h"
#include "app/main/ListBox.h"
#include "data/ScrambledString.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMenu>
#include <QTest>

namespace MainTest {
namespace {

// Compared exactly with what the form shows when a new file's name is refused, so a change in
// wording must be made here as well.
const QString InvalidName = QStringLiteral("Fehlerhafte Eingabe: Dateiname ist ungültig!");

// The open data file holds the sample entries; Other is a second data file
// with them beside it.
class FileCommandsTest : public MainFormTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first, since the files below are written into its Dir and FileName.
        MainFormTest::SetUp();
        WriteSampleFile(FileName);
        Other = Dir + "other.thm";
        // Both files exist before the form is built, so the form starts on FileName; after opening
        // Other, the tests expect ThemeList's index 3.
        WriteSampleFile(Other, 3);
        Form = NewForm();
        Form->show();
    }

    // Entries in the open document, by name.
    QStringList Entries() const
    {
        QStringList Names;
        for (int Index = 0; Index < ThemeItems->Items.Count(); ++Index)
            Names << ThemeItems->Items[Index]->Name();
        return Names;
    }

    // Marks the open document, so that a save shows in its file.
    void AddMarkEntry()
    {
        // The sample holds seven entries, so a document with this mark counts eight, which the
        // refused and cancelled cases check.
        auto Item = std::make_unique<TThemeItem>();
        Item->SetName("Markiert");
        Item->SetTheme("Arbeit");
        ThemeItems->Items.Add(std::move(Item));
    }

    // Whether the data file FileName holds the mark entry.
    static bool HasMarkEntry(const QString &FileName)
    {
        // Searches the raw bytes for the scrambled form of the name, because the plain name is not
        // what the file holds.
        return Contents(FileName).contains(ScrambleString("Markiert"));
    }

    // Owned by the fixture; tests reset it to close the form, which saves the file and writes the
    // DataFile option.
    std::unique_ptr<TMainForm> Form;
    QString Other;
};

// ------------------------------------------------------------ new file

// An answer to "Name der Datendatei:" and the data file it names: a path
// below the test's folder ("@" stands for it) or below DataDir ("%"); none
// when the answer is refused.
struct TNewNameCase {
    const char *Title;
    const char16_t *Answer;
    // Null when the form must refuse the answer.
    const char16_t *Expected;
};

class NewFileName : public FileCommandsTest, public testing::WithParamInterface<TNewNameCase> {
protected:
    // Replaces every marker; for example "@sub/Projekte" becomes Dir + "sub/Projekte".
    QString Resolve(const char16_t *Text) const
    {
        QString S = QString::fromUtf16(Text);
        S.replace("@", Dir);
        S.replace("%", DataDir);
        return S;
    }
};

TEST_P(NewFileName, NamesTheFileOrIsRefused)
{
    const TNewNameCase &Case = GetParam();
    // The folder cases need "sub" to exist, while "fehlt" is left missing on purpose.
    ASSERT_TRUE(QDir().mkpath(Dir + "sub"));
    // DataDir is shared by the tests.
    if (Case.Expected)
        QFile::remove(Resolve(Case.Expected));
    // The current folder is Dir during the click, so a relative answer such as "sub/Projekte"
    // resolves below it; it is restored before the checks.
    const QString Previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(Dir));
    AddMarkEntry();
    Dialogs->InputAnswer = Resolve(Case.Answer);
    Form->NewFile1Click();
    QDir::setCurrent(Previous);

    // Each query is recorded as caption|prompt|default, and the default here is empty.
    EXPECT_EQ(Dialogs->InputQueries, QStringList({"Eingabe|Name der Datendatei:|"}));
    EXPECT_TRUE(HasMarkEntry(FileName)) << "the open file is saved first";
    // A refused answer leaves the open file and all eight entries, and shows only the InvalidName
    // message.
    if (!Case.Expected) {
        EXPECT_EQ(Dialogs->Messages, QStringList({InvalidName}));
        EXPECT_EQ(Form->DataFileName(), FileName);
        EXPECT_EQ(ThemeItems->Items.Count(), 8);
        return;
    }
    const QString Expected = Resolve(Case.Expected);
    EXPECT_TRUE(Dialogs->Messages.isEmpty());
    EXPECT_EQ(Form->DataFileName(), Expected);
    EXPECT_EQ(Form->windowTitle(), "Plenvo 1.0 - " + QFileInfo(Expected).fileName());
    EXPECT_EQ(ThemeItems->Items.Count(), 0);
    EXPECT_EQ(Form->ThemeView->Rows().ToStringList(), QStringList({"Alle"}));
    EXPECT_EQ(Form->ThemeList->Count(), 0);
    EXPECT_TRUE(Editor->Text.isEmpty());
    EXPECT_EQ(Editor->Buttons[TEntryEditor::abInDate], -1);
    EXPECT_EQ(Form->TodoList->Count(), 0);
    // Naming the file does not create it; it is created by the SaveDataFile call below.
    EXPECT_FALSE(QFileInfo::exists(Expected)) << "the next save creates it";

    ASSERT_TRUE(Form->SaveDataFile());
    EXPECT_TRUE(QFileInfo::exists(Expected));
}

// A bare name goes to DataDir and a name with a folder resolves against the current folder. Only
// the last extension is replaced by ".thm", so "a.b.c" becomes "a.b.thm", and ".." is resolved.
// Blanks at the ends are kept, while a missing folder, a bad character, blanks only, control
// characters or an empty answer are refused.
INSTANTIATE_TEST_SUITE_P(
    FileCommands, NewFileName,
    testing::Values(TNewNameCase{"Name", u"Projekte", u"%Projekte.thm"},
                    TNewNameCase{"OtherExtension", u"Projekte.txt", u"%Projekte.thm"},
                    TNewNameCase{"BlanksAtTheEndsStay", u" Liste ", u"% Liste .thm"},
                    TNewNameCase{"AbsolutePath", u"@sub/Projekte", u"@sub/Projekte.thm"},
                    TNewNameCase{"DotInTheFolder", u"@sub/../sub/a.b.c", u"@sub/a.b.thm"},
                    TNewNameCase{"RelativePathBecomesAbsolute", u"sub/Projekte", u"@sub/Projekte.thm"},
                    TNewNameCase{"AnswerEndingInTheSeparator", u"@sub/", u"@sub/.thm"},
                    TNewNameCase{"MissingFolder", u"@fehlt/x", nullptr},
                    TNewNameCase{"InvalidCharacter", u"a?b", nullptr},
                    TNewNameCase{"Colon", u"C:x", nullptr},
                    TNewNameCase{"InvalidCharacterAfterTheFolder", u"@sub/a|b", nullptr},
                    TNewNameCase{"Backslash", u"sub\\x", nullptr},
                    TNewNameCase{"Blanks", u"   ", nullptr},
                    TNewNameCase{"ControlCharacters", u"\t \u0001", nullptr},
                    TNewNameCase{"Empty", u"", nullptr}),
    [](const testing::TestParamInfo<TNewNameCase> &Info) { return Info.param.Title; });

TEST_F(FileCommandsTest, NewCancelledOnlySaves)
{
    AddMarkEntry();
    // An empty answer stands for a cancelled input box.
    Dialogs->InputAnswer.reset();
    Form->NewFile1Click();
    EXPECT_TRUE(HasMarkEntry(FileName));
    EXPECT_EQ(Form->DataFileName(), FileName);
    EXPECT_EQ(ThemeItems->Items.Count(), 8);
    EXPECT_TRUE(Dialogs->Messages.isEmpty());
}

TEST_F(FileCommandsTest, NewOverAnExistingFileAsksAndOnlyOpensIt)
{
    const QByteArray OtherBytes = Contents(Other);
    // Without an extension the answer gains ".thm" and so names Other, which exists.
    Dialogs->InputAnswer = Dir + "other";
    Dialogs->AskAnswer = false;
    Form->NewFile1Click();
    ASSERT_EQ(Dialogs->Questions.size(), 1);
    EXPECT_TRUE(Dialogs->Questions[0].contains(Other));
    // With "No", the click leaves the open file and its seven entries.
    EXPECT_EQ(Form->DataFileName(), FileName);
    EXPECT_EQ(ThemeItems->Items.Count(), 7);

    Dialogs->AskAnswer = true;
    Form->NewFile1Click();
    EXPECT_EQ(Form->DataFileName(), Other);
    EXPECT_EQ(ThemeItems->Items.Count(), 7);
    EXPECT_EQ(Form->ThemeList->ItemIndex(), 3);
    ASSERT_TRUE(Form->SaveDataFile());
    // With "Yes", Other is opened rather than made empty, so saving it gives back its own bytes.
    EXPECT_EQ(Contents(Other), OtherBytes);
}

TEST_F(FileCommandsTest, NewUnderTheOpenFilesNameKeepsItsEntries)
{
    AddMarkEntry();
    Dialogs->InputAnswer = FileName;
    Dialogs->AskAnswer = true;
    Form->NewFile1Click();
    // Naming the open file still asks once, and the entries stay, mark included; closing the form
    // then saves them.
    EXPECT_EQ(Dialogs->Questions.size(), 1);
    EXPECT_EQ(Form->DataFileName(), FileName);
    EXPECT_EQ(ThemeItems->Items.Count(), 8);
    Form.reset();
    EXPECT_TRUE(HasMarkEntry(FileName));
}

TEST_F(FileCommandsTest, NewAndOpenStopWhenTheOpenFileCannotBeSaved)
{
    const QString Folder = Dir + "folder/";
    ASSERT_TRUE(QDir().mkpath(Folder));
    // The file is first made the open one, then its folder is removed, so every later save of it
    // fails.
    const QString Doomed = Folder + "todo.thm";
    Dialogs->InputAnswer = Doomed;
    Form->NewFile1Click();
    ASSERT_EQ(Form->DataFileName(), Doomed);
    ASSERT_TRUE(QDir(Folder).removeRecursively());

    Dialogs->InputQueries.clear();
    Dialogs->OpenAnswer = Other;
    Form->NewFile1Click();
    Form->OpenFile1Click();
    // New and Open each report the failed save and stop: no input box is asked and no open dialog
    // is started.
    EXPECT_EQ(Dialogs->Errors.size(), 2);
    EXPECT_TRUE(Dialogs->InputQueries.isEmpty());
    EXPECT_TRUE(Dialogs->DialogFolder.isEmpty());
    EXPECT_EQ(Form->DataFileName(), Doomed);
    ASSERT_TRUE(QDir().mkpath(Folder));
}

// ------------------------------------------------------------ open

TEST_F(FileCommandsTest, OpenSavesTheOpenFileAndLoadsTheChosenOne)
{
    AddMarkEntry();
    // The chosen name's extension is replaced, so "other.txt" opens other.thm.
    Dialogs->OpenAnswer = Dir + "other.txt";
    Form->OpenFile1Click();
    // The open dialog starts in the folder of the open file.
    EXPECT_EQ(Dialogs->DialogFolder, Dir);
    EXPECT_TRUE(HasMarkEntry(FileName));
    EXPECT_EQ(Form->DataFileName(), Other);
    EXPECT_EQ(Form->windowTitle(), "Plenvo 1.0 - other.thm");
    EXPECT_EQ(ThemeItems->Items.Count(), 7);
    EXPECT_EQ(Form->ThemeList->ItemIndex(), 3);
    EXPECT_EQ(Editor->Buttons[TEntryEditor::abInDate], 45030);
    EXPECT_TRUE(Dialogs->Errors.isEmpty());
}

// A chosen file that cannot be opened: the open one stays, with its
// entries.
struct TOpenFailureCase {
    const char *Title;
    // Planted only when not empty.
    QByteArray Bytes;  // empty: the file does not exist
};

class OpenFailure : public FileCommandsTest, public testing::WithParamInterface<TOpenFailureCase> {};

TEST_P(OpenFailure, KeepsTheOpenFile)
{
    const QString Chosen = Dir + "chosen.thm";
    if (!GetParam().Bytes.isEmpty())
        Plant(Chosen, GetParam().Bytes);
    Form->ThemeList->SetItemIndex(RowTexts(Form->ThemeList).indexOf("Zahnarzt"));
    Form->ThemeListClick();
    Dialogs->OpenAnswer = Chosen;
    Form->OpenFile1Click();

    ASSERT_EQ(Dialogs->Errors.size(), 1);
    EXPECT_TRUE(Dialogs->Errors[0].contains("chosen.thm"));
    EXPECT_EQ(Form->DataFileName(), FileName);
    EXPECT_EQ(Form->windowTitle(), "Plenvo 1.0 - todo.thm");
    EXPECT_EQ(ThemeItems->Items.Count(), 7);
    EXPECT_EQ(SelectedText(Form->ThemeList), "Zahnarzt");
    if (!GetParam().Bytes.isEmpty()) {
        // A failed open leaves the chosen file's bytes as they were.
        EXPECT_EQ(Contents(Chosen), GetParam().Bytes);
    }
    Form.reset();
    // Destroying the form stores the data file to open at the next start, and that is still
    // FileName.
    EXPECT_EQ(TFormManager::ReadOption(QStringLiteral("DataFile"), QString()), FileName);
}

// A missing file, bytes that are no data file, and a damaged one.
INSTANTIATE_TEST_SUITE_P(FileCommands, OpenFailure,
                         testing::Values(TOpenFailureCase{"Missing", QByteArray()},
                                         TOpenFailureCase{"WrongMagic", QByteArray("Keine Datendatei")},
                                         TOpenFailureCase{"Damaged", QByteArray::fromHex("245d0700000000")}),
                         [](const testing::TestParamInfo<TOpenFailureCase> &Info) { return Info.param.Title; });

TEST_F(FileCommandsTest, OpenCancelledOnlySaves)
{
    AddMarkEntry();
    // A reset answer stands for a cancelled open dialog; the open file is still saved.
    Dialogs->OpenAnswer.reset();
    Form->OpenFile1Click();
    EXPECT_TRUE(HasMarkEntry(FileName));
    EXPECT_EQ(Form->DataFileName(), FileName);
    EXPECT_EQ(ThemeItems->Items.Count(), 8);
}

// ------------------------------------------------------------ save, save as

TEST_F(FileCommandsTest, SaveWritesTheFileAndItsBackup)
{
    AddMarkEntry();
    // The backup is removed first, so finding it equal to the file afterwards shows that this save
    // wrote it.
    QFile::remove(TThemeItems::BackupFileName(FileName));
    Form->SaveFile1Click();
    EXPECT_TRUE(HasMarkEntry(FileName));
    EXPECT_EQ(Contents(TThemeItems::BackupFileName(FileName)), Contents(FileName));
}

TEST_F(FileCommandsTest, SaveAsProposesTheOpenFileAndMakesTheNewOneOpen)
{
    const QByteArray Before = Contents(FileName);
    AddMarkEntry();
    Dialogs->SaveAnswer = Dir + "neu";
    Form->SaveFileAs1Click();
    EXPECT_EQ(Dialogs->DialogFolder, Dir);
    // The save dialog proposes the open file as the name.
    EXPECT_EQ(Dialogs->ProposedFile, FileName);
    EXPECT_EQ(Form->DataFileName(), Dir + "neu.thm");
    EXPECT_EQ(Form->windowTitle(), "Plenvo 1.0 - neu.thm");
    EXPECT_TRUE(HasMarkEntry(Dir + "neu.thm"));
    // Only the new file is written; the file open before keeps its bytes.
    EXPECT_EQ(Contents(FileName), Before) << "the file open before is not written again";
    // The form asks nothing, because the dialog's own confirmation covers a chosen name.
    EXPECT_TRUE(Dialogs->Questions.isEmpty());
    Form.reset();
    EXPECT_EQ(TFormManager::ReadOption(QStringLiteral("DataFile"), QString()), Dir + "neu.thm");
}

// The dialog asked about the name chosen there; the file that the
// extension ".thm" names instead is asked about anew.
struct TSaveAsCase {
    const char *Title;
    const char *Chosen;
    // Whether the form asks about Other itself.
    bool Asked;
    bool Yes;
    // Whether Other ends up holding the mark and becomes the open file.
    bool Written;
};

class SaveAsOverExisting : public FileCommandsTest, public testing::WithParamInterface<TSaveAsCase> {};

TEST_P(SaveAsOverExisting, AsksAboutTheFinalName)
{
    const TSaveAsCase &Case = GetParam();
    const QByteArray OtherBytes = Contents(Other);
    AddMarkEntry();
    Dialogs->AskAnswer = Case.Yes;
    Dialogs->SaveAnswer = Dir + Case.Chosen;
    Form->SaveFileAs1Click();
    EXPECT_EQ(Dialogs->Questions.size(), Case.Asked ? 1 : 0);
    if (Case.Asked) {
        EXPECT_TRUE(Dialogs->Questions.value(0).contains(Other));
    }
    EXPECT_EQ(HasMarkEntry(Other), Case.Written);
    EXPECT_EQ(Form->DataFileName(), Case.Written ? Other : FileName);
    if (!Case.Written) {
        EXPECT_EQ(Contents(Other), OtherBytes);
    }
}

// "other.txt" and "other" both become other.thm, a name other than the one the dialog confirmed,
// so the form asks, and "No" leaves Other untouched. "other.thm" was confirmed in the dialog
// itself, so it is written with no further question.
INSTANTIATE_TEST_SUITE_P(FileCommands, SaveAsOverExisting,
                         testing::Values(TSaveAsCase{"OtherExtensionNo", "other.txt", true, false, false},
                                         TSaveAsCase{"OtherExtensionYes", "other.txt", true, true, true},
                                         TSaveAsCase{"NoExtensionNo", "other", true, false, false},
                                         TSaveAsCase{"ChosenInTheDialog", "other.thm", false, false, true}),
                         [](const testing::TestParamInfo<TSaveAsCase> &Info) { return Info.param.Title; });

TEST_F(FileCommandsTest, SaveAsCancelledChangesNothing)
{
    Dialogs->SaveAnswer.reset();
    Form->SaveFileAs1Click();
    EXPECT_EQ(Form->DataFileName(), FileName);
    EXPECT_TRUE(Dialogs->Errors.isEmpty());
}

TEST_F(FileCommandsTest, SaveAsFailingKeepsTheOpenFile)
{
    // The folder "fehlt" does not exist, so the write fails with one error and the open file
    // stays.
    Dialogs->SaveAnswer = Dir + "fehlt/neu.thm";
    Form->SaveFileAs1Click();
    EXPECT_EQ(Dialogs->Errors.size(), 1);
    EXPECT_EQ(Form->DataFileName(), FileName);
}

// ------------------------------------------------------------ unbound document

// The data file named at start could not be read: the session's document
// belongs to no file until it is saved under a name.
class UnboundDocument : public MainFormTest {
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        // Bytes that cannot be read as a data file, so the start leaves the document bound to no
        // file.
        Plant(FileName, QByteArray("kaputt"));
        Form = NewForm();
        Form->show();
        // Pending events run before the errors are cleared, so none from the start remain for the
        // checks.
        QCoreApplication::processEvents();
        Dialogs->Errors.clear();
        // One entry gives the document something to lose or to save.
        ThemeItems->Items.Add(std::make_unique<TThemeItem>());
    }

    std::unique_ptr<TMainForm> Form;
};

TEST_F(UnboundDocument, SaveAsBindsItToTheFile)
{
    Dialogs->SaveAnswer = Dir + "gerettet";
    Form->SaveFileAs1Click();
    EXPECT_EQ(Dialogs->DialogFolder, Dir);
    EXPECT_EQ(Form->DataFileName(), Dir + "gerettet.thm");
    EXPECT_TRUE(QFileInfo::exists(Dir + "gerettet.thm"));
    // Save as writes the new file only; the unreadable file keeps its bytes.
    EXPECT_EQ(Contents(FileName), QByteArray("kaputt"));
    Form.reset();
    EXPECT_EQ(TFormManager::ReadOption(QStringLiteral("DataFile"), QString()), Dir + "gerettet.thm");
}

TEST_F(UnboundDocument, OpenAsksBeforeDroppingItsEntries)
{
    const QString Other = Dir + "other.thm";
    WriteSampleFile(Other);
    Dialogs->OpenAnswer = Other;
    // Opening would drop the unsaved entry, so the form asks first. "No" keeps the entry and
    // leaves the document unbound.
    Dialogs->AskAnswer = false;
    Form->OpenFile1Click();
    EXPECT_EQ(Dialogs->Questions.size(), 1);
    EXPECT_TRUE(Form->DataFileName().isEmpty());
    EXPECT_EQ(ThemeItems->Items.Count(), 1);

    Dialogs->AskAnswer = true;
    Form->OpenFile1Click();
    EXPECT_EQ(Form->DataFileName(), Other);
    EXPECT_EQ(ThemeItems->Items.Count(), 7);
    EXPECT_TRUE(Dialogs->Errors.isEmpty());
}

// ------------------------------------------------------------ menu

TEST_F(FileCommandsTest, MenuHoldsTheFileCommandsFirstAndEveryOtherCommandInOrder)
{
    QStringList Items;
    for (const QAction *Item : Form->PopupMenu1->actions())
        Items << (Item->isSeparator() ? "-" : Item->text() + "|" + Item->shortcut().toString());
    EXPECT_EQ(Items, QStringList({"Neue Datendatei...|Ctrl+N", "-", "Datendatei öffnen...|Ctrl+O", "-",
                                  "Datendatei speichern|Ctrl+S", "Datendatei speichern unter...|", "-",
                                  "Rückgängig|Ctrl+Z", "Wiederholen|Ctrl+Y", "-", "Ausschneiden|Ctrl+X",
                                  "Kopieren|Ctrl+C", "Einfügen|", "-", "Bild einfügen...|", "Tabelle einfügen...|",
                                  "-", "Drucken...|Ctrl+P", "-", "Suchen...|Ctrl+F", "Ersetzen...|Ctrl+R", "-",
                                  "Markieren...|Ctrl+M", "-", "Zeilenumbruch|", "-", "Nur lesen|", "-",
                                  "Todo suchen...|", "-", "Immer vorn|", "-", "Optionen...|", "-", "Info|"}));
}

TEST_F(FileCommandsTest, ShortcutsActWhileTheEntryListHasTheFocus)
{
    Form->activateWindow();
    // Key clicks reach the shortcuts only once the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    Form->ThemeList->setFocus();
    // New is cancelled, so only its one query is counted.
    Dialogs->InputAnswer.reset();
    QTest::keyClick(Form->ThemeList, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(Dialogs->InputQueries.size(), 1);

    Dialogs->OpenAnswer = Other;
    QTest::keyClick(Form->ThemeList, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(Form->DataFileName(), Other);

    AddMarkEntry();
    // Ctrl+S saves the file opened by Ctrl+O, so the mark shows in Other.
    QTest::keyClick(Form->ThemeList, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(HasMarkEntry(Other));
}

// ------------------------------------------------------------ the real dialogs

TEST(MessageBoxDialogs, InputBoxShowsCaptionAndPromptAndGivesTheAnswer)
{
    TMessageBoxDialogs Dialogs;
    // The script checks the dialog's caption, prompt and empty start text, then answers with
    // blanks at both ends, which come back unchanged.
    auto Script = WhenShown<QInputDialog>([](QInputDialog &Dialog) {
        EXPECT_EQ(Dialog.windowTitle(), "Eingabe");
        EXPECT_EQ(Dialog.labelText(), "Name der Datendatei:");
        EXPECT_TRUE(Dialog.textValue().isEmpty());
        Dialog.setTextValue(" Liste ");
        Dialog.accept();
    });
    QString Answer;
    EXPECT_TRUE(Dialogs.InputQuery(nullptr, "Eingabe", "Name der Datendatei:", Answer));
    EXPECT_EQ(Answer, " Liste ");

    // Assigning a new script replaces the previous one; a rejected box returns false and leaves
    // Answer as it was.
    Script = WhenShown<QInputDialog>([](QInputDialog &Dialog) { Dialog.reject(); });
    EXPECT_FALSE(Dialogs.InputQuery(nullptr, "Eingabe", "Name der Datendatei:", Answer));
    EXPECT_EQ(Answer, " Liste ");
}

TEST(MessageBoxDialogs, FileDialogsStartInTheFolderWithTheDataFileFilter)
{
    const QString Dir = TestEnv::NewDir() + "/";
    // A file to choose in the open dialog by typing its name.
    Plant(Dir + "alt.thm", QByteArray("x"));
    TMessageBoxDialogs Dialogs;
    const auto Check = [Dir](QFileDialog &Dialog) {
        // The appended "/" makes the comparison with Dir work, since Dir ends in the separator.
        EXPECT_EQ(Dialog.directory().absolutePath() + "/", Dir);
        EXPECT_EQ(Dialog.nameFilters(), QStringList({"Todo file (*.thm)"}));
    };

    auto Script = WhenShown<QFileDialog>([&](QFileDialog &Dialog) {
        Check(Dialog);
        EXPECT_EQ(Dialog.fileMode(), QFileDialog::ExistingFile);
        QTest::keyClicks(Dialog.focusWidget(), "alt.thm");
        static_cast<QDialog &>(Dialog).accept();
    });
    QString Chosen;
    EXPECT_TRUE(Dialogs.ExecuteOpenDialog(nullptr, Dir, Chosen));
    EXPECT_EQ(Chosen, Dir + "alt.thm");

    Script = WhenShown<QFileDialog>([&](QFileDialog &Dialog) {
        Check(Dialog);
        EXPECT_EQ(Dialog.selectedFiles().value(0), Dir + "todo.thm");
        // The save dialog keeps its own overwrite confirmation, which is why save as does not ask
        // again for a name chosen there.
        EXPECT_FALSE(Dialog.testOption(QFileDialog::DontConfirmOverwrite));
        static_cast<QDialog &>(Dialog).accept();
    });
    // Only the proposed file's name is used; the dialog shows it in Dir, not in "/anderswo".
    Chosen = "/anderswo/todo.thm";
    EXPECT_TRUE(Dialogs.ExecuteSaveDialog(nullptr, Dir, Chosen));
    EXPECT_EQ(Chosen, Dir + "todo.thm");

    Script = WhenShown<QFileDialog>([](QFileDialog &Dialog) { Dialog.reject(); });
    // A rejected dialog returns false and leaves Chosen unchanged.
    EXPECT_FALSE(Dialogs.ExecuteSaveDialog(nullptr, Dir, Chosen));
    EXPECT_EQ(Chosen, Dir + "todo.thm");
}

TEST(FileNames, ChangeFileExtLooksOnlyAtTheNamePart)
{
    // A dot in a folder name is no extension, only the last extension of the name is replaced, and
    // a name ending in the separator gains just ".thm".
    EXPECT_EQ(ChangeFileExt("/a.b/c", ".thm"), "/a.b/c.thm");
    EXPECT_EQ(ChangeFileExt("/a/c.txt", ".thm"), "/a/c.thm");
    EXPECT_EQ(ChangeFileExt("c.tar.gz", ".thm"), "c.tar.thm");
    EXPECT_EQ(ChangeFileExt("/a/", ".thm"), "/a/.thm");
    // An empty name passes here; empty answers are refused by the new-file command, as in the
    // "Empty" case.
    EXPECT_TRUE(IsValidFileName(""));
    // Each of these characters makes a name invalid; a failure prints the character's code.
    for (QChar C : QStringLiteral("\\/:*?\"<>|"))
        EXPECT_FALSE(IsValidFileName(QStringLiteral("a") + C)) << int(C.unicode());
}

}  // namespace
}  // namespace MainTest
