#include "platform/core/WriteFailure.h"

#include "common/TestEnv.h"
#include "platform/core/Exceptions.h"
#include "platform/core/SystemErrorText.h"
#include "platform/core/TextFile.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>

namespace {

TEST(WriteFailure, AFullDeviceIsNamedWithItsFolder)
{
    const QString Dir = TestEnv::NewDir();
    const struct {
        int Error;
        bool Full;
    } Cases[] = {{ENOSPC, true}, {EDQUOT, true}, {EACCES, false}, {EIO, false}, {0, false}};
    for (const auto &Case : Cases) {
        const QString Reason = WriteFailureReason(Dir + "/a.thm", "Unknown error", Case.Error);
        if (Case.Full) {
            EXPECT_TRUE(Reason.contains("kein Speicherplatz mehr frei")) << Case.Error << ": " << Reason.toStdString();
            EXPECT_TRUE(Reason.contains("\"" + Dir + "\"")) << Reason.toStdString();
        } else {
            EXPECT_EQ(Reason, "Unknown error") << Case.Error;
        }
    }
}

// The errors that writes commonly meet reach the user in German words,
// whether the program has the system's text for the error or Qt's; the
// device's own words and uncommon errors stay as the system says them.
TEST(WriteFailure, CommonErrorsAreSaidInGerman)
{
    const QString Dir = TestEnv::NewDir();
    const struct {
        int Error;
        QString Given;
        QString Said;
    } Cases[] = {
        {EACCES, SystemOwnErrorText(EACCES), "Keine Berechtigung"},
        {EROFS, SystemOwnErrorText(EROFS), "Der Datenträger ist schreibgeschützt"},
        {EIO, SystemOwnErrorText(EIO), "Ein-/Ausgabefehler des Datenträgers"},
        {EIO, "Remote I/O error on the share", "Remote I/O error on the share"},
        {EXDEV, SystemOwnErrorText(EXDEV), SystemOwnErrorText(EXDEV)},
    };
    for (const auto &Case : Cases)
        EXPECT_EQ(WriteFailureReason(Dir + "/a.thm", Case.Given, Case.Error), Case.Said) << Case.Error;
    try {
        WriteTextFile(Dir + "/fehlt/a.txt", "x", TFileAccess::Usual);
        ADD_FAILURE() << "written";
    } catch (const EInOutError &E) {
        EXPECT_TRUE(E.Message().endsWith(": Die Datei oder der Ordner existiert nicht")) << E.what();
    }
}

// /dev/full fails every write with "no space left on device".
TEST(WriteFailure, AWriteToAFullDevice)
{
    QFile Full(QStringLiteral("/dev/full"));
    if (!Full.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        GTEST_SKIP() << "no /dev/full";
    EXPECT_EQ(Full.write("x", 1), -1);
    const QString Reason = WriteFailureReason(Full.fileName(), Full.errorString());
    EXPECT_TRUE(Reason.contains("kein Speicherplatz mehr frei")) << Reason.toStdString();
    EXPECT_TRUE(Reason.contains("\"/dev\"")) << Reason.toStdString();
}

}  // namespace
