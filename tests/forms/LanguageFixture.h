#pragma once

#include <QString>

#include <gtest/gtest.h>

// A program folder with the test language libraries as "lgeng.so"
// (English texts), "lgger.so" (German texts) and "lgfre.so" (no
// "GetResStr"); the process-wide resource manager loads from it. Every test
// leaves the language English, no library loaded and the administrator as
// the user, as the process starts.
class LanguageFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString ProgramDir;
};
