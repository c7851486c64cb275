#pragma once

#include "platform/core/Classes.h"

#include <QThread>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

// The callback a TThreadProc has the main thread run; Sender is the thread.
using TThreadProcEvent = std::function<void(TObject *Sender)>;

// A manual-reset event: once set it stays set and wakes every wait. The
// timed wait is virtual so that tests can run it on a clock of their own.
class TThreadEvent {
public:
    TThreadEvent() = default;
    virtual ~TThreadEvent() = default;
    TThreadEvent(const TThreadEvent &) = delete;
    TThreadEvent &operator=(const TThreadEvent &) = delete;

    void SetEvent();
    bool IsSet() const;

    // Waits until the event is set or Ms milliseconds have passed; true
    // when it is set.
    virtual bool WaitFor(unsigned Ms);

protected:
    mutable std::mutex FLock;
    std::condition_variable FChange;
    bool FSet = false;
};

// A worker thread that has the thread of Context (the main thread) run
// Proc at once and then every ThreadTimeOut milliseconds, until its event is
// set. Each call is a queued invocation on Context; the worker waits until
// it has run before it starts the pause. A call that the main thread serves
// after Stop does nothing. Proc runs only on the main thread. Context must
// outlive the thread: stop it first.
class TThreadProc : public QThread, public TObject {
    Q_OBJECT

public:
    // Event is the stop event (a new one when null). The thread starts
    // with Start.
    TThreadProc(TThreadProcEvent AThreadProc, unsigned AThreadTimeOut, QObject *Context,
                std::shared_ptr<TThreadEvent> Event = nullptr);
    // Stops and joins the thread.
    ~TThreadProc() override;

    unsigned ThreadTimeOut() const { return FThreadTimeOut; }
    TThreadEvent &ThreadEvent() const { return *FEvent; }

    // Sets the event and waits until the thread has ended. Call it from the
    // main thread; it never waits for a call that is still queued.
    void Stop();

protected:
    void run() override;

private:
    struct TShared;

    // Queues one call of the callback and waits until it has run; false
    // when the thread is to end instead.
    bool Synchro();

    std::shared_ptr<TShared> FShared;
    unsigned FThreadTimeOut;
    QObject *FContext;
    std::shared_ptr<TThreadEvent> FEvent;
};

// Starts a TThreadProc that runs Proc on the thread of Context at once and
// then every Interval milliseconds.
std::unique_ptr<TThreadProc> StartThreadProc(unsigned Interval, TThreadProcEvent Proc, QObject *Context,
                                             std::shared_ptr<TThreadEvent> Event = nullptr);

// Sets the thread's event, waits until it has ended and frees it; nothing
// when Thread is null.
void StopThreadProc(std::unique_ptr<TThreadProc> &Thread);
