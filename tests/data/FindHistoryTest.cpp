/*
 * Tests a find history kept as a text file with one search text per line. Loading decodes UTF-8,
 * Windows-1252, or UTF-16 with a byte order mark, and drops empty lines. Add refuses blank texts
 * and texts that differ only in letter case, and strips line breaks. Save rewrites the whole file
 * in UTF-8, and only when an item was added. Each test plants bytes at the path, loads a fresh
 * history, then checks Items, the results of Add and Save, and what lies on disk. A folder, a
 * device link, a pipe or an oversized file loads as empty and is never overwritten.
 */
#include "data/FindHistory.h"

#include "DataTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class FindHistoryTest : public DataTest::DataDirTest {
protected:
    QString HistoryFile() const { return DataDir + "find.dat"; }

    // Returns a freshly built and loaded history, so each call reads the file from disk again
    // instead of reusing earlier state.
    TFindHistory Loaded()
    {
        TFindHistory History(HistoryFile());
        History.Load();
        return History;
    }

    void MakeReadOnly() const
    {
        // Removes every write permission, so a later Save has to fail without touching the file.
        QFile::setPermissions(HistoryFile(), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    }
};

TEST_F(FindHistoryTest, LivesInTheDataFolder)
{
    EXPECT_EQ(TFindHistory::DefaultFileName(), DataDir + "find.dat");
}

TEST_F(FindHistoryTest, ReadsTheTextsOfEveryEncodingOneALine)
{
    // The cases cover LF, CRLF with an empty line between, a Windows-1252 byte, UTF-16 little
    // endian after its byte order mark, an empty file and a last line with no break. The 14 bytes
    // are the seven code units Ö, l, \r, \n, G, a, s, without the terminating null.
    const std::pair<QByteArray, QStringList> Cases[] = {
        {"Urlaub\nÄrger\n", {"Urlaub", "Ärger"}},
        {"Urlaub\r\n\r\nRechnung\r\n", {"Urlaub", "Rechnung"}},
        // Older histories were written in Windows-1252.
        {"Urlaub\r\n\xc4rger\r\n", {"Urlaub", "Ärger"}},
        {QByteArray("\xff\xfe") + QByteArray::fromRawData(reinterpret_cast<const char *>(u"Öl\r\nGas"), 14),
         {"Öl", "Gas"}},
        {"", {}},
        {"letzte Zeile ohne Umbruch", {"letzte Zeile ohne Umbruch"}},
    };
    for (const auto &[Bytes, Items] : Cases) {
        Plant(HistoryFile(), Bytes);
        // Streaming the bytes names the failing case in the report.
        EXPECT_EQ(Loaded().Items(), Items) << Bytes.toStdString();
    }
}

TEST_F(FindHistoryTest, AMissingOrUnreadableFileGivesAnEmptyHistoryAndIsLeftAlone)
{
    EXPECT_TRUE(Loaded().Items().isEmpty());

    // A folder in the file's place cannot be read as text.
    ASSERT_TRUE(QDir().mkpath(HistoryFile()));
    TFindHistory History = Loaded();
    EXPECT_TRUE(History.Items().isEmpty());
    // Add and Save both report success, yet the folder stays in place, so an unreadable path is
    // not replaced.
    EXPECT_TRUE(History.Add("Urlaub"));
    EXPECT_TRUE(History.Save());
    EXPECT_TRUE(QFileInfo(HistoryFile()).isDir());
}

// Files that are no history of ours read as an empty history and are left
// as they are, whatever is searched for later.
TEST_F(FindHistoryTest, AFileTooLargeOrNoRegularFileReadsAsEmptyAndIsLeftAlone)
{
    // Each line is seven bytes. Taking MaxFileSize/7+1 lines always passes the limit, for example
    // 11 lines, or 77 bytes, against a limit of 70.
    const QByteArray Lines = QByteArray("Urlaub\n").repeated(TFindHistory::MaxFileSize / 7 + 1);
    const QByteArray OneLine(2 * TFindHistory::MaxFileSize, 'x');
    const struct {
        const char *Name;
        std::function<void(const QString &)> Make;
    } Cases[] = {
        {"link to /dev/zero", [](const QString &Path) { ASSERT_TRUE(QFile::link("/dev/zero", Path)); }},
        {"too many lines", [&](const QString &Path) { Plant(Path, Lines); }},
        {"one huge line", [&](const QString &Path) { Plant(Path, OneLine); }},
    };
    for (const auto &Case : Cases) {
        QFile::remove(HistoryFile());
        Case.Make(HistoryFile());
        // Whether it is a link, its size and its time are compared after Save to show that nothing
        // was written.
        const QFileInfo Before(HistoryFile());
        TFindHistory History = Loaded();
        EXPECT_TRUE(History.Items().isEmpty()) << Case.Name;
        EXPECT_TRUE(History.Add("Rechnung"));
        EXPECT_TRUE(History.Save()) << Case.Name;
        const QFileInfo After(HistoryFile());
        EXPECT_EQ(After.isSymLink(), Before.isSymLink()) << Case.Name;
        EXPECT_EQ(After.size(), Before.size()) << Case.Name;
        EXPECT_EQ(After.lastModified(), Before.lastModified()) << Case.Name;
    }

    // A file of the largest size is read whole.
    QFile::remove(HistoryFile());
    // MaxFileSize-7 bytes of 'a' plus the seven bytes of "\nUrlaub" come to exactly MaxFileSize,
    // which shows that the limit is inclusive.
    Plant(HistoryFile(), QByteArray(TFindHistory::MaxFileSize - 7, 'a') + "\nUrlaub");
    EXPECT_EQ(Loaded().Items().value(1), "Urlaub");
}

// A pipe in the file's place holds no history, and reading it must not wait
// for a writer that never comes. The load runs on a thread of its own so that
// a wait fails the test instead of hanging it.
TEST_F(FindHistoryTest, APipeIsNotWaitedOn)
{
    // A reader opening a named pipe blocks until some writer opens it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(HistoryFile()).constData(), 0600), 0);
    TFindHistory History(HistoryFile());
    std::promise<void> Done;
    std::future<void> Loading = Done.get_future();
    std::thread Loader([&] {
        History.Load();
        Done.set_value();
    });
    const bool InTime = Loading.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    if (!InTime) {
        // Ends the wait: a writer that opens and closes at once.
        const int Writer = ::open(QFile::encodeName(HistoryFile()).constData(), O_WRONLY | O_NONBLOCK);
        if (Writer >= 0)
            ::close(Writer);
    }
    // The thread must be joined before the assert can return early, because destroying a joinable
    // std::thread terminates the program.
    Loader.join();
    ASSERT_TRUE(InTime) << "the load waited on the pipe";
    EXPECT_TRUE(History.Items().isEmpty());
    EXPECT_TRUE(History.Add("Urlaub"));
    EXPECT_TRUE(History.Save());
    struct stat Info;
    // lstat inspects the path itself, so it shows the pipe is still there and was not swapped for
    // a file or a link.
    ASSERT_EQ(::lstat(QFile::encodeName(HistoryFile()).constData(), &Info), 0);
    EXPECT_TRUE(S_ISFIFO(Info.st_mode)) << "the pipe is not replaced";
}

TEST_F(FindHistoryTest, AddsANewTextOnceWithoutLineBreaks)
{
    Plant(HistoryFile(), "Urlaub\n");
    TFindHistory History = Loaded();
    // Duplicates are found regardless of letter case.
    EXPECT_FALSE(History.Add("URLAUB"));
    EXPECT_FALSE(History.Add("   "));
    EXPECT_FALSE(History.Add(""));
    // The break is removed before the duplicate check, so the later "rechnung" matches "Rechnung".
    // Surrounding spaces are kept.
    EXPECT_TRUE(History.Add("Rech\r\nnung"));
    EXPECT_FALSE(History.Add("rechnung"));
    EXPECT_TRUE(History.Add(" Ärger "));
    EXPECT_EQ(History.Items(), QStringList({"Urlaub", "Rechnung", " Ärger "}));
}

TEST_F(FindHistoryTest, SavesInUtf8ReplacingTheFileWhole)
{
    Plant(HistoryFile(), "Alt\r\n\xc4nderung\r\n");
    TFindHistory History = Loaded();
    ASSERT_TRUE(History.Add("Ärger\nmit dem Amt"));
    ASSERT_TRUE(History.Save());
    // The old CRLF Windows-1252 lines come back as LF UTF-8, and the break inside the new text is
    // gone.
    EXPECT_EQ(Contents(HistoryFile()), QByteArray("Alt\nÄnderung\nÄrgermit dem Amt\n"));
    // No temporary or leftover file stays beside it, not even a hidden one.
    EXPECT_EQ(QDir(DataDir).entryList(QDir::Files | QDir::Hidden), QStringList({"find.dat"}));
    EXPECT_EQ(Loaded().Items(), QStringList({"Alt", "Änderung", "Ärgermit dem Amt"}));
}

TEST_F(FindHistoryTest, AnUnchangedHistoryIsNotWritten)
{
    Plant(HistoryFile(), "Alt\r\n\xc4nderung\r\n");
    TFindHistory History = Loaded();
    EXPECT_FALSE(History.Add("alt"));
    EXPECT_TRUE(History.Save());
    // The original CRLF and Windows-1252 bytes survive, which proves that nothing was rewritten.
    EXPECT_EQ(Contents(HistoryFile()), QByteArray("Alt\r\n\xc4nderung\r\n"));
}

TEST_F(FindHistoryTest, AReadOnlyFileOrAMissingFolderIsNotWritten)
{
    Plant(HistoryFile(), "Alt\n");
    MakeReadOnly();
    TFindHistory History = Loaded();
    ASSERT_TRUE(History.Add("Neu"));
    EXPECT_FALSE(History.Save());
    EXPECT_EQ(Contents(HistoryFile()), QByteArray("Alt\n"));

    TFindHistory Elsewhere(Dir + "fehlt/find.dat");
    Elsewhere.Load();
    ASSERT_TRUE(Elsewhere.Add("Neu"));
    EXPECT_FALSE(Elsewhere.Save());
    // Save does not create missing parent folders.
    EXPECT_FALSE(QFileInfo::exists(Dir + "fehlt"));
}

TEST_F(FindHistoryTest, CanWriteAFileWhoseFolderAndFileMayBeWritten)
{
    Plant(Dir + "frei.dat", "x");
    Plant(Dir + "gesperrt.dat", "x");
    QFile::setPermissions(Dir + "gesperrt.dat", QFileDevice::ReadOwner);
    QDir().mkpath(Dir + "Ordner");
    // Pairs each path with the expected answer: an empty path, a new file, writable and read-only
    // files, a folder, a missing parent, and a relative path that depends on the working folder.
    const std::pair<QString, bool> Cases[] = {
        {"", false},
        {Dir + "neu.dat", true},
        {Dir + "frei.dat", true},
        {Dir + "gesperrt.dat", false},
        {Dir + "Ordner", false},
        {Dir + "fehlt/neu.dat", false},
        {"relativ.dat", QFileInfo(QDir::currentPath()).isWritable()},
    };
    for (const auto &[Path, Writable] : Cases)
        EXPECT_EQ(CanWriteFile(Path), Writable) << Path.toStdString();
}

TEST(FindHistoryLines, LineBreaksAreRemoved)
{
    EXPECT_EQ(WithoutLineBreaks("a\r\nb\rc\nd"), "abcd");
    EXPECT_EQ(WithoutLineBreaks("ohne"), "ohne");
}

}  // namespace
