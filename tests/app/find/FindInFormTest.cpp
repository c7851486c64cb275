/*
 * Drives the dialog that searches all entries with real mouse and keyboard input, over three
 * entries that every test sets up in German with the stored options cleared. The tests check that
 * OK needs a non-blank text or an attribute filter, that filters are picked from popup lists or
 * the calendar and cleared again, and that OK or Enter searches and keeps the text, switches,
 * logic and filter values as options and adds the text to a history file, while Cancel keeps only
 * the text. A stored logic of 0 finds entries meeting any criterion, 1 those meeting all.
 */
#define QTEST_QPA_MOUSE_HANDLING

#include "app/find/FindInForm.h"

#include "app/attributes/AttributePanel.h"
#include "app/attributes/DatePopupState.h"
#include "app/attributes/EntryAttributes.h"
#include "app/attributes/MonthCalendar.h"
#include "common/TestEnv.h"
#include "common/TestFiles.h"
#include "common/WhenShown.h"
#include "data/BodyTextCache.h"
#include "data/ProgramState.h"
#include "data/ThemeItems.h"
#include "library/FormManager.h"
#include "library/GraphicButton.h"
#include "library/LanguageManager.h"
#include "library/PopupControl.h"
#include "library/PopupHintControl.h"
#include "platform/core/Registry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Lets gtest print a QString in a failed expectation as quoted text; it stands at global scope,
// where lookup by QString's namespace finds it.
inline void PrintTo(const QString &S, std::ostream *Os)
{
    *Os << '"' << S.toStdString() << '"';
}

namespace {

// 15 March 2023 as a day number.
constexpr int March15 = 45000;

// A data folder, empty options and a few entries for every test.
class FindInFormTest : public testing::Test {
protected:
    void SetUp() override
    {
        // German is set because the tests compare German captions; the registry key is set before
        // the options are deleted, and the FindIn globals are reset, since the form writes both
        // and earlier tests leave values in them.
        SetLanguage(lgGerman);
        DataDir = TestEnv::NewDir() + "/";
        TFormManager::SetRegistryKey(ProgramRegistryKey());
        TRegistry Registry;
        Registry.DeleteKey(ProgramRegistryKey() + "\\Options");
        FindInText.clear();
        FindInLowerUpper = false;
        FindInWholeWords = false;
        FindInLogic = 0;

        // The themes "Arbeit" and "arbeit" differ only in case, and Urlaub alone came in on
        // another day, which the sorting and date-filter tests rely on.
        AddEntry("Vogel", "Privat", "Das Rotkehlchen", 2, 3);
        AddEntry("Ampel", "Arbeit", "Die Ampel ist rot.", 0, 3);
        AddEntry("Urlaub", "arbeit", "Urlaub im Mai", 2, 1, March15 - 10);
    }

    // Restores English so later tests in the same run see the default language.
    void TearDown() override { SetLanguage(lgEnglish); }

    void AddEntry(const QString &Name, const QString &Theme, const QString &Body, int Info, int State,
                  int InDate = March15)
    {
        // The body is wrapped in a minimal RTF paragraph; Items takes ownership of the entry.
        auto Item = std::make_unique<TThemeItem>(InDate);
        Item->SetName(Name);
        Item->SetTheme(Theme);
        Item->SetInfo(Info);
        Item->SetState(State);
        Item->SetRichText("{\\rtf1\\ansi " + Body + "\\par}");
        Items.Items.Add(std::move(Item));
    }

    std::unique_ptr<TFindInForm> Open()
    {
        // The form searches Items and gets the bodies' plain text through Cache; it is waited for
        // until exposed so that the clicks that follow land on a mapped window.
        auto Form = std::make_unique<TFindInForm>(Items, nullptr, &Cache);
        Form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
        return Form;
    }

    static QStringList Names(const TStringList &Results)
    {
        QStringList Result;
        for (int Index = 0; Index < Results.Count(); ++Index)
            Result << Results.Strings(Index);
        return Result;
    }

    static void Click(QWidget *Widget, const QPoint &At)
    {
        QTest::mousePress(Widget, Qt::LeftButton, {}, At);
        QTest::mouseRelease(Widget, Qt::LeftButton, {}, At);
    }

    static void ClickCentre(QWidget *Widget) { Click(Widget, Widget->rect().center()); }

    static void Type(TFindInForm &Form, const QString &Text)
    {
        QTest::keyClicks(Form.ComboBox1->lineEdit(), Text);
    }

    // Picks row Row of attribute Kind's value list as the user does.
    static void PickValue(TFindInForm &Form, int Kind, int Row)
    {
        ClickCentre(Form.AttributePanel->SpeedButton(Kind));
        TPopupList *List = Form.AttributePanel->PopupListControl(Kind)->PopupList();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(List));
        // Aims 30 pixels into the list and at the middle of row Row: with an item height of 20,
        // row 3 lies 70 pixels below the client top.
        const QPoint At(List->ClientRect().left() + 30,
                        List->ClientRect().top() + Row * List->ItemHeight() + List->ItemHeight() / 2);
        // The first move lands one pixel aside so the second is a real move onto the row before it
        // is clicked.
        QTest::mouseMove(List, At + QPoint(1, 0));
        QTest::mouseMove(List, At);
        Click(List, At);
    }

    // -99 comes back only for an option never written, which tells an untouched option apart from
    // -1, the value stored for a filter that is not set.
    static int StoredInteger(const QString &Name) { return TFormManager::ReadOption(Name, -99); }

    // The search history lives in the data folder, one text per line.
    QString HistoryFile() const { return DataDir + "find.dat"; }

    TThemeItems Items;
    TBodyTextCache Cache;
};

TEST_F(FindInFormTest, OkNeedsATextOrAFilter)
{
    auto Form = Open();
    // OK starts disabled with no text and no filter.
    EXPECT_EQ(Form->windowTitle(), "Todos durchsuchen");
    EXPECT_FALSE(Form->Button1->isEnabled());
    // Two spaces are blank, so OK stays off, but FindInText already follows each keystroke.
    Type(*Form, "  ");
    EXPECT_FALSE(Form->Button1->isEnabled());
    EXPECT_EQ(FindInText, "  ");
    Type(*Form, "r");
    EXPECT_TRUE(Form->Button1->isEnabled());
    EXPECT_EQ(FindInText, "  r");
    QTest::keyClick(Form->ComboBox1->lineEdit(), Qt::Key_Backspace);
    EXPECT_FALSE(Form->Button1->isEnabled());

    // Row 3 of the status list gives status 3, shown as "Erledigt"; a filter alone enables OK.
    PickValue(*Form, eaState, 3);
    EXPECT_EQ(Form->AttributePanel->SpeedButton(eaState)->Caption(), "Status: Erledigt");
    EXPECT_TRUE(Form->Button1->isEnabled());
    ClickCentre(Form->AttributePanel->ClearSpeed(eaState));
    EXPECT_EQ(Form->AttributePanel->SpeedButton(eaState)->Caption(), "Status:");
    EXPECT_FALSE(Form->Button1->isEnabled());
}

TEST_F(FindInFormTest, DateFiltersArePickedInTheCalendarAndResetToNoDate)
{
    auto Form = Open();
    ClickCentre(Form->AttributePanel->SpeedButton(eaInDate));
    TPopupHintControl *Calendar = Form->AttributePanel->PopupHintControl(eaInDate);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Calendar->PopupHint()));
    // With no date filter set, the calendar opens at today.
    EXPECT_EQ(InDatePopupDate, QDate::currentDate());
    // The year cell picks today.
    const QSize Cell = TMonthCalendarLayout::CellSize(Calendar->Font());
    // Four cell widths across and halfway down the ninth row of cells, measured in the calendar
    // font's cell size.
    Click(Calendar->PopupHint(), QPoint(4 * Cell.width(), 8 * Cell.height() + Cell.height() / 2));
    EXPECT_FALSE(Calendar->Showing());
    // The button's Tag holds the chosen day number, and -1 once cleared.
    EXPECT_EQ(Form->AttributePanel->SpeedButton(eaInDate)->Tag(), Today());
    EXPECT_TRUE(Form->Button1->isEnabled());

    // Unlike the entry's incoming date, the filter is cleared.
    ClickCentre(Form->AttributePanel->ClearSpeed(eaInDate));
    EXPECT_EQ(Form->AttributePanel->SpeedButton(eaInDate)->Tag(), -1);
    EXPECT_EQ(Form->AttributePanel->SpeedButton(eaInDate)->Caption(), "Eingang:");
    EXPECT_FALSE(Form->Button1->isEnabled());
}

TEST_F(FindInFormTest, OkSearchesAndKeepsTheSettingsAndTheText)
{
    // The history has CRLF line ends; the combo gets its two lines, while the current text starts
    // empty.
    Plant(HistoryFile(), "Alt\r\n\xc4rger\r\n");
    auto Form = Open();
    EXPECT_EQ(Form->ComboBox1->count(), 2);
    EXPECT_EQ(Form->ComboBox1->itemText(1), "Ärger");
    EXPECT_EQ(Form->ComboBox1->currentText(), "");
    Type(*Form, "ROT");
    QTest::mouseClick(Form->CheckBox2, Qt::LeftButton, {}, QPoint(6, Form->CheckBox2->height() / 2));
    ASSERT_TRUE(Form->CheckBox2->isChecked());
    // The global changes only when OK is pressed, not when the box is ticked.
    EXPECT_FALSE(FindInWholeWords);
    ClickCentre(Form->Button1);
    EXPECT_EQ(Form->result(), QDialog::Accepted);
    // Whole words ignoring case: "rot" in "Die Ampel ist rot." matches, while the "Rot" that
    // begins "Rotkehlchen" is part of a word.
    EXPECT_EQ(Names(Form->FindResults()), QStringList({"Ampel"}));
    EXPECT_TRUE(FindInWholeWords);
    EXPECT_FALSE(FindInLowerUpper);
    EXPECT_EQ(FindInText, "ROT");
    EXPECT_EQ(TFormManager::ReadOption("FindInText", ""), "ROT");
    EXPECT_TRUE(TFormManager::ReadOption("FindInWholeWords", false));
    EXPECT_EQ(StoredInteger("FindInLogic"), 0);
    // With no filter set, all six filter options are written as -1.
    for (int Number = 1; Number <= 6; ++Number)
        EXPECT_EQ(StoredInteger(QStringLiteral("FindInButton%1").arg(Number)), -1) << Number;
    // The new text is appended, and the file is written back with LF line ends.
    EXPECT_EQ(Contents(HistoryFile()), QByteArray("Alt\nÄrger\nROT\n"));
}

TEST_F(FindInFormTest, EnterInTheTextFieldSearchesWithTheFilters)
{
    auto Form = Open();
    // Row 2 of the info list; it is stored as FindInButton1 = 2 once Enter accepts.
    PickValue(*Form, eaInfo, 2);
    Type(*Form, "Urlaub");
    QTest::keyClick(Form->ComboBox1->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(Form->result(), QDialog::Accepted);
    // Any criterion: info 2, or the text.
    EXPECT_EQ(Names(Form->FindResults()), QStringList({"Vogel", "Urlaub"}));
    EXPECT_EQ(StoredInteger("FindInButton1"), 2);
}

TEST_F(FindInFormTest, CancelKeepsOnlyTheTypedText)
{
    Plant(HistoryFile(), "Alt\n");
    auto Form = Open();
    Type(*Form, "Neu");
    PickValue(*Form, eaState, 1);
    QTest::mouseClick(Form->CheckBox1, Qt::LeftButton, {}, QPoint(6, Form->CheckBox1->height() / 2));
    QTest::keyClick(Form.get(), Qt::Key_Escape);
    // Escape rejects: no results, the typed text is stored, but neither the switch nor the status
    // filter is kept, and the history is not written.
    EXPECT_EQ(Form->result(), QDialog::Rejected);
    EXPECT_EQ(Form->FindResults().Count(), 0);
    EXPECT_EQ(TFormManager::ReadOption("FindInText", ""), "Neu");
    EXPECT_FALSE(FindInLowerUpper);
    EXPECT_EQ(StoredInteger("FindInButton2"), -99);
    EXPECT_EQ(Contents(HistoryFile()), QByteArray("Alt\n"));
}

TEST_F(FindInFormTest, OpensWithTheStoredSettingsAndAnUnknownLogicSearchesForAny)
{
    TFormManager::WriteOption("FindInText", QStringLiteral("rot"));
    TFormManager::WriteOption("FindInLowerUpper", true);
    TFormManager::WriteOption("FindInButton2", 3);
    TFormManager::WriteOption("FindInButton5", March15);
    TFormManager::WriteOption("FindInButton4", 17);
    // Logic 5 is neither known value, so the search uses any criterion and stores 0 back.
    TFormManager::WriteOption("FindInLogic", 5);
    auto Form = Open();
    EXPECT_EQ(Form->ComboBox1->currentText(), "rot");
    EXPECT_TRUE(Form->CheckBox1->isChecked());
    EXPECT_FALSE(Form->CheckBox2->isChecked());
    EXPECT_EQ(Form->AttributePanel->SpeedButton(eaState)->Caption(), "Status: Erledigt");
    EXPECT_EQ(Form->AttributePanel->SpeedButton(eaInDate)->Caption(), "Eingang: 15.03.2023");
    // A value the rating cannot hold is no filter.
    EXPECT_EQ(Form->AttributePanel->SpeedButton(eaRating)->Tag(), -1);
    EXPECT_TRUE(Form->Button1->isEnabled());

    ClickCentre(Form->Button1);
    // "rot" in its case, or status 3, or received on 15 March.
    EXPECT_EQ(Names(Form->FindResults()), QStringList({"Vogel", "Ampel"}));
    EXPECT_EQ(StoredInteger("FindInLogic"), 0);
    EXPECT_EQ(StoredInteger("FindInButton2"), 3);
    EXPECT_EQ(StoredInteger("FindInButton5"), March15);
    // The rating value 17 was dropped on opening, so -1 is stored in its place.
    EXPECT_EQ(StoredInteger("FindInButton4"), -1);
}

TEST_F(FindInFormTest, AllCriteriaFromTheStoredLogic)
{
    // Logic 1 needs every criterion: Vogel has info 2 but no "mai", Urlaub has both, ignoring
    // case.
    TFormManager::WriteOption("FindInLogic", 1);
    TFormManager::WriteOption("FindInButton1", 2);
    TFormManager::WriteOption("FindInText", QStringLiteral("mai"));
    auto Form = Open();
    ClickCentre(Form->Button1);
    EXPECT_EQ(Names(Form->FindResults()), QStringList({"Urlaub"}));
    EXPECT_EQ(StoredInteger("FindInLogic"), 1);
}

TEST_F(FindInFormTest, AnUnreadableHistoryOpensEmptyAndStaysUntouched)
{
    // A folder in place of the history file can be neither read nor written; the search must still
    // run and the folder stay.
    ASSERT_TRUE(QDir().mkpath(HistoryFile()));
    auto Form = Open();
    EXPECT_EQ(Form->ComboBox1->count(), 0);
    Type(*Form, "Urlaub");
    ClickCentre(Form->Button1);
    EXPECT_EQ(Names(Form->FindResults()), QStringList({"Urlaub"}));
    EXPECT_TRUE(QFileInfo(HistoryFile()).isDir());
}

TEST_F(FindInFormTest, ATextAlreadyInTheHistoryIsNotAddedAgain)
{
    Plant(HistoryFile(), "Urlaub\n");
    auto Form = Open();
    // The history compares without case, so "URLAUB" is not added next to "Urlaub".
    Type(*Form, "URLAUB");
    ClickCentre(Form->Button1);
    EXPECT_EQ(Form->ComboBox1->count(), 1);
    EXPECT_EQ(Contents(HistoryFile()), QByteArray("Urlaub\n"));
}

TEST_F(FindInFormTest, RunningTheCommandGivesTheResultsSortedForTheEntryList)
{
    TFormManager::WriteOption("FindInButton1", 2);
    TFormManager::WriteOption("FindInButton2", 3);
    TStringList Results;
    // The script clicks OK once the dialog RunFindIn opens is shown; each new assignment replaces
    // the previous script.
    auto Script = WhenShown<TFindInForm>([](TFindInForm &Form) { ClickCentre(Form.Button1); });
    // Info 2 or status 3 takes in all three entries.
    EXPECT_EQ(RunFindIn(nullptr, Items, Results), foFound);
    // Themes "Arbeit" and "arbeit" compare equal: the earlier entry first.
    EXPECT_EQ(Names(Results), QStringList({"Urlaub", "Ampel", "Vogel"}));

    TFormManager::WriteOption("FindInButton1", -1);
    TFormManager::WriteOption("FindInButton2", 4);
    Script = WhenShown<TFindInForm>([](TFindInForm &Form) { ClickCentre(Form.Button1); });
    // With info unset, status 4 matches no entry, so nothing is found and Results ends up empty.
    EXPECT_EQ(RunFindIn(nullptr, Items, Results), foNothingFound);
    EXPECT_EQ(Results.Count(), 0);

    Script = WhenShown<TFindInForm>([](TFindInForm &Form) { ClickCentre(Form.Button2); });
    EXPECT_EQ(RunFindIn(nullptr, Items, Results), foCancelled);
    EXPECT_EQ(Results.Count(), 0);
}

TEST_F(FindInFormTest, LooksLikeAFindDialog)
{
    TFormManager::WriteOption("FindInButton2", 3);
    TFormManager::WriteOption("FindInButton5", March15);
    auto Form = Open();
    Type(*Form, "Urlaub");
    const QImage Image = Form->grab().toImage();
    // The grab is saved only when the variable names a file, for looking at the layout by eye.
    const QByteArray Target = qgetenv("PLENVO_FIND_GRAB");
    if (!Target.isEmpty())
        Image.save(QString::fromLocal8Bit(Target));
    // The buttons stand one below the other, inside the dialog.
    const QRect Dialog = Form->rect();
    QRect Previous;
    // Each of the six buttons and its clear button must lie inside the dialog, each button below
    // the one before, and OK below the last.
    for (int Kind : {eaInDate, eaOutDate, eaInfo, eaState, eaPriority, eaRating}) {
        TGraphicButton *Button = Form->AttributePanel->SpeedButton(Kind);
        const QRect At(Button->mapTo(Form.get(), QPoint(0, 0)), Button->size());
        EXPECT_TRUE(Dialog.contains(At)) << Kind;
        EXPECT_TRUE(Dialog.contains(QRect(Form->AttributePanel->ClearSpeed(Kind)->mapTo(Form.get(), QPoint(0, 0)),
                                          Form->AttributePanel->ClearSpeed(Kind)->size())))
            << Kind;
        if (!Previous.isNull()) {
            EXPECT_GT(At.top(), Previous.bottom()) << Kind;
        }
        Previous = At;
    }
    EXPECT_GT(Form->Button1->mapTo(Form.get(), QPoint(0, 0)).y(), Previous.bottom());
}

}  // namespace
