/*
 * Tests the options dialog and the storage of the five option globals. The fixture gives the
 * globals known values and resets them afterwards. Run opens TOptionsForm with exec(), and a
 * zero-delay timer runs the test's actions on the open form and then clicks OK or Cancel. Other
 * tests check FontSizeFromText and the round trip of the options through WriteOptions, ReadOptions
 * and TFormManager.
 */
#include "app/dialogs/OptionsDialog.h"

#include "data/ProgramState.h"
#include "library/FormManager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Clicks a check box on its box.
void Tick(QCheckBox *Check)
{
    // The click lands 6 px from the left at mid-height, where the indicator sits in a
    // left-to-right layout.
    QTest::mouseClick(Check, Qt::LeftButton, Qt::NoModifier, QPoint(6, Check->height() / 2));
}

// Sets the five options and keeps them from leaking into other tests.
class OptionsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Sets the registry key before any option is read or written, so WriteOption and
        // ReadOptions in these tests use the program's key.
        TFormManager::SetRegistryKey(ProgramRegistryKey());
        TodoListSingleLine = false;
        EditFontName = "Courier New";
        EditFontSize = 10;
        DateAlarm = true;
        DateAlarmEx = true;
    }
    void TearDown() override
    {
        TodoListSingleLine = false;
        EditFontName = "Courier New";
        EditFontSize = 10;
        DateAlarm = false;
        DateAlarmEx = false;
    }

    // Shows the dialog, lets Act work on it and ends it with Button.
    int Run(const std::function<void(TOptionsForm &)> &Act, bool Ok)
    {
        TOptionsForm Form;
        // The zero-delay call is queued and runs only once exec() has started its event loop.
        // Using Form as the context drops the call if the form is destroyed first.
        QTimer::singleShot(0, &Form, [&] {
            Act(Form);
            QTest::mouseClick(Ok ? Form.Button1 : Form.Button2, Qt::LeftButton);
        });
        // Returns QDialog::Accepted or QDialog::Rejected, depending on the button the timer
        // clicked.
        return Form.exec();
    }
};

TEST(FontSize, AcceptsOneTo96AndElseKeepsThePreviousSize)
{
    // Each case pairs a text with the expected size when the fallback is 7. A "pt" suffix and
    // surrounding spaces are accepted. Values outside 1..96, empty or sign-only texts, and numbers
    // beyond int range such as 2147483648 give the fallback 7.
    const std::pair<const char *, int> Cases[] = {
        {"12", 12}, {"12pt", 12}, {" 14 ", 14}, {"1", 1},   {"96", 96},   {"97", 7},          {"0", 7},
        {"", 7},    {"pt", 7},    {"-3", 7},    {"+8", 8},  {"99999999999999999999", 7}, {"2147483648", 7},
    };
    for (const auto &[Text, Size] : Cases)
        EXPECT_EQ(FontSizeFromText(QString::fromLatin1(Text), 7), Size) << Text;
}

TEST_F(OptionsTest, ShowsTheOptionsAndTakesThemOverWithOk)
{
    const int Result = Run(
        [](TOptionsForm &Form) {
            EXPECT_FALSE(Form.TodoListSingleLineCheck->isChecked());
            EXPECT_EQ(Form.FontNameCombo->currentText(), "Courier New");
            EXPECT_EQ(Form.FontSizeCombo->currentText(), "10");
            EXPECT_TRUE(Form.DateAlarmCheck->isChecked());
            EXPECT_TRUE(Form.DateAlarmExCheck->isEnabled());
            Tick(Form.TodoListSingleLineCheck);
            Form.FontNameCombo->setEditText("DejaVu Sans");
            Form.FontSizeCombo->setEditText("12pt");
        },
        true);
    EXPECT_EQ(Result, QDialog::Accepted);
    EXPECT_TRUE(TodoListSingleLine);
    EXPECT_EQ(EditFontName, "DejaVu Sans");
    EXPECT_EQ(EditFontSize, 12);
    EXPECT_TRUE(DateAlarm);
    EXPECT_TRUE(DateAlarmEx);
}

TEST_F(OptionsTest, UntickingTheAlarmDisablesAndUnticksTheDayBefore)
{
    Run(
        [](TOptionsForm &Form) {
            Tick(Form.DateAlarmCheck);
            EXPECT_FALSE(Form.DateAlarmExCheck->isEnabled());
            EXPECT_FALSE(Form.DateAlarmExCheck->isChecked());
            Tick(Form.DateAlarmCheck);
            EXPECT_TRUE(Form.DateAlarmExCheck->isEnabled());
            EXPECT_FALSE(Form.DateAlarmExCheck->isChecked());
            // "500" is outside the range, so after OK EditFontSize keeps 10.
            Form.FontSizeCombo->setEditText("500");
        },
        true);
    EXPECT_TRUE(DateAlarm);
    EXPECT_FALSE(DateAlarmEx);
    EXPECT_EQ(EditFontSize, 10);
}

TEST_F(OptionsTest, CancelLeavesEveryOption)
{
    const int Result = Run(
        [](TOptionsForm &Form) {
            Tick(Form.TodoListSingleLineCheck);
            Tick(Form.DateAlarmCheck);
            Form.FontNameCombo->setEditText("DejaVu Sans");
            Form.FontSizeCombo->setEditText("20");
        },
        false);
    EXPECT_EQ(Result, QDialog::Rejected);
    EXPECT_FALSE(TodoListSingleLine);
    EXPECT_EQ(EditFontName, "Courier New");
    EXPECT_EQ(EditFontSize, 10);
    EXPECT_TRUE(DateAlarm);
    EXPECT_TRUE(DateAlarmEx);
}

TEST_F(OptionsTest, AStoredFontSizeOutsideTheRangeIsNotTaken)
{
    // Stored sizes outside MinEditFontSize..MaxEditFontSize leave the current 14 untouched; the
    // two bounds themselves are taken (second loop).
    for (const int Stored : {0, -3, MaxEditFontSize + 1, 1638, 2000000}) {
        TFormManager::WriteOption(QStringLiteral("EditFontSize"), Stored);
        EditFontSize = 14;
        ReadOptions();
        EXPECT_EQ(EditFontSize, 14) << Stored;
    }
    for (const int Stored : {MinEditFontSize, MaxEditFontSize}) {
        TFormManager::WriteOption(QStringLiteral("EditFontSize"), Stored);
        ReadOptions();
        EXPECT_EQ(EditFontSize, Stored);
    }
}

TEST_F(OptionsTest, OptionsAreStoredUnderTheirNames)
{
    TodoListSingleLine = true;
    EditFontName = "DejaVu Serif";
    EditFontSize = 18;
    DateAlarm = false;
    DateAlarmEx = true;
    WriteOptions();
    // Three values are read straight from the store. All five are then checked by scrambling the
    // globals and calling ReadOptions.
    EXPECT_TRUE(TFormManager::ReadOption(QStringLiteral("TodoListSingleLine"), false));
    EXPECT_EQ(TFormManager::ReadOption(QStringLiteral("EditFontName"), QString()), "DejaVu Serif");
    EXPECT_EQ(TFormManager::ReadOption(QStringLiteral("EditFontSize"), 0), 18);
    TodoListSingleLine = false;
    EditFontName.clear();
    EditFontSize = 0;
    DateAlarm = true;
    DateAlarmEx = false;
    ReadOptions();
    EXPECT_TRUE(TodoListSingleLine);
    EXPECT_EQ(EditFontName, "DejaVu Serif");
    EXPECT_EQ(EditFontSize, 18);
    EXPECT_FALSE(DateAlarm);
    EXPECT_TRUE(DateAlarmEx);
}

}  // namespace
