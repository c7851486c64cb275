/*
 * Tests TThreadProc. StartThreadProc runs a callback on the main thread once at start and again
 * after each pause of the event's WaitFor. StopThreadProc and destruction join the thread, and
 * calls still queued are then dropped. TManualEvent replaces timed pauses with explicit ticks, so
 * the number of calls is exact.
 */
#include "app/alarm/ThreadProc.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QObject>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace {

// A stop event whose pauses end only when the test lets a tick pass.
class TManualEvent : public TThreadEvent {
public:
    // Counts the pause, records its length and wakes AwaitPauses, then blocks until the event is
    // set or a tick is there. It uses up one tick and returns false, or returns true once the
    // event is set, as after a stop.
    bool WaitFor(unsigned Ms) override
    {
        std::unique_lock Guard(FLock);
        ++FWaits;
        FLastPause = Ms;
        FChange.notify_all();
        FChange.wait(Guard, [this] { return FSet || FTicks > 0; });
        if (FSet)
            return true;
        --FTicks;
        return false;
    }

    void Tick()
    {
        {
            std::lock_guard Guard(FLock);
            ++FTicks;
        }
        // Notifies after releasing the lock; the waiting thread checks FTicks again under the
        // lock.
        FChange.notify_all();
    }

    // Waits until the thread has begun Count pauses; false after 5 s.
    bool AwaitPauses(int Count)
    {
        std::unique_lock Guard(FLock);
        return FChange.wait_for(Guard, std::chrono::seconds(5), [&] { return FWaits >= Count; });
    }

    unsigned LastPause()
    {
        std::lock_guard Guard(FLock);
        return FLastPause;
    }

private:
    int FWaits = 0;
    int FTicks = 0;
    unsigned FLastPause = 0;
};

class AlarmThreadTest : public testing::Test {
protected:
    TThreadProcEvent Counter()
    {
        // Checks that every call comes on the main thread and records the sender.
        return [this](TObject *Sender) {
            EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
            LastSender = Sender;
            ++Calls;
        };
    }

    // Serves queued calls until Calls reaches Count; false after 5 s.
    bool AwaitCalls(int Count)
    {
        QDeadlineTimer Deadline(5000);
        while (Calls < Count && !Deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return Calls >= Count;
    }

    QObject Context;
    int Calls = 0;
    TObject *LastSender = nullptr;
};

TEST_F(AlarmThreadTest, CallsAtOnceThenOncePerPauseOnTheMainThread)
{
    auto Event = std::make_shared<TManualEvent>();
    std::unique_ptr<TThreadProc> Thread = StartThreadProc(15000, Counter(), &Context, Event);
    ASSERT_TRUE(AwaitCalls(1));
    // The first call comes without any tick, and its sender is the thread object itself.
    EXPECT_EQ(LastSender, static_cast<TObject *>(Thread.get()));
    ASSERT_TRUE(Event->AwaitPauses(1));
    // The interval given to StartThreadProc reaches WaitFor unchanged.
    EXPECT_EQ(Event->LastPause(), 15000u);

    // With no tick for 50 ms, no second call may come.
    QTest::qWait(50);
    EXPECT_EQ(Calls, 1);
    Event->Tick();
    ASSERT_TRUE(AwaitCalls(2));
    Event->Tick();
    ASSERT_TRUE(AwaitCalls(3));
    ASSERT_TRUE(Event->AwaitPauses(3));

    StopThreadProc(Thread);
    // StopThreadProc sets the event and leaves the pointer null.
    EXPECT_EQ(Thread, nullptr);
    EXPECT_TRUE(Event->IsSet());
    QTest::qWait(30);
    EXPECT_EQ(Calls, 3);
}

// Stopping joins the thread even while its call waits in the queue, and the
// call then does nothing when the main thread gets to it.
TEST_F(AlarmThreadTest, StopWithACallStillQueuedJoinsAndDropsIt)
{
    auto Event = std::make_shared<TManualEvent>();
    auto Thread = StartThreadProc(15000, Counter(), &Context, Event);
    QThread::msleep(20);
    Thread->Stop();
    // Stop returns only once the thread has finished, although its first call is still queued.
    EXPECT_TRUE(Thread->isFinished());
    Thread.reset();
    QCoreApplication::processEvents();
    QTest::qWait(20);
    EXPECT_EQ(Calls, 0);
}

TEST_F(AlarmThreadTest, DestroyingTheThreadStopsIt)
{
    {
        auto Thread = StartThreadProc(1, Counter(), &Context);
        ASSERT_TRUE(AwaitCalls(3));
    }
    const int After = Calls;
    QTest::qWait(30);
    EXPECT_EQ(Calls, After);
}

TEST_F(AlarmThreadTest, ShortIntervalOnTheRealClock)
{
    auto Thread = StartThreadProc(5, Counter(), &Context);
    ASSERT_TRUE(AwaitCalls(4));
    StopThreadProc(Thread);
    // A second stop on the now null pointer must do nothing.
    StopThreadProc(Thread);
    const int After = Calls;
    QTest::qWait(30);
    EXPECT_EQ(Calls, After);
}

TEST(ThreadEvent, StaysSetOnceSet)
{
    TThreadEvent Event;
    EXPECT_FALSE(Event.IsSet());
    // While unset, a wait returns false when its timeout passes.
    EXPECT_FALSE(Event.WaitFor(1));
    Event.SetEvent();
    // Once set, a wait returns true at once, with a zero or a long timeout alike.
    EXPECT_TRUE(Event.WaitFor(0));
    EXPECT_TRUE(Event.WaitFor(100000));
}

}  // namespace
