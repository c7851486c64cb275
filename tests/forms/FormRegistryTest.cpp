/*
 * Tests how TFormManager keeps a form's placement, named options and the language in the registry,
 * below the key given to SetRegistryKey. The fixture gives each test a fresh key and clears it
 * afterwards. Its helpers write and read raw values through TRegistry, so a test can plant values
 * of the right or wrong type and check what the Read calls make of them and what the Write calls
 * leave behind. An empty registry key turns placement and language off, while options then go
 * under the root.
 */
#include "library/FormManager.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <limits>

namespace {

// Each test works below a key of its own, so that no test sees another's
// values in the shared settings file.
class FormRegistryTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The counter lasts across all tests of the process, so each test gets a key with its own
        // number and no key is reused, even when a test leaves values behind.
        static int Counter = 0;
        Key = QStringLiteral("Software\\Zentavo\\Test%1\\1.0").arg(++Counter);
        TFormManager::SetRegistryKey(Key);
    }
    void TearDown() override { TFormManager::SetRegistryKey(QString()); }

    // An ASSERT in a helper ends only the helper, so the calling test carries on after a failed
    // open or write, though the failure is still recorded.
    void CreateKey(const QString &Path)
    {
        TRegistry Registry;
        ASSERT_TRUE(Registry.OpenKey(Path, true));
    }
    void WriteInteger(const QString &Path, const QString &Name, int Value)
    {
        TRegistry Registry;
        ASSERT_TRUE(Registry.OpenKey(Path, true));
        ASSERT_TRUE(Registry.WriteInteger(Name, Value));
    }
    void WriteString(const QString &Path, const QString &Name, const QString &Value)
    {
        TRegistry Registry;
        ASSERT_TRUE(Registry.OpenKey(Path, true));
        ASSERT_TRUE(Registry.WriteString(Name, Value));
    }
    std::optional<int> ReadInteger(const QString &Path, const QString &Name)
    {
        TRegistry Registry;
        // Opening read-only creates nothing, so a missing key and a missing value both come back
        // as std::nullopt.
        return Registry.OpenKeyReadOnly(Path) ? Registry.ReadInteger(Name) : std::nullopt;
    }

    QString Key;
};

TEST_F(FormRegistryTest, WithoutTheKeyReadPlacementChangesNothing)
{
    QWidget Form;
    Form.setGeometry(30, 40, 200, 100);
    // The fixture's key has not been created yet, so the form keeps the geometry it had.
    TFormManager::ReadPlacement(&Form);
    EXPECT_EQ(Form.geometry(), QRect(30, 40, 200, 100));
    EXPECT_FALSE(TRegistry().KeyExists(Key)) << "reading creates no key";

    // With an empty key the placement methods touch neither the form nor the root. A value is
    // planted there to show that nothing is read from it or written over it.
    TFormManager::SetRegistryKey(QString());
    WriteInteger("", "WinNormPosLeft", 300);
    TFormManager::ReadPlacement(&Form);
    TFormManager::WritePlacement(&Form);
    EXPECT_EQ(Form.geometry(), QRect(30, 40, 200, 100)) << "an empty registry key reads nothing";
    EXPECT_EQ(ReadInteger("", "WinNormPosLeft"), 300) << "and writes nothing";
}

TEST_F(FormRegistryTest, MissingValuesTakeTheirDefaults)
{
    // Unlike the first test, here the key exists, so every absent or unreadable value falls back
    // to a default, giving the rectangle 5, 5, 640 by 480 and the normal state.
    CreateKey(Key);
    WriteString(Key, "WinNormPosTop", "zwanzig");
    QWidget Form;
    Form.setGeometry(30, 40, 200, 100);
    TFormManager::ReadPlacement(&Form);
    EXPECT_EQ(Form.geometry(), QRect(5, 5, 640, 480)) << "a value of another type counts as missing";
    EXPECT_EQ(Form.windowState(), Qt::WindowNoState);
}

TEST_F(FormRegistryTest, PlacementRoundTrips)
{
    struct Case {
        const char *Name;
        Qt::WindowStates State;
        int ShowCmd;
        int Flags;
    };
    // Each case pairs a window state with the show command and flags expected in the registry.
    // Only a window minimised from the maximised state stores flag 2, and reading it back restores
    // both states.
    const Case Cases[] = {
        {"normal", Qt::WindowNoState, 1, 0},
        {"maximised", Qt::WindowMaximized, 3, 0},
        {"minimised", Qt::WindowMinimized, 2, 0},
        {"minimised from maximised", Qt::WindowMinimized | Qt::WindowMaximized, 2, 2},
    };
    for (const Case &C : Cases) {
        QWidget Form;
        Form.setGeometry(120, 80, 300, 200);
        Form.setWindowState(C.State);
        Form.show();
        TFormManager::WritePlacement(&Form);
        EXPECT_EQ(ReadInteger(Key, "WinShowCmd"), C.ShowCmd) << C.Name;
        EXPECT_EQ(ReadInteger(Key, "WinFlags"), C.Flags) << C.Name;
        // The normal rectangle is stored by its edges in every state: right is 120 + 300 = 420 and
        // bottom is 80 + 200 = 280.
        EXPECT_EQ(ReadInteger(Key, "WinNormPosLeft"), 120) << C.Name;
        EXPECT_EQ(ReadInteger(Key, "WinNormPosTop"), 80) << C.Name;
        EXPECT_EQ(ReadInteger(Key, "WinNormPosRight"), 420) << C.Name;
        EXPECT_EQ(ReadInteger(Key, "WinNormPosBottom"), 280) << C.Name;

        QWidget Restored;
        Restored.setGeometry(10, 10, 50, 50);
        TFormManager::ReadPlacement(&Restored);
        EXPECT_EQ(Restored.windowState(), C.State) << C.Name;
        // Only in the normal state does the geometry show the normal rectangle, so the state is
        // dropped before comparing.
        Restored.setWindowState(Qt::WindowNoState);
        EXPECT_EQ(Restored.geometry(), QRect(120, 80, 300, 200)) << C.Name;
    }
}

TEST_F(FormRegistryTest, AnEmptyRestoredRectangleIsNotApplied)
{
    // Left and right are both 400, so the rectangle has no width. The test expects neither the
    // rectangle nor the stored maximised show command 3 to be applied.
    WriteInteger(Key, "WinNormPosLeft", 400);
    WriteInteger(Key, "WinNormPosRight", 400);
    WriteInteger(Key, "WinShowCmd", 3);
    QWidget Form;
    Form.setGeometry(30, 40, 200, 100);
    TFormManager::ReadPlacement(&Form);
    EXPECT_EQ(Form.geometry(), QRect(30, 40, 200, 100));
    EXPECT_EQ(Form.windowState(), Qt::WindowNoState);
}

TEST_F(FormRegistryTest, APlacementIsKeptToTheAvailableScreen)
{
    const QRect Area = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        QPoint TopLeft;
        QSize Size;
        QRect Expected;
    };
    // The cases are built from the primary screen's available area, so they hold for any display
    // size. A rectangle past an edge is moved back inside, one larger than the area is cut to the
    // area's size, and one already inside stays as it is.
    const Case Cases[] = {
        {Area.bottomRight() + QPoint(5000, 5000), QSize(200, 100),
         QRect(Area.right() - 199, Area.bottom() - 99, 200, 100)},
        {QPoint(Area.left() - 4000, Area.top() + 10), QSize(200, 100), QRect(Area.left(), Area.top() + 10, 200, 100)},
        {QPoint(Area.left() + 10, Area.top() - 3000), QSize(Area.width() + 50, 100),
         QRect(Area.left(), Area.top(), Area.width(), 100)},
        {Area.topLeft(), QSize(20000, 20000), Area},
        {Area.topLeft() + QPoint(20, 30), QSize(Area.width() + 20, 100),
         QRect(Area.left(), Area.top() + 30, Area.width(), 100)},
        {Area.topLeft() + QPoint(20, 30), QSize(200, 100), QRect(Area.topLeft() + QPoint(20, 30), QSize(200, 100))},
        {Area.bottomRight() - QPoint(10, 10), QSize(200, 100), QRect(Area.bottomRight() - QPoint(10, 10), QSize(200, 100))},
    };
    for (const Case &C : Cases) {
        WriteInteger(Key, "WinNormPosLeft", C.TopLeft.x());
        WriteInteger(Key, "WinNormPosTop", C.TopLeft.y());
        WriteInteger(Key, "WinNormPosRight", C.TopLeft.x() + C.Size.width());
        WriteInteger(Key, "WinNormPosBottom", C.TopLeft.y() + C.Size.height());
        QWidget Form;
        TFormManager::ReadPlacement(&Form);
        // In the first case the form is pushed back until its right edge is Area.right(), so left
        // is Area.right() - 199, because a QRect of width 200 ends at left + 199.
        EXPECT_EQ(Form.geometry(), C.Expected) << C.TopLeft.x() << "," << C.TopLeft.y();
    }

    // Left and right span the whole int range and the bottom lies above the top, so the width and
    // height make no sense as stored. The test asks only that the result lies inside the area.
    WriteInteger(Key, "WinNormPosLeft", std::numeric_limits<int>::min());
    WriteInteger(Key, "WinNormPosRight", std::numeric_limits<int>::max());
    WriteInteger(Key, "WinNormPosTop", std::numeric_limits<int>::min() + 1);
    WriteInteger(Key, "WinNormPosBottom", std::numeric_limits<int>::min());
    QWidget Form;
    TFormManager::ReadPlacement(&Form);
    EXPECT_TRUE(Area.contains(Form.geometry())) << "extreme values too";
}

TEST_F(FormRegistryTest, PlacementExUsesASubkey)
{
    QWidget Form;
    Form.setGeometry(60, 70, 250, 150);
    // The Find subkey does not exist yet, so reading leaves the form as it is.
    TFormManager::ReadPlacementEx("Find", &Form);
    EXPECT_EQ(Form.geometry(), QRect(60, 70, 250, 150));
    TFormManager::WritePlacementEx("Find", &Form);
    // The Ex methods store below Key\Find and leave the values under the key itself untouched; 60
    // + 250 gives right 310 there.
    EXPECT_EQ(ReadInteger(Key + "\\Find", "WinNormPosRight"), 310);
    EXPECT_EQ(ReadInteger(Key, "WinNormPosRight"), std::nullopt);

    QWidget Restored;
    TFormManager::ReadPlacementEx("Find", &Restored);
    EXPECT_EQ(Restored.geometry(), QRect(60, 70, 250, 150));
}

TEST_F(FormRegistryTest, OptionsRoundTripInTheirTypes)
{
    // Each ReadOption returns a value of its default's type. With no Options subkey, every call
    // yields the default.
    EXPECT_EQ(TFormManager::ReadOption("WordWrap", true), true);
    EXPECT_EQ(TFormManager::ReadOption("LeftArea", 305), 305);
    EXPECT_EQ(TFormManager::ReadOption("Zoom", 1.5), 1.5);
    EXPECT_EQ(TFormManager::ReadOption("EditFontName", "Tahoma"), "Tahoma");
    EXPECT_FALSE(TRegistry().KeyExists(Key + "\\Options")) << "reading creates no key";

    TFormManager::WriteOption("WordWrap", false);
    TFormManager::WriteOption("LeftArea", -12);
    TFormManager::WriteOption("Zoom", 0.1);
    TFormManager::WriteOption("EditFontName", "Courier New");
    TFormManager::WriteOption("DataFile", QStringLiteral("/home/eva/Aufgaben.thm"));
    EXPECT_EQ(TFormManager::ReadOption("WordWrap", true), false);
    EXPECT_EQ(TFormManager::ReadOption("LeftArea", 305), -12);
    EXPECT_EQ(TFormManager::ReadOption("Zoom", 1.5), 0.1);
    EXPECT_EQ(TFormManager::ReadOption("EditFontName", "Tahoma"), "Courier New");
    EXPECT_EQ(TFormManager::ReadOption("DataFile", QString()), "/home/eva/Aufgaben.thm");
    EXPECT_EQ(ReadInteger(Key + "\\Options", "WordWrap"), 0) << "a Boolean is stored as an integer";
}

TEST_F(FormRegistryTest, AnOptionOfAnotherTypeReadsAsItsDefaultUntilWritten)
{
    // Values are planted in types the reads do not expect: a string where an integer is read, and
    // integers where a string and a float are read.
    WriteString(Key + "\\Options", "LeftArea", "breit");
    WriteInteger(Key + "\\Options", "EditFontName", 12);
    WriteInteger(Key + "\\Options", "Zoom", 2);
    WriteInteger(Key + "\\Options", "DateAlarm", 5);
    EXPECT_EQ(TFormManager::ReadOption("LeftArea", 305), 305);
    EXPECT_EQ(TFormManager::ReadOption("EditFontName", "Tahoma"), "Tahoma");
    EXPECT_EQ(TFormManager::ReadOption("Zoom", 1.5), 1.5);
    // Of the planted mismatches, only an integer read as a Boolean converts, so 5 gives true.
    EXPECT_EQ(TFormManager::ReadOption("DateAlarm", false), true) << "any integer but 0 is true";

    TFormManager::WriteOption("LeftArea", 280);
    EXPECT_EQ(TFormManager::ReadOption("LeftArea", 305), 280);
}

TEST_F(FormRegistryTest, OptionsWithOtherRootsAndWithoutRegistryKey)
{
    // The test expects a value written under the LocalMachine root not to come back when read
    // there. CurrentUser is the root that plain ReadOption uses.
    TFormManager::WriteOptionEx(TRootKey::LocalMachine, "LeftArea", 1);
    EXPECT_EQ(TFormManager::ReadOptionEx(TRootKey::LocalMachine, "LeftArea", 305), 305);
    TFormManager::WriteOptionEx(TRootKey::CurrentUser, "LeftArea", 2);
    EXPECT_EQ(TFormManager::ReadOption("LeftArea", 305), 2);

    // Unlike placement and language, options are still written when the key is empty, to an
    // Options key under the root.
    TFormManager::SetRegistryKey(QString());
    TFormManager::WriteOption("Bare", 7);
    EXPECT_EQ(ReadInteger("Options", "Bare"), 7) << "without a registry key the options sit under the root";
}

TEST_F(FormRegistryTest, LanguageValue)
{
    EXPECT_EQ(TFormManager::ReadLanguage(), lgEnglish);
    TFormManager::WriteLanguage(lgGerman);
    // The language is stored as a number: 7 for German, the same number LanguageToLangID gives for
    // it.
    EXPECT_EQ(ReadInteger(Key, "Language"), 7);
    EXPECT_EQ(TFormManager::ReadLanguage(), lgGerman);
    // A number that names no known language reads as English, and so does a value stored as a
    // string.
    WriteInteger(Key, "Language", 13);
    EXPECT_EQ(TFormManager::ReadLanguage(), lgEnglish);
    WriteString(Key, "Language", "deutsch");
    EXPECT_EQ(TFormManager::ReadLanguage(), lgEnglish);

    // Without a key the write is dropped, and nothing appears at the root.
    TFormManager::SetRegistryKey(QString());
    TFormManager::WriteLanguage(lgFrench);
    EXPECT_EQ(TFormManager::ReadLanguage(), lgEnglish);
    EXPECT_EQ(ReadInteger("", "Language"), std::nullopt);
}

}  // namespace
