/*
 * Tests that CloseOnTerminationSignals turns SIGTERM, SIGHUP and SIGINT each into one call of its
 * handler, made later from the event loop, and that this and CancelModalDialogs close nested modal
 * dialogs as rejected. Dialogs are opened from zero-delay timers, so each exec() runs inside the
 * one before it and the cancel arrives while the innermost loop is running.
 */
#include "platform/widgets/TerminationSignals.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <gtest/gtest.h>

namespace {

TEST(TerminationSignals, EachSignalBecomesOneCallOnTheMainThread)
{
    int calls = 0;
    CloseOnTerminationSignals([&calls] { ++calls; });
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        const int before = calls;
        ASSERT_EQ(raise(signal), 0);
        // raise() returns only after the signal handler has run, yet calls is still unchanged;
        // qWaitFor then spins the event loop until the deferred call arrives.
        EXPECT_EQ(calls, before) << "the handler runs from the event loop, not inside the signal";
        EXPECT_TRUE(QTest::qWaitFor([&] { return calls == before + 1; }, 5000)) << "signal " << signal;
    }

    // A signal while dialogs are open cancels them before the handler runs.
    QDialog outer;
    QDialog inner(&outer);
    int innerResult = -1;
    calls = 0;
    QTimer::singleShot(0, &outer, [&] {
        QTimer::singleShot(0, &inner, [&] { raise(SIGTERM); });
        innerResult = inner.exec();
    });
    // Registering again with an empty handler must not stop the counting handler from running
    // exactly once for the one SIGTERM raised below.
    CloseOnTerminationSignals([] {});
    const int outerResult = outer.exec();
    EXPECT_EQ(innerResult, QDialog::Rejected);
    EXPECT_EQ(outerResult, QDialog::Rejected);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(TerminationSignals, CancelModalDialogsRejectsEveryOpenDialog)
{
    QDialog outer;
    QMessageBox box(QMessageBox::Question, "Frage", "Ja oder nein?", QMessageBox::Yes | QMessageBox::No, &outer);
    int boxResult = -1;
    QTimer::singleShot(0, &outer, [&] {
        QTimer::singleShot(0, &box, [] { CancelModalDialogs(); });
        boxResult = box.exec();
    });
    EXPECT_EQ(outer.exec(), QDialog::Rejected);
    EXPECT_NE(boxResult, QMessageBox::Yes);
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
