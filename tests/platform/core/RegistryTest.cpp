#include "platform/core/Registry.h"

#include "common/NoFreeFileHandles.h"
#include "common/ProbeProcess.h"
#include "common/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include <malloc.h>
#include <stdio.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString ProgramKey = QStringLiteral("Software\\Zentavo\\Plenvo\\1.0");

// Every case starts from a current user's root without keys below "Software".
class Registry : public testing::Test {
protected:
    void SetUp() override
    {
        TRegistry Cleaner;
        Cleaner.DeleteKey(QStringLiteral("Software"));
    }
};

TEST_F(Registry, OpeningAMissingKeyFailsUnlessItMayBeCreated)
{
    TRegistry Registry;
    EXPECT_FALSE(Registry.OpenKey(ProgramKey, false));
    EXPECT_FALSE(Registry.OpenKeyReadOnly(ProgramKey));
    EXPECT_FALSE(Registry.KeyExists(QStringLiteral("Software"))) << "a failed open creates nothing";

    ASSERT_TRUE(Registry.OpenKey(ProgramKey, true));
    EXPECT_EQ(Registry.CurrentPath(), ProgramKey);
    for (const char *Key : {"Software", "Software\\Zentavo", "Software\\Zentavo\\Plenvo", "Software\\Zentavo\\Plenvo\\1.0"})
        EXPECT_TRUE(Registry.KeyExists(QString::fromUtf8(Key))) << Key;
    EXPECT_FALSE(Registry.KeyExists(QStringLiteral("Software\\Zentavo\\Plenvo\\2.0")));

    TRegistry Other;
    EXPECT_TRUE(Other.OpenKey(ProgramKey, false)) << "a key without values exists all the same";
}

TEST_F(Registry, AFailedOpenKeepsTheKeyOpenBefore)
{
    TRegistry Registry;
    ASSERT_TRUE(Registry.OpenKey(ProgramKey, true));
    EXPECT_FALSE(Registry.OpenKey(QStringLiteral("Software\\Fehlt"), false));
    EXPECT_EQ(Registry.CurrentPath(), ProgramKey);
    EXPECT_TRUE(Registry.WriteInteger(QStringLiteral("Wert"), 1));
}

TEST_F(Registry, KeyPathsIgnoreCaseAndOuterBackslashes)
{
    TRegistry Registry;
    ASSERT_TRUE(Registry.OpenKey(ProgramKey, true));
    ASSERT_TRUE(Registry.WriteInteger(QStringLiteral("WinFlags"), 2));
    for (const char *Spelling : {"\\Software\\Zentavo\\Plenvo\\1.0", "SOFTWARE\\ZENTAVO\\PLENVO\\1.0",
                                 "software\\zentavo\\plenvo\\1.0\\"}) {
        TRegistry Reader;
        ASSERT_TRUE(Reader.OpenKeyReadOnly(QString::fromUtf8(Spelling))) << Spelling;
        EXPECT_EQ(Reader.ReadInteger(QStringLiteral("winflags")), 2) << Spelling;
    }
}

TEST_F(Registry, OddKeyNamesStayApart)
{
    TRegistry Registry;
    EXPECT_FALSE(Registry.OpenKey(QStringLiteral("Software\\\\Zentavo"), true)) << "empty name in the path";
    EXPECT_FALSE(Registry.KeyExists(QStringLiteral("Software")));

    ASSERT_TRUE(Registry.OpenKey(QStringLiteral("Software\\a/b"), true));
    EXPECT_FALSE(Registry.KeyExists(QStringLiteral("Software\\a")));
    EXPECT_FALSE(Registry.KeyExists(QStringLiteral("Software\\a%2Fb")));
    ASSERT_TRUE(Registry.OpenKey(QStringLiteral("Software\\General\\!"), true));
    ASSERT_TRUE(Registry.WriteString(QStringLiteral("!"), QStringLiteral("Wert")));
    EXPECT_TRUE(Registry.KeyExists(QStringLiteral("Software\\general")));
    EXPECT_FALSE(Registry.KeyExists(QStringLiteral("Software\\General\\!\\!")));
    EXPECT_TRUE(Registry.KeyExists(QStringLiteral("Software\\a/b")));
    ASSERT_TRUE(Registry.OpenKey(QStringLiteral("Software\\Grüße € 50%"), true));
    EXPECT_TRUE(Registry.KeyExists(QStringLiteral("SOFTWARE\\GRÜßE € 50%")));
    EXPECT_TRUE(Registry.KeyExists(QStringLiteral("software\\grüße € 50%")));
}

TEST_F(Registry, ValuesKeepTheirType)
{
    TRegistry Registry;
    ASSERT_TRUE(Registry.OpenKey(ProgramKey, true));
    const QByteArray Bytes("\x00\xff\x10", 3);
    ASSERT_TRUE(Registry.WriteInteger(QStringLiteral("Zahl"), -7));
    ASSERT_TRUE(Registry.WriteString(QStringLiteral("Text"), QStringLiteral("12")));
    ASSERT_TRUE(Registry.WriteBool(QStringLiteral("Schalter"), true));
    ASSERT_TRUE(Registry.WriteBinaryData(QStringLiteral("Daten"), Bytes));

    EXPECT_EQ(Registry.ReadInteger(QStringLiteral("Zahl")), -7);
    EXPECT_EQ(Registry.ReadString(QStringLiteral("Text")), QStringLiteral("12"));
    EXPECT_EQ(Registry.ReadBool(QStringLiteral("Schalter")), true);
    EXPECT_EQ(Registry.ReadBinaryData(QStringLiteral("Daten")), Bytes);

    // Wrong-type reads give no value, so the caller's default applies.
    EXPECT_EQ(Registry.ReadString(QStringLiteral("Zahl")), std::nullopt);
    EXPECT_EQ(Registry.ReadBinaryData(QStringLiteral("Zahl")), std::nullopt);
    EXPECT_EQ(Registry.ReadInteger(QStringLiteral("Text")), std::nullopt) << "a string of digits is no integer";
    EXPECT_EQ(Registry.ReadBool(QStringLiteral("Text")), std::nullopt);
    EXPECT_EQ(Registry.ReadString(QStringLiteral("Daten")), std::nullopt);
    EXPECT_EQ(Registry.ReadInteger(QStringLiteral("Daten")), std::nullopt);
    EXPECT_EQ(Registry.ReadBool(QStringLiteral("Daten")), std::nullopt);
    EXPECT_EQ(Registry.ReadString(QStringLiteral("Schalter")), std::nullopt);

    // Booleans and integers read as each other.
    EXPECT_EQ(Registry.ReadInteger(QStringLiteral("Schalter")), 1);
    EXPECT_EQ(Registry.ReadBool(QStringLiteral("Zahl")), true);
    ASSERT_TRUE(Registry.WriteInteger(QStringLiteral("Zahl"), 0));
    EXPECT_EQ(Registry.ReadBool(QStringLiteral("Zahl")), false);
    ASSERT_TRUE(Registry.WriteBool(QStringLiteral("Schalter"), false));
    EXPECT_EQ(Registry.ReadInteger(QStringLiteral("Schalter")), 0);

    // A value written anew takes the new type.
    ASSERT_TRUE(Registry.WriteString(QStringLiteral("Zahl"), QStringLiteral("x")));
    EXPECT_EQ(Registry.ReadInteger(QStringLiteral("Zahl")), std::nullopt);

    EXPECT_FALSE(Registry.ValueExists(QStringLiteral("Fehlt")));
    EXPECT_EQ(Registry.ReadInteger(QStringLiteral("Fehlt")), std::nullopt);
    EXPECT_EQ(Registry.ReadBool(QStringLiteral("Fehlt")), std::nullopt);
    EXPECT_TRUE(Registry.ValueExists(QStringLiteral("DATEN"))) << "value names ignore case";
}

TEST_F(Registry, IntegerLimitsAndEmptyBinaryDataRoundTrip)
{
    TRegistry Registry;
    ASSERT_TRUE(Registry.OpenKey(ProgramKey, true));
    for (const int Value : {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
        ASSERT_TRUE(Registry.WriteInteger(QStringLiteral("Grenze"), Value));
        EXPECT_EQ(Registry.ReadInteger(QStringLiteral("Grenze")), Value);
    }
    ASSERT_TRUE(Registry.WriteBinaryData(QStringLiteral("Leer"), QByteArray()));
    EXPECT_EQ(Registry.ReadBinaryData(QStringLiteral("Leer")), QByteArray());
}

TEST_F(Registry, StringsAndNamesSurviveTheFileUnchanged)
{
    struct Case {
        const char *Name;
        const char *Value;
    };
    const Case Cases[] = {
        {"", "Standardwert"},
        {"Leer", ""},
        {"Leerzeichen", "  vorn und hinten  "},
        {"Satzzeichen", "a,b;c=d # e"},
        {"Anführung", "\"zitiert\" 'auch'"},
        {"Variante", "@Variant(x)"},
        {"Zeilen", "Zeile 1\r\nZeile 2\tTab"},
        {"Pfad", "C:\\Daten\\plenvo.thm"},
        {"Typ", "int:5"},
        {"Unicode", "€ Grüße 😀"},
        {"a/b", "Schrägstrich im Namen"},
        {"x=y", "Gleichheitszeichen im Namen"},
        {"%41", "Prozent im Namen"},
    };
    {
        TRegistry Writer;
        ASSERT_TRUE(Writer.OpenKey(ProgramKey, true));
        for (const Case &C : Cases)
            ASSERT_TRUE(Writer.WriteString(QString::fromUtf8(C.Name), QString::fromUtf8(C.Value))) << C.Name;
    }
    TRegistry Reader;
    ASSERT_TRUE(Reader.OpenKeyReadOnly(ProgramKey));
    for (const Case &C : Cases)
        EXPECT_EQ(Reader.ReadString(QString::fromUtf8(C.Name)), QString::fromUtf8(C.Value)) << C.Name;
    EXPECT_FALSE(Reader.ValueExists(QStringLiteral("a"))) << "a / in a value name opens no subkey";
    EXPECT_FALSE(Reader.ValueExists(QStringLiteral("A"))) << "%41 is not A";
}

TEST_F(Registry, WritesNeedAKeyOpenForWriting)
{
    TRegistry Registry;
    EXPECT_FALSE(Registry.WriteInteger(QStringLiteral("Wert"), 1)) << "no key open";
    EXPECT_EQ(Registry.ReadInteger(QStringLiteral("Wert")), std::nullopt);

    ASSERT_TRUE(Registry.OpenKey(ProgramKey, true));
    ASSERT_TRUE(Registry.WriteInteger(QStringLiteral("Wert"), 1));
    ASSERT_TRUE(Registry.OpenKeyReadOnly(ProgramKey));
    EXPECT_FALSE(Registry.WriteInteger(QStringLiteral("Wert"), 2));
    EXPECT_FALSE(Registry.WriteString(QStringLiteral("Neu"), QStringLiteral("x")));
    EXPECT_FALSE(Registry.WriteBool(QStringLiteral("Neu"), true));
    EXPECT_FALSE(Registry.WriteBinaryData(QStringLiteral("Neu"), "x"));
    EXPECT_FALSE(Registry.DeleteValue(QStringLiteral("Wert")));
    EXPECT_EQ(Registry.ReadInteger(QStringLiteral("Wert")), 1);
    EXPECT_FALSE(Registry.ValueExists(QStringLiteral("Neu")));

    Registry.CloseKey();
    EXPECT_TRUE(Registry.CurrentPath().isEmpty());
    EXPECT_FALSE(Registry.WriteInteger(QStringLiteral("Wert"), 3));
    EXPECT_EQ(Registry.ReadInteger(QStringLiteral("Wert")), std::nullopt) << "no key open";
}

TEST_F(Registry, DeletingAKeyTakesItsSubkeysAndValues)
{
    TRegistry Registry;
    ASSERT_TRUE(Registry.OpenKey(ProgramKey + QStringLiteral("\\Options"), true));
    ASSERT_TRUE(Registry.WriteInteger(QStringLiteral("DateAlarm"), 1));
    TRegistry Holder;
    ASSERT_TRUE(Holder.OpenKey(ProgramKey, false));

    EXPECT_TRUE(Registry.DeleteKey(QStringLiteral("Software\\Zentavo")));
    EXPECT_FALSE(Registry.DeleteKey(QStringLiteral("Software\\Zentavo"))) << "already gone";
    EXPECT_FALSE(Registry.DeleteKey(QString())) << "the root stays";
    EXPECT_TRUE(Registry.KeyExists(QStringLiteral("Software")));
    EXPECT_FALSE(Registry.KeyExists(QStringLiteral("Software\\Zentavo")));
    EXPECT_FALSE(Registry.KeyExists(ProgramKey + QStringLiteral("\\Options")));

    EXPECT_FALSE(Holder.WriteInteger(QStringLiteral("WinFlags"), 2)) << "a deleted key is not brought back by a write";
    EXPECT_FALSE(Registry.KeyExists(ProgramKey));

    ASSERT_TRUE(Registry.OpenKey(ProgramKey + QStringLiteral("\\Options"), true));
    EXPECT_FALSE(Registry.ValueExists(QStringLiteral("DateAlarm")));
}

TEST_F(Registry, DeleteValueRemovesOneValue)
{
    TRegistry Registry;
    ASSERT_TRUE(Registry.OpenKey(ProgramKey, true));
    ASSERT_TRUE(Registry.WriteInteger(QStringLiteral("Eins"), 1));
    ASSERT_TRUE(Registry.WriteInteger(QStringLiteral("Zwei"), 2));
    EXPECT_TRUE(Registry.DeleteValue(QStringLiteral("EINS")));
    EXPECT_FALSE(Registry.DeleteValue(QStringLiteral("Eins")));
    EXPECT_FALSE(Registry.ValueExists(QStringLiteral("Eins")));
    EXPECT_EQ(Registry.ReadInteger(QStringLiteral("Zwei")), 2);
}

TEST_F(Registry, ObjectsOpenAtOnceSeeEachOthersWritesAndTheFileKeepsThem)
{
    {
        TRegistry First;
        TRegistry Second;
        ASSERT_TRUE(First.OpenKey(ProgramKey, true));
        ASSERT_TRUE(Second.OpenKeyReadOnly(ProgramKey));
        EXPECT_EQ(Second.ReadString(QStringLiteral("OpenDir")), std::nullopt);
        ASSERT_TRUE(First.WriteString(QStringLiteral("OpenDir"), QStringLiteral("/home/a")));
        EXPECT_EQ(Second.ReadString(QStringLiteral("OpenDir")), QStringLiteral("/home/a"));
        ASSERT_TRUE(Second.OpenKey(ProgramKey, false));
        ASSERT_TRUE(Second.WriteString(QStringLiteral("OpenDir"), QStringLiteral("/home/b")));
        EXPECT_EQ(First.ReadString(QStringLiteral("OpenDir")), QStringLiteral("/home/b"));
    }
    EXPECT_EQ(TRegistry::FileName(), qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Zentavo/Plenvo.ini"));
    EXPECT_TRUE(QFileInfo(TRegistry::FileName()).isFile());
    TRegistry Later;
    ASSERT_TRUE(Later.OpenKeyReadOnly(ProgramKey));
    EXPECT_EQ(Later.ReadString(QStringLiteral("OpenDir")), QStringLiteral("/home/b"));
}

TEST_F(Registry, WritesOfAnotherProcessAreSeenAndKept)
{
    TRegistry Registry;
    ASSERT_TRUE(Registry.OpenKey(ProgramKey, true));
    ASSERT_TRUE(Registry.WriteInteger(QStringLiteral("OpenFilter"), 2));

    ASSERT_EQ(RunProbe({QStringLiteral("regwrite"), ProgramKey, QStringLiteral("SaveDir"), QStringLiteral("/home/c")}), 0);
    EXPECT_EQ(Registry.ReadString(QStringLiteral("SaveDir")), QStringLiteral("/home/c"));

    ASSERT_TRUE(Registry.WriteInteger(QStringLiteral("SaveFilter"), 3));
    TRegistry Later;
    ASSERT_TRUE(Later.OpenKeyReadOnly(ProgramKey));
    EXPECT_EQ(Later.ReadString(QStringLiteral("SaveDir")), QStringLiteral("/home/c"));
    EXPECT_EQ(Later.ReadInteger(QStringLiteral("OpenFilter")), 2);
    EXPECT_EQ(Later.ReadInteger(QStringLiteral("SaveFilter")), 3);
}

// Puts a folder in the settings file's place for as long as it lives, so
// that the file can be neither read nor written.
class TBlockedFile {
public:
    TBlockedFile()
    {
        QFile::remove(TRegistry::FileName());
        Blocked = QDir().mkpath(TRegistry::FileName());
    }
    ~TBlockedFile() { QDir().rmdir(TRegistry::FileName()); }
    TBlockedFile(const TBlockedFile &) = delete;
    TBlockedFile &operator=(const TBlockedFile &) = delete;
    bool Blocked = false;
};

TEST_F(Registry, AChangeTheFileCannotTakeFailsAndLeavesNoTrace)
{
    TRegistry Registry;
    ASSERT_TRUE(Registry.OpenKey(ProgramKey, true));
    {
        const TBlockedFile File;
        ASSERT_TRUE(File.Blocked);
        EXPECT_FALSE(Registry.WriteInteger(QStringLiteral("WinFlags"), 2));
        EXPECT_FALSE(Registry.OpenKey(QStringLiteral("Software\\Neu"), true));
        EXPECT_EQ(Registry.CurrentPath(), ProgramKey);
        EXPECT_FALSE(Registry.KeyExists(QStringLiteral("Software\\Neu")));
    }
    ASSERT_TRUE(Registry.OpenKey(QStringLiteral("Software\\Neu"), true)) << "works again once the file can be written";
    TRegistry Later;
    EXPECT_TRUE(Later.KeyExists(QStringLiteral("Software\\Neu")));
}

QString ExpectedOwner()
{
    const passwd *Entry = getpwuid(getuid());
    if (!Entry)
        return qEnvironmentVariable("USER");
    const QString FullName = QString::fromUtf8(Entry->pw_gecos).section(u',', 0, 0).trimmed();
    return FullName.isEmpty() ? QString::fromUtf8(Entry->pw_name) : FullName;
}

TEST(RegistryLocalMachine, AnswersTheValuesTheProgramAsksFor)
{
    TRegistry Registry(TRootKey::LocalMachine);
    ASSERT_TRUE(Registry.OpenKeyReadOnly(QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders")));
    EXPECT_EQ(Registry.ReadString(QStringLiteral("Common AppData")), qEnvironmentVariable("XDG_DATA_HOME"));

    for (const char *Key : {"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", "software\\microsoft\\windows\\currentversion"}) {
        ASSERT_TRUE(Registry.OpenKeyReadOnly(QString::fromUtf8(Key))) << Key;
        const std::optional<QString> Owner = Registry.ReadString(QStringLiteral("registeredowner"));
        ASSERT_TRUE(Owner.has_value()) << Key;
        EXPECT_FALSE(Owner->isEmpty());
        EXPECT_EQ(*Owner, ExpectedOwner());
        EXPECT_TRUE(Registry.ValueExists(QStringLiteral("RegisteredOrganization")));
        EXPECT_EQ(Registry.ReadString(QStringLiteral("RegisteredOrganization")), QString());
        EXPECT_EQ(Registry.ReadInteger(QStringLiteral("RegisteredOwner")), std::nullopt);
    }
    EXPECT_TRUE(Registry.KeyExists(QStringLiteral("Software\\Microsoft")));
    EXPECT_FALSE(Registry.KeyExists(QStringLiteral("Software\\Microsoft\\Office")));
}

TEST(RegistryLocalMachine, IsReadOnlyAndApartFromTheCurrentUser)
{
    {
        TRegistry User;
        ASSERT_TRUE(User.OpenKey(ProgramKey, true));
        ASSERT_TRUE(User.WriteInteger(QStringLiteral("Language"), 7));
    }
    TRegistry Registry(TRootKey::LocalMachine);
    EXPECT_FALSE(Registry.OpenKey(ProgramKey, true)) << "the local machine root is never created";
    EXPECT_FALSE(Registry.KeyExists(ProgramKey));

    const QString Shell = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders");
    ASSERT_TRUE(Registry.OpenKey(Shell, true));
    EXPECT_FALSE(Registry.WriteString(QStringLiteral("Common AppData"), QStringLiteral("/tmp")));
    EXPECT_FALSE(Registry.WriteInteger(QStringLiteral("Language"), 7));
    EXPECT_FALSE(Registry.DeleteValue(QStringLiteral("Common AppData")));
    EXPECT_FALSE(Registry.DeleteKey(Shell));
    EXPECT_EQ(Registry.ReadString(QStringLiteral("Common AppData")), qEnvironmentVariable("XDG_DATA_HOME"));
    EXPECT_EQ(Registry.ReadInteger(QStringLiteral("Language")), std::nullopt);
}

}  // namespace

namespace {

void PlantSettings(const QByteArray &Text)
{
    QDir().mkpath(QFileInfo(TRegistry::FileName()).path());
    QFile File(TRegistry::FileName());
    ASSERT_TRUE(File.open(QIODevice::WriteOnly | QIODevice::Truncate));
    File.write(Text);
}

QByteArray SettingsText()
{
    QFile File(TRegistry::FileName());
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

TEST_F(Registry, TheFileReadsAsOneSectionPerKey)
{
    TRegistry Writer;
    ASSERT_TRUE(Writer.OpenKey(ProgramKey + "\\Options", true));
    ASSERT_TRUE(Writer.WriteInteger("RightArea", -5));
    ASSERT_TRUE(Writer.WriteString("DataFile", "/home/u/Todo 100%.thm"));
    ASSERT_TRUE(Writer.WriteString("Zeilen", "a\r\nb"));
    ASSERT_TRUE(Writer.WriteBool("WordWrap", true));
    ASSERT_TRUE(Writer.WriteBinaryData("Zoom", QByteArray("\x01\xff", 2)));
    ASSERT_TRUE(Writer.WriteString("[x]=y", "z"));
    EXPECT_EQ(SettingsText(), "[Software]\n"
                              "\n[Software\\Zentavo]\n"
                              "\n[Software\\Zentavo\\Plenvo]\n"
                              "\n[Software\\Zentavo\\Plenvo\\1.0]\n"
                              "\n[Software\\Zentavo\\Plenvo\\1.0\\Options]\n"
                              "%5Bx]%3Dy=str:z\n"
                              "DataFile=str:/home/u/Todo 100%25.thm\n"
                              "RightArea=int:-5\n"
                              "WordWrap=bool:1\n"
                              "Zeilen=str:a%0D%0Ab\n"
                              "Zoom=bin:01ff\n");
    TRegistry Reader;
    ASSERT_TRUE(Reader.OpenKeyReadOnly(ProgramKey + "\\options"));
    EXPECT_EQ(Reader.ReadString("[x]=y"), "z");
    EXPECT_EQ(Reader.ReadString("zeilen"), "a\r\nb");
}

// Whatever the file holds, nothing is decoded but our own lines. A long
// value is one the store could have written: it reads whole.
TEST_F(Registry, AHostileFileReadsAsMissingValues)
{
    const QByteArray Huge(16 * 1024 * 1024, 'A');
    PlantSettings("[Software\\Zentavo\\Plenvo\\1.0\\Options]\n"
                  "Variant=@Variant(\\0\\0\\0\\x7f\\xff\\xff\\xff\\xff)\n"
                  "Typed=@Variant:x\n"
                  "Long=str:" + QByteArray(5000, 'x') + "\n"
                  "Huge=str:" + Huge + "\n"
                  "Bad=str:%zz\n"
                  "Number=int:99999999999\n"
                  "NoType=17\n"
                  "Good=str:ok\n"
                  "[Software\\\\Leer]\n"
                  "Lost=str:x\n"
                  "\x1f=str:x\n");
    TRegistry Reader;
    ASSERT_TRUE(Reader.OpenKeyReadOnly(ProgramKey + "\\Options"));
    for (const char *Name : {"Variant", "Typed", "Bad", "NoType"})
        EXPECT_FALSE(Reader.ReadString(Name).has_value()) << Name;
    EXPECT_EQ(Reader.ReadString("Long"), QString(5000, u'x'));
    EXPECT_EQ(Reader.ReadString("Huge"), QString::fromLatin1(Huge));
    EXPECT_FALSE(Reader.ReadInteger("Number").has_value());
    EXPECT_EQ(Reader.ReadString("Good"), "ok") << "good lines after bad ones still count";
    EXPECT_FALSE(Reader.KeyExists("Software\\Leer"));
    EXPECT_TRUE(Reader.OpenKey(ProgramKey, false));
    EXPECT_TRUE(Reader.WriteString("Neu", "x")) << "the file can be written again";
}

// A file in another program's order: sections out of order and twice, a
// value twice, in another case. The later line counts, and the file written
// again holds each entry once, in order.
TEST_F(Registry, AFileInAnyOrderReadsAsItsLaterLinesSay)
{
    PlantSettings("[Software\\Zentavo\\Plenvo\\1.0\\Options]\n"
                  "Zoom=int:2\n"
                  "Alt=int:1\n"
                  "[Software\\Zentavo\\Plenvo\\1.0]\n"
                  "DataFile=str:/a.thm\n"
                  "[software\\zentavo\\plenvo\\1.0\\OPTIONS]\n"
                  "ZOOM=int:3\n");
    TRegistry Registry;
    ASSERT_TRUE(Registry.OpenKey(ProgramKey + "\\Options", false));
    EXPECT_EQ(Registry.ReadInteger("Zoom"), 3);
    EXPECT_EQ(Registry.ReadInteger("Alt"), 1);
    ASSERT_TRUE(Registry.WriteInteger("Neu", 4));
    EXPECT_EQ(SettingsText(),
              "[Software]\n"
              "\n[Software\\Zentavo]\n"
              "\n[Software\\Zentavo\\Plenvo]\n"
              "\n[Software\\Zentavo\\Plenvo\\1.0]\n"
              "DataFile=str:/a.thm\n"
              "\n[Software\\Zentavo\\Plenvo\\1.0\\Options]\n"
              "Alt=int:1\n"
              "Neu=int:4\n"
              "ZOOM=int:3\n");
}

// The file of earlier versions (QSettings' own INI) starts afresh without
// harm: its values read as missing.
TEST_F(Registry, AFileOfTheOldLayoutReadsAsEmpty)
{
    PlantSettings("[software]\nzentavo\\plenvo\\1.0\\%21=true\n"
                  "zentavo\\plenvo\\1.0\\%3Ddatafile=str:/home/u/a.thm\n"
                  "zentavo\\plenvo\\1.0\\%3Dsize=@Variant(\\0\\0\\0\\b\\0\\0\\0\\0)\n");
    TRegistry Registry;
    EXPECT_FALSE(Registry.OpenKeyReadOnly(ProgramKey));
    ASSERT_TRUE(Registry.OpenKey(ProgramKey, true));
    EXPECT_FALSE(Registry.ReadString("DataFile").has_value());
    EXPECT_TRUE(Registry.WriteString("DataFile", "/b.thm"));
    EXPECT_EQ(Registry.ReadString("DataFile"), "/b.thm");
}

TEST_F(Registry, OnlyItsOwnerCanReachTheFile)
{
    const mode_t Before = umask(0);
    QFile::remove(TRegistry::FileName());
    QFile::setPermissions(QFileInfo(TRegistry::FileName()).path(), QFileDevice::Permissions(0x7777));
    TRegistry Writer;
    const bool Written = Writer.OpenKey(ProgramKey, true) && Writer.WriteString("DataFile", "/a.thm");
    umask(Before);
    ASSERT_TRUE(Written);
    EXPECT_EQ(Mode(TRegistry::FileName()), 0600);
    EXPECT_EQ(Mode(QFileInfo(TRegistry::FileName()).path()), 0700);
}

}  // namespace

namespace {

QByteArray Section(const QStringList &Names)
{
    return '[' + Names.join(u'\\').toUtf8() + "]\n";
}

// A key path too deep or with too long a name is damaged: its section is
// skipped, and such a key can be neither opened nor created.
TEST_F(Registry, KeyPathsTooDeepOrWithTooLongANameAreSkipped)
{
    const QStringList Deep(100000, QStringLiteral("a"));
    const QStringList Depth32 = QStringList(32, QStringLiteral("t"));
    const QStringList Depth33 = QStringList(33, QStringLiteral("u"));
    const QString Name256(256, u'n');
    const QString Name257(257, u'm');
    PlantSettings(Section(Deep) + "Tief=str:x\n" + Section(Depth32) + "Tief=str:32\n" + Section(Depth33)
                  + "Tief=str:33\n" + Section({"Software", Name256}) + "Lang=str:256\n" + Section({"Software", Name257})
                  + "Lang=str:257\n" + "[Software\\Zentavo\\Plenvo\\1.0]\nGood=str:ok\n");
    TRegistry Reader;
    EXPECT_FALSE(Reader.KeyExists("a"));
    EXPECT_FALSE(Reader.KeyExists("u"));
    EXPECT_FALSE(Reader.KeyExists("Software\\" + Name257));
    ASSERT_TRUE(Reader.OpenKeyReadOnly(Depth32.join(u'\\')));
    EXPECT_EQ(Reader.ReadString("Tief"), "32");
    ASSERT_TRUE(Reader.OpenKeyReadOnly("Software\\" + Name256));
    EXPECT_EQ(Reader.ReadString("Lang"), "256");
    ASSERT_TRUE(Reader.OpenKeyReadOnly(ProgramKey));
    EXPECT_EQ(Reader.ReadString("Good"), "ok");

    TRegistry Writer;
    EXPECT_FALSE(Writer.OpenKey(Depth33.join(u'\\'), true));
    EXPECT_FALSE(Writer.OpenKey("Software\\" + Name257, true));
    EXPECT_FALSE(Writer.KeyExists("u"));
    EXPECT_TRUE(Writer.OpenKey(QStringList(32, QStringLiteral("v")).join(u'\\'), true));
}

// Keys with new names at every level in every section would take many times
// the file's size: the keys of such a file are read only as far as they fit
// the file's own size, while a file of ordinary keys is read whole.
TEST_F(Registry, ManyDeepKeysAreReadOnlyAsFarAsTheFileIsLarge)
{
    QByteArray Text;
    for (int I = 0; I < 300; ++I) {
        QStringList Names;
        for (int Level = 0; Level < 32; ++Level)
            Names.append(QStringLiteral("k%1-%2-").arg(I).arg(Level) + QString(200, u'x'));
        Text += Section(Names);
    }
    PlantSettings(Text + "[Software\\Zentavo\\Plenvo\\1.0]\nGood=str:ok\n");
    TRegistry Reader;
    EXPECT_TRUE(Reader.KeyExists("k0-0-" + QString(200, u'x')));
    EXPECT_FALSE(Reader.KeyExists("k299-0-" + QString(200, u'x')));
    ASSERT_TRUE(Reader.OpenKeyReadOnly(ProgramKey));
    EXPECT_EQ(Reader.ReadString("Good"), "ok");
}

// The settings files in the settings folder.
QStringList SettingsFiles()
{
    return QDir(QFileInfo(TRegistry::FileName()).path()).entryList({"Plenvo*.ini"}, QDir::Files, QDir::Name);
}

// Why strace cannot make a second process's system calls fail here; empty
// when it can.
QString NoStrace()
{
    static const QString Reason = [] {
        QProcess Strace;
        Strace.start(QStringLiteral("strace"),
                     {QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("true")});
        return Strace.waitForFinished() && Strace.exitStatus() == QProcess::NormalExit && Strace.exitCode() == 0
            ? QString()
            : QStringLiteral("strace cannot trace here");
    }();
    return Reason;
}

// A settings file that cannot be read is never written over: it is kept
// beside under a name that says why and the settings begin anew, or, where
// it cannot be moved or could not be read for a while only (no file handle or
// memory to spare), it stays as it is and nothing is written. An open or read
// that a signal interrupts is tried again: the file is read and written as
// always. A file too large is read in this process; the other cases meet a
// second process, whose system calls fail as strace makes them.
TEST_F(Registry, AFileThatCannotBeReadIsKeptNeverWrittenOver)
{
    enum TOutcome { Read, KeptAside, Stays };
    struct TCase {
        const char *Name;
        // What fails in the second process; none for a file too large, read
        // in this one.
        const char *Inject;
        TOutcome Outcome;
        // Under which name the file is kept aside.
        const char *Kept = nullptr;
    };
    const TCase Cases[] = {
        {"zu groß", nullptr, KeptAside, "Plenvo (zu groß).ini"},
        {"Lesefehler", "read:error=EIO", KeptAside, "Plenvo (nicht lesbar).ini"},
        {"kein Leserecht", "openat:error=EACCES", KeptAside, "Plenvo (nicht lesbar).ini"},
        {"nicht zu verschieben", "openat,renameat2:error=EACCES", Stays},
        {"Öffnen unterbrochen", "openat:error=EINTR:when=1", Read},
        {"Lesen unterbrochen", "read:error=EINTR:when=1", Read},
        {"zu viele offene Dateien", "openat:error=EMFILE", Stays},
        {"zu viele offene Dateien im System", "openat:error=ENFILE", Stays},
        {"kein Speicher", "read:error=ENOMEM", Stays},
        {"vorübergehend nicht verfügbar", "read:error=EAGAIN", Stays},
        // The process began without the file's settings: its changes,
        // which rest on the defaults, never go into it, even once it reads.
        {"beim ersten Lesen keine Datei frei", "openat:error=EMFILE:when=1", Stays},
    };
    const QString Folder = QFileInfo(TRegistry::FileName()).path() + u'/';
    const QByteArray Text = "[Software\\Zentavo\\Plenvo\\1.0]\nDataFile=str:/home/u/todo.thm\n";
    for (const TCase &Case : Cases) {
        SCOPED_TRACE(Case.Name);
        if (Case.Inject && !NoStrace().isEmpty())
            GTEST_SKIP() << NoStrace().toStdString();
        PlantSettings(Text);
        if (!Case.Inject) {
            ASSERT_TRUE(QFile(TRegistry::FileName()).resize(64 * 1024 * 1024 + 1));
        }
        const QByteArray Planted = Contents(TRegistry::FileName());
        if (!Case.Inject) {
            TRegistry Writer;
            EXPECT_FALSE(Writer.KeyExists(ProgramKey));
            ASSERT_TRUE(Writer.OpenKey(ProgramKey, true));
            EXPECT_TRUE(Writer.WriteString("SaveDir", "/home/c"));
            const QString Said = TRegistry::TakeReadFailure();
            EXPECT_TRUE(Said.startsWith("Plenvo kann seine Einstellungsdatei \"" + TRegistry::FileName()
                                        + "\" nicht lesen. Sie ist 64,0 MB groß, Plenvo liest höchstens 64 MB."))
                << Said.toStdString();
            EXPECT_TRUE(Said.contains("unverändert unter \"" + Folder + Case.Kept + "\" aufbewahrt"))
                << Said.toStdString();
            EXPECT_TRUE(TRegistry::TakeReadFailure().isEmpty()) << "it is said once";
        } else {
            const QStringList Trace = {"-f", "-qq",
                                       "-o", "/dev/null",
                                       "-P", TRegistry::FileName(),
                                       "-e", QStringLiteral("inject=") + Case.Inject};
            EXPECT_EQ(RunProbe({"regwrite", ProgramKey, "SaveDir", "/home/c"}, {}, Trace), Case.Outcome == Stays);
        }
        if (Case.Outcome == Read) {
            EXPECT_EQ(SettingsFiles(), QStringList({"Plenvo.ini"})) << SettingsFiles().join(", ").toStdString();
            EXPECT_TRUE(SettingsText().contains("DataFile=str:/home/u/todo.thm\nSaveDir=str:/home/c\n"))
                << SettingsText().constData();
        } else if (Case.Outcome == KeptAside) {
            EXPECT_EQ(SettingsFiles(), QStringList({Case.Kept, "Plenvo.ini"}))
                << SettingsFiles().join(", ").toStdString();
            EXPECT_EQ(Contents(Folder + Case.Kept), Planted);
            EXPECT_TRUE(SettingsText().contains("SaveDir=str:/home/c\n")) << SettingsText().constData();
            EXPECT_FALSE(SettingsText().contains("DataFile")) << SettingsText().constData();
            QFile::remove(Folder + Case.Kept);
        } else {
            EXPECT_EQ(SettingsFiles(), QStringList({"Plenvo.ini"})) << SettingsFiles().join(", ").toStdString();
            EXPECT_EQ(SettingsText(), Planted);
        }
    }
}

// Puts a copy of the file in its place, as another process writing it
// would: the store reads it again, as at the next start.
void ReadAgain()
{
    const QString Copy = TRegistry::FileName() + QStringLiteral(".neu");
    Plant(Copy, SettingsText());
    ASSERT_EQ(::rename(QFile::encodeName(Copy).constData(), QFile::encodeName(TRegistry::FileName()).constData()), 0);
}

// A name with the store's own separator in it could not be read back: it is
// neither created nor written.
TEST_F(Registry, NamesWithTheStoresSeparatorAreRefused)
{
    const QString Odd = QStringLiteral("a") + QChar(0x1F) + QStringLiteral("b");
    TRegistry Writer;
    EXPECT_FALSE(Writer.OpenKey(QStringLiteral("Software\\") + Odd, true));
    EXPECT_FALSE(Writer.KeyExists(QStringLiteral("Software")));
    ASSERT_TRUE(Writer.OpenKey(ProgramKey, true));
    EXPECT_FALSE(Writer.WriteString(Odd, QStringLiteral("x")));
    EXPECT_FALSE(Writer.ValueExists(Odd));
}

// Only the file's first bytes can be a byte-order mark: names and values
// that begin with U+FEFF keep it, the first line of the file among them,
// and a file that starts with a byte-order mark reads.
TEST_F(Registry, OnlyTheFilesFirstBytesCanBeAByteOrderMark)
{
    const QString Mark(QChar(0xFEFF));
    TRegistry Writer;
    ASSERT_TRUE(Writer.OpenKey(QString(), false));
    ASSERT_TRUE(Writer.WriteString(Mark + "Wurzel", "erste Zeile"));
    ASSERT_TRUE(Writer.OpenKey(ProgramKey + "\\Options", true));
    ASSERT_TRUE(Writer.WriteString(QString(), "leer"));
    ASSERT_TRUE(Writer.WriteString(Mark, "nur die Marke"));
    ASSERT_TRUE(Writer.WriteString(Mark + "Farbe", "rot"));
    ASSERT_TRUE(Writer.WriteString(Mark + "100%", Mark + "a\r\nb"));
    ReadAgain();
    TRegistry Reader;
    ASSERT_TRUE(Reader.OpenKeyReadOnly(QString()));
    EXPECT_EQ(Reader.ReadString(Mark + "Wurzel"), "erste Zeile");
    ASSERT_TRUE(Reader.OpenKeyReadOnly(ProgramKey + "\\Options"));
    EXPECT_EQ(Reader.ReadString(QString()), "leer");
    EXPECT_EQ(Reader.ReadString(Mark), "nur die Marke");
    EXPECT_EQ(Reader.ReadString(Mark + "Farbe"), "rot");
    EXPECT_FALSE(Reader.ValueExists("Farbe"));
    EXPECT_EQ(Reader.ReadString(Mark + "100%"), Mark + "a\r\nb");

    const QByteArray Bom = "\xef\xbb\xbf";
    for (const QByteArray &Text :
         {Bom + "[Software\\Zentavo\\Plenvo\\1.0]\r\nFarbe=str:blau\r\n", Bom + "Farbe=str:blau\n"}) {
        PlantSettings(Text);
        EXPECT_TRUE(Reader.OpenKeyReadOnly(Text.contains('[') ? ProgramKey : QString())) << Text.constData();
        EXPECT_EQ(Reader.ReadString("Farbe"), "blau") << Text.constData();
    }
}

// A value the file could not hold within its read limit is refused, at once
// or deferred; what the file held before still reads.
TEST_F(Registry, AValueTheFileCannotHoldIsRefused)
{
    const QString Huge(64 * 1024 * 1024, u'x');
    for (const bool Deferred : {false, true}) {
        TRegistry::SetDeferWrites(Deferred);
        TRegistry Writer;
        ASSERT_TRUE(Writer.OpenKey(ProgramKey, true));
        ASSERT_TRUE(Writer.WriteString(QStringLiteral("Klein"), QStringLiteral("bleibt")));
        EXPECT_FALSE(Writer.WriteString(QStringLiteral("Riesig"), Huge)) << Deferred;
        EXPECT_FALSE(Writer.ValueExists(QStringLiteral("Riesig"))) << Deferred;
        TRegistry::SetDeferWrites(false);
        EXPECT_TRUE(TRegistry::Flush()) << Deferred;
        ReadAgain();
        EXPECT_EQ(Writer.ReadString(QStringLiteral("Klein")), QStringLiteral("bleibt")) << Deferred;
    }
}

// The bytes taken on the heap, the blocks of their own among them.
std::size_t HeapInUse()
{
    const struct mallinfo2 Info = mallinfo2();
    return Info.uordblks + Info.hblkhd;
}

// The shape that once took 1,400 times the file: one key of 32 names of 256
// characters, then many short values. Each value takes memory as its line
// does, not as its key's path.
TEST_F(Registry, ValuesOfADeepKeyTakeMemoryAsTheirLinesDo)
{
    QStringList Names;
    for (int Level = 0; Level < 32; ++Level)
        Names.append(QString(256, QChar(u'a' + Level % 26)));
    QByteArray Text = Section(Names);
    for (int I = 0; I < 20000; ++I)
        Text += 'v' + QByteArray::number(I) + "=int:" + QByteArray::number(I) + '\n';
    PlantSettings(Text);
    const std::size_t Before = HeapInUse();
    TRegistry Reader;
    ASSERT_TRUE(Reader.OpenKeyReadOnly(Names.join(u'\\')));
    const double Ratio = double(HeapInUse() - Before) / double(Text.size());
    EXPECT_EQ(Reader.ReadInteger(QStringLiteral("v19999")), 19999);
    EXPECT_LT(Ratio, 24.0) << "memory taken per byte of the file";
}

// Files of nothing but short lines, as a damaged or hostile file may be:
// however short its lines, a file takes at most ten times its size in
// memory, and reads whole.
TEST_F(Registry, FilesOfShortLinesTakeAtMostTenTimesTheirSize)
{
    struct Shape {
        const char *What;
        QByteArray (*Line)(int I);
        // Whether the key or value of line I reads.
        bool (*Reads)(TRegistry &Reader, int I);
    };
    const Shape Shapes[] = {
        {"short sections", [](int I) { return '[' + QByteArray::number(I) + "]\n"; },
         [](TRegistry &Reader, int I) { return Reader.KeyExists(QString::number(I)); }},
        {"two levels of capitalised names",
         [](int I) { return "[K" + QByteArray::number(I) + "]\n[K" + QByteArray::number(I) + "\\L]\n"; },
         [](TRegistry &Reader, int I) { return Reader.KeyExists(QStringLiteral("k%1\\l").arg(I)); }},
        {"a value in each section", [](int I) { return '[' + QByteArray::number(I) + "]\nv=int:1\n"; },
         [](TRegistry &Reader, int I) {
             return Reader.OpenKeyReadOnly(QString::number(I)) && Reader.ReadInteger(QStringLiteral("v")) == 1;
         }},
        {"tiny distinct values", [](int I) { return QByteArray::number(I) + "=int:1\n"; },
         [](TRegistry &Reader, int I) {
             return Reader.OpenKeyReadOnly(QString()) && Reader.ReadInteger(QString::number(I)) == 1;
         }},
        {"escaped values of capitalised names", [](int I) { return 'W' + QByteArray::number(I) + "=str:%25\n"; },
         [](TRegistry &Reader, int I) {
             return Reader.OpenKeyReadOnly(QString()) && Reader.ReadString(QStringLiteral("w%1").arg(I)) == u"%";
         }},
    };
    for (const Shape &S : Shapes) {
        QByteArray Text;
        int Last = 0;
        for (; Text.size() < 4 * 1024 * 1024; ++Last)
            Text += S.Line(Last);
        PlantSettings("[Leer]\n");
        ASSERT_TRUE(TRegistry().KeyExists(QStringLiteral("Leer")));
        PlantSettings(Text);
        const std::size_t Before = HeapInUse();
        TRegistry Reader;
        EXPECT_TRUE(S.Reads(Reader, Last - 1)) << S.What;
        const double Ratio = double(HeapInUse() - Before) / double(Text.size());
        EXPECT_LE(Ratio, 10.0) << S.What << ": memory taken per byte of the file";
    }
}

// Deferred writes reach the file together once the event loop runs; until
// then the file is as it was, and every registry object of the process sees
// the changes.
class DeferredRegistry : public Registry {
protected:
    void SetUp() override
    {
        Registry::SetUp();
        TRegistry::SetDeferWrites(true);
    }
    void TearDown() override
    {
        TRegistry::SetDeferWrites(false);
        Registry::TearDown();
    }
};

TEST_F(DeferredRegistry, WritesReachTheFileTogetherWhenTheEventLoopRuns)
{
    const QByteArray Before = SettingsText();
    TRegistry Writer;
    ASSERT_TRUE(Writer.OpenKey(ProgramKey + "\\Options", true));
    ASSERT_TRUE(Writer.WriteInteger("LeftArea", 400));
    ASSERT_TRUE(Writer.WriteBool("WordWrap", false));
    EXPECT_EQ(SettingsText(), Before) << "nothing written yet";
    TRegistry Reader;
    ASSERT_TRUE(Reader.OpenKeyReadOnly(ProgramKey + "\\Options"));
    EXPECT_EQ(Reader.ReadInteger("LeftArea"), 400);

    QCoreApplication::processEvents();
    EXPECT_TRUE(SettingsText().contains("LeftArea=int:400\nWordWrap=bool:0\n"));
}

// Deep paths, long names, the characters the layout escapes, many keys under
// one parent and values far longer than any path: the file the store writes
// of them reads back whole. Each set is a file of its own, so that no set
// makes room for another; it is written once, all changes together.
TEST_F(DeferredRegistry, WhatTheStoreWritesReadsBackWhole)
{
    struct Case {
        QString Key;
        QString Name;
        QString Text;
    };
    struct Set {
        const char *What;
        std::vector<Case> Cases;
    };
    const QString Escaped = QStringLiteral("50% =[x]\r\n/!€😀");
    const QString Equals255(255, u'=');
    QString LongText;
    while (LongText.size() < 100000)
        LongText += QStringLiteral("Zeile %1: 100% = [voll]\r\n€ ").arg(LongText.size());
    LongText.truncate(100000);
    std::vector<Set> Sets = {
        {"16 levels of 255 \"=\"", {{QStringList(16, Equals255).join(u'\\'), Equals255, QStringLiteral("tief")}}},
        {"32 levels of 256 \"%\"",
         {{QStringList(32, QString(256, u'%')).join(u'\\'), QString(256, u'%'), QStringLiteral("tiefer")}}},
        {"escaped characters",
         {{QStringLiteral("Software\\") + Escaped + u'\\' + Escaped, Escaped, Escaped},
          {QString(), QStringLiteral("[Wurzel]"), QStringLiteral("vor dem ersten Abschnitt")},
          {ProgramKey, QString(5000, u'='), QStringLiteral("langer Name")}}},
        {"long values",
         {{ProgramKey, QStringLiteral("Lang"), QString(4097, u'x')},
          {ProgramKey, QStringLiteral("FindInText"), LongText}}},
        {"300 keys under one parent", {}},
    };
    for (int I = 0; I < 300; ++I) {
        const QString Name = QString::number(I);
        Sets.back().Cases.push_back(
            {QStringLiteral("Software\\Viele\\") + Name + QString(250 - Name.size(), u'k'), Name, Name});
    }
    for (const Set &S : Sets) {
        PlantSettings(QByteArray());
        {
            TRegistry Writer;
            for (const Case &C : S.Cases) {
                ASSERT_TRUE(Writer.OpenKey(C.Key, true)) << S.What;
                ASSERT_TRUE(Writer.WriteString(C.Name, C.Text)) << S.What;
            }
        }
        ASSERT_TRUE(TRegistry::Flush());
        ReadAgain();
        TRegistry Reader;
        int Missing = 0;
        for (const Case &C : S.Cases)
            Missing += !(Reader.OpenKeyReadOnly(C.Key) && Reader.ReadString(C.Name) == C.Text);
        EXPECT_EQ(Missing, 0) << S.What;
    }

    const QByteArray Data = QByteArray(65537, '\xa5') + QByteArray("\0%\n", 3);
    TRegistry Writer;
    ASSERT_TRUE(Writer.OpenKey(ProgramKey, true));
    ASSERT_TRUE(Writer.WriteBinaryData(QStringLiteral("Daten"), Data));
    ASSERT_TRUE(TRegistry::Flush());
    ReadAgain();
    EXPECT_EQ(Writer.ReadBinaryData(QStringLiteral("Daten")), Data);
}

// A pending change survives a file that cannot be written for a while, and
// a change another process made meanwhile.
TEST_F(DeferredRegistry, PendingChangesWaitForAFileThatCanBeWritten)
{
    TRegistry Writer;
    ASSERT_TRUE(Writer.OpenKey(ProgramKey, true));
    ASSERT_TRUE(Writer.WriteInteger("WinFlags", 2));
    {
        const TBlockedFile File;
        ASSERT_TRUE(File.Blocked);
        // The write queued by the change is tried here, while the file is
        // blocked; else it could run during the probe's own write, and the
        // later of the two replace the other's file.
        QCoreApplication::processEvents();
        EXPECT_FALSE(TRegistry::Flush());
    }
    ASSERT_EQ(RunProbe({QStringLiteral("regwrite"), ProgramKey, QStringLiteral("SaveDir"), QStringLiteral("/home/c")}),
              0);
    EXPECT_EQ(Writer.ReadString("SaveDir"), "/home/c");
    EXPECT_EQ(Writer.ReadInteger("WinFlags"), 2);
    ASSERT_TRUE(TRegistry::Flush());
    EXPECT_TRUE(SettingsText().contains("SaveDir=str:/home/c\n"));
    EXPECT_TRUE(SettingsText().contains("WinFlags=int:2\n"));
}

// A read that fails for a while (no file handle free) after the file was
// read neither moves the file nor writes it: the values read before stay,
// this process's changes wait, and the user is told once. Once the file
// reads again, what another process wrote meanwhile and the changes that
// waited are both in it.
TEST_F(DeferredRegistry, AFileThatCannotBeReadForAWhileIsReadAgainLater)
{
    const QByteArray Text = "[Software\\Zentavo\\Plenvo\\1.0]\nDataFile=str:/home/u/todo.thm\n";
    PlantSettings(Text);
    TRegistry Writer;
    ASSERT_TRUE(Writer.OpenKey(ProgramKey, true));
    ASSERT_EQ(Writer.ReadString("DataFile"), "/home/u/todo.thm");
    ASSERT_TRUE(Writer.WriteString("SaveDir", "/home/c"));
    const QByteArray Other = Text + "Language=int:7\n";
    PlantSettings(Other);
    {
        const TNoFreeFileHandles NoHandles;
        EXPECT_EQ(Writer.ReadString("DataFile"), "/home/u/todo.thm");
        EXPECT_EQ(Writer.ReadString("SaveDir"), "/home/c");
        const QString Said = TRegistry::TakeReadFailure();
        EXPECT_EQ(Said,
                  "Plenvo kann seine Einstellungsdatei \"" + TRegistry::FileName()
                      + "\" gerade nicht lesen. Das System meldet: Plenvo hat zu viele Dateien geöffnet.\n\n"
                        "Sie bleibt unverändert. Plenvo arbeitet mit den Einstellungen weiter, die es zuletzt aus "
                        "ihr gelesen hat, und speichert Änderungen erst wieder in sie, wenn es sie wieder lesen kann.");
        EXPECT_FALSE(TRegistry::Flush());
        EXPECT_EQ(Writer.ReadInteger("Language"), std::nullopt);
        EXPECT_TRUE(TRegistry::TakeReadFailure().isEmpty()) << "it is said once";
    }
    EXPECT_EQ(SettingsFiles(), QStringList({"Plenvo.ini"})) << SettingsFiles().join(", ").toStdString();
    EXPECT_EQ(SettingsText(), Other);

    EXPECT_TRUE(TRegistry::Flush());
    EXPECT_EQ(Writer.ReadInteger("Language"), 7);
    EXPECT_TRUE(SettingsText().contains("DataFile=str:/home/u/todo.thm\nLanguage=int:7\nSaveDir=str:/home/c\n"))
        << SettingsText().constData();
    EXPECT_TRUE(TRegistry::TakeReadFailure().isEmpty());
}

// A process that ends on a termination signal writes what it changed after
// the signal, before its application object ends.
TEST_F(Registry, DeferredWritesOfAProcessEndedBySigtermAreKept)
{
    ASSERT_EQ(
        RunProbe({QStringLiteral("regterm"), ProgramKey, QStringLiteral("DataFile"), QStringLiteral("/home/d.thm")}),
        0);
    TRegistry Reader;
    ASSERT_TRUE(Reader.OpenKeyReadOnly(ProgramKey));
    EXPECT_EQ(Reader.ReadString("DataFile"), "/home/d.thm");
}

}  // namespace
