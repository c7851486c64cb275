// Saves that find files in the place of the data file or its backup that
// this session did not put there, where users keep their data file: behind
// a symbolic link, in a folder that a sync tool fills after the start, on a
// disk that fills up, on file systems without stable node numbers.

#include "data/DataFile.h"
#include "data/DataStream.h"
#include "data/FileIdentity.h"
#include "data/ThemeItems.h"

#include "DataTestSupport.h"
#include "common/SmallDisk.h"
#include "platform/core/Exceptions.h"

#include <QBuffer>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <vector>

namespace {

using namespace DataTest;

// The bytes of a data file with entries of these names, as the program
// writes one.
QByteArray DataFileOf(const QStringList &Names)
{
    TThemeItemList Items;
    for (const QString &Name : Names) {
        auto Item = std::make_unique<TThemeItem>();
        Item->SetName(Name);
        Items.Add(std::move(Item));
    }
    QBuffer Buffer;
    Buffer.open(QIODevice::WriteOnly);
    TDataWriter Writer;
    Writer.AddTarget(Buffer, QStringLiteral("Puffer"));
    WriteDataFile(Writer, QStringLiteral("Puffer"), -1, QString(), Items);
    Writer.Flush();
    return Buffer.data();
}

// The names of the entries in the data file FileName.
QStringList EntriesIn(const QString &FileName)
{
    QFile File(FileName);
    if (!File.open(QIODevice::ReadOnly))
        return {"(fehlt)"};
    QStringList Names;
    try {
        const TDataFileContents Read = ReadDataFile(File, FileName);
        for (int Index = 0; Index < Read.Items.Count(); ++Index)
            Names << Read.Items[Index]->Name();
    } catch (const Exception &E) {
        Names << E.Message();
    }
    return Names;
}

// The files and links in Folder, by name; a link with " -> " and what it
// points to.
QStringList Listing(const QString &Folder)
{
    QStringList Lines;
    for (const QFileInfo &Info : QDir(Folder).entryInfoList(QDir::Files | QDir::System, QDir::Name)) {
        QString Line = Info.fileName();
        if (Info.isSymLink())
            Line += " -> "
                + QFile::decodeName(QByteArray::fromStdString(
                    std::filesystem::read_symlink(QFile::encodeName(Info.filePath()).toStdString()).native()));
        Lines << Line;
    }
    return Lines;
}

// Puts Bytes in the place of FileName as a sync tool does: written beside
// it and renamed over it.
void Replace(const QString &FileName, const QByteArray &Bytes)
{
    Plant(FileName + ".sync", Bytes);
    ASSERT_EQ(std::rename(QFile::encodeName(FileName + ".sync").constData(), QFile::encodeName(FileName).constData()),
              0);
}

void Link(const QString &Name, const QString &Target)
{
    ASSERT_EQ(::symlink(QFile::encodeName(Target).constData(), QFile::encodeName(Name).constData()), 0);
}

// What OnReplacedFileKept told, with the test's folder written as "@".
struct TKept {
    QString FileName, Target, Kept, KeptBackup;
    bool operator==(const TKept &) const = default;
};

void PrintTo(const TKept &Kept, std::ostream *Os)
{
    *Os << (Kept.FileName + " | " + Kept.Target + " | " + Kept.Kept + " | " + Kept.KeptBackup).toStdString();
}

class KeptFiles : public DataDirTest {
protected:
    void SetUp() override
    {
        DataDirTest::SetUp();
        Dir = QDir(Dir).canonicalPath() + "/";
        Sync = Dir + "sync/";
        NewList();
    }

    // A new session's list, with the folders emptied.
    void NewList()
    {
        List.reset();
        for (const QString &Folder : {Dir, Sync})
            for (const QString &Name : Listing(Folder))
                QFile::remove(Folder + Name.section(" -> ", 0, 0));
        QDir().mkpath(Sync);
        Kept.clear();
        List = std::make_unique<TThemeItems>();
        List->OnReplacedFileKept = [this](const TKeptFiles &Files) {
            const auto Short = [this](QString Name) { return Name.replace(Dir, "@"); };
            Kept.push_back({Short(Files.FileName), Short(Files.Target), Short(Files.Kept), Short(Files.KeptBackup)});
        };
    }

    // An entry of this session, so that a save shows in the file.
    void Add(const QString &Name) { List->AddItem(Name, QStringLiteral("Arbeit"), clWhite); }
    void Save(const QString &FileName) { List->SaveToFile(FileName, &Todos); }

    QString Sync;
    std::unique_ptr<TThemeItems> List;
    TMemoryRowList Themes;
    TMemoryEntryRowList Todos;
    std::vector<TKept> Kept;
};

struct TLinkCase {
    const char *Name;
    // Links in the test's folder ("@" in a target stands for it) and what
    // Listing shows of them.
    std::vector<std::pair<QString, QString>> Links;
    QStringList Shown;
};

// A data file behind a symbolic link that a sync tool replaces: the link
// stays a link, the other version is kept beside the file it leads to, and
// the backup lies there too.
TEST_F(KeptFiles, ALinkedDataFileIsKeptAsideWhereTheLinkLeads)
{
    const TLinkCase Cases[] = {
        {"relative link", {{"todo.thm", "sync/todo.thm"}}, {"todo.thm -> sync/todo.thm"}},
        {"absolute link", {{"todo.thm", "@sync/todo.thm"}}, {"todo.thm -> @sync/todo.thm"}},
        {"chain of links",
         {{"todo.thm", "mitte.thm"}, {"mitte.thm", "@sync/todo.thm"}},
         {"mitte.thm -> @sync/todo.thm", "todo.thm -> mitte.thm"}},
    };
    for (const TLinkCase &Case : Cases) {
        SCOPED_TRACE(Case.Name);
        NewList();
        Plant(Sync + "todo.thm", DataFileOf({"Alt"}));
        for (const auto &[Name, Target] : Case.Links)
            Link(Dir + Name, QString(Target).replace("@", Dir));
        ASSERT_TRUE(List->LoadFromFile(Dir + "todo.thm", &Themes, &Todos));
        Add("Eins");
        Save(Dir + "todo.thm");
        Replace(Sync + "todo.thm", DataFileOf({"Fremd"}));
        Add("Zwei");
        Save(Dir + "todo.thm");

        QStringList Shown = Case.Shown;
        Shown.replaceInStrings("@", Dir);
        EXPECT_EQ(Listing(Dir), Shown);
        EXPECT_EQ(Listing(Sync), QStringList({"todo (extern geändert).thm", "todo.pvb", "todo.thm"}));
        EXPECT_EQ(EntriesIn(Sync + "todo.thm"), QStringList({"Alt", "Eins", "Zwei"}));
        EXPECT_EQ(Contents(Sync + "todo.pvb"), Contents(Sync + "todo.thm"));
        EXPECT_EQ(EntriesIn(Sync + "todo (extern geändert).thm"), QStringList({"Fremd"}));
        EXPECT_EQ(Kept, std::vector<TKept>({{"@todo.thm", "@sync/todo.thm", "@sync/todo (extern geändert).thm", ""}}));

        Kept.clear();
        Save(Dir + "todo.thm");
        EXPECT_EQ(Kept, std::vector<TKept>()) << "its own file it replaces";
        EXPECT_EQ(Listing(Dir), Shown);
    }
}

// The names that inotify saw leave Folders while Act ran, as Folder + name;
// and those that came in by a rename.
struct TNameChanges {
    QStringList Gone;
    QStringList RenamedTo;
};

TNameChanges WatchNames(const QStringList &Folders, const std::function<void()> &Act)
{
    const int Watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    EXPECT_GE(Watch, 0);
    std::map<int, QString> FolderOf;
    for (const QString &Folder : Folders)
        FolderOf[inotify_add_watch(Watch, QFile::encodeName(Folder).constData(),
                                   IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO)] = Folder;
    Act();
    TNameChanges Changes;
    alignas(inotify_event) char Buffer[64 * 1024];
    ssize_t Got;
    while ((Got = read(Watch, Buffer, sizeof Buffer)) > 0)
        for (char *At = Buffer; At < Buffer + Got;) {
            const auto *Event = reinterpret_cast<const inotify_event *>(At);
            const QString Name = FolderOf[Event->wd] + QFile::decodeName(Event->name);
            (Event->mask & IN_MOVED_TO ? Changes.RenamedTo : Changes.Gone) << Name;
            At += sizeof(inotify_event) + Event->len;
        }
    close(Watch);
    return Changes;
}

// A crash at any moment of a save that keeps another program's file leaves
// a data file under the user's name: the save never takes a name away, the
// new file only takes the old one's place.
TEST_F(KeptFiles, ACrashAtAnyMomentOfTheSaveLeavesADataFileAtItsName)
{
    for (const bool Linked : {false, true}) {
        SCOPED_TRACE(Linked ? "linked" : "plain");
        NewList();
        const QString Target = Linked ? Sync + "todo.thm" : Dir + "todo.thm";
        Plant(Target, DataFileOf({"Alt"}));
        if (Linked)
            Link(Dir + "todo.thm", Target);
        ASSERT_TRUE(List->LoadFromFile(Dir + "todo.thm", &Themes, &Todos));
        Save(Dir + "todo.thm");
        Replace(Target, DataFileOf({"Fremd"}));
        Replace(TThemeItems::BackupFileName(Target), DataFileOf({"Fremd"}));
        Add("Eins");

        const TNameChanges Changes = WatchNames({Dir, Sync}, [&] { Save(Dir + "todo.thm"); });
        for (const QString &Name : {Dir + "todo.thm", Target, TThemeItems::BackupFileName(Target)})
            EXPECT_FALSE(Changes.Gone.contains(Name)) << Name.toStdString() << " was gone for a moment";
        EXPECT_TRUE(Changes.RenamedTo.contains(Target)) << "the watch sees the save";
        ASSERT_EQ(Kept.size(), 1u);
        EXPECT_EQ(EntriesIn(Dir + "todo.thm"), QStringList({"Alt", "Eins"}));
        EXPECT_EQ(EntriesIn(Dir + Kept[0].Kept.mid(1)), QStringList({"Fremd"}));
        EXPECT_EQ(EntriesIn(Dir + Kept[0].KeptBackup.mid(1)), QStringList({"Fremd"}));
    }
}

struct TArrivalCase {
    const char *Name;
    // The data file's name is a link to a file in the sync folder.
    bool Linked;
    // Another program's backup lay there when the session began.
    bool BackupAtStart;
    // Another program's data file and backup arrive after the start.
    bool DataArrives;
    bool BackupArrives;
};

// A data file missing at the start (a sync not yet done) starts an empty
// document under its name. What arrives at that name is another program's
// and is kept, the backup too, as a pair of matching names; the session's
// entries and their backup take the names.
TEST_F(KeptFiles, FilesThatArriveAfterTheStartAreKept)
{
    const TArrivalCase Cases[] = {
        {"the data file arrives", false, false, true, false},
        {"the data file and its backup arrive", false, false, true, true},
        {"a backup lay there alone", false, true, false, false},
        {"both arrive where a link leads", true, false, true, true},
    };
    for (const TArrivalCase &Case : Cases) {
        SCOPED_TRACE(Case.Name);
        NewList();
        const QString Folder = Case.Linked ? Sync : Dir;
        const QByteArray Theirs = DataFileOf({"Fremd"});
        const QByteArray TheirBackup = DataFileOf({"Fremd", "älter"});
        if (Case.Linked)
            Link(Dir + "todo.thm", "sync/todo.thm");
        if (Case.BackupAtStart)
            Plant(Folder + "todo.pvb", TheirBackup);
        List->New(Dir + "todo.thm", &Themes, &Todos);
        Add("Eins");
        if (Case.DataArrives)
            Plant(Folder + "todo.thm", Theirs);
        if (Case.BackupArrives)
            Plant(Folder + "todo.pvb", TheirBackup);
        Save(Dir + "todo.thm");

        const bool Backup = Case.BackupAtStart || Case.BackupArrives;
        QStringList Expected = {"todo.pvb", "todo.thm"};
        if (Case.DataArrives)
            Expected << "todo (extern geändert).thm";
        if (Backup)
            Expected << "todo (extern geändert).pvb";
        Expected.sort();
        EXPECT_EQ(Listing(Folder), Expected);
        EXPECT_EQ(EntriesIn(Folder + "todo.thm"), QStringList({"Eins"}));
        EXPECT_EQ(Contents(Folder + "todo.pvb"), Contents(Folder + "todo.thm"));
        if (Case.DataArrives) {
            EXPECT_EQ(Contents(Folder + "todo (extern geändert).thm"), Theirs);
        }
        if (Backup) {
            EXPECT_EQ(Contents(Folder + "todo (extern geändert).pvb"), TheirBackup);
        }
        const QString Shown = QString(Folder).replace(Dir, "@");
        EXPECT_EQ(Kept,
                  std::vector<TKept>({{"@todo.thm", Shown + "todo.thm",
                                       Case.DataArrives ? Shown + "todo (extern geändert).thm" : QString(),
                                       Backup ? Shown + "todo (extern geändert).pvb" : QString()}}));
        if (Case.Linked) {
            EXPECT_TRUE(QFileInfo(Dir + "todo.thm").isSymLink());
        }

        Kept.clear();
        Add("Zwei");
        Save(Dir + "todo.thm");
        EXPECT_EQ(Kept, std::vector<TKept>()) << "its own files it replaces";
        EXPECT_EQ(Listing(Folder), Expected);
    }
}

// A disk that is full once the data file is written: its backup fails, and
// the next save, once there is room, still knows the data file as its own.
TEST_F(KeptFiles, ADataFileWrittenWithoutItsBackupIsStillTheSessionsOwn)
{
    TSmallDisk Disk(Dir + "disk", 16);
    if (!Disk.Mounted())
        GTEST_SKIP() << Disk.Reason();
    const QString FileName = Dir + "disk/todo.thm";
    List->New(FileName, &Themes, &Todos);
    Save(FileName);
    // Three pages of entries: they fit into the page left beside them and
    // the page that the old data file gives back, but the backup does not.
    for (int Index = 0; Index < 20; ++Index)
        Add(QString(200, u'x') + QString::number(Index));
    ASSERT_TRUE(Disk.LeaveFree(4));
    try {
        Save(FileName);
        ADD_FAILURE() << "the backup fits";
    } catch (const EInOutError &E) {
        EXPECT_TRUE(E.Message().contains("wurde gespeichert, aber ihre Sicherungskopie")) << E.Message().toStdString();
    }
    EXPECT_EQ(EntriesIn(FileName).size(), 20);
    Disk.MakeRoom();
    Add("Eins");
    Save(FileName);
    EXPECT_EQ(Kept, std::vector<TKept>());
    EXPECT_EQ(Listing(Dir + "disk"), QStringList({"todo.pvb", "todo.thm"}));
    EXPECT_EQ(EntriesIn(FileName).size(), 21);
    EXPECT_EQ(Contents(TThemeItems::BackupFileName(FileName)), Contents(FileName));
}

struct TIdentityCase {
    const char *Name;
    // Changes the file FileName as a file system or another program does.
    std::function<void(const QString &FileName)> Change;
    bool Kept;
};

// A file that holds the bytes this session loaded or last wrote is its own,
// whatever its node number and time (a file system without stable node
// numbers, a sync tool writing the same bytes anew); the same size with
// other bytes is another program's.
TEST_F(KeptFiles, AFileWithTheSessionsBytesIsItsOwnUnderAnyIdentity)
{
    const TIdentityCase Cases[] = {
        {"the same bytes in a new node", [](const QString &FileName) { Replace(FileName, Contents(FileName)); }, false},
        {"a new modification time",
         [](const QString &FileName) {
             const timespec Times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
             ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(FileName).constData(), Times, 0), 0);
         },
         false},
        {"other bytes of the same size",
         [](const QString &FileName) {
             QByteArray Bytes = Contents(FileName);
             Bytes[Bytes.size() - 10] = char(Bytes[Bytes.size() - 10] ^ 1);
             Replace(FileName, Bytes);
         },
         true},
    };
    for (const TIdentityCase &Case : Cases)
        for (const bool Loaded : {true, false}) {
            SCOPED_TRACE(std::string(Case.Name) + (Loaded ? ", after the load" : ", after a save"));
            NewList();
            const QString FileName = Dir + "todo.thm";
            const QString Backup = Dir + "todo.pvb";
            Plant(FileName, DataFileOf({"Alt"}));
            Plant(Backup, DataFileOf({"Alt"}));
            ASSERT_TRUE(List->LoadFromFile(FileName, &Themes, &Todos));
            if (!Loaded)
                Save(FileName);
            Case.Change(FileName);
            Case.Change(Backup);
            Add("Eins");
            Save(FileName);
            EXPECT_EQ(Kept.size(), Case.Kept ? 1u : 0u);
            EXPECT_EQ(Listing(Dir).size(), Case.Kept ? 4 : 2) << Listing(Dir).join(", ").toStdString();
            EXPECT_EQ(EntriesIn(FileName), QStringList({"Alt", "Eins"}));
        }
}

// Sets the modification time of FileName to Time (nanoseconds).
void SetModified(const QString &FileName, qint64 Time)
{
    const timespec Times[2] = {{0, UTIME_OMIT}, {Time / 1000000000, Time % 1000000000}};
    ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(FileName).constData(), Times, 0), 0);
}

struct TInPlaceCase {
    const char *Name;
    // The session saved before the other program wrote; else it only
    // loaded.
    bool Saved;
    // The other program wrote the backup; else the data file.
    bool Backup;
};

// Another program writes the data file or its backup in place with as many
// bytes within the step of the file times in which the session loaded or
// saved it: node, size and time stay, but the bytes tell, and its version
// is kept.
TEST_F(KeptFiles, AWriteInPlaceWithinTheStepOfTheFileTimesIsKept)
{
    const TInPlaceCase Cases[] = {
        {"the data file, after a save", true, false},
        {"the backup, after a save", true, true},
        {"the data file, after the load", false, false},
        {"the backup, after the load", false, true},
    };
    for (const TInPlaceCase &Case : Cases) {
        SCOPED_TRACE(Case.Name);
        NewList();
        const QString FileName = Dir + "todo.thm";
        const QString Backup = Dir + "todo.pvb";
        for (const QString &Name : {FileName, Backup}) {
            Plant(Name, DataFileOf({"Alt"}));
            // Stamped by a clock a minute ahead of this machine's, as a
            // share's may be: however slowly the test runs, the load falls
            // within the step of the files' time.
            SetModified(Name, TFileIdentity::Of(Name).Modified + 60'000'000'000);
        }
        ASSERT_TRUE(List->LoadFromFile(FileName, &Themes, &Todos));
        if (Case.Saved)
            Save(FileName);
        const QString Written = Case.Backup ? Backup : FileName;
        QByteArray Theirs = Contents(Written);
        Theirs[Theirs.size() - 10] = char(Theirs[Theirs.size() - 10] ^ 1);
        RewriteInPlace(Written, Theirs);
        Add("Eins");
        Save(FileName);

        const QString KeptName = Case.Backup ? "todo (extern geändert).pvb" : "todo (extern geändert).thm";
        QStringList Expected = {KeptName, "todo.pvb", "todo.thm"};
        Expected.sort();
        EXPECT_EQ(Listing(Dir), Expected);
        EXPECT_EQ(Contents(Dir + KeptName), Theirs);
        EXPECT_EQ(EntriesIn(FileName), QStringList({"Alt", "Eins"}));
        EXPECT_EQ(Contents(Backup), Contents(FileName));
        EXPECT_EQ(Kept,
                  std::vector<TKept>({{"@todo.thm", "@todo.thm", Case.Backup ? "" : "@" + KeptName,
                                       Case.Backup ? "@" + KeptName : ""}}));
    }
}

}  // namespace
