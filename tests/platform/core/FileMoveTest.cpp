// A move to a name that no file may have, on file systems that offer a
// rename that refuses a taken name, only hard links, or neither: strace
// makes those calls fail in the platform probe as such file systems do.

#include "platform/core/FileMove.h"

#include "common/ProbeProcess.h"
#include "common/SessionProcess.h"
#include "common/TestEnv.h"
#include "common/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct TFileSystem {
    const char *Name;
    // What strace makes fail; none for a move in this process.
    QStringList Faults;
};

// The name the move is to give, and what has it already, if anything.
enum TTarget { tFree, tFile, tDanglingLink };

TEST(FileMove, NeverReplacesAFileWhateverTheFileSystemOffers)
{
    const TFileSystem FileSystems[] = {
        {"a rename that refuses a name taken", {}},
        {"hard links only", {"-e", "inject=renameat2:error=EINVAL"}},
        {"neither", {"-e", "inject=renameat2:error=EINVAL", "-e", "inject=link,linkat:error=EPERM"}},
    };
    const QString Dir = TestEnv::NewDir() + "/";
    for (const TFileSystem &FileSystem : FileSystems) {
        if (!FileSystem.Faults.isEmpty() && !TSessionProcess::Unavailable(TSessionProcess::ssFaults).isEmpty())
            GTEST_SKIP() << TSessionProcess::Unavailable(TSessionProcess::ssFaults).toStdString();
        for (const TTarget Target : {tFree, tFile, tDanglingLink}) {
            SCOPED_TRACE(std::string(FileSystem.Name) + ", target " + std::to_string(Target));
            const QString From = Dir + "Plenvo.ini";
            const QString To = Dir + "Plenvo (zu groß).ini";
            for (const QString &Name : QDir(Dir).entryList(QDir::Files | QDir::System))
                QFile::remove(Dir + Name);
            Plant(From, "alt");
            ASSERT_EQ(::chmod(QFile::encodeName(From).constData(), 0640), 0);
            if (Target == tFile)
                Plant(To, "genommen");
            if (Target == tDanglingLink) {
                ASSERT_EQ(::symlink("nirgends", QFile::encodeName(To).constData()), 0);
            }

            const int Result = FileSystem.Faults.isEmpty()
                ? MoveToNewName(From, To)
                : RunProbe({"move", From, To}, {}, QStringList{"-f", "-qq", "-o", "/dev/null"} + FileSystem.Faults);
            if (Target == tFree) {
                EXPECT_EQ(Result, 0);
                EXPECT_EQ(QDir(Dir).entryList(QDir::Files | QDir::System), QStringList({"Plenvo (zu groß).ini"}));
                EXPECT_EQ(Contents(To), "alt");
                EXPECT_EQ(Mode(To), 0640);
            } else {
                EXPECT_EQ(Result, EEXIST);
                EXPECT_EQ(Contents(From), "alt");
                EXPECT_EQ(Contents(To), Target == tFile ? "genommen" : "");
                EXPECT_EQ(QFileInfo(To).isSymLink(), Target == tDanglingLink);
                EXPECT_EQ(QDir(Dir).entryList(QDir::Files | QDir::System).size(), 2);
            }
        }
    }
}

}  // namespace
