#include "platform/core/WriteFailure.h"

#include "common/TestEnv.h"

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
