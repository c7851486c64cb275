#include "app/program/Startup.h"

#include "app/dialogs/OptionsDialog.h"
#include "app/find/FindInForm.h"
#include "app/main/MainTestSupport.h"
#include "common/NoFreeFileHandles.h"
#include "common/SessionProcess.h"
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
#include <QTest>
#include <QTimer>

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

// Settings the main window meets that are odd or cannot be read.
class HostileSettings : public MainTest::MainFormTest {
protected:
    // The main window as the program makes it, with the test's dialogs and
    // editor.
    std::unique_ptr<TMainForm> NewMainForm()
    {
        return CreateMainForm({Dialogs, [this](QWidget *Parent) {
                                   Editor = new MainTest::TFakeEditor(Parent);
                                   return Editor;
                               }});
    }
};

// Stored sizes may be anything: one out of range is ignored when it is read.
TEST_F(HostileSettings, StoredSizesAreKeptInRange)
{
    TFormManager::WriteOption(QStringLiteral("RightArea"), std::numeric_limits<int>::min());
    TFormManager::WriteOption(QStringLiteral("LeftArea"), std::numeric_limits<int>::max());
    TFormManager::WriteOption(QStringLiteral("TopArea"), std::numeric_limits<int>::max());
    TFormManager::WriteOption(QStringLiteral("EditFontSize"), 100000);
    auto Form = NewMainForm();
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
    auto Form = NewMainForm();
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
    auto Form = NewMainForm();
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

// The organiser started as the program starts, in a probe process of its
// own, where strace makes the system calls on the settings file fail. The
// settings name a data file of the user's and hold a notice the last session
// left.
class SettingsAtStart : public testing::Test {
protected:
    void SetUp() override
    {
        if (const QString Reason = TSessionProcess::Unavailable(TSessionProcess::ssFaults); !Reason.isEmpty())
            GTEST_SKIP() << Reason.toStdString();
        const QString Home = TestEnv::NewDir();
        Settings = Home + "/config/Zentavo/Plenvo.ini";
        DataFile = Home + "/eigene.thm";
        DefaultFile = Home + "/data/Zentavo/Plenvo/plenvo.thm";
        MainTest::WriteSampleFile(DataFile);
        Environment = QProcessEnvironment::systemEnvironment();
        Environment.insert("XDG_DATA_HOME", Home + "/data");
        Environment.insert("XDG_CONFIG_HOME", Home + "/config");
        QDir().mkpath(QFileInfo(Settings).path());
        Text = "[Software]\n\n[Software\\Zentavo]\n\n[Software\\Zentavo\\Plenvo]\n\n"
               "[Software\\Zentavo\\Plenvo\\1.0]\n\n[Software\\Zentavo\\Plenvo\\1.0\\Options]\n"
               "DataFile=str:"
            + DataFile.toUtf8() + "\nStartNotice=str:" + Notice.toUtf8() + "\n";
    }

    // What a start where strace applies Faults says, line by line, and the
    // data file it opens, as the probe prints them.
    std::string Start(const QStringList &Faults)
    {
        TSessionProcess Session(QStringList{"-o", "/dev/null"} + Faults);
        Session.Start(QStringLiteral(PLENVO_APP_PROBE), {"show"}, Environment);
        QStringList Said;
        for (QByteArray Line = Session.ReadLine(); !Line.isEmpty(); Line = Session.ReadLine())
            Said << QString::fromUtf8(Line).trimmed();
        EXPECT_EQ(Session.ExitCode(), 0);
        return Said.join(u'\n').toStdString();
    }

    // The files in the settings folder.
    QStringList SettingsFiles() const { return QDir(QFileInfo(Settings).path()).entryList(QDir::Files); }

    const QString Notice = QStringLiteral("Nachricht der letzten Sitzung");
    QString Settings;
    QString DataFile;
    QString DefaultFile;
    QByteArray Text;
    QProcessEnvironment Environment;
};

// An open or read of the settings file that a signal interrupts is tried
// again: the start opens the data file the settings name and shows the
// notice. A file that cannot be read for want of file handles or memory is
// said so and stays as it is, and so does a file that reads only later in
// the session: the session began without its settings, and stores none into
// it; the next start reads it as before.
TEST_F(SettingsAtStart, APassingErrorNeverCostsTheSettings)
{
    const auto Unread = [this](const QString &Reason) {
        return "Fehler: Plenvo kann seine Einstellungsdatei \"" + Settings
            + "\" gerade nicht lesen. Das System meldet: " + Reason
            + ".||Sie bleibt unverändert. Plenvo beginnt mit neuen Einstellungen, die es bis zum Beenden behält, "
              "aber nicht in sie speichert. Beim nächsten Start liest es sie wieder. Geöffnet ist die Datendatei \""
            + DefaultFile + "\"; eine andere öffnen Sie mit \"Datendatei öffnen...\".";
    };
    const QString Read = "Hinweis: " + Notice + "\nDatendatei: " + DataFile;
    const struct {
        const char *Name;
        QString Inject;
        QString Said;
    } Cases[] = {
        {"Öffnen unterbrochen", "openat:error=EINTR:when=1", Read},
        {"Lesen unterbrochen", "read:error=EINTR:when=1", Read},
        {"keine Datei frei", "openat:error=EMFILE",
         Unread("Plenvo hat zu viele Dateien geöffnet") + "\nDatendatei: " + DefaultFile},
        {"beim ersten Öffnen keine Datei frei", "openat:error=EMFILE:when=1",
         Unread("Plenvo hat zu viele Dateien geöffnet") + "\nDatendatei: " + DefaultFile},
        {"kein Speicher", "read:error=ENOMEM",
         Unread("Nicht genügend Arbeitsspeicher") + "\nDatendatei: " + DefaultFile},
    };
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Plant(Settings, Text);
        EXPECT_EQ(Start({"-P", Settings, "-e", "inject=" + Case.Inject}), Case.Said.toStdString());
        EXPECT_EQ(SettingsFiles(), QStringList({"Plenvo.ini"})) << SettingsFiles().join(", ").toStdString();
        EXPECT_TRUE(Contents(Settings).contains("DataFile=str:" + DataFile.toUtf8() + "\n"))
            << Contents(Settings).constData();
        if (Case.Said != Read) {
            EXPECT_EQ(Start({}), Read.toStdString()) << "the next start";
        }
        EXPECT_FALSE(Contents(Settings).contains(Notice.toUtf8())) << "the notice is shown once";
    }
}

// A settings file that cannot be read during the session for want of file
// handles is said so once and stays as it is: the session goes on with the
// settings it read, and what another session wrote into the file meanwhile
// is still there when the end writes this session's settings.
TEST_F(HostileSettings, ASettingsFileThatCannotBeReadForAWhileIsToldOfAndKept)
{
    MainTest::WriteSampleFile(FileName);
    TRegistry::SetDeferWrites(true);
    auto Form = NewMainForm();
    Form->show();
    QCoreApplication::processEvents();
    const QByteArray Other = Contents(TRegistry::FileName()) + "[Software\\Zentavo\\Andere]\nWert=str:anderswo\n";
    Plant(TRegistry::FileName(), Other);
    const auto FindAndCancel = [&Form] {
        QTimer::singleShot(0, [] {
            auto *Dialog = qobject_cast<TFindInForm *>(QApplication::activeModalWidget());
            ASSERT_NE(Dialog, nullptr);
            QTest::keyClick(Dialog, Qt::Key_Escape);
        });
        Form->FindIn1Click();
    };
    {
        const TNoFreeFileHandles NoHandles;
        FindAndCancel();
    }
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Dialogs->Errors.isEmpty(); }));
    EXPECT_EQ(Dialogs->Errors,
              QStringList("Plenvo kann seine Einstellungsdatei \"" + TRegistry::FileName()
                          + "\" gerade nicht lesen. Das System meldet: Plenvo hat zu viele Dateien geöffnet.\n\n"
                            "Sie bleibt unverändert. Plenvo arbeitet mit den Einstellungen weiter, die es zuletzt "
                            "aus ihr gelesen hat, und speichert Änderungen erst wieder in sie, wenn es sie wieder "
                            "lesen kann."));
    const QString Folder = QFileInfo(TRegistry::FileName()).path();
    EXPECT_EQ(QDir(Folder).entryList({"Plenvo*.ini"}, QDir::Files), QStringList({"Plenvo.ini"}));
    EXPECT_EQ(Contents(TRegistry::FileName()), Other);
    FindAndCancel();
    QCoreApplication::processEvents();
    EXPECT_EQ(Dialogs->Errors.size(), 1) << "said once";

    EditFontSize = 14;
    FinishMainForm(std::move(Form));
    TRegistry::SetDeferWrites(false);
    EXPECT_TRUE(Contents(TRegistry::FileName()).contains("Wert=str:anderswo\n"));
    EXPECT_TRUE(Contents(TRegistry::FileName()).contains("DataFile=str:" + FileName.toUtf8() + "\n"));
    EXPECT_TRUE(Contents(TRegistry::FileName()).contains("EditFontSize=int:14\n"));
}

}  // namespace
