#include "app/main/AutoSave.h"

#include "platform/core/Exceptions.h"

#include <QTimer>

#include <functional>
#include <new>
#include <stdexcept>

#include <QTest>
#include <gtest/gtest.h>

namespace {

// An automatic saver with short intervals that counts its saves; a save
// fails while Failing is set.
class AutoSaveTest : public testing::Test {
protected:
    explicit AutoSaveTest(TAutoSaveTimes Times = {40, 400, 40}) : Saver(nullptr, Times)
    {
        Saver.Save = [this] {
            ++Tries;
            if (Failing)
                throw EInOutError(QStringLiteral("Platte voll"));
            ++Saves;
        };
        Saver.CanSave = [this] { return Allowed; };
        Saver.OnFailure = [this](const QString &Message) { Reports << Message; };
    }

    TAutoSave Saver;
    int Tries = 0;
    int Saves = 0;
    bool Failing = false;
    bool Allowed = true;
    QStringList Reports;
};

TEST_F(AutoSaveTest, ChangesAreSavedOnceTheyPause)
{
    QTest::qWait(100);
    EXPECT_EQ(Tries, 0) << "nothing to save";
    for (int I = 0; I < 3; ++I)
        Saver.Changed();
    EXPECT_EQ(Tries, 0) << "not at once";
    EXPECT_TRUE(Saver.Unsaved());
    EXPECT_TRUE(QTest::qWaitFor([&] { return Saves == 1; }));
    EXPECT_FALSE(Saver.Unsaved());
    QTest::qWait(200);
    EXPECT_EQ(Tries, 1) << "saved once";
}

// Storing a pending body during the save reports a change that the save
// writes itself.
TEST_F(AutoSaveTest, AChangeMadeByTheSaveItselfAsksForNoOtherSave)
{
    Saver.Save = [this] {
        Saver.Changed();
        ++Saves;
    };
    Saver.Changed();
    EXPECT_TRUE(QTest::qWaitFor([&] { return Saves == 1; }));
    QTest::qWait(200);
    EXPECT_EQ(Saves, 1);
    EXPECT_FALSE(Saver.Unsaved());
}

TEST_F(AutoSaveTest, NoSaveRunsWhileItMayNot)
{
    Allowed = false;
    Saver.Changed();
    QTest::qWait(300);
    EXPECT_EQ(Tries, 0);
    Allowed = true;
    EXPECT_TRUE(QTest::qWaitFor([&] { return Saves == 1; }));
}

// A failing save is reported once and tried again until it succeeds; the
// next failure after a success is reported again.
TEST_F(AutoSaveTest, AFailureIsReportedOnceAndTriedAgain)
{
    Failing = true;
    Saver.Changed();
    EXPECT_TRUE(QTest::qWaitFor([&] { return Tries >= 3; }));
    EXPECT_EQ(Reports, QStringList{"Platte voll"});
    EXPECT_TRUE(Saver.Unsaved());
    Failing = false;
    EXPECT_TRUE(QTest::qWaitFor([&] { return Saves == 1; }));
    EXPECT_FALSE(Saver.Unsaved());

    Failing = true;
    Saver.Changed();
    EXPECT_TRUE(QTest::qWaitFor([&] { return Reports.size() == 2; }));
}

// A save that throws something other than our own errors is reported and
// tried again all the same, and the changes after it are saved as ever.
TEST_F(AutoSaveTest, AFailureOfAnyKindIsReportedAndTriedAgain)
{
    struct TCase {
        const char *Kind;
        std::function<void()> Throw;
        QString Report;
    };
    const TCase Cases[] = {
        {"runtime_error", [] { throw std::runtime_error("Dateisystem weg"); }, "Dateisystem weg"},
        {"bad_alloc", [] { throw std::bad_alloc(); }, "Es ist nicht genügend Arbeitsspeicher frei."},
        {"int", [] { throw 42; }, "Ein unbekannter Fehler ist aufgetreten."},
    };
    for (const TCase &Case : Cases) {
        SCOPED_TRACE(Case.Kind);
        Tries = 0;
        Saves = 0;
        Reports.clear();
        Saver.Save = [&] {
            if (++Tries == 1)
                Case.Throw();
            ++Saves;
        };
        Saver.Changed();
        EXPECT_TRUE(QTest::qWaitFor([&] { return Saves == 1; }, 2000));
        EXPECT_EQ(Tries, 2);
        EXPECT_EQ(Reports, QStringList{Case.Report});
        EXPECT_FALSE(Saver.Unsaved());

        for (int I = 0; I < 3; ++I)
            Saver.Changed();
        EXPECT_TRUE(Saver.Unsaved());
        EXPECT_TRUE(QTest::qWaitFor([&] { return Saves == 2; }, 2000));
        EXPECT_EQ(Reports.size(), 1);
    }
}

// Changes that never pause are saved all the same.
class AutoSaveWithoutPause : public AutoSaveTest {
protected:
    AutoSaveWithoutPause() : AutoSaveTest({60000, 100, 40}) { }
};

TEST_F(AutoSaveWithoutPause, ChangesThatGoOnAreSavedAtTheLatestAfterTheLongestWait)
{
    QTimer Typing;
    QObject::connect(&Typing, &QTimer::timeout, [this] { Saver.Changed(); });
    Typing.start(5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Saves >= 2; }));
}

}  // namespace
