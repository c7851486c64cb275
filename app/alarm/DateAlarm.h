#pragma once

#include "app/alarm/AlarmRules.h"
#include "platform/core/Classes.h"
#include "platform/core/StringList.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QWidget;
class TAlarmSound;
class THyperLabel;
class TThemeItem;
class TThemeItems;
class TThreadEvent;
class TThreadProc;

// The date alarm bar as the main window shows it: "HyperLabel1", 27 pixels
// high across the top, light red, the text centred in white bold Segoe UI;
// hidden until an alarm shows it.
THyperLabel *NewAlarmBar(QWidget *Parent);

// Watches the outgoing dates of the entries and announces those that fall
// due: the sound plays and the bar lists them as links, one per entry, until
// the next check. An entry is announced once (its alarm flag is set); F2
// (AnnounceAll) announces every due entry again, pressed in any window of
// the program, and the key still goes on to the focused control.
//
// The checks run on the main thread: the first as soon as the main thread
// serves it after Start, then one per interval. A click on a link hands the
// entry to OnSelectEntry, provided it is still in the list.
class TDateAlarm : public QObject, public TObject {
    Q_OBJECT

public:
    using TOptionsSource = std::function<TAlarmOptions()>;

    // Entries, Bar and the sound must outlive the alarm, or the alarm must
    // be destroyed first; Options is asked at every check.
    TDateAlarm(TThemeItems *Entries, THyperLabel *Bar, std::shared_ptr<TAlarmSound> Sound, TOptionsSource Options,
               QObject *Parent = nullptr);
    // Stops and joins the thread.
    ~TDateAlarm() override;

    // Starts the checks; a running thread is stopped first. Event replaces
    // the thread's stop event (for tests that run their own clock).
    void Start(unsigned Interval = 15000, std::shared_ptr<TThreadEvent> Event = nullptr);
    // Stops the checks and waits until the thread has ended.
    void Stop();
    bool Running() const { return FThread != nullptr; }

    // One check: hides the bar, then announces the entries now due.
    void ThreadProc();
    // Clears the alarm flag of every entry and checks at once.
    void AnnounceAll();
    // Forgets the links and hides the bar; call it whenever entries go
    // (new or opened data file, deleted entry).
    void Clear();
    // A click on link JumpInfo: its entry goes to OnSelectEntry when the
    // number is a link of the bar and the entry is still in the list.
    void HyperLabel1Jump(int JumpInfo);

    // One line per entry of the latest announcement: theme, tab, name; the
    // entry as object. A link's number is its line.
    const TStringList &LinkList() const { return FLinkList; }

    // The day the checks take as today; the system date by default.
    void SetToday(std::function<int()> Value) { FToday = std::move(Value); }

    std::function<void(TThemeItem *Item)> OnSelectEntry;

private:
    TThemeItems *FEntries;
    QPointer<THyperLabel> FBar;
    std::shared_ptr<TAlarmSound> FSound;
    TOptionsSource FOptions;
    std::function<int()> FToday;
    TStringList FLinkList;
    std::unique_ptr<TThreadProc> FThread;
};
