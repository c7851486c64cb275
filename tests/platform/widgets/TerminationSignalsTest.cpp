#include "platform/widgets/TerminationSignals.h"

#include <QTest>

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
        EXPECT_EQ(calls, before) << "the handler runs from the event loop, not inside the signal";
        EXPECT_TRUE(QTest::qWaitFor([&] { return calls == before + 1; }, 5000)) << "signal " << signal;
    }
}

}  // namespace
