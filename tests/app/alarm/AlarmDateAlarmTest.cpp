/*
 * Exercises TDateAlarm in a widget window. A THyperLabel bar at the top shows due entries as
 * links, a TSilentSound counts plays, today is fixed at Day, and the options lambda reads the
 * fixture's Options, so a test can change them between checks. Tests call ThreadProc directly for
 * one check, or use Start to run checks on the alarm's thread, whose results the tests collect by
 * pumping events. The cases cover announcing once, repeating by F2 and AnnounceAll, the alarm
 * switched off, link clicks and stale jumps, hostile names, start and stop, and the chime
 * resource.
 */
#define QTEST_QPA_MOUSE_HANDLING

#include "app/alarm/AlarmSound.h"
#include "app/alarm/DateAlarm.h"
#include "app/alarm/ThreadProc.h"
#include "data/ThemeItems.h"
#include "library/HyperLabel.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTest>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Fixed day number that SetToday hands to the alarm as today; entry dates are given relative to
// it.
constexpr int Day = 46000;

class DateAlarmTest : public testing::Test {
protected:
    void SetUp() override
    {
        Window.resize(600, 200);
        Bar = NewAlarmBar(&Window);
        Bar->setGeometry(0, 0, 600, 27);
        // The lambda captures the fixture, so a change to Options is seen by the next check.
        Alarm = std::make_unique<TDateAlarm>(&Entries, Bar, Sound, [this] { return Options; });
        Alarm->SetToday([] { return Day; });
        Alarm->OnSelectEntry = [this](TThemeItem *Item) { Selected.append(Item); };
    }

    TThemeItem *Add(const QString &Theme, const QString &Name, int OutDate)
    {
        auto Item = std::make_unique<TThemeItem>(Day - 3);
        Item->SetTheme(Theme);
        Item->SetName(Name);
        Item->SetOutDate(OutDate);
        TThemeItem *Result = Item.get();
        // Ownership moves into Entries.Items; the raw pointer lets tests compare selections and
        // flags.
        Entries.Items.Add(std::move(Item));
        return Result;
    }

    // Clicks the link whose text is Name on the bar.
    void ClickLink(const QString &Name)
    {
        for (const THyperPiece &Piece : Bar->TextLayout().Pieces) {
            if (Piece.Text == Name) {
                // Clicks the middle of the piece's layout rectangle, in bar coordinates.
                QTest::mouseClick(Bar, Qt::LeftButton, Qt::NoModifier, Piece.Rect.center());
                return;
            }
        }
        ADD_FAILURE() << "no link " << Name.toStdString();
    }

    // Pumps events for up to 5 s, because a check started by Start reaches the bar only once the
    // main thread serves its queued call.
    bool AwaitShown()
    {
        QDeadlineTimer Deadline(5000);
        while (!Bar->isVisibleTo(&Window) && !Deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return Bar->isVisibleTo(&Window);
    }

    TThemeItems Entries;
    QWidget Window;
    THyperLabel *Bar = nullptr;
    std::shared_ptr<TSilentSound> Sound = std::make_shared<TSilentSound>();
    TAlarmOptions Options{true, false};
    std::unique_ptr<TDateAlarm> Alarm;
    QList<TThemeItem *> Selected;
};

TEST_F(DateAlarmTest, AnnouncesOnceUntilF2)
{
    // Bericht is due today. Urlaub is due tomorrow, which counts only with DateAlarmEx, and that
    // option is off in the fixture.
    Add(QStringLiteral("Arbeit"), QStringLiteral("Bericht"), Day);
    Add(QStringLiteral("Privat"), QStringLiteral("Urlaub"), Day + 1);
    EXPECT_FALSE(Bar->isVisibleTo(&Window));

    Alarm->ThreadProc();
    EXPECT_TRUE(Bar->isVisibleTo(&Window));
    EXPECT_EQ(Bar->Caption(), QStringLiteral("Ausgangsdatum erreicht: Arbeit><J0><B>Bericht</B></J>"));
    EXPECT_EQ(Alarm->LinkList().ToStringList(), QStringList{QStringLiteral("Arbeit\tBericht")});
    EXPECT_EQ(Sound->PlayCount(), 1);

    // The second check finds nothing new, so it hides and empties the bar and plays no sound.
    Alarm->ThreadProc();
    EXPECT_FALSE(Bar->isVisibleTo(&Window));
    EXPECT_TRUE(Bar->Caption().isEmpty());
    EXPECT_EQ(Sound->PlayCount(), 1);

    // AnnounceAll shows the due entries again even though they were already announced.
    Alarm->AnnounceAll();
    EXPECT_TRUE(Bar->isVisibleTo(&Window));
    EXPECT_EQ(Sound->PlayCount(), 2);

    // With the day-before option on, Urlaub joins, which gives two links.
    Options.DateAlarmEx = true;
    Alarm->AnnounceAll();
    EXPECT_EQ(Alarm->LinkList().Count(), 2);
    EXPECT_EQ(Sound->PlayCount(), 3);
}

// A control of another window of the program that records the keys it
// gets.
class TKeyRecorder : public QWidget {
public:
    QList<int> Keys;

protected:
    void keyPressEvent(QKeyEvent *Event) override { Keys.append(Event->key()); }
};

TEST_F(DateAlarmTest, F2InAnyWindowAnnouncesAgainAndGoesOnToTheControl)
{
    Add(QStringLiteral("Arbeit"), QStringLiteral("Bericht"), Day);
    Alarm->ThreadProc();
    Alarm->ThreadProc();
    ASSERT_EQ(Sound->PlayCount(), 1);
    ASSERT_FALSE(Bar->isVisibleTo(&Window));

    TKeyRecorder Other;
    Other.setFocusPolicy(Qt::StrongFocus);
    Other.show();
    QApplication::setActiveWindow(&Other);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Other));
    Other.setFocus();

    // F2 in another window repeats the announcement and F3 does not. Both keys still reach the
    // control, so the alarm watches keys without consuming them.
    QTest::keyClick(&Other, Qt::Key_F2);
    EXPECT_EQ(Sound->PlayCount(), 2);
    EXPECT_TRUE(Bar->isVisibleTo(&Window));
    QTest::keyClick(&Other, Qt::Key_F3);
    EXPECT_EQ(Sound->PlayCount(), 2);
    EXPECT_EQ(Other.Keys, QList<int>({Qt::Key_F2, Qt::Key_F3}));
}

TEST_F(DateAlarmTest, AlarmOffNeverShowsTheBar)
{
    TThemeItem *Item = Add(QStringLiteral("Arbeit"), QStringLiteral("Bericht"), Day);
    // The entry starts marked as announced; the test expects the alarm to clear that mark while
    // the date alarm is off.
    Item->SetFlags(AlarmGivenFlag);
    Options.DateAlarm = false;
    Alarm->ThreadProc();
    Alarm->AnnounceAll();
    EXPECT_FALSE(Bar->isVisibleTo(&Window));
    EXPECT_EQ(Item->Flags() & AlarmGivenFlag, 0);
    EXPECT_EQ(Sound->PlayCount(), 0);
}

TEST_F(DateAlarmTest, ClickingALinkSelectsItsEntry)
{
    Add(QStringLiteral("Arbeit"), QStringLiteral("Bericht"), Day);
    TThemeItem *Arzt = Add(QStringLiteral("Privat"), QStringLiteral("Arzt"), Day);
    Window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
    Alarm->ThreadProc();

    // Arzt is the second due entry, so its link carries jump 1 and must select exactly that item.
    ClickLink(QStringLiteral("Arzt"));
    EXPECT_EQ(Selected, QList<TThemeItem *>{Arzt});
    EXPECT_TRUE(Bar->isVisible());
    // Point (2,2) lies on the leading text, which is no link, so the selection stays at one.
    QTest::mouseClick(Bar, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_EQ(Selected.size(), 1);
}

// A jump never reaches past the links, nor an entry that has gone since.
TEST_F(DateAlarmTest, StaleAndOutOfRangeJumpsDoNothing)
{
    TThemeItem *Bericht = Add(QStringLiteral("Arbeit"), QStringLiteral("Bericht"), Day);
    TThemeItem *Arzt = Add(QStringLiteral("Privat"), QStringLiteral("Arzt"), Day);
    Alarm->ThreadProc();
    // -1 and every value from 2 upwards fall outside the two links.
    for (int JumpInfo : {-1, 2, 7, 1 << 30})
        Alarm->HyperLabel1Jump(JumpInfo);
    EXPECT_TRUE(Selected.isEmpty());

    // After Bericht is removed, jump 0 still stands for it and does nothing. Jump 1 keeps pointing
    // at Arzt instead of shifting down.
    Entries.Items.Remove(Bericht);
    Alarm->HyperLabel1Jump(0);
    EXPECT_TRUE(Selected.isEmpty());
    Alarm->HyperLabel1Jump(1);
    EXPECT_EQ(Selected, QList<TThemeItem *>{Arzt});

    // Clear empties the link list, so even jump 1 is now out of range.
    Alarm->Clear();
    EXPECT_FALSE(Bar->isVisibleTo(&Window));
    EXPECT_EQ(Alarm->LinkList().Count(), 0);
    Alarm->HyperLabel1Jump(1);
    EXPECT_EQ(Selected.size(), 1);
}

TEST_F(DateAlarmTest, HostileNameOnTheBarJumpsOnlyToItsOwnEntry)
{
    // Theme and name hold the bar's own markup; the bar must still have just one link, jump 0.
    TThemeItem *Hostile = Add(QStringLiteral("a<b"), QStringLiteral("<J7>x</J><J-1>"), Day);
    Window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
    Alarm->ThreadProc();
    QList<int> Jumps;
    for (const THyperPiece &Piece : Bar->TextLayout().Pieces)
        if (Piece.Jump)
            Jumps.append(*Piece.Jump);
    EXPECT_EQ(Jumps, QList<int>{0});
    // The name is shown with its angle brackets turned into ‹ and ›, so that is the text to click.
    ClickLink(QStringLiteral("‹J7›x‹/J›‹J-1›"));
    EXPECT_EQ(Selected, QList<TThemeItem *>{Hostile});
}

TEST_F(DateAlarmTest, FirstCheckRunsAsSoonAsStartedThenPerTick)
{
    Add(QStringLiteral("Arbeit"), QStringLiteral("Bericht"), Day);
    auto Event = std::make_shared<TThreadEvent>();
    // The 15 s interval does not pass during the test, so a shown bar proves the first check runs
    // right after Start. Stop must then set the given event.
    Alarm->Start(15000, Event);
    EXPECT_TRUE(Alarm->Running());
    ASSERT_TRUE(AwaitShown());
    EXPECT_EQ(Sound->PlayCount(), 1);
    Alarm->Stop();
    EXPECT_FALSE(Alarm->Running());
    EXPECT_TRUE(Event->IsSet());

    Add(QStringLiteral("Privat"), QStringLiteral("Arzt"), Day);
    // Restarted with a 5 ms interval. Only Arzt is new, because Bericht was announced by the first
    // run.
    Alarm->Start(5);
    QDeadlineTimer Deadline(5000);
    while (Sound->PlayCount() < 2 && !Deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(Sound->PlayCount(), 2);
    EXPECT_EQ(Alarm->LinkList().ToStringList(), QStringList{QStringLiteral("Privat\tArzt")});
}

// The window can go while a check waits in the queue: destroying the alarm
// joins the thread and the late call does nothing.
TEST_F(DateAlarmTest, DestroyingTheAlarmWithACheckQueued)
{
    Add(QStringLiteral("Arbeit"), QStringLiteral("Bericht"), Day);
    Alarm->Start(15000);
    // The pause lets the first check get queued before the alarm is destroyed.
    QThread::msleep(20);
    Alarm.reset();
    QCoreApplication::processEvents();
    QTest::qWait(20);
    EXPECT_EQ(Sound->PlayCount(), 0);
    EXPECT_FALSE(Bar->isVisibleTo(&Window));
    // The destroyed alarm has also taken its jump handler off the bar.
    EXPECT_FALSE(Bar->OnJump);
}

TEST(AlarmSoundResource, ChimeIsAWaveOfAtLeastOneSecond)
{
    const TEffectSound Sound;
    // A leading colon turns the source URL's path into a Qt resource path, so qrc:/x.wav opens as
    // :/x.wav.
    QFile Chime(QUrl(QString::fromLatin1(TEffectSound::Source)).path().prepend(u':'));
    ASSERT_TRUE(Chime.open(QIODevice::ReadOnly));
    const QByteArray Bytes = Chime.readAll();
    // A canonical WAV header is 44 bytes: RIFF at 0, WAVE and the fmt chunk id at 8, the format
    // code at 20 and the byte rate at 28.
    ASSERT_GE(Bytes.size(), 44);
    EXPECT_EQ(Bytes.left(4), "RIFF");
    EXPECT_EQ(Bytes.mid(8, 8), "WAVEfmt ");
    // Header fields are little-endian; U32 joins two 16-bit halves.
    const auto U16 = [&](int At) { return quint16(uchar(Bytes[At]) | uchar(Bytes[At + 1]) << 8); };
    const auto U32 = [&](int At) { return quint32(U16(At)) | quint32(U16(At + 2)) << 16; };
    const quint32 BytesPerSecond = U32(28);
    EXPECT_EQ(U16(20), 1);  // PCM
    // Everything past the header counts as sound. For 44100 Hz 16-bit mono the byte rate is 88200,
    // so the file needs at least 88244 bytes.
    EXPECT_GE(quint32(Bytes.size() - 44), BytesPerSecond);
}

}  // namespace
