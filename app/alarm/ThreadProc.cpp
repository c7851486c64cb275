/*
 * Implements a stop event and a worker thread that repeatedly asks Context's thread to run a
 * callback, waiting for each call to finish before the pause. The worker and the queued calls
 * share a TShared block through shared_ptr. Under one mutex, that block counts the queued and
 * served tickets and holds a stopped flag. Stop sets the flag, wakes any waiting Synchro, sets the
 * event to end the pause, and joins the thread.
 */
#include "app/alarm/ThreadProc.h"

#include <QMetaObject>

#include <chrono>

void TThreadEvent::SetEvent()
{
    {
        std::lock_guard Guard(FLock);
        FSet = true;
    }
    FChange.notify_all();
}

bool TThreadEvent::IsSet() const
{
    std::lock_guard Guard(FLock);
    return FSet;
}

bool TThreadEvent::WaitFor(unsigned Ms)
{
    std::unique_lock Guard(FLock);
    // The predicate returns true at once for an event that is already set and ignores spurious
    // wakeups; on timeout the result is the current FSet.
    return FChange.wait_for(Guard, std::chrono::milliseconds(Ms), [this] { return FSet; });
}

// What the worker and the queued calls share; it outlives the thread object
// as long as a call is still queued.
struct TThreadProc::TShared {
    std::mutex Lock;
    std::condition_variable Change;
    bool Stopped = false;
    quint64 Queued = 0;
    quint64 Served = 0;
    TThreadProcEvent Proc;
    TObject *Sender = nullptr;

    void Serve()
    {
        // Stopped is read once under the lock. A call served after Stop skips Proc but still
        // counts as served.
        bool Run = false;
        {
            std::lock_guard Guard(Lock);
            Run = !Stopped;
        }
        // Counted as served also when Proc raises.
        struct TDone {
            TShared &Shared;
            ~TDone()
            {
                {
                    std::lock_guard Guard(Shared.Lock);
                    ++Shared.Served;
                }
                Shared.Change.notify_all();
            }
        } Done{*this};
        if (Run && Proc)
            Proc(Sender);
    }
};

TThreadProc::TThreadProc(TThreadProcEvent AThreadProc, unsigned AThreadTimeOut, QObject *Context,
                         std::shared_ptr<TThreadEvent> Event)
    : FShared(std::make_shared<TShared>()),
      FThreadTimeOut(AThreadTimeOut),
      FContext(Context),
      FEvent(Event ? std::move(Event) : std::make_shared<TThreadEvent>())
{
    FShared->Proc = std::move(AThreadProc);
    // Sender is the thread object itself and is passed to every Proc call.
    FShared->Sender = this;
}

TThreadProc::~TThreadProc()
{
    Stop();
}

void TThreadProc::Stop()
{
    {
        std::lock_guard Guard(FShared->Lock);
        FShared->Stopped = true;
    }
    FShared->Change.notify_all();
    FEvent->SetEvent();
    // The join cannot hang on a queued call, because Stopped and the notify end Synchro's wait.
    wait();
}

bool TThreadProc::Synchro()
{
    quint64 Ticket = 0;
    {
        std::lock_guard Guard(FShared->Lock);
        if (FShared->Stopped)
            return false;
        // Tickets number the calls 1, 2, 3 and so on; ticket 3, for example, waits until three
        // calls have been served.
        Ticket = ++FShared->Queued;
    }
    // The lambda holds its own shared_ptr copy, so TShared stays alive while the call is queued
    // even after the thread object is gone.
    QMetaObject::invokeMethod(FContext, [Shared = FShared] { Shared->Serve(); }, Qt::QueuedConnection);
    std::unique_lock Guard(FShared->Lock);
    FShared->Change.wait(Guard, [&] { return FShared->Stopped || FShared->Served >= Ticket; });
    // Returns false after Stop even when the call was served, so run ends.
    return !FShared->Stopped;
}

void TThreadProc::run()
{
    while (Synchro()) {
        // A set event ends the loop; a timeout leads to the next call.
        if (FEvent->WaitFor(FThreadTimeOut))
            break;
    }
}

std::unique_ptr<TThreadProc> StartThreadProc(unsigned Interval, TThreadProcEvent Proc, QObject *Context,
                                             std::shared_ptr<TThreadEvent> Event)
{
    auto Thread = std::make_unique<TThreadProc>(std::move(Proc), Interval, Context, std::move(Event));
    Thread->start(QThread::NormalPriority);
    return Thread;
}

void StopThreadProc(std::unique_ptr<TThreadProc> &Thread)
{
    if (!Thread)
        return;
    Thread->Stop();
    Thread.reset();
}
