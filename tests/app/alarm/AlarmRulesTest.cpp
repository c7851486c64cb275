/*
 * Checks the alarm rules without any window: IsAlarmDue against a case table, DueEntries and
 * AlarmLinkText on a small list, and how the link text fares in LayoutHyperText when themes and
 * names contain markup. Every test takes Day as today and builds its entries with Entry.
 */
#include "app/alarm/AlarmRules.h"
#include "data/ThemeItems.h"
#include "library/HyperLabel.h"

#include <QFont>

#include <gtest/gtest.h>

#include <climits>
#include <memory>

namespace {

constexpr int Day = 46000;

// Builds an owned entry; Flags lets a case start as already announced.
std::unique_ptr<TThemeItem> Entry(const QString &Theme, const QString &Name, int OutDate, int Flags = 0)
{
    auto Item = std::make_unique<TThemeItem>(Day - 10);
    Item->SetTheme(Theme);
    Item->SetName(Name);
    Item->SetOutDate(OutDate);
    Item->SetFlags(Flags);
    return Item;
}

// One row of the table: the entry's date and flags, the two options, and the expected answer.
struct TDueCase {
    const char *What;
    int OutDate;
    int Flags;
    bool DateAlarm;
    bool DateAlarmEx;
    bool Due;
};

TEST(AlarmRules, DueRules)
{
    // Today is due when the alarm is on, and tomorrow only when the day-before option is on as
    // well. A past or later day, a negative date, the announced flag and the int limits are never
    // due. Other flag bits do not matter.
    const TDueCase Cases[] = {
        {"today", Day, 0, true, false, true},
        {"today, day before too", Day, 0, true, true, true},
        {"today, alarm off", Day, 0, false, false, false},
        {"today, only the day-before option", Day, 0, false, true, false},
        {"tomorrow", Day + 1, 0, true, false, false},
        {"tomorrow, day before", Day + 1, 0, true, true, true},
        {"in two days, day before", Day + 2, 0, true, true, false},
        {"yesterday", Day - 1, 0, true, true, false},
        {"long past", 2, 0, true, true, false},
        {"no date", -1, 0, true, true, false},
        {"already announced", Day, AlarmGivenFlag, true, true, false},
        {"tomorrow, already announced", Day + 1, AlarmGivenFlag, true, true, false},
        {"another flag bit", Day, 2, true, false, true},
        {"smallest day number", INT_MIN, 0, true, true, false},
        {"largest day number", INT_MAX, 0, true, true, false},
    };
    for (const TDueCase &Case : Cases) {
        // Names the failing row in the test output.
        SCOPED_TRACE(Case.What);
        const auto Item = Entry(QStringLiteral("T"), QStringLiteral("N"), Case.OutDate, Case.Flags);
        EXPECT_EQ(IsAlarmDue(*Item, Day, {Case.DateAlarm, Case.DateAlarmEx}), Case.Due);
    }
}

TEST(AlarmRules, DueEntriesKeepListOrderAndMakeTheBarText)
{
    TThemeItemList Items;
    Items.Add(Entry(QStringLiteral("Privat"), QStringLiteral("Später"), Day + 5));
    Items.Add(Entry(QStringLiteral("Arbeit"), QStringLiteral("Bericht"), Day + 1));
    Items.Add(Entry(QStringLiteral("Arbeit"), QStringLiteral("Schon"), Day, AlarmGivenFlag));
    Items.Add(Entry(QStringLiteral("Privat"), QStringLiteral("Arzt"), Day));

    // Items 1 and 3 are due, in list order. Links are numbered by their place in the due list, so
    // Arzt gets J1 although it is item 3.
    const QList<TThemeItem *> Due = DueEntries(Items, Day, {true, true});
    EXPECT_EQ(Due, (QList<TThemeItem *>{Items[1], Items[3]}));
    EXPECT_EQ(AlarmLinkText(Due), QStringLiteral("Ausgangsdatum erreicht: Arbeit><J0><B>Bericht</B></J>, "
                                                 "Privat><J1><B>Arzt</B></J>"));
    // Without the day-before option only Arzt, dated today, remains.
    EXPECT_EQ(DueEntries(Items, Day, {true, false}), QList<TThemeItem *>{Items[3]});
    EXPECT_TRUE(DueEntries(Items, Day, {false, true}).isEmpty());
    // An empty list gives an empty string, not the prefix alone.
    EXPECT_EQ(AlarmLinkText({}), QString());
}

// Whatever the theme and name hold, the bar has exactly one link per entry,
// numbered by its place, and shows theme and name as written.
TEST(AlarmRules, HostileNamesNeitherMakeNorBreakLinks)
{
    TThemeItemList Items;
    Items.Add(Entry(QStringLiteral("a<b"), QStringLiteral("<J7>x</J>"), Day));
    Items.Add(Entry(QStringLiteral("<C0000FF>"), QStringLiteral("</B></J><J99999999999>"), Day));
    Items.Add(Entry(QStringLiteral("Ende>"), QStringLiteral("<"), Day));
    const QString Text = AlarmLinkText(DueEntries(Items, Day, {true, false}));

    const THyperLayout Layout = LayoutHyperText(Text, {}, QFont(), Qt::black, 16);
    QList<int> Jumps;
    QString Shown;
    for (const THyperPiece &Piece : Layout.Pieces) {
        EXPECT_EQ(Piece.Image, -1);
        // Links are blue, all other text is black, and no piece is an image.
        EXPECT_EQ(Piece.Color, Piece.Link ? QColor(Qt::blue) : QColor(Qt::black));
        if (Piece.Jump)
            Jumps.append(*Piece.Jump);
        Shown += Piece.Text;
    }
    // Three entries give jumps 0, 1 and 2, whatever numbers their names contain.
    EXPECT_EQ(Jumps, (QList<int>{0, 1, 2}));
    // Brackets from the theme and name appear as ‹ and ›, while the > that joins theme to name
    // stays.
    EXPECT_EQ(Shown, QStringLiteral("Ausgangsdatum erreicht: a‹b>‹J7›x‹/J›, ‹C0000FF›>‹/B›‹/J›‹J99999999999›, "
                                    "Ende›>‹"));
}

}  // namespace
