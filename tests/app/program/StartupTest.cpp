#include "app/program/Startup.h"

#include "app/dialogs/OptionsDialog.h"
#include "app/main/MainTestSupport.h"
#include "common/TestEnv.h"
#include "common/TestFiles.h"
#include "data/DataFolder.h"
#include "data/ProgramState.h"
#include "platform/core/Registry.h"
#include "platform/core/TempFile.h"
#include "platform/widgets/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLockFile>

#include <gtest/gtest.h>

#include <limits>

namespace {

const QByteArray DataFileStart = QByteArray::fromHex("245d0700ffffffff0000000000000000");

// Runs a test with a data home of its own; the gate of the data folder
// found first stays held by this process for good.
class Startup : public testing::Test {
protected:
    void SetUp() override { FSaved = qgetenv("XDG_DATA_HOME"); }
    void TearDown() override { qputenv("XDG_DATA_HOME", FSaved); }

    // A fresh data home; the data folder below it, with a trailing "/".
    QString UseNewDataHome()
    {
        const QString Home = TestEnv::NewDir();
        qputenv("XDG_DATA_HOME", QFile::encodeName(Home));
        return Home + "/Zentavo/Plenvo/";
    }

    // What a session killed during a save left in Folder, and what it keeps.
    static void PlantLeftovers(const QString &Folder)
    {
        QDir().mkpath(Folder);
        Plant(Folder + "~0001.tmp", DataFileStart);
        Plant(Folder + "$0002.tmp", "{\\rtf1 Text}");
        Plant(Folder + "temp.bak", DataFileStart);
    }

private:
    QByteArray FSaved;
};

TEST_F(Startup, TheFirstSessionHoldsTheDataFolderAndClearsWhatAKillLeft)
{
    const QString Folder = UseNewDataHome();
    PlantLeftovers(Folder);
    Plant(Folder + "$0003.tmp", "{\\rtf1 Held}");
    QFile Holder(Folder + "$0003.tmp");
    ASSERT_TRUE(Holder.open(QIODevice::ReadOnly));
    ASSERT_TRUE(MarkTempFileInUse(Holder.handle(), Holder.fileName()));
    FirstInstance = false;
    CheckSingleInstance();
    EXPECT_TRUE(FirstInstance);
    EXPECT_TRUE(StartRefusal.isEmpty());
    EXPECT_EQ(DataDir, Folder);
    EXPECT_TRUE(QFileInfo::exists(TSingleInstance::LockFileName(ProductName, Folder)));
    EXPECT_FALSE(QFileInfo::exists(Folder + "~0001.tmp")) << "the save's temporary file goes";
    EXPECT_FALSE(QFileInfo::exists(Folder + "$0002.tmp")) << "a body file that nobody holds goes";
    EXPECT_EQ(Contents(Folder + "$0003.tmp"), "{\\rtf1 Held}") << "a body file in use stays";
    EXPECT_EQ(Contents(Folder + "temp.bak"), DataFileStart) << "the working copy stays";
}

// Another session (another runtime folder, so it cannot be asked to come to
// the front) holds the data folder: this one must leave it alone.
TEST_F(Startup, ASecondSessionOnTheSameDataFolderEndsWithoutTouchingIt)
{
    const QString Folder = UseNewDataHome();
    PlantLeftovers(Folder);
    QLockFile Other(TSingleInstance::LockFileName(ProductName, Folder));
    Other.setStaleLockTime(0);
    ASSERT_TRUE(Other.tryLock(0));
    CheckSingleInstance();
    EXPECT_FALSE(FirstInstance);
    EXPECT_TRUE(StartRefusal.contains("bereits geöffnet")) << StartRefusal.toStdString();
    EXPECT_TRUE(StartRefusal.contains(QDir::toNativeSeparators(Folder.chopped(1)))) << StartRefusal.toStdString();
    EXPECT_TRUE(QFileInfo::exists(Folder + "~0001.tmp")) << "may be the other session's save";
    EXPECT_TRUE(QFileInfo::exists(Folder + "$0002.tmp")) << "may be the other session's body";
    EXPECT_EQ(Contents(Folder + "temp.bak"), DataFileStart);
}

TEST_F(Startup, ADataFolderThatCannotBeMadeEndsTheStartWithAdvice)
{
    const QString Home = TestEnv::NewDir();
    Plant(Home + "/plain", "not a folder");
    qputenv("XDG_DATA_HOME", QFile::encodeName(Home + "/plain"));
    CheckSingleInstance();
    EXPECT_FALSE(FirstInstance);
    EXPECT_TRUE(StartRefusal.contains(Home + "/plain/Zentavo/Plenvo")) << StartRefusal.toStdString();
    EXPECT_TRUE(StartRefusal.contains("starten Sie Plenvo dann erneut")) << StartRefusal.toStdString();
}

// Stored sizes may be anything: one out of range is ignored when it is read.
class HostileSettings : public MainTest::MainFormTest {};

TEST_F(HostileSettings, StoredSizesAreKeptInRange)
{
    TFormManager::WriteOption(QStringLiteral("RightArea"), std::numeric_limits<int>::min());
    TFormManager::WriteOption(QStringLiteral("LeftArea"), std::numeric_limits<int>::max());
    TFormManager::WriteOption(QStringLiteral("TopArea"), std::numeric_limits<int>::max());
    TFormManager::WriteOption(QStringLiteral("EditFontSize"), 100000);
    auto Form = CreateMainForm({Dialogs, [this](QWidget *Parent) {
                                    Editor = new MainTest::TFakeEditor(Parent);
                                    return Editor;
                                }});
    EXPECT_EQ(Editor->AttributeWidth, 300) << "a stored size out of range gives the default";
    EXPECT_EQ(EditFontSize, 10) << "a stored size out of range is ignored";
    Form->show();
    EXPECT_LE(Form->Panel1->width(), Form->width());
    FinishMainForm(std::move(Form));
}

// With the settings' writes deferred, as the program runs, what the window
// stores at its end is in the settings file once it is gone.
TEST_F(HostileSettings, TheEndWritesTheSettingsFile)
{
    TRegistry::SetDeferWrites(true);
    auto Form = CreateMainForm({Dialogs, [this](QWidget *Parent) {
                                    Editor = new MainTest::TFakeEditor(Parent);
                                    return Editor;
                                }});
    EditFontSize = 14;
    FinishMainForm(std::move(Form));
    EXPECT_TRUE(Contents(TRegistry::FileName()).contains("EditFontSize=int:14\n"));
    TRegistry::SetDeferWrites(false);
}

// A settings file too large to read (68 MB of short sections, from damage
// or another program) is kept beside under a name that says so, whole; the
// start says so in German, and the end writes this session's settings into a
// new file in its place.
TEST_F(HostileSettings, ASettingsFileTooLargeToReadIsKeptWhole)
{
    MainTest::WriteSampleFile(FileName);
    const QString Folder = QFileInfo(TRegistry::FileName()).path() + u'/';
    const QByteArray Settings = Contents(TRegistry::FileName()) + QByteArray("[a]\n").repeated(17000000);
    Plant(TRegistry::FileName(), Settings);
    TRegistry::SetDeferWrites(true);
    auto Form = CreateMainForm({Dialogs, [this](QWidget *Parent) {
                                    Editor = new MainTest::TFakeEditor(Parent);
                                    return Editor;
                                }});
    Form->show();
    QCoreApplication::processEvents();
    const QString Opened = Form->DataFileName();
    EditFontSize = 14;
    FinishMainForm(std::move(Form));
    TRegistry::SetDeferWrites(false);

    const QString Kept = Folder + "Plenvo (zu groß).ini";
    const QStringList Listing = QDir(Folder).entryList({"Plenvo*.ini"}, QDir::Files, QDir::Name);
    EXPECT_EQ(Listing, QStringList({"Plenvo (zu groß).ini", "Plenvo.ini"})) << Listing.join(", ").toStdString();
    EXPECT_EQ(QFileInfo(Kept).size(), Settings.size());
    EXPECT_TRUE(Contents(Kept) == Settings) << "the file kept is the one found";
    EXPECT_TRUE(Contents(TRegistry::FileName()).contains("EditFontSize=int:14\n"));
    EXPECT_LT(QFileInfo(TRegistry::FileName()).size(), 4096);
    ASSERT_EQ(Dialogs->Errors.size(), 1);
    const QString Said = Dialogs->Errors[0];
    EXPECT_TRUE(Said.startsWith("Plenvo kann seine Einstellungsdatei \"" + TRegistry::FileName()
                                + "\" nicht lesen. Sie ist 64,9 MB groß, Plenvo liest höchstens 64 MB."))
        << Said.toStdString();
    EXPECT_TRUE(Said.contains("unverändert unter \"" + Kept + "\" aufbewahrt")) << Said.toStdString();
    EXPECT_TRUE(Said.contains("Geöffnet ist die Datendatei \"" + Opened + "\"")) << Said.toStdString();
    EXPECT_NE(Opened, FileName);
    QFile::remove(Kept);
}

}  // namespace
