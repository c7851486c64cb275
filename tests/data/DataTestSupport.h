#pragma once

#include "common/QtPrinters.h"
#include "common/TestEnv.h"
#include "common/TestFiles.h"
#include "data/ProgramState.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <ostream>

namespace DataTest {

// Bytes written as hexadecimal pairs separated by blanks: "24 5d 07 00".
inline QByteArray FromHex(const char *Hex)
{
    return QByteArray::fromHex(QByteArray(Hex).replace(' ', ""));
}

// Every test runs with a data folder of its own, and a folder beside it for
// the data files it writes.
class DataDirTest : public testing::Test {
protected:
    void SetUp() override
    {
        Dir = TestEnv::NewDir() + "/";
        QDir().mkpath(Dir + "data");
        DataDir = Dir + "data/";
    }

    QString Dir;
};

}  // namespace DataTest
