/*
 * Drives TMainForm through the MainFormTest fixture on a data file, FileName, in a test folder.
 * Scripted dialogs record errors, questions and informations and answer from preset values; a fake
 * editor records what the form pushes into it. The tests cover a first start, theme filtering and
 * captions, which controls the selections enable, and damaged, replaced or locked data files. They
 * also cover saving at close after the folder is gone, including termination signals, paste
 * enabling, and options and splitter sizes that must survive a restart. Most tests write or plant
 * a file, create the form with NewForm, show it, act through clicks, keys or direct calls, then
 * inspect the form, Dialogs and the bytes on disk.
 */
#include "MainTestSupport.h"

#include "app/dialogs/OptionsDialog.h"
#include "app/main/ListBox.h"
#include "app/main/ThemeLabel.h"
#include "app/program/Startup.h"
#include "common/FullDisk.h"
#include "data/DataFields.h"
#include "data/DataFile.h"
#include "data/DataFileLock.h"
#include "data/DataStream.h"
#include "library/HyperLabel.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QSplitter>
#include <QTest>
#include <QToolButton>

#include <cstdio>

namespace MainTest {
namespace {

// The 16 bytes of an empty data file.
const QByteArray EmptyFile = QByteArray::fromHex("245d0700ffffffff0000000000000000");

// Builds the quoted, coloured markup that the theme label wraps around a theme name, so expected
// captions can be assembled from plain names.
QString Caption(const QString &Theme)
{
    return QStringLiteral("\"<C=$00DE975C>") + Theme + QStringLiteral("</C>\"");
}

// Clicks row Row of a list as the user does.
void ClickRow(TCustomListBox *List, int Row)
{
    // The click goes to the viewport at the row's centre, so the list's own mouse handling does
    // the selecting.
    QTest::mouseClick(List->viewport(), Qt::LeftButton, Qt::NoModifier, List->ItemRect(Row).center());
}

TEST_F(MainFormTest, FirstStartWithoutFileShowsAnEmptyDocumentAndWritesIt)
{
    // The fixture starts with no file at FileName.
    ASSERT_FALSE(QFileInfo::exists(FileName));
    auto Form = NewForm();
    Form->show();
    // Without a file only the "Alle" row exists, and it is selected.
    EXPECT_EQ(Form->ThemeView->Rows().ToStringList(), QStringList({"Alle"}));
    EXPECT_EQ(Form->ThemeView->ItemIndex(), 0);
    EXPECT_EQ(Form->ThemeLabel->Caption(), "<B>1 Thema - " + Caption("Alle") + " gewählt</B>");
    EXPECT_EQ(Form->ThemeListTitlePanel->text(), "0 Todos");
    EXPECT_EQ(Form->windowTitle(), "Plenvo 1.0 - todo.thm");
    EXPECT_EQ(Form->DataFileName(), FileName);
    EXPECT_FALSE(Form->ThemeList->isEnabled());
    EXPECT_FALSE(Form->EditSpeed->isEnabled());
    EXPECT_FALSE(Form->DelSpeed->isEnabled());
    EXPECT_FALSE(Form->FFAddSpeed->isEnabled());
    EXPECT_FALSE(Form->TodoList->isEnabled());
    EXPECT_FALSE(Editor->isEnabled());
    EXPECT_FALSE(Editor->ButtonsEnabled);
    // With no entry selected, each of the six editor buttons reads -1.
    for (int Kind = 0; Kind < 6; ++Kind)
        EXPECT_EQ(Editor->Buttons[Kind], -1) << Kind;
    // Showing the form does not write the file; the empty file appears only after the form is
    // closed and destroyed.
    EXPECT_FALSE(QFileInfo::exists(FileName));
    Form->close();
    Form.reset();
    EXPECT_EQ(Contents(FileName), EmptyFile);
    EXPECT_TRUE(Dialogs->Errors.isEmpty());
}

TEST_F(MainFormTest, TwoThemesCountThreeRowsAndClickingAThemeFiltersTheCards)
{
    WriteSampleFile(FileName);
    auto Form = NewForm();
    Form->show();
    // "Alle", "<B>Projekt", "Arbeit", "Haus & Garten", "Privat".
    EXPECT_EQ(Form->ThemeLabel->Caption(), "<B>5 Themen - " + Caption("Alle") + " gewählt</B>");
    EXPECT_EQ(Form->ThemeListTitlePanel->text(), "7 Todos");

    // Row 2 of the sample's theme rows is "Arbeit".
    ClickRow(Form->ThemeView, 2);
    EXPECT_EQ(ThemeItems->Theme(), "Arbeit");
    EXPECT_EQ(RowTexts(Form->ThemeList),
              QStringList({"Bericht schreiben", "Server umziehen", "Urlaub einreichen"}));
    // Filtering selects the first card of the filtered list.
    EXPECT_EQ(Form->ThemeList->ItemIndex(), 0);
    EXPECT_EQ(Form->ThemeLabel->Caption(), "<B>5 Themen - " + Caption("Arbeit") + " gewählt</B>");
    EXPECT_EQ(Form->ThemeListTitlePanel->text(), "3 Todos");
    // With a theme filter the Up button is off; it comes back once the unfiltered "Alle" row is
    // clicked.
    EXPECT_FALSE(Form->UpSpeed->isEnabled());
    EXPECT_EQ(Editor->Buttons[0], 2);
    EXPECT_EQ(Editor->Buttons[4], 45000);
    EXPECT_EQ(Editor->Buttons[5], 45010);

    ClickRow(Form->ThemeView, 0);
    // Row 0, "Alle", clears the filter to an empty theme and lists all 7 entries again.
    EXPECT_TRUE(ThemeItems->Theme().isEmpty());
    EXPECT_EQ(Form->ThemeList->Count(), 7);
    EXPECT_TRUE(Form->UpSpeed->isEnabled());
}

TEST_F(MainFormTest, OneThemeIsCountedInTheSingular)
{
    EXPECT_EQ(ThemeLabelCaption(QString(), 1), "<B>1 Thema - " + Caption("Alle") + " gewählt</B>");
    EXPECT_EQ(ThemeLabelCaption("Arbeit", 2), "<B>2 Themen - " + Caption("Arbeit") + " gewählt</B>");
    EXPECT_EQ(ThemeLabelCaption(SearchResultTheme, 4), "<B>Thema: " + Caption("Suche") + "</B>");
    EXPECT_EQ(TodoCountCaption(0), "0 Todos");
    EXPECT_EQ(TodoCountCaption(1), "1 Todo");
    EXPECT_EQ(TodoCountCaption(2), "2 Todos");
}

// The controls that follow the selections, by the selected entry (S) and
// the selected document (D).
struct TEnabledCase {
    // Also serves as the test's name suffix, through the name generator of the instantiation.
    const char *Name;
    bool WithEntries;
    bool SelectDocument;
    bool S;
    bool D;
};

class EnabledStates : public MainFormTest, public testing::WithParamInterface<TEnabledCase> {};

TEST_P(EnabledStates, FollowTheSelections)
{
    const TEnabledCase &Case = GetParam();
    // Without this the form starts on no file, so no entry can be selected.
    if (Case.WithEntries)
        WriteSampleFile(FileName, 1);
    auto Form = NewForm();
    Form->show();
    // Clicking the first document row is what makes D true.
    if (Case.SelectDocument) {
        ASSERT_GT(Form->TodoList->Count(), 0);
        ClickRow(Form->TodoList, 0);
    }
    EXPECT_EQ(Form->ThemeList->isEnabled(), Case.S);
    EXPECT_EQ(Form->EditSpeed->isEnabled(), Case.S);
    EXPECT_EQ(Form->DelSpeed->isEnabled(), Case.S);
    EXPECT_EQ(Form->UpSpeed->isEnabled(), Case.S);
    EXPECT_EQ(Form->DownSpeed->isEnabled(), Case.S);
    EXPECT_EQ(Form->TodoList->isEnabled(), Case.S);
    EXPECT_EQ(Editor->ButtonsEnabled, Case.S);
    EXPECT_EQ(Editor->isEnabled(), Case.S);
    EXPECT_EQ(Form->FFAddSpeed->isEnabled(), Case.S);
    // The document buttons follow D alone; the check names the failing button by its object name.
    for (QToolButton *Button : {Form->FFEditSpeed, Form->FFDelSpeed, Form->FFUpSpeed, Form->FFDownSpeed})
        EXPECT_EQ(Button->isEnabled(), Case.D) << Button->objectName().toStdString();
    // Adding an entry stays possible in every case.
    EXPECT_TRUE(Form->AddSpeed->isEnabled());
}

// Three cases: no entry turns everything off; an entry without a selected document turns on only
// the S controls; an entry with a document turns on all of them.
INSTANTIATE_TEST_SUITE_P(MainForm, EnabledStates,
                         testing::Values(TEnabledCase{"NoEntry", false, false, false, false},
                                         TEnabledCase{"Entry", true, false, true, false},
                                         TEnabledCase{"EntryAndDocument", true, true, true, true}),
                         [](const testing::TestParamInfo<TEnabledCase> &Info) { return Info.param.Name; });

TEST_F(MainFormTest, ClickingAnEntryShowsItsAttributesBodyAndDocuments)
{
    WriteSampleFile(FileName);
    auto Form = NewForm();
    Form->show();
    // Preview is checked before the click, to show that selecting an entry turns it off again.
    Form->FFPreviewSpeed->setChecked(true);
    // "Urlaub einreichen": no info, done, no priority, very good.
    ClickRow(Form->ThemeList, 3);
    EXPECT_EQ(Form->ThemeList->ItemIndex(), 3);
    // -1 sits at the kinds that the comment above lists as absent for this entry.
    const int Expected[6] = {-1, 3, -1, 0, 45030, 45031};
    for (int Kind = 0; Kind < 6; ++Kind)
        EXPECT_EQ(Editor->Buttons[Kind], Expected[Kind]) << Kind;
    EXPECT_EQ(Form->TodoList->Rows().ToStringList(), QStringList({"/tmp/a.pdf", "/tmp/b.pdf"}));
    EXPECT_FALSE(Form->FFPreviewSpeed->isChecked());
    EXPECT_FALSE(Form->FFEditSpeed->isEnabled());

    // The Down key selects row 4, and the editor's first button follows the new entry.
    QTest::keyClick(Form->ThemeList, Qt::Key_Down);
    EXPECT_EQ(Form->ThemeList->ItemIndex(), 4);
    EXPECT_EQ(Editor->Buttons[0], 0);
}

TEST_F(MainFormTest, InvalidStoredRowSelectsTheFirstEntry)
{
    WriteSampleFile(FileName);
    QByteArray Bytes = Contents(FileName);
    // The selected row follows the magic number.
    Bytes.replace(4, 4, QByteArray::fromHex("63000000"));
    // Plant writes the altered bytes as they stand, so the form reads a stored row index outside
    // the entry list.
    Plant(FileName, Bytes);
    auto Form = NewForm();
    Form->show();
    // An out-of-range stored row falls back to the first entry, which stays selectable.
    EXPECT_EQ(Form->ThemeList->ItemIndex(), 0);
    EXPECT_TRUE(Form->ThemeList->isEnabled());
    EXPECT_EQ(Editor->Buttons[4], 45060);
}

TEST_F(MainFormTest, StoredFilterOfAVanishedThemeListsAllThemes)
{
    // The third argument stores a filter theme that no entry has, so the form must fall back to
    // "Alle".
    WriteSampleFile(FileName, 0, "Verschwunden");
    auto Form = NewForm();
    EXPECT_EQ(Form->ThemeView->ItemIndex(), 0);
    EXPECT_TRUE(ThemeItems->Theme().isEmpty());
    EXPECT_EQ(Form->ThemeList->Count(), 7);
    EXPECT_EQ(Form->ThemeList->ItemIndex(), 0);
}

TEST_F(MainFormTest, DamagedDataFileStaysUntouchedAndKeepsItsPlace)
{
    const QByteArray Damaged = QByteArray("Keine Datendatei, nur Text.");
    Plant(FileName, Damaged);
    auto Form = NewForm();
    Form->show();
    // The error is not raised while the form is built or shown, only once queued events run.
    EXPECT_TRUE(Dialogs->Errors.isEmpty());
    QCoreApplication::processEvents();
    ASSERT_EQ(Dialogs->Errors.size(), 1);
    EXPECT_TRUE(Dialogs->Errors[0].contains("todo.thm"));
    // No file is bound, so the title drops the file name and only the empty "Alle" list is shown.
    EXPECT_TRUE(Form->DataFileName().isEmpty());
    EXPECT_EQ(Form->windowTitle(), "Plenvo 1.0");
    EXPECT_EQ(Form->ThemeView->Rows().ToStringList(), QStringList({"Alle"}));

    // With no bound file, Ctrl+S reports a second error instead of writing.
    QTest::keyClick(Form.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Dialogs->Errors.size(), 2);
    EXPECT_TRUE(Form->close());
    Form.reset();

    // The damaged bytes are untouched and no backup exists, while the DataFile option still names
    // the file, so the next start tries it again.
    EXPECT_EQ(Contents(FileName), Damaged);
    EXPECT_FALSE(QFileInfo::exists(TThemeItems::BackupFileName(FileName)));
    EXPECT_EQ(TFormManager::ReadOption(QStringLiteral("DataFile"), QString()), FileName);

    // Repaired, it opens at the next start.
    WriteSampleFile(FileName);
    Dialogs->Errors.clear();
    Form = NewForm();
    EXPECT_EQ(Form->DataFileName(), FileName);
    EXPECT_EQ(Form->ThemeList->Count(), 7);
    EXPECT_TRUE(Dialogs->Errors.isEmpty());
}

TEST_F(MainFormTest, UnboundDocumentWithEntriesAsksBeforeClosing)
{
    // The unreadable file leaves the form unbound; the entry added below makes closing ask before
    // the entries are lost.
    Plant(FileName, QByteArray("kaputt"));
    auto Form = NewForm();
    Form->show();
    ThemeItems->Items.Add(std::make_unique<TThemeItem>());
    Dialogs->AskAnswer = false;
    // A "no" answer keeps the window open after exactly one question.
    EXPECT_FALSE(Form->close());
    EXPECT_EQ(Dialogs->Questions.size(), 1);
    Dialogs->AskAnswer = true;
    EXPECT_TRUE(Form->close());
    Form.reset();
    // Even a confirmed close must not write over the unreadable file.
    EXPECT_EQ(Contents(FileName), QByteArray("kaputt"));
}

TEST_F(MainFormTest, CtrlSAfterSwitchingFilesWritesThatFile)
{
    auto Form = NewForm();
    Form->show();
    const QString Other = Dir + "other.thm";
    WriteSampleFile(Other);
    // With the backup removed, its presence after Ctrl+S proves that the save went to Other, and
    // FileName is never created.
    QFile::remove(TThemeItems::BackupFileName(Other));
    ASSERT_TRUE(Form->OpenDataFile(Other));
    EXPECT_EQ(Form->windowTitle(), "Plenvo 1.0 - other.thm");

    QTest::keyClick(Form->ThemeList, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(QFileInfo::exists(TThemeItems::BackupFileName(Other)));
    EXPECT_FALSE(QFileInfo::exists(FileName));
    EXPECT_TRUE(Dialogs->Errors.isEmpty());
}

TEST_F(MainFormTest, OpeningADamagedFileKeepsTheOpenOne)
{
    WriteSampleFile(FileName);
    auto Form = NewForm();
    const QString Damaged = Dir + "damaged.thm";
    // Seven bytes, fewer than the sixteen of an empty data file, so the open fails and the current
    // file stays bound.
    Plant(Damaged, QByteArray::fromHex("245d0700000000"));
    EXPECT_FALSE(Form->OpenDataFile(Damaged));
    EXPECT_EQ(Dialogs->Errors.size(), 1);
    EXPECT_EQ(Form->DataFileName(), FileName);
    EXPECT_EQ(Form->ThemeList->Count(), 7);
}

// The save at closing fails while the data file's folder is gone.
class SaveAtClose : public MainFormTest {
protected:
    // The DataFile option points into a subfolder before the form is built, and the folder is
    // deleted after show, so any save at close fails.
    void SetUp() override
    {
        MainFormTest::SetUp();
        Folder = Dir + "folder/";
        ASSERT_TRUE(QDir().mkpath(Folder));
        FileName = Folder + "todo.thm";
        TFormManager::WriteOption(QStringLiteral("DataFile"), FileName);
        Form = NewForm();
        Form->show();
        ASSERT_TRUE(QDir(Folder).removeRecursively());
    }

    QString Folder;
    std::unique_ptr<TMainForm> Form;
};

TEST_F(SaveAtClose, KeepOpenLeavesTheWindowOpen)
{
    // SaveFailedAnswers answers the save-failed question in order, one answer per failure.
    Dialogs->SaveFailedAnswers = {TMainDialogs::sfKeepOpen};
    EXPECT_FALSE(Form->close());
    EXPECT_TRUE(Form->isVisible());
    EXPECT_EQ(Dialogs->Errors.size(), 1);
}

TEST_F(SaveAtClose, RetryWritesTheFileOnceItCanBeWritten)
{
    // Two retries: the second failure recreates the folder, so the third attempt succeeds and
    // close goes ahead.
    Dialogs->SaveFailedAnswers = {TMainDialogs::sfRetry, TMainDialogs::sfRetry};
    int Failures = 0;
    Dialogs->OnSaveFailed = [&] {
        if (++Failures == 2)
            QDir().mkpath(Folder);
    };
    EXPECT_TRUE(Form->close());
    EXPECT_EQ(Failures, 2);
    EXPECT_EQ(Contents(FileName), EmptyFile);
    // The window saved when it closed; going away does not save again.
    QFile::remove(FileName);
    // Since the file was removed after close, its absence after destruction shows that destruction
    // does not save again.
    Form.reset();
    EXPECT_FALSE(QFileInfo::exists(FileName));
}

TEST_F(SaveAtClose, CloseWithoutSavingCloses)
{
    Dialogs->SaveFailedAnswers = {TMainDialogs::sfCloseWithoutSaving};
    EXPECT_TRUE(Form->close());
    Form.reset();
    EXPECT_EQ(Dialogs->Errors.size(), 1);
    // The window closes with one error and no file, because the folder is still gone.
    EXPECT_FALSE(QFileInfo::exists(FileName));
}

// The names of the entries in FileName and whether one of their bodies holds
// Word; read apart from the open data file.
std::pair<QStringList, bool> EntriesIn(const QString &FileName, const QString &Word)
{
    QFile File(FileName);
    // An unreadable file gives an empty list and false.
    if (!File.open(QIODevice::ReadOnly))
        return {};
    // The entries are read first; a second reader on the same file then seeks to each entry's
    // Position to read its body. Found stops testing once one body holds Word.
    const TDataFileContents Read = ReadDataFile(File, FileName);
    TDataReader Bodies(File, FileName);
    QStringList Names;
    bool Found = false;
    for (int Index = 0; Index < Read.Items.Count(); ++Index) {
        Names << Read.Items[Index]->Name();
        Bodies.Seek(Read.Items[Index]->Position());
        Found = Found || ReadStreamString(Bodies).contains(Word);
    }
    return {Names, Found};
}

// One scenario of a termination signal during a failing save at close.
struct TSignalCase {
    const char *Name;
    // The window is closed by the user (else by a signal).
    bool ClosedByUser;
    // The data file's folder is back when the signal comes.
    bool FolderBack;
    // The file expected to hold the entry.
    QString Holder;
    // Times the save failure was asked about.
    int Questions;
};

// A termination signal while the window goes and the save fails: what was
// typed ends up in the data file or, where it still cannot be written, in a
// file that the next start names.
TEST_F(SaveAtClose, ATerminationSignalLosesNothingTyped)
{
    // Where the entries are expected when even the retried save cannot reach FileName.
    const QString Kept = DataDir + "todo (nicht gespeichert).thm";
    const TSignalCase Cases[] = {
        {"signal at the question, folder back", true, true, FileName, 1},
        {"signal at the question, still failing", true, false, Kept, 1},
        {"signal closes, failing", false, false, Kept, 0},
    };
    for (const TSignalCase &Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // Each case starts from fresh dialogs, a recreated folder and a new form, then deletes the
        // folder again so the first save fails.
        Form.reset();
        Dialogs = std::make_shared<TScriptedDialogs>();
        QDir().mkpath(Folder);
        Form = NewForm();
        Form->show();
        ASSERT_TRUE(QDir(Folder).removeRecursively());
        TThemeItem *Entry = ThemeItems->AddItem(QStringLiteral("Bericht"), QStringLiteral("Arbeit"), clWhite);
        // The body carries the marker word that EntriesIn looks for.
        Form->EntryEditorChange(Entry, QStringLiteral("{\\rtf1 Text VOLLFUENF}"));
        // The question cancelled by the signal answers as Escape does.
        Dialogs->SaveFailedAnswers = {TMainDialogs::sfKeepOpen};
        // The signal arrives while the save-failed question is open; in the first case the folder
        // is back by then, so the save lands in FileName.
        Dialogs->OnSaveFailed = [&] {
            if (Case.FolderBack)
                QDir().mkpath(Folder);
            Form->Terminate();
        };
        // A close by the user asks the question first, whereas a direct Terminate saves without
        // asking.
        if (Case.ClosedByUser)
            EXPECT_TRUE(Form->close());
        else
            Form->Terminate();
        EXPECT_FALSE(Form->isVisible());
        Form.reset();
        // One question when the user closed and none when the signal closed the window, as counted
        // in Questions.
        EXPECT_EQ(Dialogs->Errors.size(), Case.Questions);
        EXPECT_EQ(EntriesIn(Case.Holder, "VOLLFUENF"), std::make_pair(QStringList({"Bericht"}), true));

        // The next start names the file that holds the entries.
        Dialogs = std::make_shared<TScriptedDialogs>();
        Form = NewForm();
        Form->show();
        QCoreApplication::processEvents();
        // The next start gives an information naming Kept only when the entries went there.
        ASSERT_EQ(Dialogs->Informations.size(), Case.Holder == Kept ? 1 : 0);
        if (Case.Holder == Kept) {
            EXPECT_TRUE(Dialogs->Informations[0].contains(Kept)) << Dialogs->Informations[0].toStdString();
        }
        Form.reset();
        // Both files are removed so the next case starts without them.
        QFile::remove(Kept);
        QFile::remove(FileName);
    }
}

TEST_F(SaveAtClose, ATerminationSignalLeavesTheWindowOpenWhereNothingCanBeWritten)
{
    TThemeItem *Entry = ThemeItems->AddItem(QStringLiteral("Bericht"), QStringLiteral("Arbeit"), clWhite);
    Form->EntryEditorChange(Entry, QStringLiteral("{\\rtf1 Text VOLLFUENF}"));
    const QString OldHome = qEnvironmentVariable("HOME");
    // With HOME pointing at a missing folder and TFullDisk alive during Terminate, neither the
    // data file nor a fallback copy can be written, so the window must stay open.
    qputenv("HOME", QFile::encodeName(Dir + "kein Ordner"));
    {
        TFullDisk Full;
        Dialogs->SaveFailedAnswers = {TMainDialogs::sfKeepOpen};
        Form->Terminate();
    }
    // HOME is restored before the checks so later writes use the real home again.
    qputenv("HOME", QFile::encodeName(OldHome));
    EXPECT_TRUE(Form->isVisible());
    ASSERT_EQ(Dialogs->Errors.size(), 1);
    EXPECT_TRUE(Dialogs->Errors[0].contains("Auch eine Kopie")) << Dialogs->Errors[0].toStdString();
    // No fallback copy may be left in DataDir.
    EXPECT_EQ(QDir(DataDir).entryList({"*.thm"}, QDir::Files), QStringList());
    // Once there is room, the next close saves.
    QDir().mkpath(Folder);
    // The folder is back, so this close saves the typed entry into FileName.
    EXPECT_TRUE(Form->close());
    EXPECT_EQ(EntriesIn(FileName, "VOLLFUENF"), std::make_pair(QStringList({"Bericht"}), true));
}

TEST_F(MainFormTest, SavingOverAFileThatAnotherProgramReplacedKeepsItAndSaysSo)
{
    WriteSampleFile(FileName);
    auto Form = NewForm();
    Plant(Dir + "restored.thm", EmptyFile);
    // The rename swaps the file behind the form's back, as another program would.
    ASSERT_EQ(std::rename(QFile::encodeName(Dir + "restored.thm").constData(), QFile::encodeName(FileName).constData()),
              0);
    QTest::keyClick(Form->ThemeList, Qt::Key_S, Qt::ControlModifier);
    const QString Kept = Dir + "todo (extern geändert).thm";
    // The replacing file's bytes are kept beside it under Kept, while FileName now holds the
    // form's 7 entries.
    EXPECT_EQ(Contents(Kept), EmptyFile);
    // Only the entry count matters here; the word argument is not checked.
    EXPECT_EQ(EntriesIn(FileName, "x").first.size(), 7);
    ASSERT_EQ(Dialogs->Informations.size(), 1);
    EXPECT_TRUE(Dialogs->Informations[0].contains(Kept)) << Dialogs->Informations[0].toStdString();
    // Its own file it saves again without a word.
    QTest::keyClick(Form->ThemeList, Qt::Key_S, Qt::ControlModifier);
    // The second save finds its own file in place, so no further information is given.
    EXPECT_EQ(Dialogs->Informations.size(), 1);
    EXPECT_TRUE(Dialogs->Errors.isEmpty());
}

TEST_F(MainFormTest, ADataFileOpenInAnotherSessionIsLeftAlone)
{
    WriteSampleFile(FileName);
    const QByteArray Before = Contents(FileName);
    // The lock held by the test stands in for another session that has the file open.
    TDataFileLock OtherSession(FileName);
    ASSERT_TRUE(OtherSession.TryLock());
    auto Form = NewForm();
    Form->show();
    QCoreApplication::processEvents();
    ASSERT_EQ(Dialogs->Errors.size(), 1);
    EXPECT_TRUE(Dialogs->Errors[0].contains("in einer anderen Plenvo-Sitzung geöffnet"))
        << Dialogs->Errors[0].toStdString();
    EXPECT_TRUE(Form->DataFileName().isEmpty());
    // The key goes to the focused widget when there is one, else to the form.
    QTest::keyClick(Form->focusWidget() ? Form->focusWidget() : Form.get(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(Dialogs->Errors.size(), 2) << "Ctrl+S says why nothing is saved";
    EXPECT_TRUE(Dialogs->Errors[1].contains("\"Datendatei speichern unter...\"")) << Dialogs->Errors[1].toStdString();
    Dialogs->Errors.removeLast();

    const QString Mine = Dir + "mine.thm";
    WriteSampleFile(Mine);
    ASSERT_TRUE(Form->OpenDataFile(Mine));
    // Opening the locked file fails, adds an error and keeps Mine bound.
    EXPECT_FALSE(Form->OpenDataFile(FileName));
    EXPECT_EQ(Dialogs->Errors.size(), 2);
    EXPECT_EQ(Form->DataFileName(), Mine);
    Dialogs->SaveAnswer = FileName;
    // Save As onto the locked file is refused as well, with a third error, and Mine stays bound.
    Form->SaveFileAs1Click();
    EXPECT_EQ(Dialogs->Errors.size(), 3);
    EXPECT_EQ(Form->DataFileName(), Mine);
    EXPECT_TRUE(Form->close());
    Form.reset();
    // The locked file's bytes are the same as before the form ran.
    EXPECT_EQ(Contents(FileName), Before);
}

TEST_F(MainFormTest, TheOpenDataFileIsLockedUntilAnotherIsOpened)
{
    WriteSampleFile(FileName);
    const QString Other = Dir + "other.thm";
    WriteSampleFile(Other);
    auto Form = NewForm();
    // The form holds the lock on its open file, so a second lock object cannot take it.
    EXPECT_FALSE(TDataFileLock(FileName).TryLock());
    ASSERT_TRUE(Form->OpenDataFile(Other));
    EXPECT_TRUE(TDataFileLock(FileName).TryLock());
    EXPECT_FALSE(TDataFileLock(Other).TryLock());
    // Reopening the file it already holds succeeds, because its own lock does not count against
    // it.
    EXPECT_TRUE(Form->OpenDataFile(Other)) << "its own lock does not keep it out";
    Form.reset();
    // Destroying the form releases the lock.
    EXPECT_TRUE(TDataFileLock(Other).TryLock());
    EXPECT_TRUE(Dialogs->Errors.isEmpty());
}

TEST_F(MainFormTest, ClipboardEnablesPasteOnlyWithASelectedEntry)
{
    auto Form = NewForm();
    Form->show();
    QGuiApplication::clipboard()->setText("ohne Todo");
    // With no entry selected, even text on the clipboard leaves paste off.
    EXPECT_FALSE(Editor->PasteEnabled);
    Form.reset();

    WriteSampleFile(FileName);
    Form = NewForm();
    Form->show();
    QGuiApplication::clipboard()->setText("mit Todo");
    EXPECT_TRUE(Editor->PasteEnabled);
    // An image on the clipboard enables paste as well, while an empty clipboard disables it.
    QGuiApplication::clipboard()->setImage(QImage(4, 4, QImage::Format_RGB32));
    EXPECT_TRUE(Editor->PasteEnabled);
    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(Editor->PasteEnabled);
}

TEST_F(MainFormTest, OptionsAndSplitterSizesSurviveARestart)
{
    // The options are set before the first form, changed before close so that close stores them,
    // and reset before the second form, so reading them back proves they were stored.
    TodoListSingleLine = false;
    EditFontSize = 10;
    // The factory records the fake editor the form creates, so the fixture's Editor points at this
    // form's editor.
    auto Form = CreateMainForm({Dialogs, [this](QWidget *Parent) {
                                    Editor = new TFakeEditor(Parent);
                                    return Editor;
                                }});
    // Within the offscreen screen (800 wide): a larger placement is kept to it.
    Form->setGeometry(40, 50, 760, 700);
    Form->show();
    Form->Splitter1->setSizes({250, 750});
    Form->Splitter4->setSizes({120, 400});
    Form->Splitter2->setSizes({400, 150});
    Editor->Wrap = false;
    Editor->AttributeWidth = 150;
    // Panel sizes are taken after show, once the splitters have applied their sizes.
    const int Left = Form->Panel1->width();
    const int Top = Form->ThemeView->height();
    const int Bottom = Form->Panel4->height();
    TodoListSingleLine = true;
    EditFontSize = 14;
    EXPECT_TRUE(Form->close());
    // FinishMainForm ends the first form before the second is created from the stored options.
    FinishMainForm(std::move(Form));

    TodoListSingleLine = false;
    EditFontSize = 10;
    Form = CreateMainForm({Dialogs, [this](QWidget *Parent) {
                               Editor = new TFakeEditor(Parent);
                               return Editor;
                           }});
    EXPECT_TRUE(TodoListSingleLine);
    EXPECT_EQ(EditFontSize, 14);
    EXPECT_EQ(Form->geometry(), QRect(40, 50, 760, 700));
    EXPECT_FALSE(Editor->Wrap);
    EXPECT_EQ(Editor->AttributeWidth, 150);
    Form->show();
    EXPECT_EQ(Form->Panel1->width(), Left);
    EXPECT_EQ(Form->ThemeView->height(), Top);
    EXPECT_EQ(Form->Panel4->height(), Bottom);
    // A single-line row is one font line plus 4 pixels.
    const int LineHeight = QFontMetrics(Form->ThemeList->font()).height() + 4;
    EXPECT_EQ(Form->ThemeList->ItemHeight(), LineHeight);
}

TEST_F(MainFormTest, OptionsDialogOkSetsTheEntryRowHeight)
{
    TodoListSingleLine = false;
    WriteSampleFile(FileName);
    auto Form = NewForm();
    Form->show();
    const int LineHeight = QFontMetrics(Form->ThemeList->font()).height() + 4;
    // With multi-line rows, each card is three line heights tall.
    EXPECT_EQ(Form->ThemeList->ItemRect(0).height(), 3 * LineHeight);

    Dialogs->OnOptions = [] {
        TodoListSingleLine = true;
        return true;
    };
    // The options dialog returns true, as its OK does, so the new single-line setting is applied
    // and row 1 moves up to one line height.
    Form->Options1Click();
    EXPECT_EQ(Form->ThemeList->ItemRect(0).height(), LineHeight);
    EXPECT_EQ(Form->ThemeList->ItemRect(1).top(), LineHeight);

    Dialogs->OnOptions = [] {
        TodoListSingleLine = false;
        return false;
    };
    // Returning false acts as a cancel: the row height stays, even though the global was changed.
    Form->Options1Click();
    EXPECT_EQ(Form->ThemeList->ItemRect(0).height(), LineHeight);
}

TEST_F(MainFormTest, VersionLabelNamesTheProgramVersion)
{
    auto Form = NewForm();
    EXPECT_TRUE(Form->TodoVersionLabel->text().startsWith("Version: "));
    // The version label shows text, while the hyperlink label stays hidden.
    EXPECT_FALSE(Form->HyperLabel1->isVisible());
}

}  // namespace
}  // namespace MainTest
