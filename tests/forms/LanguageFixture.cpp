/*
 * Builds the program folder for language tests by copying the three test libraries under their
 * language file names, then points the resource manager at it. Afterwards it resets the language,
 * the library and the user.
 */
#include "LanguageFixture.h"

#include "common/TestEnv.h"
#include "library/FormManager.h"

#include <QFile>

void LanguageFixture::SetUp()
{
    ProgramDir = TestEnv::NewDir();
    ASSERT_TRUE(QFile::copy(TEST_LIBRARY_ENGLISH, ProgramDir + "/lgeng.so"));
    ASSERT_TRUE(QFile::copy(TEST_LIBRARY_GERMAN, ProgramDir + "/lgger.so"));
    ASSERT_TRUE(QFile::copy(TEST_LIBRARY_NOEXPORT, ProgramDir + "/lgfre.so"));
    ResourceManager().SetLibraryDir(ProgramDir);
}

void LanguageFixture::TearDown()
{
    ResourceManager().CloseResourceDll();
    ResourceManager().SetLibraryDir(QString());
    SetLanguage(lgEnglish);
    UserManager().SetUser(TUser());
}
