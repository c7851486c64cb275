// The main window's saves where users keep their data file: behind a
// symbolic link into a synced folder, missing at the start until a sync
// brings it, on a disk that fills up. What the window says, and what the
// next start says, names where the files really are.

#include "MainTestSupport.h"

#include "common/SmallDisk.h"
#include "data/DataFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>

namespace MainTest {
namespace {

// The 16 bytes of an empty data file: another program's version.
const QByteArray EmptyFile = QByteArray::fromHex("245d0700ffffffff0000000000000000");

// The names of the entries in the data file FileName.
QStringList EntriesIn(const QString &FileName)
{
    QFile File(FileName);
    if (!File.open(QIODevice::ReadOnly))
        return {"(fehlt)"};
    const TDataFileContents Read = ReadDataFile(File, FileName);
    QStringList Names;
    for (int Index = 0; Index < Read.Items.Count(); ++Index)
        Names << Read.Items[Index]->Name();
    return Names;
}

// What the symbolic link Name points to; empty when it is none.
QString LinkText(const QString &Name)
{
    std::error_code Error;
    const auto Target = std::filesystem::read_symlink(QFile::encodeName(Name).toStdString(), Error);
    return Error ? QString() : QFile::decodeName(QByteArray::fromStdString(Target.native()));
}

// Puts Bytes in the place of FileName as a sync tool does.
void Replace(const QString &FileName, const QByteArray &Bytes)
{
    Plant(FileName + ".sync", Bytes);
    ASSERT_EQ(std::rename(QFile::encodeName(FileName + ".sync").constData(), QFile::encodeName(FileName).constData()),
              0);
}

class KeptFilesWindow : public MainFormTest {
protected:
    KeptFilesWindow() { AutoSaveTimes = {50, 1000, 50}; }

    void SetUp() override
    {
        MainFormTest::SetUp();
        Dir = QDir(Dir).canonicalPath() + "/";
        FileName = Dir + "todo.thm";
        TFormManager::WriteOption(QStringLiteral("DataFile"), FileName);
    }

    // An entry of this session, so that a save shows in the file.
    static void AddEntry(const QString &Name) { ThemeItems->AddItem(Name, QStringLiteral("Arbeit"), clWhite); }

    // What the window said with the information icon, this session and at
    // the next start.
    QStringList Said() const
    {
        return Dialogs->Informations + QStringList(TFormManager::ReadOption(QStringLiteral("StartNotice"), QString()));
    }

    std::unique_ptr<TMainForm> Form;
};

struct TSaveKind {
    const char *Name;
    std::function<void(TMainForm &)> Save;
};

// The data file is a link into a synced folder, and the sync tool replaced
// the file there: every kind of save keeps that version beside the file
// the link leads to, says where, and leaves the link a link.
TEST_F(KeptFilesWindow, EverySaveKeepsALinkALink)
{
    const TSaveKind Kinds[] = {
        {"automatic save",
         [](TMainForm &Form) {
             AddEntry("Eins");
             ASSERT_TRUE(QTest::qWaitFor([&] { return !Form.AutoSave().Unsaved(); }));
         }},
        {"Ctrl+S",
         [](TMainForm &Form) {
             AddEntry("Eins");
             QTest::keyClick(Form.ThemeList, Qt::Key_S, Qt::ControlModifier);
         }},
        {"close",
         [](TMainForm &Form) {
             AddEntry("Eins");
             EXPECT_TRUE(Form.close());
         }},
        {"termination signal",
         [](TMainForm &Form) {
             AddEntry("Eins");
             Form.Terminate();
             EXPECT_FALSE(Form.isVisible());
         }},
    };
    const QString Sync = Dir + "sync/";
    const QString Kept = Sync + "todo (extern geändert).thm";
    for (const TSaveKind &Kind : Kinds) {
        SCOPED_TRACE(Kind.Name);
        Form.reset();
        Dialogs = std::make_shared<TScriptedDialogs>();
        TFormManager::WriteOption(QStringLiteral("StartNotice"), QString());
        ASSERT_TRUE(QDir(Sync).removeRecursively() && QDir().mkpath(Sync));
        QFile::remove(FileName);
        WriteSampleFile(Sync + "todo.thm");
        ASSERT_EQ(::symlink("sync/todo.thm", QFile::encodeName(FileName).constData()), 0);
        Form = NewForm();
        Form->show();
        Replace(Sync + "todo.thm", EmptyFile);

        Kind.Save(*Form);
        EXPECT_EQ(LinkText(FileName), "sync/todo.thm");
        EXPECT_TRUE(EntriesIn(FileName).contains("Eins"));
        EXPECT_EQ(Contents(Kept), EmptyFile);
        EXPECT_EQ(Contents(Sync + "todo.pvb"), Contents(Sync + "todo.thm"));
        EXPECT_EQ(QDir(Dir).entryList({"*.thm", "*.pvb"}, QDir::Files | QDir::System), QStringList({"todo.thm"}))
            << "nothing beside the link";
        const QStringList Told = Said().filter(Kept);
        ASSERT_EQ(Told.size(), 1) << Said().join("\n").toStdString();
        EXPECT_TRUE(Told[0].contains("Verknüpfung mit \"" + Sync + "todo.thm\"")) << Told[0].toStdString();
        EXPECT_TRUE(Dialogs->Errors.isEmpty()) << Dialogs->Errors.join("\n").toStdString();
    }
}

// A save writes its temporary files beside the file that the data file's
// link leads to; what a kill left there goes at the next start.
TEST_F(KeptFilesWindow, TheStartClearsWhatAKilledSaveLeftWhereTheLinkLeads)
{
    QDir().mkpath(Dir + "sync");
    WriteSampleFile(Dir + "sync/todo.thm");
    ASSERT_EQ(::symlink("sync/todo.thm", QFile::encodeName(FileName).constData()), 0);
    Plant(Dir + "sync/~0001.tmp", Contents(Dir + "sync/todo.thm"));
    Form = NewForm();
    EXPECT_FALSE(QFileInfo::exists(Dir + "sync/~0001.tmp"));
    EXPECT_EQ(EntriesIn(FileName).size(), 7);
}

// The data file was missing at the start; a sync brings it and its backup
// while the session runs: the first save keeps both and says so.
TEST_F(KeptFilesWindow, ADataFileThatArrivesAfterTheStartIsKept)
{
    Form = NewForm();
    Form->show();
    EXPECT_EQ(Form->DataFileName(), FileName);
    AddEntry("Eins");
    WriteSampleFile(FileName);
    const QByteArray Theirs = Contents(FileName);
    const QByteArray TheirBackup = Contents(Dir + "todo.pvb");
    QTest::keyClick(Form->ThemeList, Qt::Key_S, Qt::ControlModifier);

    EXPECT_EQ(EntriesIn(FileName), QStringList({"Eins"}));
    EXPECT_EQ(Contents(Dir + "todo (extern geändert).thm"), Theirs);
    EXPECT_EQ(Contents(Dir + "todo (extern geändert).pvb"), TheirBackup);
    ASSERT_EQ(Dialogs->Informations.size(), 1);
    EXPECT_TRUE(Dialogs->Informations[0].contains(Dir + "todo (extern geändert).thm"))
        << Dialogs->Informations[0].toStdString();
    EXPECT_TRUE(Dialogs->Informations[0].contains(Dir + "todo (extern geändert).pvb"))
        << Dialogs->Informations[0].toStdString();
    QTest::keyClick(Form->ThemeList, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Dialogs->Informations.size(), 1) << "its own file it saves without a word";
}

// Another program writes the data file in place right after a save, with
// as many bytes, where file times are kept to the second (exFAT): the file's
// node, size and time stay as the save left them, yet the next save keeps
// that version and says where.
TEST_F(KeptFilesWindow, AWriteInPlaceWithinTheSecondOfASaveIsKept)
{
    Form = NewForm();
    Form->show();
    AddEntry("Eins");
    QTest::keyClick(Form->ThemeList, Qt::Key_S, Qt::ControlModifier);
    QByteArray Theirs = Contents(FileName);
    Theirs[Theirs.size() - 10] = char(Theirs[Theirs.size() - 10] ^ 1);
    RewriteInPlace(FileName, Theirs);
    AddEntry("Zwei");
    QTest::keyClick(Form->ThemeList, Qt::Key_S, Qt::ControlModifier);

    EXPECT_EQ(EntriesIn(FileName), QStringList({"Eins", "Zwei"}));
    EXPECT_EQ(Contents(Dir + "todo (extern geändert).thm"), Theirs);
    ASSERT_EQ(Dialogs->Informations.size(), 1);
    EXPECT_TRUE(Dialogs->Informations[0].contains(Dir + "todo (extern geändert).thm"))
        << Dialogs->Informations[0].toStdString();
    EXPECT_TRUE(Dialogs->Errors.isEmpty()) << Dialogs->Errors.join("\n").toStdString();
}

// The disk is full once the data file is written, so its backup fails;
// once there is room, the next save writes both without taking its own
// data file for another program's.
TEST_F(KeptFilesWindow, AFailedBackupLeavesNoStrayCopy)
{
    TSmallDisk Disk(Dir + "disk", 16);
    if (!Disk.Mounted())
        GTEST_SKIP() << Disk.Reason();
    FileName = Dir + "disk/todo.thm";
    TFormManager::WriteOption(QStringLiteral("DataFile"), FileName);
    Form = NewForm();
    Form->show();
    QTest::keyClick(Form->ThemeList, Qt::Key_S, Qt::ControlModifier);
    // Three pages: the data file fits, its backup does not.
    for (int Index = 0; Index < 20; ++Index)
        AddEntry(QString(200, u'x') + QString::number(Index));
    ASSERT_TRUE(Disk.LeaveFree(4));
    QTest::keyClick(Form->ThemeList, Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(Dialogs->Errors.size(), 1);
    EXPECT_TRUE(Dialogs->Errors[0].contains("wurde gespeichert, aber ihre Sicherungskopie"))
        << Dialogs->Errors[0].toStdString();

    Disk.MakeRoom();
    AddEntry("Eins");
    QTest::keyClick(Form->ThemeList, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Dialogs->Errors.size(), 1);
    EXPECT_TRUE(Dialogs->Informations.isEmpty()) << Dialogs->Informations.join("\n").toStdString();
    EXPECT_EQ(QDir(Dir + "disk").entryList({"*.thm", "*.pvb"}, QDir::Files), QStringList({"todo.pvb", "todo.thm"}));
    EXPECT_EQ(EntriesIn(FileName).size(), 21);
    Form.reset();
}

// The disk fills up while the backup is written beside the data file, so
// neither is saved: Ctrl+S says so of the data file, as the automatic save
// and the close do, and both files stay as they were.
TEST_F(KeptFilesWindow, ABackupThatDoesNotFitLeavesTheDataFileUnsaved)
{
    TSmallDisk Disk(Dir + "disk", 128);
    if (!Disk.Mounted())
        GTEST_SKIP() << Disk.Reason();
    FileName = Dir + "disk/plenvo.thm";
    TFormManager::WriteOption(QStringLiteral("DataFile"), FileName);
    Form = NewForm();
    Form->show();
    for (int Index = 0; Index < 100; ++Index)
        AddEntry(QString(200, u'x') + QString::number(Index));
    QTest::keyClick(Form->ThemeList, Qt::Key_S, Qt::ControlModifier);
    const QByteArray Before = Contents(FileName);
    // Two pages more than the data file takes: its bytes fit, the backup's
    // written after them do not.
    AddEntry("Eins");
    ASSERT_TRUE(Disk.LeaveFree(int(Before.size() / 4096) + 3));
    QTest::keyClick(Form->ThemeList, Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(Dialogs->Errors.size(), 1);
    const QString Said = Dialogs->Errors[0];
    EXPECT_TRUE(Said.startsWith(QStringLiteral("Plenvo konnte die Datendatei \"%1\" nicht speichern.").arg(FileName)))
        << Said.toStdString();
    EXPECT_TRUE(Said.contains("plenvo.pvb\" kann nicht geschrieben werden: Auf dem Datenträger ist kein "
                              "Speicherplatz mehr frei"))
        << Said.toStdString();
    EXPECT_TRUE(Said.endsWith("Die Änderungen dieser Sitzung sind noch nicht gespeichert.")) << Said.toStdString();
    EXPECT_EQ(Contents(FileName), Before);
    EXPECT_EQ(Contents(Dir + "disk/plenvo.pvb"), Before);

    Disk.MakeRoom();
    QTest::keyClick(Form->ThemeList, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Dialogs->Errors.size(), 1);
    EXPECT_EQ(EntriesIn(FileName).size(), 101);
    Form.reset();
}

// Save as onto a disk that is full once the data file is written: the new
// file is the open one, and the next save goes there.
TEST_F(KeptFilesWindow, SaveAsWhoseBackupFailsOpensTheNewFile)
{
    TSmallDisk Disk(Dir + "disk", 16);
    if (!Disk.Mounted())
        GTEST_SKIP() << Disk.Reason();
    WriteSampleFile(FileName);
    const QByteArray Before = Contents(FileName);
    Form = NewForm();
    Form->show();
    // Three pages with the sample entries: the data file fits beside the
    // lock, its backup does not.
    for (int Index = 0; Index < 20; ++Index)
        AddEntry(QString(200, u'x') + QString::number(Index));
    ASSERT_TRUE(Disk.LeaveFree(4));
    const QString Other = Dir + "disk/neu.thm";
    Dialogs->SaveAnswer = Other;
    Form->SaveFileAs1Click();
    ASSERT_EQ(Dialogs->Errors.size(), 1);
    EXPECT_TRUE(Dialogs->Errors[0].contains("wurde gespeichert, aber ihre Sicherungskopie"))
        << Dialogs->Errors[0].toStdString();
    EXPECT_EQ(Form->DataFileName(), Other);

    Disk.MakeRoom();
    AddEntry("Eins");
    QTest::keyClick(Form->ThemeList, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(EntriesIn(Other).contains("Eins"));
    EXPECT_EQ(Contents(TThemeItems::BackupFileName(Other)), Contents(Other));
    EXPECT_EQ(Contents(FileName), Before);
    EXPECT_EQ(Dialogs->Errors.size(), 1);
    EXPECT_TRUE(Dialogs->Informations.isEmpty()) << Dialogs->Informations.join("\n").toStdString();
    Form.reset();
}

}  // namespace
}  // namespace MainTest
