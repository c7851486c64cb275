/*
 * Builds the alarm bar widget and runs the date alarm. A worker thread has the main thread call
 * ThreadProc at each interval. ThreadProc clears the previous announcement, marks the due entries
 * as given, records them in the link list and shows their links. F2 in any window clears every
 * given flag and checks again. A link click maps the link's number back through the link list to
 * an entry still in the list and hands it to OnSelectEntry.
 */
#include "app/alarm/DateAlarm.h"

#include "app/alarm/AlarmSound.h"
#include "app/alarm/ThreadProc.h"
#include "data/ThemeItems.h"
#include "library/HyperLabel.h"
#include "platform/widgets/ApplicationEvents.h"

#include <QFont>
#include <QKeyEvent>

THyperLabel *NewAlarmBar(QWidget *Parent)
{
    auto *Bar = new THyperLabel(Parent);
    Bar->setObjectName(QStringLiteral("HyperLabel1"));
    Bar->setFixedHeight(27);
    Bar->SetBorderStyle(THyperLabel::bsNone);
    Bar->SetFrame(0);
    Bar->SetAlignment(THyperLabel::taCenter);
    Bar->SetLayout(THyperLabel::tlCenter);
    Bar->SetColor(0x4242FF);
    Bar->SetFontColor(clWindow);
    QFont Font(QStringLiteral("Segoe UI"));
    Font.setPixelSize(13);
    Font.setBold(true);
    Bar->setFont(Font);
    Bar->hide();
    return Bar;
}

TDateAlarm::TDateAlarm(TThemeItems *Entries, THyperLabel *Bar, std::shared_ptr<TAlarmSound> Sound,
                       TOptionsSource Options, QObject *Parent)
    : QObject(Parent),
      FEntries(Entries),
      FBar(Bar),
      FSound(std::move(Sound)),
      FOptions(std::move(Options)),
      FToday([] { return Today(); })
{
    if (FBar)
        FBar->OnJump = [this](TObject *, int JumpInfo) { HyperLabel1Jump(JumpInfo); };
    // A QObject child of the alarm, so the key hook is destroyed with it.
    auto *Keys = new TApplicationEvents(this);
    Keys->OnKeyDown = [this](const QKeyEvent &Event) {
        if (Event.key() == Qt::Key_F2)
            AnnounceAll();
        // Returning false lets the key go on to the focused control.
        return false;
    };
}

TDateAlarm::~TDateAlarm()
{
    // Stopping first ensures that no further check runs ThreadProc against members that are about
    // to be destroyed.
    Stop();
    if (FBar)
        FBar->OnJump = nullptr;
}

void TDateAlarm::Start(unsigned Interval, std::shared_ptr<TThreadEvent> Event)
{
    Stop();
    // The alarm itself is the Context, so each check runs on the thread the alarm lives on.
    FThread = StartThreadProc(Interval, [this](TObject *) { ThreadProc(); }, this, std::move(Event));
}

void TDateAlarm::Stop()
{
    StopThreadProc(FThread);
}

void TDateAlarm::ThreadProc()
{
    // The previous announcement is cleared at every check, even when the alarm is off or nothing
    // is due.
    Clear();
    const TAlarmOptions Options = FOptions ? FOptions() : TAlarmOptions();
    if (!Options.DateAlarm || !FEntries)
        return;
    const QList<TThemeItem *> Due = DueEntries(FEntries->Items, FToday(), Options);
    for (TThemeItem *Item : Due) {
        // The given flag keeps the entry out of later checks until AnnounceAll clears it.
        Item->SetFlags(Item->Flags() | AlarmGivenFlag);
        // Added in the same order as Due, so link N in the text is line N of the link list.
        FLinkList.Add(Item->Theme() + u'\t' + Item->Name(), Item);
    }
    const QString Text = AlarmLinkText(Due);
    if (Text.isEmpty())
        return;
    if (FSound)
        FSound->Play();
    if (FBar) {
        FBar->SetCaption(Text);
        FBar->show();
    }
}

void TDateAlarm::AnnounceAll()
{
    if (FEntries) {
        for (int I = 0; I < FEntries->Items.Count(); ++I) {
            TThemeItem *Item = FEntries->Items[I];
            // Only the given flag is cleared; all other flag bits stay.
            Item->SetFlags(Item->Flags() & ~AlarmGivenFlag);
        }
    }
    ThreadProc();
}

void TDateAlarm::Clear()
{
    FLinkList.Clear();
    if (FBar) {
        FBar->hide();
        FBar->SetCaption(QString());
    }
}

void TDateAlarm::HyperLabel1Jump(int JumpInfo)
{
    // Rejects link numbers that are negative, past the current list, or arrive after Clear emptied
    // it.
    if (JumpInfo < 0 || JumpInfo >= FLinkList.Count() || !FEntries)
        return;
    // The entry is looked up by address only, so that one that has gone is
    // never touched.
    const TObject *Linked = FLinkList.Objects(JumpInfo);
    for (int I = 0; I < FEntries->Items.Count(); ++I) {
        TThemeItem *Item = FEntries->Items[I];
        if (static_cast<const TObject *>(Item) == Linked) {
            if (OnSelectEntry)
                OnSelectEntry(Item);
            return;
        }
    }
}
