// Loads and saves of a data file on file systems that refuse what others
// allow: locks (an NFS share without its lock service), file modes (FAT
// through FUSE, phone and cloud mounts) and hard links (FAT, exFAT). strace,
// and for hard links a small library loaded first, stand in for them,
// refusing those calls to a session of its own, which the tests drive line
// by line through the real load and save.

#include "data/FindHistory.h"
#include "data/SaveTransaction.h"
#include "data/StaleFiles.h"
#include "data/ThemeItems.h"

#include "DataTestSupport.h"
#include "common/SessionProcess.h"
#include "platform/core/Exceptions.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace DataTest;

const char SessionVariable[] = "PLENVO_TEST_SESSION_DATA_DIR";

// Run by the tests below as a session of its own, with the data folder
// named in the environment. Reads commands, one a line, and answers each
// with a line "> " and "ok", what the command gives, or the error message:
//   load FILE    loads the data file FILE
//   add NAME     adds an entry NAME with the body "NAME Text"
//   save         saves the data file loaded
//   find TEXT    adds TEXT to the search texts kept in the data folder
//   clean FOLDER removes what killed saves left in FOLDER and the data
//                folder, as a start does; answers the number removed
//   begin FILE   begins a save of the data file FILE with the bytes it
//                holds: they are written, the save is not committed
//   commit       commits the save begun
TEST(FileSystemSession, Process)
{
    const QString Folder = qEnvironmentVariable(SessionVariable);
    if (Folder.isEmpty())
        GTEST_SKIP() << "only run as the session of the tests below";
    DataDir = Folder;
    std::unique_ptr<TSaveTransaction> Save;
    TThemeItems List;
    TMemoryRowList Themes;
    TMemoryEntryRowList Todos;
    QTextStream In(stdin);
    for (QString Line; In.readLineInto(&Line);) {
        const QString Command = Line.section(u' ', 0, 0);
        const QString Argument = Line.section(u' ', 1);
        QString Answer = QStringLiteral("ok");
        try {
            if (Command == "load") {
                List.LoadFromFile(Argument, &Themes, &Todos);
            } else if (Command == "add") {
                List.AddItem(Argument, QStringLiteral("Arbeit"), clWhite)->SetRichText(Argument + " Text");
            } else if (Command == "save") {
                List.SaveToFile(List.FileName(), &Todos);
            } else if (Command == "find") {
                TFindHistory History(TFindHistory::DefaultFileName());
                History.Load();
                History.Add(Argument);
                if (!History.Save())
                    Answer = QStringLiteral("nicht gespeichert");
            } else if (Command == "clean") {
                Answer = QString::number(RemoveStaleSaveFiles(Argument) + RemoveStaleBodyFiles(DataDir));
            } else if (Command == "begin") {
                const QByteArray Bytes = Contents(Argument);
                auto Begun = std::make_unique<TSaveTransaction>(Argument);
                Begun->Stream().Write(Bytes.constData(), Bytes.size());
                Begun->Stream().Flush();
                Save = std::move(Begun);
            } else if (Command == "commit") {
                std::exchange(Save, nullptr)->Commit();
            }
        } catch (const Exception &E) {
            Answer = E.Message();
        }
        std::printf("> %s\n", Answer.replace(u'\n', u' ').toUtf8().constData());
        std::fflush(stdout);
    }
}

// The session's answer to Command, in UTF-8; empty when it ended without
// one.
std::string Ask(TSessionProcess &Session, const QString &Command)
{
    Session.Write(Command.toUtf8() + '\n');
    for (QByteArray Line = Session.ReadLine(); !Line.isEmpty(); Line = Session.ReadLine())
        if (Line.startsWith("> "))
            return Line.mid(2).trimmed().toStdString();
    return std::string();
}

// The entries of the data file FileName as "name: body", as a new session
// loads them in the data folder Folder; "(fehlt)" when there is no file.
QStringList Entries(const QString &FileName, const QString &Folder)
{
    if (!QFileInfo(FileName).isFile())
        return {"(fehlt)"};
    const QString SessionFolder = std::exchange(DataDir, Folder);
    QStringList Result;
    {
        TThemeItems List;
        TMemoryRowList Themes;
        TMemoryEntryRowList Todos;
        try {
            List.LoadFromFile(FileName, &Themes, &Todos);
            for (int Index = 0; Index < List.Items.Count(); ++Index)
                Result << List.Items[Index]->Name() + ": " + List.Items[Index]->RichText().trimmed();
        } catch (const Exception &E) {
            Result << E.Message();
        }
    }
    DataDir = SessionFolder;
    return Result;
}

// The names in Folder, sorted.
QStringList Listing(const QString &Folder)
{
    return QDir(Folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// Puts the file From in the place of To, as a sync tool does.
void MoveOver(const QString &From, const QString &To)
{
    ASSERT_EQ(std::rename(QFile::encodeName(From).constData(), QFile::encodeName(To).constData()), 0);
}

class FileSystemLimits : public DataDirTest {
protected:
    void SetUp() override
    {
        DataDirTest::SetUp();
        if (const QString Reason = TSessionProcess::Unavailable(TSessionProcess::ssFaults); !Reason.isEmpty())
            GTEST_SKIP() << Reason.toStdString();
        ReadDir = Dir + "lesen/";
        QDir().mkpath(ReadDir);
    }

    // A session in the data folder DataDir, where strace applies Faults.
    std::unique_ptr<TSessionProcess> StartSession(const QStringList &Faults)
    {
        auto Session = std::make_unique<TSessionProcess>(Faults);
        QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
        Environment.insert(SessionVariable, DataDir);
        Session->Start(QCoreApplication::applicationFilePath(), {"--gtest_filter=FileSystemSession.Process"},
                       Environment);
        return Session;
    }

    // A data file as a session writes it, with its backup, holding entries
    // of these names.
    void WriteDataFile(const QString &FileName, const QStringList &Names)
    {
        const QString SessionFolder = std::exchange(DataDir, ReadDir);
        {
            TThemeItems List;
            TMemoryRowList Themes;
            TMemoryEntryRowList Todos;
            List.New(FileName, &Themes, &Todos);
            for (const QString &Name : Names)
                List.AddItem(Name, QStringLiteral("Arbeit"), clWhite)->SetRichText(Name + " Text");
            List.SaveToFile(FileName, &Todos);
        }
        DataDir = SessionFolder;
    }

    QStringList EntriesIn(const QString &FileName) { return Entries(FileName, ReadDir); }

    // A new session loads the data file "todo.thm", another program replaces
    // it and its backup with its own holding an entry "Fremd", and the
    // session saves an entry more, where links are refused and strace
    // applies Options; the answer to the save. With TakenName, a file takes
    // that name in the moment the save gives a file that name. Each time the
    // same steps, from empty folders.
    std::string SaveOverTheirs(const QStringList &Options, const QString &TakenName = QString())
    {
        for (const QString &Folder : {Dir, DataDir})
            for (const QString &Name : Listing(Folder))
                QFile::remove(Folder + Name);
        QDir().mkpath(Dir + "fremd");
        WriteDataFile(Dir + "todo.thm", {"Alt"});
        WriteDataFile(Dir + "fremd/todo.thm", {"Fremd"});
        QStringList Preload = {"-E", "LD_PRELOAD=" PLENVO_NO_HARD_LINKS};
        if (!TakenName.isEmpty())
            Preload = {"-E", "LD_PRELOAD=" PLENVO_NO_HARD_LINKS ":" PLENVO_TAKEN_NAME, "-E",
                       "PLENVO_TAKEN_NAME=" + TakenName};
        const auto Session = StartSession(Preload + Options);
        EXPECT_EQ(Ask(*Session, "load " + Dir + "todo.thm"), "ok");
        MoveOver(Dir + "fremd/todo.thm", Dir + "todo.thm");
        MoveOver(Dir + "fremd/todo.pvb", Dir + "todo.pvb");
        EXPECT_EQ(Ask(*Session, "add Eins"), "ok");
        return Ask(*Session, "save");
    }

    // The data folder where the tests read and write data files themselves.
    QString ReadDir;
};

// Where the file system takes no locks, the temporary files of a load and a
// save go unlocked, and the saves succeed. A session starting meanwhile
// cannot tell them from files that a killed save left, so it leaves all of
// them alone.
TEST_F(FileSystemLimits, WithoutLocksSavesGoOnAndAStartLeavesTheirFilesAlone)
{
    const QString File = Dir + "todo.thm";
    WriteDataFile(File, {"Alt"});
    const QByteArray Killed = Contents(File);
    Plant(Dir + "~0001.tmp", Killed);
    const QStringList NoLocks = {"-o", "/dev/null", "-e", "trace=flock", "-e", "inject=flock:error=ENOLCK"};

    const auto Living = StartSession(NoLocks);
    EXPECT_EQ(Ask(*Living, "load " + File), "ok");
    EXPECT_EQ(Ask(*Living, "add Eins"), "ok");
    EXPECT_EQ(Ask(*Living, "save"), "ok");
    EXPECT_EQ(Ask(*Living, "add Zwei"), "ok");
    const QStringList BodyFiles = QDir(DataDir).entryList({"$*.tmp"}, QDir::Files);
    EXPECT_FALSE(BodyFiles.isEmpty()) << "the unsaved body lies in a body file";

    const auto Starting = StartSession(NoLocks);
    EXPECT_EQ(Ask(*Starting, "clean " + Dir), "0");
    EXPECT_EQ(QDir(DataDir).entryList({"$*.tmp"}, QDir::Files), BodyFiles);
    EXPECT_EQ(Contents(Dir + "~0001.tmp"), Killed);

    EXPECT_EQ(Ask(*Living, "save"), "ok");
    EXPECT_EQ(EntriesIn(File), QStringList({"Alt: Alt Text", "Eins: Eins Text", "Zwei: Zwei Text"}));
    EXPECT_EQ(Contents(Dir + "todo.pvb"), Contents(File));
    EXPECT_EQ(Listing(Dir), QStringList({"todo.pvb", "todo.thm", "~0001.tmp"}));
}

// A save marks the temporary file of its backup as in use, so that a
// session starting meanwhile does not take it for one that a killed save
// left. A lock that a signal interrupts is tried again, and the save goes on
// marked; one that fails otherwise (an I/O error) fails the save, which says
// why, rather than let it go on unmarked.
TEST_F(FileSystemLimits, ASaveWhoseMarkFailsIsNeverClearedByAStart)
{
    const QString File = Dir + "todo.thm";
    WriteDataFile(File, {"Alt"});
    const QString Unmarked = QStringLiteral("Die Sicherungskopie \"%1\" kann nicht geschrieben werden: Die "
                                            "temporäre Datei \"%2~[0-9A-F]{4}\\.tmp\" kann nicht für diese Sitzung "
                                            "gesperrt werden: Ein-/Ausgabefehler des Datenträgers\\.")
                                 .arg(QRegularExpression::escape(Dir + "todo.pvb"), QRegularExpression::escape(Dir));
    const struct {
        const char *Name;
        QString Error;
        // The answer to the beginning of the save, as a pattern.
        QString Begun;
    } Cases[] = {
        {"unterbrochen", "EINTR:when=1", "ok"},
        {"Ein-/Ausgabefehler", "EIO", Unmarked},
    };
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.Name);
        QFile::remove(Dir + "todo.pvb");
        const QByteArray Before = Contents(File);
        const auto Saving = StartSession(
            {"-o", "/dev/null", "-e", "trace=flock", "-e", "inject=flock:error=" + Case.Error});
        const QString Begun = QString::fromStdString(Ask(*Saving, "begin " + File));
        EXPECT_TRUE(QRegularExpression("^" + Case.Begun + "$").match(Begun).hasMatch()) << Begun.toStdString();

        const auto Starting = StartSession({"-o", "/dev/null"});
        EXPECT_EQ(Ask(*Starting, "clean " + Dir), "0");
        if (Begun == "ok") {
            EXPECT_EQ(Ask(*Saving, "commit"), "ok");
            EXPECT_EQ(Contents(Dir + "todo.pvb"), Before);
            EXPECT_EQ(Listing(Dir), QStringList({"todo.pvb", "todo.thm"}));
        } else {
            EXPECT_EQ(Listing(Dir), QStringList({"todo.thm"})) << "the failed save leaves nothing behind";
        }
        EXPECT_EQ(Contents(File), Before);
    }
}

// A file system that keeps no modes refuses to set them, each in its own
// words; the program's own files then keep the mode it shows.
TEST_F(FileSystemLimits, WithoutFileModesLoadsAndSavesGoOn)
{
    for (const QString Error : {"ENOSYS", "EOPNOTSUPP", "EPERM"}) {
        SCOPED_TRACE(Error.toStdString());
        const QString Folder = Dir + Error + "/";
        const QString File = Folder + "todo.thm";
        QDir().mkpath(Folder);
        WriteDataFile(File, {"Alt"});

        const auto Session = StartSession({"-o", "/dev/null", "-e", "trace=chmod,fchmod,fchmodat", "-e",
                                           "inject=chmod,fchmod,fchmodat:error=" + Error});
        EXPECT_EQ(Ask(*Session, "load " + File), "ok");
        EXPECT_EQ(Ask(*Session, "add Eins"), "ok");
        EXPECT_EQ(Ask(*Session, "save"), "ok");
        EXPECT_EQ(Ask(*Session, "find Suchtext " + Error), "ok");
        EXPECT_EQ(EntriesIn(File), QStringList({"Alt: Alt Text", "Eins: Eins Text"}));
        EXPECT_EQ(Contents(Folder + "todo.pvb"), Contents(File));
        EXPECT_EQ(Listing(Folder), QStringList({"todo.pvb", "todo.thm"}));
        EXPECT_TRUE(Contents(TFindHistory::DefaultFileName()).contains("Suchtext " + Error.toUtf8()));
    }
}

// One step that changes a name: a call of the system and which of that
// thread's calls of it it is, counted from 1.
struct TStep {
    QString Call;
    int Number;
};

// The calls that change names logged by strace in Log (with the thread's
// number in front) that name a file in Folder: renames, removals and opens
// that make a file.
std::vector<TStep> StepsIn(const QString &Log, const QString &Folder)
{
    static const QRegularExpression Call(QStringLiteral("^(\\d+) +(\\w+)\\("));
    const QRegularExpression InFolder(u'"' + QRegularExpression::escape(Folder) + QStringLiteral("[^/\"]*\""));
    std::vector<TStep> Steps;
    QMap<QString, int> Count;
    for (const QByteArray &Line : Contents(Log).split('\n')) {
        const QString Text = QString::fromUtf8(Line);
        const QRegularExpressionMatch Match = Call.match(Text);
        if (!Match.hasMatch())
            continue;
        const int Number = ++Count[Match.captured(1) + u' ' + Match.captured(2)];
        if (InFolder.match(Text).hasMatch() && (Match.captured(2) != "openat" || Text.contains("O_CREAT")))
            Steps.push_back({Match.captured(2), Number});
    }
    return Steps;
}

const QStringList Theirs = {"Fremd: Fremd Text"};
const QStringList Ours = {"Alt: Alt Text", "Eins: Eins Text"};

// A file system that refuses links, with a rename that refuses a name
// taken (exFAT in the kernel) or without one (exFAT through FUSE): the
// library that refuses links, and the call that strace refuses as such a
// file system does, if any.
struct TWithoutLinks {
    const char *Name;
    const char *Unsupported;

    QStringList Faults() const
    {
        return Unsupported ? QStringList{"-e", QStringLiteral("inject=%1:error=EINVAL").arg(Unsupported)}
                           : QStringList();
    }
};

const TWithoutLinks WithoutLinks[] = {
    {"a rename that refuses a name taken", nullptr},
    {"no rename that refuses a name taken", "renameat2"},
};

// Where links are refused, the other program's version that a save keeps
// aside is copied, not moved, and the copy is named by a rename that
// refuses a name taken or, without one, made anew under its name: a kill
// before any step of the save leaves a whole data file at its name, the
// other program's or the session's, and the other program's is never lost.
TEST_F(FileSystemLimits, WithoutHardLinksAKillAtAnyStepOfASaveLeavesAWholeDataFile)
{
    const QString File = Dir + "todo.thm";
    const QString KeptFile = Dir + "todo (extern geändert).thm";
    const QString KeptBackup = Dir + "todo (extern geändert).pvb";
    const QString Log = Dir + "fremd/strace.log";
    for (const TWithoutLinks &FileSystem : WithoutLinks) {
        SCOPED_TRACE(FileSystem.Name);
        ASSERT_EQ(SaveOverTheirs(QStringList{"-o", Log, "-e", "trace=rename,renameat,renameat2,unlink,unlinkat,openat"}
                                 + FileSystem.Faults()),
                  "ok");
        const std::vector<TStep> Steps = StepsIn(Log, Dir);
        EXPECT_EQ(Listing(Dir),
                  QStringList({"todo (extern geändert).pvb", "todo (extern geändert).thm", "todo.pvb", "todo.thm"}));
        EXPECT_EQ(EntriesIn(File), Ours);
        EXPECT_EQ(EntriesIn(KeptFile), Theirs);
        EXPECT_EQ(EntriesIn(KeptBackup), Theirs);
        EXPECT_GE(Steps.size(), 4u) << "each file kept and each replaced";

        for (const TStep &Step : Steps) {
            // The call refused throughout is no step.
            if (Step.Call == FileSystem.Unsupported)
                continue;
            SCOPED_TRACE(QStringLiteral("killed at %1 #%2").arg(Step.Call).arg(Step.Number).toStdString());
            EXPECT_EQ(
                SaveOverTheirs(
                    QStringList{
                        "-o", "/dev/null", "-e",
                        QStringLiteral("inject=%1:error=EIO:signal=SIGKILL:when=%2").arg(Step.Call).arg(Step.Number)}
                    + FileSystem.Faults()),
                "")
                << "killed";
            const QStringList Found = EntriesIn(File);
            EXPECT_TRUE(Found == Theirs || Found == Ours) << Found.join(", ").toStdString();
            if (Found == Ours) {
                EXPECT_EQ(EntriesIn(KeptFile), Theirs);
            }
        }
    }
}

// A file that takes the name chosen for the other program's version in the
// moment before the copy gets it is never replaced: the copy and its backup
// take the next free names.
TEST_F(FileSystemLimits, WithoutHardLinksAFileThatTakesTheKeptNameMeanwhileStays)
{
    const QString Taken = Dir + "todo (extern geändert).thm";
    for (const TWithoutLinks &FileSystem : WithoutLinks) {
        SCOPED_TRACE(FileSystem.Name);
        ASSERT_EQ(SaveOverTheirs(QStringList{"-o", "/dev/null"} + FileSystem.Faults(), Taken), "ok");
        EXPECT_EQ(Contents(Taken), QByteArray("genommen"));
        EXPECT_EQ(EntriesIn(Dir + "todo (extern geändert 2).thm"), Theirs);
        EXPECT_EQ(EntriesIn(Dir + "todo (extern geändert 2).pvb"), Theirs);
        EXPECT_EQ(EntriesIn(Dir + "todo.thm"), Ours);
        EXPECT_EQ(Listing(Dir).size(), 5) << Listing(Dir).join(", ").toStdString();
    }
}

}  // namespace
