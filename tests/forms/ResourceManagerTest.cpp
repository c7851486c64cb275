/*
 * Tests TResourceManager, which loads the language library from the program folder and asks its
 * GetResStr export for numbered texts. It also tests TLibraryManager, which loads a library by
 * absolute path and binds exports, and TLibraryError, which holds the last error number. A missing
 * library, a file that is no library and a library without the export all give no texts, so ResStr
 * falls back to its default. The error number tells a missing library from a missing export.
 */
#include "LanguageFixture.h"

#include "library/LanguageManager.h"

#include <QDir>
#include <QFile>

namespace {

using ResourceManagerTest = LanguageFixture;

TEST_F(ResourceManagerTest, WithoutLibraryEveryTextIsEmptyAndResStrGivesTheDefault)
{
    EXPECT_EQ(ResourceManager().GetResourceStr(1001), "");
    EXPECT_EQ(ResStr(10302, "x"), "x");

    // No lgspa.so was copied, so nothing loads and there is no library to bind the export in.
    ResourceManager().OpenResourceDll("lgspa.so");
    EXPECT_FALSE(ResourceManager().IsBound());
    EXPECT_EQ(ResourceManager().LibraryManager().ErrorNumber(), leNoLibrary)
        << "no library to look the export up in";
    EXPECT_EQ(ResStr(1001, "Öffnen"), "Öffnen");
}

TEST_F(ResourceManagerTest, TextsComeFromTheLibraryOfTheProgramFolder)
{
    ResourceManager().OpenResourceDll("lgeng.so");
    ASSERT_TRUE(ResourceManager().IsBound());
    EXPECT_EQ(ResourceManager().LibraryManager().DllName(), ProgramDir + "/lgeng.so");
    EXPECT_EQ(ResourceManager().GetResourceStr(1001), "Open|Open a file");
    EXPECT_EQ(ResStr(1002, "Schließen"), "Close");
    EXPECT_EQ(ResStr(4711, "Vorgabe"), "Vorgabe") << "a number without text gives the default";

    ResourceManager().OpenResourceDll("lgger.so");
    EXPECT_EQ(ResourceManager().GetResourceStr(502), "Blau");

    ResourceManager().CloseResourceDll();
    EXPECT_FALSE(ResourceManager().LibraryManager().IsLoaded());
    EXPECT_EQ(ResourceManager().GetResourceStr(502), "");
}

TEST_F(ResourceManagerTest, RepliesAreCutToTheBufferAndNegativeOnesGiveNoText)
{
    ResourceManager().OpenResourceDll("lgeng.so");
    const QString Long = ResourceManager().GetResourceStr(9001);
    // Number 9001 replies with more than the buffer holds, and the text is cut to exactly
    // BufferSize characters.
    EXPECT_EQ(Long.size(), TResourceManager::BufferSize);
    EXPECT_EQ(Long, QString(TResourceManager::BufferSize, u'x'));
    EXPECT_EQ(ResourceManager().GetResourceStr(9002), "") << "a negative reply is no text";
    EXPECT_EQ(ResStr(9002, "Vorgabe"), "Vorgabe");
}

TEST_F(ResourceManagerTest, TheSameLibraryIsNotLoadedAgain)
{
    ResourceManager().OpenResourceDll("lgeng.so");
    // Number 9000 counts the calls inside the library, so the replies show whether the same loaded
    // copy is answering.
    EXPECT_EQ(ResourceManager().GetResourceStr(9000), "1");
    EXPECT_EQ(ResourceManager().GetResourceStr(9000), "2");

    // Opening the same name again keeps the loaded library and only binds the export anew.
    ResourceManager().OpenResourceDll("lgeng.so");
    EXPECT_TRUE(ResourceManager().IsBound()) << "the export is bound again";
    EXPECT_EQ(ResourceManager().GetResourceStr(9000), "3") << "the library kept its state";

    ResourceManager().CloseResourceDll();
    ResourceManager().OpenResourceDll("lgeng.so");
    EXPECT_EQ(ResourceManager().GetResourceStr(9000), "1") << "a library loaded anew starts counting again";
}

TEST_F(ResourceManagerTest, ALibraryWithoutTheExportGivesNoTexts)
{
    ResourceManager().OpenResourceDll("lgfre.so");
    EXPECT_TRUE(ResourceManager().LibraryManager().IsLoaded());
    EXPECT_FALSE(ResourceManager().IsBound());
    EXPECT_EQ(ResourceManager().LibraryManager().ErrorNumber(), leNoExport);
    EXPECT_EQ(ResStr(1001, "Öffnen"), "Öffnen");
}

TEST_F(ResourceManagerTest, AFileThatIsNoLibraryIsNotLoaded)
{
    QFile Fake(ProgramDir + "/lgita.so");
    ASSERT_TRUE(Fake.open(QIODevice::WriteOnly));
    Fake.write("no library");
    Fake.close();

    ResourceManager().OpenResourceDll("lgita.so");
    EXPECT_FALSE(ResourceManager().LibraryManager().IsLoaded());
    EXPECT_FALSE(ResourceManager().IsBound());
    EXPECT_EQ(ResStr(1001, "Öffnen"), "Öffnen");
}

using LibraryManagerTest = LanguageFixture;

TEST_F(LibraryManagerTest, LoadsOnlyByAbsolutePath)
{
    const QString WorkingDir = QDir::currentPath();
    // The working directory becomes the program folder only while the two managers are built. It
    // is restored before any expectation, so a failure cannot leave it changed. Even from there,
    // the bare and ./ names do not load.
    ASSERT_TRUE(QDir::setCurrent(ProgramDir));
    TLibraryManager Bare(QStringLiteral("lgeng.so"));
    TLibraryManager Relative(QStringLiteral("./lgeng.so"));
    QDir::setCurrent(WorkingDir);
    for (const TLibraryManager *Manager : {&Bare, &Relative}) {
        EXPECT_FALSE(Manager->IsLoaded()) << Manager->DllName().toStdString();
        EXPECT_EQ(Manager->ErrorNumber(), leLoadFailed);
        EXPECT_FALSE(Manager->GetLastError().isEmpty());
    }

    TLibraryManager Manager(QStringLiteral("lgeng.so"));
    // Setting an absolute name loads the library at once, and setting an empty one at the end
    // unloads it.
    Manager.SetDllName(ProgramDir + "/lgeng.so");
    ASSERT_TRUE(Manager.IsLoaded());
    EXPECT_FALSE(Manager.Error());
    QFunctionPointer Proc = nullptr;
    EXPECT_TRUE(Manager.GetProcAddr("GetResStr", Proc));
    EXPECT_NE(Proc, nullptr);
    EXPECT_FALSE(Manager.GetProcAddr("NoSuchExport", Proc));
    EXPECT_EQ(Proc, nullptr);
    EXPECT_EQ(Manager.ErrorNumber(), leNoExport);

    Manager.SetDllName(QString());
    EXPECT_FALSE(Manager.IsLoaded());
}

TEST(LibraryManager, AskingForAnExportWithoutLibraryFails)
{
    TLibraryManager Manager;
    // Proc starts non-null, so the test shows that a failed lookup clears it.
    QFunctionPointer Proc = reinterpret_cast<QFunctionPointer>(&LanguageToLangID);
    EXPECT_FALSE(Manager.GetProcAddr("GetResStr", Proc));
    EXPECT_EQ(Proc, nullptr);
    EXPECT_TRUE(Manager.Error());
    EXPECT_EQ(Manager.ErrorNumber(), leNoLibrary);
}

TEST(LibraryError, MakeErrorSetsOrClearsTheNumber)
{
    TLibraryError Error;
    EXPECT_EQ(Error.Number(), 0);
    EXPECT_EQ(Error.LastErrorInfo(), "");
    // MakeError with true stores the number; with false it clears it to 0, whatever number is
    // passed.
    Error.MakeError(true, leNoExport);
    EXPECT_EQ(Error.Number(), leNoExport);
    EXPECT_EQ(Error.ErrorInfo(-leNoExport), Error.LastErrorInfo()) << "the sign does not matter";
    Error.MakeError(false, leNoExport);
    EXPECT_EQ(Error.Number(), 0);
}

}  // namespace
