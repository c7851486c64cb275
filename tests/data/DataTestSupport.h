#pragma once

#include "common/QtPrinters.h"
#include "common/TestEnv.h"
#include "common/TestFiles.h"
#include "data/ProgramState.h"
#include "data/RowList.h"
#include "data/ThemeItem.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>

namespace DataTest {

// Bytes written as hexadecimal pairs separated by blanks: "24 5d 07 00".
inline QByteArray FromHex(const char *Hex)
{
    return QByteArray::fromHex(QByteArray(Hex).replace(' ', ""));
}

// The names of the entries of the rows, in row order.
inline QStringList EntryNames(const TEntryRowList &Rows)
{
    QStringList Names;
    for (const TThemeItem *Item : Rows.Entries())
        Names << Item->Name();
    return Names;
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
