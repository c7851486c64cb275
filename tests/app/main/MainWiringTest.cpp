/*
 * Tests how the main window joins its parts: F2 with the date alarm bar and the alarm sound, the
 * year calendar's day marks and day list, the automatic save's unsaved flag, and the find dialog's
 * search results. Each test builds the window through MainFormTest's setup, mostly over the sample
 * data file, and drives it by keys, by calls to its handlers or by direct changes to the global
 * ThemeItems. The outcome is read from the window's lists, the calendar, the silent sound's play
 * count and the scripted dialogs' records.
 */
#include "MainTestSupport.h"

#include "app/alarm/AlarmSound.h"
#include "app/calendar/DayMarks.h"
#include "app/calendar/YearCalendar.h"
#include "app/dialogs/OptionsDialog.h"
#include "app/find/FindInForm.h"
#include "app/main/AutoSave.h"
#include "app/main/ListBox.h"
#include "app/program/Startup.h"
#include "common/WhenShown.h"
#include "library/HyperLabel.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

namespace MainTest {
namespace {

// The parts the main window joins together: the date alarm bar with F2, and
// the year calendar's day list.
class MainWiringTest : public MainFormTest {
protected:
    // Like NewForm, but with the silent sound as the alarm sound so tests can count its plays;
    // AutoSaveTimes is not passed on.
    std::unique_ptr<TMainForm> NewFormWithSound()
    {
        TMainFormSetup Setup;
        Setup.Dialogs = Dialogs;
        Setup.CreateEditor = [this](QWidget *Parent) {
            Editor = new TFakeEditor(Parent);
            return Editor;
        };
        Setup.AlarmSound = Sound;
        return std::make_unique<TMainForm>(Setup);
    }

    // The main window with its real entry editor and the silent sound.
    std::unique_ptr<TMainForm> NewFormWithEditor()
    {
        // Built by CreateMainForm with no CreateEditor, so Editor stays null and Form->EntryEditor
        // is the real editor that the calendar tests reach through Calendar().
        TMainFormSetup Setup;
        Setup.Dialogs = Dialogs;
        Setup.AlarmSound = Sound;
        return CreateMainForm(Setup);
    }

    // Adds an entry of theme Arbeit whose out date is today straight into the global ThemeItems,
    // without going through the window; the list owns it and the returned pointer only refers to
    // it.
    TThemeItem *AddDueEntry(const QString &Name)
    {
        auto Item = std::make_unique<TThemeItem>();
        Item->SetName(Name);
        Item->SetTheme(QStringLiteral("Arbeit"));
        Item->SetOutDate(Today());
        TThemeItem *Result = Item.get();
        ThemeItems->Items.Add(std::move(Item));
        return Result;
    }

    // Shared with each window made here, so a test reads PlayCount after the window has taken the
    // sound.
    std::shared_ptr<TSilentSound> Sound = std::make_shared<TSilentSound>();
};

TEST_F(MainWiringTest, F2AnnouncesDueEntriesAndOpeningAFileClearsTheBar)
{
    DateAlarm = true;
    auto Form = NewFormWithSound();
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    AddDueEntry(QStringLiteral("Bericht abgeben"));

    // The bar is awaited for up to 2000 ms while events run; by then the sound has played once.
    QTest::keyClick(Form.get(), Qt::Key_F2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Form->HyperLabel1->isVisible(); }, 2000));
    EXPECT_EQ(Sound->PlayCount(), 1);

    QTest::keyClick(Form.get(), Qt::Key_F2);
    EXPECT_EQ(Sound->PlayCount(), 2) << "F2 announces an entry already announced again";

    ASSERT_TRUE(Form->OpenDataFile(Dir + "andere.thm"));
    EXPECT_FALSE(Form->HyperLabel1->isVisible()) << "the links of the entries that went are gone";
}

TEST_F(MainWiringTest, NoAlarmWithoutTheOption)
{
    auto Form = NewFormWithSound();
    Form->show();
    AddDueEntry(QStringLiteral("Bericht abgeben"));
    QTest::keyClick(Form.get(), Qt::Key_F2);
    // DateAlarm is never set in this test; the 50 ms wait lets any queued alarm show before the
    // bar and the sound are checked.
    QTest::qWait(50);
    EXPECT_FALSE(Form->HyperLabel1->isVisible());
    EXPECT_EQ(Sound->PlayCount(), 0);
}

TEST_F(MainWiringTest, ADayOfTheCalendarListsItsEntriesAsSearchResults)
{
    WriteSampleFile(FileName);
    auto Form = NewFormWithEditor();
    TYearCalendar *Calendar = Form->EntryEditor->Calendar();
    ASSERT_NE(Calendar, nullptr);
    ASSERT_TRUE(Calendar->Entries);
    // The calendar's Entries callback reports every entry of the loaded sample file.
    EXPECT_EQ(Calendar->Entries().size(), ThemeItems->Items.Count());

    // Zahnarzt and Bericht schreiben, given in that order; the list keeps the order, so Items[3]
    // is row 0 and is selected.
    Calendar->OnDayEntries({ThemeItems->Items[3], ThemeItems->Items[0]});
    EXPECT_EQ(ThemeItems->Theme(), SearchResultTheme);
    ASSERT_EQ(Form->ThemeList->Count(), 2);
    EXPECT_EQ(Form->ThemeList->Entry(0), ThemeItems->Items[3]);
    EXPECT_EQ(Form->ThemeList->ItemIndex(), 0);
}

TEST_F(MainWiringTest, TheCalendarMarksTheDaysOfTheEntriesAsTheyChange)
{
    WriteSampleFile(FileName);
    auto Form = NewFormWithEditor();
    Form->show();
    TYearCalendar *Calendar = Form->EntryEditor->Calendar();
    ASSERT_NE(Calendar, nullptr);
    Calendar->SetCalendarYear(2023);
    const auto In = [&](int Day) { return Calendar->DayMarks().In(DayNumberToDate(Day)); };
    const auto Out = [&](int Day) { return Calendar->DayMarks().Out(DayNumberToDate(Day)); };
    ASSERT_TRUE(Form->OpenDataFile(FileName));
    // The sample's first entry has in date 45000 and out date 45010, and its last one in date
    // 45060.
    EXPECT_TRUE(In(45000) && Out(45010) && In(45060)) << "the loaded entries";

    TThemeItem *Report = ThemeItems->Items[0];
    // Setting the dates alone moves the marks, with no UpdateForm call between.
    Report->SetInDate(45100);
    Report->SetOutDate(45101);
    EXPECT_FALSE(In(45000) || Out(45010)) << "a changed date leaves its old day";
    EXPECT_TRUE(In(45100) && Out(45101)) << "and marks its new one";

    ThemeItems->Items.Remove(Report);
    Form->UpdateForm();
    EXPECT_FALSE(In(45100) || Out(45101)) << "a removed entry";

    ThemeItems->AddItem(QStringLiteral("Neu"), QStringLiteral("Arbeit"), clWhite)->SetInDate(45200);
    EXPECT_TRUE(In(45200)) << "an added entry";

    ASSERT_TRUE(Form->OpenDataFile(Dir + "leer.thm"));
    EXPECT_FALSE(In(45060) || In(45200)) << "the entries of another file";
}

TEST_F(MainWiringTest, OnlyTheChangesOfEntriesWaitForTheAutomaticSave)
{
    WriteSampleFile(FileName);
    auto Form = NewFormWithSound();
    Form->show();
    EXPECT_FALSE(Form->AutoSave().Unsaved()) << "a load";
    Form->ThemeView->SetItemIndex(2);
    Form->ThemeViewClick();
    EXPECT_FALSE(Form->AutoSave().Unsaved()) << "a theme chosen";
    ThemeItems->Items[1]->SetName(QStringLiteral("Server abschalten"));
    EXPECT_TRUE(Form->AutoSave().Unsaved()) << "an entry renamed";
}

// Runs "Todo suchen..." with Text as the search text and the state filter
// State as its only filter, confirmed with OK.
void FindIn(TMainForm &Form, const QString &Text, int State)
{
    // All six FindInButton options are written before the dialog opens: the second holds State and
    // the other five hold -1.
    for (int Button = 1; Button <= 6; ++Button)
        TFormManager::WriteOption(QStringLiteral("FindInButton%1").arg(Button), Button == 2 ? State : -1);
    // Once the find dialog shows, the script types Text into the combo box and clicks Button1 to
    // confirm.
    const auto Script = WhenShown<TFindInForm>([Text](TFindInForm &Dialog) {
        Dialog.ComboBox1->setEditText(Text);
        QTest::mouseClick(Dialog.Button1, Qt::LeftButton);
    });
    Form.FindIn1Click();
}

TEST_F(MainWiringTest, ASearchWithoutMatchKeepsTheResultsOnScreenAndSaysSo)
{
    WriteSampleFile(FileName);
    auto Form = NewFormWithSound();
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));

    // An empty text with state 1 matches the two sample entries of state 1, Bericht schreiben and
    // Zahnarzt.
    FindIn(*Form, QString(), 1);
    ASSERT_EQ(ThemeItems->Theme(), SearchResultTheme);
    const QStringList Found = RowTexts(Form->ThemeList);
    ASSERT_EQ(Found.size(), 2);
    EXPECT_TRUE(Dialogs->Informations.isEmpty());

    // A text that no entry holds, with no state filter.
    FindIn(*Form, QStringLiteral("gibt es nirgends"), -1);
    EXPECT_EQ(Dialogs->Informations, QStringList{QStringLiteral("Keine passenden Todos gefunden.")});
    // The scripted ShowInformation also passes its text to ShowMessage, so both lists hold the one
    // notice.
    EXPECT_EQ(Dialogs->Messages, Dialogs->Informations);
    EXPECT_EQ(ThemeItems->Theme(), SearchResultTheme);
    EXPECT_EQ(RowTexts(Form->ThemeList), Found);
    EXPECT_EQ(Form->ThemeList->ItemIndex(), 0);
}

}  // namespace
}  // namespace MainTest
