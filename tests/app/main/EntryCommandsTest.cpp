#include "MainTestSupport.h"

#include "app/attributes/EntryAttributes.h"
#include "app/dialogs/ColorPanel.h"
#include "app/dialogs/ThemeDialog.h"
#include "app/main/ListBox.h"
#include "app/main/ThemeLabel.h"
#include "common/WhenShown.h"
#include "data/DataFile.h"
#include "data/ThemeNamesModel.h"

#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include <functional>

namespace MainTest {
namespace {

// What the entry dialog shows or is given.
struct TEntryValues {
    QString Name;
    QString Theme;
    TColor Color = clWhite;

    // The defaulted comparison lets EXPECT_EQ compare whole dialog answers, and PrintTo below
    // prints them when such a comparison fails.
    bool operator==(const TEntryValues &) const = default;
};

void PrintTo(const TEntryValues &V, std::ostream *Os)
{
    *Os << '{' << V.Name.toStdString() << ", " << V.Theme.toStdString() << ", " << V.Color << '}';
}

void Click(QWidget *Widget)
{
    // A click at the widget's centre, as a user presses a button.
    QTest::mouseClick(Widget, Qt::LeftButton, Qt::NoModifier, Widget->rect().center());
}

void ClickRow(TCustomListBox *List, int Row)
{
    // Clicks the centre of row Row. The row must exist, since ItemRect of a missing row gives no
    // point inside the list.
    QTest::mouseClick(List->viewport(), Qt::LeftButton, Qt::NoModifier, List->ItemRect(Row).center());
}

QStringList Names(const TCustomListBox *List)
{
    return RowTexts(List);
}

class EntryCommandsTest : public MainFormTest {
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        // The sample file is written before the form is built, so the form loads it as its data.
        WriteSampleFile(FileName);
        Form = NewForm();
        Form->show();
    }

    void TearDown() override
    {
        // Answering is released before the base teardown, so the dialog script ends while the form
        // and the fixture still exist.
        Answering.reset();
        MainFormTest::TearDown();
    }

    // Answers the entry dialog that the next command opens: types Answer
    // and confirms, or cancels without one. Records its title and the
    // values it showed.
    void AnswerThemeForm(std::optional<TEntryValues> Answer)
    {
        // Each call replaces the previous script, so only the next dialog is answered. The lambda
        // copies Answer because it runs later, when the command opens the dialog.
        Answering = WhenShown<TThemeForm>([this, Answer](TThemeForm &Dialog) {
            ShownTitle = Dialog.windowTitle();
            // The values are recorded before anything is typed, so Shown holds what the dialog
            // offered.
            Shown = {Dialog.Edit1->text(), Dialog.ComboBox1->currentText(), Dialog.Panel1->Color()};
            if (!Answer) {
                // Button2 cancels the dialog, and the script returns without touching any field.
                Click(Dialog.Button2);
                return;
            }
            // The fields are cleared first because keyClicks appends to what is already there; an
            // edit dialog comes prefilled.
            Dialog.Edit1->clear();
            QTest::keyClicks(Dialog.Edit1, Answer->Name);
            Dialog.ComboBox1->setEditText(QString());
            QTest::keyClicks(Dialog.ComboBox1->lineEdit(), Answer->Theme);
            Dialog.Panel1->SetColor(Answer->Color);
            // Button1 confirms with the typed name, the typed theme and the set colour.
            Click(Dialog.Button1);
        });
    }

    // Selects the theme Theme and its entry Name as the user does.
    void Select(const QString &Theme, const QString &Name)
    {
        // The theme row is picked by its name in the theme view's rows. The entry row is found
        // afterwards, because clicking the theme refills the entry list.
        ClickRow(Form->ThemeView, Form->ThemeView->Rows().IndexOf(Theme));
        const int Row = RowTexts(Form->ThemeList).indexOf(Name);
        // A missing entry stops only this helper, and the calling test goes on with the failure
        // recorded.
        ASSERT_GE(Row, 0) << Name.toStdString();
        ClickRow(Form->ThemeList, Row);
    }

    TThemeItem *Entry(const QString &Name) const
    {
        // Returns the first entry with that name, or nullptr when none matches. Deleted entries
        // therefore show as nullptr.
        for (int Index = 0; Index < ThemeItems->Items.Count(); ++Index)
            if (ThemeItems->Items[Index]->Name() == Name)
                return ThemeItems->Items[Index];
        return nullptr;
    }

    // The theme row's count as the theme list draws it.
    int Count(const QString &Theme) const
    {
        const int Row = Form->ThemeView->Rows().IndexOf(Theme);
        // Row 0 is "Alle" and -1 means not found; both give 0, so only real theme rows report
        // their drawn count.
        return Row > 0 ? Form->ThemeView->model()->index(Row, 0).data(TThemeNamesModel::CountRole).toInt() : 0;
    }

    // Fails the test when the dialog never opened.
    std::unique_ptr<TDialogScript> Answering;
    std::unique_ptr<TMainForm> Form;
    QString ShownTitle;
    TEntryValues Shown;
};

TEST_F(EntryCommandsTest, AddToAnExistingThemeShowsThatThemeWithTheNewEntry)
{
    Select("Arbeit", "Server umziehen");
    int ListChanges = 0;
    // The counter counts every change notice of the list, and is checked at the end for the added
    // entry.
    ThemeItems->OnChange = [&ListChanges](TObject *) { ++ListChanges; };
    const int Loads = Editor->TextLoads;
    // The theme is typed in lower case, while the view selects "Privat", so an existing theme is
    // matched regardless of case.
    AnswerThemeForm(TEntryValues{"Angebot pruefen", "privat", 0x123456});
    Click(Form->AddSpeed);

    EXPECT_EQ(ShownTitle, "Todo - Hinzufügen");
    // An add dialog starts empty, with a white colour.
    EXPECT_EQ(Shown, (TEntryValues{"", "", clWhite}));
    EXPECT_EQ(ThemeItems->Items.Count(), 8);
    EXPECT_EQ(ThemeItems->Theme(), "privat");
    EXPECT_EQ(SelectedText(Form->ThemeView), "Privat");
    // The new entry comes last in the theme's list and becomes the selected row.
    EXPECT_EQ(Names(Form->ThemeList), QStringList({"Steuererklärung", "Zahnarzt", "Angebot pruefen"}));
    EXPECT_EQ(SelectedText(Form->ThemeList), "Angebot pruefen");
    EXPECT_EQ(Form->ThemeListTitlePanel->text(), "3 Todos");

    TThemeItem *Added = Entry("Angebot pruefen");
    ASSERT_NE(Added, nullptr);
    EXPECT_EQ(Added->Color(), 0x123456);
    // A new entry gets today as its in-date and no out-date or info (-1).
    EXPECT_EQ(Added->InDate(), Today());
    EXPECT_EQ(Added->OutDate(), -1);
    EXPECT_EQ(Added->Info(), -1);
    // The editor loads the new entry's empty body and is given the default attributes exactly
    // once, and the document list starts empty.
    EXPECT_GT(Editor->TextLoads, Loads);
    EXPECT_TRUE(Editor->Text.isEmpty());
    EXPECT_EQ(Editor->DefaultAttributesGiven, 1);
    EXPECT_EQ(Editor->Buttons[TEntryEditor::abInfo], -1);
    EXPECT_EQ(Editor->Buttons[TEntryEditor::abInDate], Today());
    EXPECT_TRUE(Form->TodoList->Rows().ToStringList().isEmpty());

    // The new entry reports its changes as the loaded ones do.
    ListChanges = 0;
    Added->SetRating(2);
    EXPECT_EQ(ListChanges, 1);
}

TEST_F(EntryCommandsTest, EditIntoANewThemeDropsTheOldOneWhenItIsEmpty)
{
    Select("Haus & Garten", "Rosen schneiden");
    AnswerThemeForm(TEntryValues{"Rosen duengen", "Garten", 0x00FF00});
    Click(Form->EditSpeed);

    EXPECT_EQ(ShownTitle, "Todo - Bearbeiten");
    // The edit dialog shows the selected entry's name, theme and colour.
    EXPECT_EQ(Shown, (TEntryValues{"Rosen schneiden", "Haus & Garten", 0x00A0A0}));
    // "Haus & Garten" had only this entry, so moving it to "Garten" drops the old theme from the
    // view and adds the new one in sorted place.
    EXPECT_EQ(Names(Form->ThemeView), QStringList({"Alle", "<B>Projekt", "Arbeit", "Garten", "Privat"}));
    EXPECT_EQ(SelectedText(Form->ThemeView), "Garten");
    EXPECT_EQ(Names(Form->ThemeList), QStringList({"Rosen duengen"}));
    EXPECT_EQ(Form->ThemeList->ItemIndex(), 0);
    const TThemeItem *Edited = Entry("Rosen duengen");
    ASSERT_NE(Edited, nullptr);
    EXPECT_EQ(Edited->Theme(), "Garten");
    EXPECT_EQ(Edited->Color(), 0x00FF00);
    // Editing changes the entry in place; the count stays at 7.
    EXPECT_EQ(ThemeItems->Items.Count(), 7);
}

TEST_F(EntryCommandsTest, EditFromSearchResultsLeavesThem)
{
    Select("Arbeit", "Urlaub einreichen");
    // The filter is switched to the search results after selecting, as after a search.
    ThemeItems->SetTheme(SearchResultTheme);
    AnswerThemeForm(TEntryValues{"Urlaub einreichen", "Arbeit", 0x00C000});
    Click(Form->EditSpeed);
    // After the edit the filter becomes the edited entry's theme, and the row stays selected.
    EXPECT_EQ(ThemeItems->Theme(), "Arbeit");
    EXPECT_EQ(SelectedText(Form->ThemeView), "Arbeit");
    EXPECT_EQ(SelectedText(Form->ThemeList), "Urlaub einreichen");
}

TEST_F(EntryCommandsTest, CopyByDoubleClickGetsAnIndependentBody)
{
    Select("Arbeit", "Urlaub einreichen");
    TThemeItem *Original = Entry("Urlaub einreichen");
    Original->SetRichText("{\\rtf1 Antrag bis Freitag}");
    // Flags set to 1 here must not carry over to the copy.
    Original->SetFlags(1);
    // A stored body comes back with a line break at its end.

    AnswerThemeForm(TEntryValues{"Urlaub im Herbst", "Arbeit", 0x0000FF});
    // Press and release, then the second press, reported as the double
    // click, and its release.
    const QPoint Point = Form->ThemeList->ItemRect(Form->ThemeList->ItemIndex()).center();
    QWidget *Rows = Form->ThemeList->viewport();
    QTest::mouseClick(Rows, Qt::LeftButton, Qt::NoModifier, Point);
    QTest::mouseDClick(Rows, Qt::LeftButton, Qt::NoModifier, Point);
    // The double click press alone opens nothing; the copy only starts on the release that
    // follows.
    EXPECT_TRUE(ShownTitle.isEmpty()) << "the copy waits for the release";
    QTest::mouseRelease(Rows, Qt::LeftButton, Qt::NoModifier, Point);

    EXPECT_EQ(ShownTitle, "Todo - Kopieren");
    // The copy dialog is prefilled from the original entry.
    EXPECT_EQ(Shown, (TEntryValues{"Urlaub einreichen", "Arbeit", 0x00C000}));
    EXPECT_EQ(ThemeItems->Items.Count(), 8);
    TThemeItem *Copy = Entry("Urlaub im Herbst");
    ASSERT_NE(Copy, nullptr);
    EXPECT_EQ(SelectedText(Form->ThemeList), "Urlaub im Herbst");
    EXPECT_EQ(Copy->Color(), 0x0000FF);
    // Attributes, dates and the document list come from the original, while the flags are reset to
    // 0.
    EXPECT_EQ(
        (std::vector<int>{Copy->Info(), Copy->State(), Copy->Priority(), Copy->Rating(), Copy->InDate(),
                          Copy->OutDate()}),
        (std::vector<int>{-1, 3, -1, 0, 45030, 45031}));
    EXPECT_EQ(Copy->Flags(), 0);
    EXPECT_EQ(Copy->List.ToStringList(), QStringList({"/tmp/a.pdf", "/tmp/b.pdf"}));
    EXPECT_EQ(Copy->RichText().trimmed(), "{\\rtf1 Antrag bis Freitag}");
    EXPECT_EQ(Editor->Text.trimmed(), "{\\rtf1 Antrag bis Freitag}");
    // The copy gets its own body file, so the check below can show that its edits leave the
    // original's body alone.
    EXPECT_NE(Copy->RichFile(), Original->RichFile());

    Form->EntryEditorChange(Copy, "{\\rtf1 Antrag abgegeben}");
    EXPECT_EQ(Copy->RichText().trimmed(), "{\\rtf1 Antrag abgegeben}");
    EXPECT_EQ(Original->RichText().trimmed(), "{\\rtf1 Antrag bis Freitag}");
    // The document lists are separate too: adding to the copy leaves the original with 2.
    Copy->List.Add("/tmp/c.pdf");
    EXPECT_EQ(Original->List.Count(), 2);
}

TEST_F(EntryCommandsTest, CancelledDialogsChangeNothing)
{
    Select("Privat", "Zahnarzt");
    // The file is saved first so that Before holds the bytes of the unchanged data.
    ASSERT_TRUE(Form->SaveDataFile());
    const QByteArray Before = Contents(FileName);
    // Add and edit are cancelled through their buttons, and the copy is cancelled by calling the
    // double click handler directly.
    for (QToolButton *Button : {Form->AddSpeed, Form->EditSpeed}) {
        AnswerThemeForm(std::nullopt);
        Click(Button);
    }
    AnswerThemeForm(std::nullopt);
    Form->ThemeListDblClick();

    EXPECT_EQ(ThemeItems->Items.Count(), 7);
    EXPECT_EQ(Entry("Zahnarzt")->Theme(), "Privat");
    EXPECT_EQ(ThemeItems->Theme(), "Privat");
    EXPECT_EQ(SelectedText(Form->ThemeList), "Zahnarzt");
    // Saving again after the three cancels must write the same bytes as before.
    ASSERT_TRUE(Form->SaveDataFile());
    EXPECT_EQ(Contents(FileName), Before);
}

// Deleting the entry Name of the theme Theme, answered with Yes: the row
// then selected, the theme filter, and the count the theme row draws.
struct TDeleteCase {
    const char *Title;
    const char16_t *Theme;
    const char16_t *Name;
    const char16_t *Selected;
    const char16_t *Filter;
    QStringList Rows;
};

// Each TDeleteCase runs as its own test, named by its Title.
class DeleteEntry : public EntryCommandsTest, public testing::WithParamInterface<TDeleteCase> {};

TEST_P(DeleteEntry, SelectsTheRowThatTakesItsPlace)
{
    const TDeleteCase &Case = GetParam();
    Select(QString::fromUtf16(Case.Theme), QString::fromUtf16(Case.Name));
    // The delete question is answered Yes.
    Dialogs->AskAnswer = true;
    Click(Form->DelSpeed);

    // Exactly one question is asked, and it quotes the entry's name.
    EXPECT_EQ(Dialogs->Questions, QStringList({"Todo '" + QString::fromUtf16(Case.Name) + "' wirklich löschen?"}));
    EXPECT_EQ(Entry(QString::fromUtf16(Case.Name)), nullptr);
    EXPECT_EQ(ThemeItems->Items.Count(), 6);
    EXPECT_EQ(Names(Form->ThemeList), Case.Rows);
    EXPECT_EQ(SelectedText(Form->ThemeList), QString::fromUtf16(Case.Selected));
    EXPECT_EQ(ThemeItems->Theme(), QString::fromUtf16(Case.Filter));
    // An empty filter is shown as the "Alle" row selected in the theme view.
    EXPECT_EQ(SelectedText(Form->ThemeView), ThemeItems->Theme().isEmpty() ? "Alle" : ThemeItems->Theme());
    const TThemeItem *Shown = Entry(QString::fromUtf16(Case.Selected));
    ASSERT_NE(Shown, nullptr);
    // The editor and the document list now show the newly selected entry.
    EXPECT_EQ(Editor->Buttons[TEntryEditor::abInDate], Shown->InDate());
    EXPECT_EQ(Form->TodoList->Rows().ToStringList(), Shown->List.ToStringList());
    // The four themes' drawn counts must add up to the 6 entries left, so each count is updated at
    // once.
    EXPECT_EQ(Count("Arbeit") + Count("Privat") + Count("Haus & Garten") + Count("<B>Projekt"), 6);
}

INSTANTIATE_TEST_SUITE_P(
    EntryCommands, DeleteEntry,
    testing::Values(
        TDeleteCase{"Middle", u"Arbeit", u"Server umziehen", u"Urlaub einreichen", u"Arbeit",
                    {"Bericht schreiben", "Urlaub einreichen"}},
        TDeleteCase{"Last", u"Arbeit", u"Urlaub einreichen", u"Server umziehen", u"Arbeit",
                    {"Bericht schreiben", "Server umziehen"}},
        TDeleteCase{"SecondLastOfTwo", u"Privat", u"Zahnarzt", u"Steuererklärung", u"Privat", {"Steuererklärung"}},
        TDeleteCase{"OnlyOneOfItsThemeFallsBackToAlle", u"Haus & Garten", u"Rosen schneiden", u"Tag <B>fett</B>",
                    u"",
                    {"Tag <B>fett</B>", "Bericht schreiben", "Server umziehen", "Urlaub einreichen",
                     "Steuererklärung", "Zahnarzt"}}),
    [](const testing::TestParamInfo<TDeleteCase> &Info) { return Info.param.Title; });

TEST_F(EntryCommandsTest, DeleteUpdatesTheThemeCountsAtOnce)
{
    // Deleting from the "Alle" view removes the emptied theme "Haus & Garten" from the view, while
    // "Alle" stays selected with the six remaining entries.
    Select("Alle", "Rosen schneiden");
    Click(Form->DelSpeed);
    EXPECT_EQ(Names(Form->ThemeView), QStringList({"Alle", "<B>Projekt", "Arbeit", "Privat"}));
    EXPECT_EQ(SelectedText(Form->ThemeView), "Alle");
    EXPECT_EQ(Form->ThemeList->Count(), 6);

    Select("Arbeit", "Bericht schreiben");
    Click(Form->DelSpeed);
    EXPECT_EQ(Count("Arbeit"), 2);
    // The label caption follows the deletion too, rebuilt with the new count.
    EXPECT_EQ(Form->ThemeLabel->Caption(), ThemeLabelCaption("Arbeit", 4));
}

TEST_F(EntryCommandsTest, AnsweringNoDeletesNothing)
{
    Select("Privat", "Zahnarzt");
    // The delete question is answered No.
    Dialogs->AskAnswer = false;
    Click(Form->DelSpeed);
    EXPECT_EQ(Dialogs->Questions.size(), 1);
    EXPECT_EQ(ThemeItems->Items.Count(), 7);
    EXPECT_EQ(SelectedText(Form->ThemeList), "Zahnarzt");
    EXPECT_EQ(Names(Form->ThemeList), QStringList({"Steuererklärung", "Zahnarzt"}));
}

TEST_F(EntryCommandsTest, DeletingTheLastEntryEmptiesTheEditorAndDocuments)
{
    const TThemeItem *Last = Entry("Urlaub einreichen");
    // Entries are removed from the back so that the indices still to visit stay valid, leaving
    // only "Urlaub einreichen".
    for (int Index = ThemeItems->Items.Count() - 1; Index >= 0; --Index)
        if (ThemeItems->Items[Index] != Last)
            ThemeItems->Items.Delete(Index);
    // The theme view click refills the entry list from the shortened data.
    Form->ThemeViewClick();
    ASSERT_EQ(Form->ThemeList->Count(), 1);
    ClickRow(Form->ThemeList, 0);
    ASSERT_EQ(Form->TodoList->Count(), 2);
    // A body text is set so the test can show that the deletion clears it.
    Editor->Text = "noch da";

    Click(Form->DelSpeed);
    EXPECT_EQ(ThemeItems->Items.Count(), 0);
    EXPECT_EQ(Form->ThemeList->ItemIndex(), -1);
    EXPECT_EQ(Names(Form->ThemeView), QStringList({"Alle"}));
    EXPECT_TRUE(Editor->Text.isEmpty());
    // All six attribute buttons go back to -1 (not set).
    for (int Kind = 0; Kind < 6; ++Kind)
        EXPECT_EQ(Editor->Buttons[Kind], -1) << Kind;
    EXPECT_TRUE(Form->TodoList->Rows().ToStringList().isEmpty());
    EXPECT_FALSE(Form->EditSpeed->isEnabled());
    EXPECT_FALSE(Form->DelSpeed->isEnabled());
    EXPECT_EQ(Form->ThemeListTitlePanel->text(), "0 Todos");
}

TEST_F(EntryCommandsTest, BodyEditsReachTheSelectedEntryAndTheFileOnlyOnSave)
{
    Select("Privat", "Zahnarzt");
    const QByteArray Before = Contents(FileName);
    // The change goes to the entry passed in; its neighbour in the same theme keeps an empty body.
    Form->EntryEditorChange(Entry("Zahnarzt"), "{\\rtf1 Termin am Montag}");
    EXPECT_EQ(Entry("Zahnarzt")->RichText().trimmed(), "{\\rtf1 Termin am Montag}");
    EXPECT_EQ(Entry("Steuererklärung")->RichText(), "");
    // The file is not written by the edit itself.
    EXPECT_EQ(Contents(FileName), Before);

    ASSERT_TRUE(Form->SaveDataFile());
    // The form is dropped and rebuilt so the body is read back from the saved file.
    Form.reset();
    Form = NewForm();
    Form->show();
    Select("Privat", "Zahnarzt");
    EXPECT_EQ(Editor->Text.trimmed(), "{\\rtf1 Termin am Montag}");
}

TEST_F(EntryCommandsTest, BodyEditWithoutSelectedEntryChangesNothing)
{
    Form.reset();
    // Without a file the new form has no entries and nothing selected.
    QFile::remove(FileName);
    Form = NewForm();
    ASSERT_EQ(Form->ThemeList->ItemIndex(), -1);
    // A body change with no entry is ignored and creates no entry.
    Form->EntryEditorChange(nullptr, "{\\rtf1 verloren}");
    EXPECT_EQ(ThemeItems->Items.Count(), 0);
}

TEST_F(EntryCommandsTest, UpAndDownButtonsStayHidden)
{
    EXPECT_FALSE(Form->UpSpeed->isVisible());
    EXPECT_FALSE(Form->DownSpeed->isVisible());
}

// Declared ahead because TChangeCase's functions take the fixture, which is defined after it.
class ChangesSavedTest;

// A change that the user makes to the entries, and what the data file
// holds once it has been saved.
struct TChangeCase {
    const char *Name;
    // Change acts on the form like a user. Check gets the contents read back from the file.
    std::function<void(ChangesSavedTest &)> Change;
    std::function<void(const TDataFileContents &)> Check;
};

void PrintTo(const TChangeCase &Case, std::ostream *Os)
{
    *Os << Case.Name;
}

// Every change of the entries reaches the data file on its own once the
// changes pause: read afresh from the disk, as the next start after a kill
// would read it, the file holds the change.
class ChangesSavedTest : public EntryCommandsTest, public testing::WithParamInterface<TChangeCase> {
protected:
    // The times are set in the constructor, before SetUp builds the form, so the form autosaves
    // with them. Pause, used by the test below, is the wait after a change.
    ChangesSavedTest() { AutoSaveTimes = {50, 1000, 50}; }

public:
    // Copies the selected entry by a double click on its row.
    void DoubleClickSelectedRow()
    {
        const QPoint Point = Form->ThemeList->ItemRect(Form->ThemeList->ItemIndex()).center();
        QWidget *Rows = Form->ThemeList->viewport();
        // Press and release, a second press reported as the double click, then its release, which
        // starts the copy.
        QTest::mouseClick(Rows, Qt::LeftButton, Qt::NoModifier, Point);
        QTest::mouseDClick(Rows, Qt::LeftButton, Qt::NoModifier, Point);
        QTest::mouseRelease(Rows, Qt::LeftButton, Qt::NoModifier, Point);
    }

    void ClickDocument(int Row)
    {
        QTest::mouseClick(Form->TodoList->viewport(), Qt::LeftButton, Qt::NoModifier,
                          Form->TodoList->ItemRect(Row).center());
    }

    void DropDocument(const QString &Path)
    {
        QMimeData Data;
        Data.setUrls({QUrl::fromLocalFile(Path)});
        // The enter event comes first, as in a real drag, so the list can accept the drag before
        // the drop arrives at the same point.
        QDragEnterEvent Enter(QPoint(5, 5), Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Form->TodoList->viewport(), &Enter);
        QDropEvent Drop(QPointF(5, 5), Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Form->TodoList->viewport(), &Drop);
    }

    using EntryCommandsTest::AnswerThemeForm;
    using EntryCommandsTest::Dir;
    using EntryCommandsTest::Form;
    using EntryCommandsTest::Select;
    using EntryCommandsTest::Dialogs;
};

// The entry named Name in Contents; null when there is none.
const TThemeItem *Stored(const TDataFileContents &Contents, const QString &Name)
{
    // Returns the first stored entry with that name, or nullptr when none matches.
    for (int Index = 0; Index < Contents.Items.Count(); ++Index)
        if (Contents.Items[Index]->Name() == Name)
            return Contents.Items[Index];
    return nullptr;
}

TEST_P(ChangesSavedTest, TheDataFileHoldsTheChangeAfterThePause)
{
    GetParam().Change(*this);
    // The test waits the pause first, then until the autosave reports nothing unsaved, and stops
    // if that never happens.
    QTest::qWait(AutoSaveTimes.Pause);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Form->AutoSave().Unsaved(); }));

    QFile File(FileName);
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    // A fresh QFile is opened read-only so that the check sees only what is on disk.
    GetParam().Check(ReadDataFile(File, FileName));
    // The autosave must have run without reporting any error.
    EXPECT_TRUE(Dialogs->Errors.isEmpty()) << Dialogs->Errors.join('\n').toStdString();
}

const TChangeCase ChangeCases[] = {
    {"EntryDeleted",
     [](ChangesSavedTest &T) {
         T.Select("Arbeit", "Server umziehen");
         Click(T.Form->DelSpeed);
     },
     [](const TDataFileContents &File) {
         EXPECT_EQ(File.Items.Count(), 6);
         EXPECT_EQ(Stored(File, "Server umziehen"), nullptr);
     }},
    {"LastEntryOfAThemeDeleted",
     [](ChangesSavedTest &T) {
         T.Select("Haus & Garten", "Rosen schneiden");
         Click(T.Form->DelSpeed);
     },
     [](const TDataFileContents &File) {
         EXPECT_EQ(File.Items.Count(), 6);
         EXPECT_EQ(Stored(File, "Rosen schneiden"), nullptr);
     }},
    {"EntryAdded",
     [](ChangesSavedTest &T) {
         // The theme "Privat" already exists, so the new entry joins it.
         T.AnswerThemeForm(TEntryValues{"Angebot pruefen", "Privat", 0x123456});
         Click(T.Form->AddSpeed);
     },
     [](const TDataFileContents &File) {
         EXPECT_EQ(File.Items.Count(), 8);
         const TThemeItem *Added = Stored(File, "Angebot pruefen");
         ASSERT_NE(Added, nullptr);
         EXPECT_EQ(Added->Theme(), "Privat");
         EXPECT_EQ(Added->Color(), 0x123456);
     }},
    {"EntryCopied",
     [](ChangesSavedTest &T) {
         T.Select("Arbeit", "Urlaub einreichen");
         T.AnswerThemeForm(TEntryValues{"Urlaub im Herbst", "Arbeit", 0x0000FF});
         T.DoubleClickSelectedRow();
     },
     [](const TDataFileContents &File) {
         EXPECT_EQ(File.Items.Count(), 8);
         const TThemeItem *Copy = Stored(File, "Urlaub im Herbst");
         ASSERT_NE(Copy, nullptr);
         // The copy keeps the original's out-date and documents, as the double click copy test
         // shows.
         EXPECT_EQ(Copy->OutDate(), 45031);
         EXPECT_EQ(Copy->List.ToStringList(), QStringList({"/tmp/a.pdf", "/tmp/b.pdf"}));
     }},
    {"ThemeRenamed",
     [](ChangesSavedTest &T) {
         T.Select("Arbeit", "Bericht schreiben");
         T.AnswerThemeForm(TEntryValues{"Bericht schreiben", "Buero", 0x4080FF});
         Click(T.Form->EditSpeed);
     },
     [](const TDataFileContents &File) {
         const TThemeItem *Edited = Stored(File, "Bericht schreiben");
         ASSERT_NE(Edited, nullptr);
         EXPECT_EQ(Edited->Theme(), "Buero");
     }},
    {"AttributeChanged",
     [](ChangesSavedTest &T) {
         T.Select("Privat", "Zahnarzt");
         // What the attribute panel does with a value picked for the
         // selected entry.
         SetEntryAttribute(*T.Form->SelectedEntry(), eaOutDate, 45100);
         SetEntryAttribute(*T.Form->SelectedEntry(), eaState, 3);
     },
     [](const TDataFileContents &File) {
         const TThemeItem *Changed = Stored(File, "Zahnarzt");
         ASSERT_NE(Changed, nullptr);
         EXPECT_EQ(Changed->OutDate(), 45100);
         EXPECT_EQ(Changed->State(), 3);
     }},
    {"DocumentDropped",
     [](ChangesSavedTest &T) {
         T.Select("Privat", "Zahnarzt");
         // A real file is placed in the test directory, then dropped on the document list of the
         // selected entry.
         Plant(T.Dir + "Termin.txt", "Montag\n");
         T.DropDocument(T.Dir + "Termin.txt");
     },
     [](const TDataFileContents &File) {
         const TThemeItem *Changed = Stored(File, "Zahnarzt");
         ASSERT_NE(Changed, nullptr);
         EXPECT_EQ(Changed->List.Count(), 1);
     }},
    {"DocumentMoved",
     [](ChangesSavedTest &T) {
         T.Select("Arbeit", "Urlaub einreichen");
         // Selecting the second document and pressing up swaps the two, so b comes before a.
         T.ClickDocument(1);
         Click(T.Form->FFUpSpeed);
     },
     [](const TDataFileContents &File) {
         const TThemeItem *Changed = Stored(File, "Urlaub einreichen");
         ASSERT_NE(Changed, nullptr);
         EXPECT_EQ(Changed->List.ToStringList(), QStringList({"/tmp/b.pdf", "/tmp/a.pdf"}));
     }},
    {"DocumentDeleted",
     [](ChangesSavedTest &T) {
         T.Select("Arbeit", "Urlaub einreichen");
         // Selecting the first document and deleting it leaves only b.
         T.ClickDocument(0);
         Click(T.Form->FFDelSpeed);
     },
     [](const TDataFileContents &File) {
         const TThemeItem *Changed = Stored(File, "Urlaub einreichen");
         ASSERT_NE(Changed, nullptr);
         EXPECT_EQ(Changed->List.ToStringList(), QStringList({"/tmp/b.pdf"}));
     }},
};

// Every change case runs as its own test, named by its Name.
INSTANTIATE_TEST_SUITE_P(EveryKind, ChangesSavedTest, testing::ValuesIn(ChangeCases),
                         [](const testing::TestParamInfo<TChangeCase> &Info) { return std::string(Info.param.Name); });

}  // namespace
}  // namespace MainTest
