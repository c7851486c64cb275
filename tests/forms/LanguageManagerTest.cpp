/*
 * Tests the language table, the %s formatter and TLanguageManager, which switches the resource
 * library along with the language and fills tagged widgets with texts. The table and formatter
 * tests need no fixture; the manager tests use the libraries of LanguageFixture.
 */
#include "LanguageFixture.h"

#include "library/LanguageManager.h"

#include <QComboBox>
#include <QLabel>
#include <QToolButton>
#include <QWidget>

namespace {

TEST(LanguageTable, LibraryNamesAndLanguageNumbersBothWays)
{
    struct Case {
        TLanguage Language;
        const char *Dll;
        int LangID;
    };
    const Case Cases[] = {
        {lgEnglish, "lgeng.so", 9},  {lgGerman, "lgger.so", 7},   {lgFrench, "lgfre.so", 12},
        {lgItalian, "lgita.so", 16}, {lgSpanish, "lgspa.so", 10}, {lgRussian, "lgrus.so", 25},
        {lgJapanese, "lgjap.so", 17}, {lgChinese, "lgchi.so", 4},
    };
    for (const Case &C : Cases) {
        EXPECT_EQ(GetLanguageDll(C.Language), C.Dll);
        EXPECT_EQ(LanguageToLangID(C.Language), C.LangID);
        EXPECT_EQ(LangIDToLanguage(C.LangID), C.Language);
    }
    // An unknown language falls back to English's library and number, and an unknown number falls
    // back to English.
    EXPECT_EQ(GetLanguageDll(static_cast<TLanguage>(200)), "lgeng.so");
    EXPECT_EQ(LanguageToLangID(static_cast<TLanguage>(200)), 9);
    EXPECT_EQ(LangIDToLanguage(13), lgEnglish);
    EXPECT_EQ(LangIDToLanguage(0), lgEnglish);
}

TEST(FormatResStr, SubstitutesEachPercentSInOrderAndNeverFails)
{
    struct Case {
        const char *Format;
        QStringList Args;
        const char *Expected;
    };
    // Each %s takes the next argument in order. Missing arguments give empty text and surplus ones
    // are dropped. %% gives a single %, while any other sequence, such as %d, %0:s or a lone % at
    // the end, is kept as written.
    const Case Cases[] = {
        {"%s für %s (Build %s)", {"Plenvo", "Linux", "7"}, "Plenvo für Linux (Build 7)"},
        {"%s und %s", {"a"}, "a und "},
        {"nur %s", {"a", "b", "c"}, "nur a"},
        {"%d Stück, %s", {"x"}, "%d Stück, x"},
        {"100%% von %s", {"x"}, "100% von x"},
        {"%", {"x"}, "%"},
        {"%0:s %s%", {"x"}, "%0:s x%"},
        {"", {"x"}, ""},
    };
    for (const Case &C : Cases)
        EXPECT_EQ(FormatResStr(QString::fromUtf8(C.Format), C.Args), QString::fromUtf8(C.Expected)) << C.Format;
}

using LanguageManagerTest = LanguageFixture;

TEST_F(LanguageManagerTest, ADifferentLanguageSwitchesTheLibraryAndReportsTheChange)
{
    TLanguageManager Manager;
    int Changes = 0;
    Manager.OnChange = [&](TObject *Sender) {
        EXPECT_EQ(Sender, &Manager);
        ++Changes;
    };

    Manager.SetLanguage(lgGerman);
    EXPECT_EQ(Language(), lgGerman);
    EXPECT_EQ(Manager.GetResString(1003), "Bezeichnung:");
    EXPECT_EQ(Changes, 1);

    Manager.SetLanguage(lgGerman);
    EXPECT_EQ(Changes, 1) << "the same language changes nothing";

    Manager.SetLanguage(lgEnglish);
    EXPECT_EQ(Manager.GetResString(1003), "Name:");
    // Spanish still counts as a change, making three with German and English, even though no
    // lgspa.so exists and texts come back empty.
    Manager.SetLanguage(lgSpanish);
    EXPECT_EQ(Manager.GetResString(1003), "") << "no library for Spanish";
    EXPECT_EQ(Changes, 3);
}

TEST_F(LanguageManagerTest, StoringTheLanguageDirectlyKeepsTheLibrary)
{
    StartLanguageResources();
    EXPECT_EQ(ResStr(1004, ""), "Options") << "the start opens the library of the current language";
    // The free SetLanguage only stores the language. The library opened at start stays, so texts
    // remain English.
    SetLanguage(lgGerman);
    EXPECT_EQ(Language(), lgGerman);
    EXPECT_EQ(ResStr(1004, ""), "Options");
}

TEST_F(LanguageManagerTest, SetStringResourcesFollowsTheTags)
{
    StartLanguageResources();
    QWidget Form;
    Form.setProperty("Tag", 100);
    auto *Label = new QLabel("Label", &Form);
    Label->setProperty("Tag", 1003);
    auto *Button = new QToolButton(&Form);
    Button->setText("Button");
    Button->setProperty("Tag", 1001);
    auto *Untagged = new QLabel("bleibt", &Form);
    auto *NoText = new QLabel("bleibt auch", &Form);
    // Number 4711 has no text, so the label keeps its own.
    NoText->setProperty("Tag", 4711);
    // A combo box takes item i from number Tag + i: 500 gives Red and 502 gives Blue, while 503
    // has no text, so the last item keeps its own.
    auto *Combo = new QComboBox(&Form);
    Combo->addItems({"a", "b", "c", "d"});
    Combo->setProperty("Tag", 500);

    TLanguageManager().SetStringResources(&Form);
    EXPECT_EQ(Form.windowTitle(), "Test form");
    EXPECT_EQ(Label->text(), "Name:");
    EXPECT_EQ(Button->text(), "Open|Open a file") << "the whole text, no hint split";
    EXPECT_EQ(Untagged->text(), "bleibt");
    EXPECT_EQ(NoText->text(), "bleibt auch");
    EXPECT_EQ(Combo->itemText(0), "Red");
    EXPECT_EQ(Combo->itemText(2), "Blue");
    EXPECT_EQ(Combo->itemText(3), "d") << "an item without text keeps its own";
}

}  // namespace
