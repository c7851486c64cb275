/*
 * Tests SetAttributeButton, which puts an attribute's label, its value name or date, a tag and an
 * icon on a TGraphicButton, and two entry helpers: AttributeResetValue and SetEntryAttribute. A
 * table-driven case checks caption, tag and the 16x16 glyph against the icon expected for each
 * kind and value. Negative or out-of-range values must show the label alone, tag -1 and a glyph
 * made only of the mask colour. Other tests check the language of value names, that a later value
 * replaces an earlier one, what the painted face shows, the two cells of the reset glyph, and that
 * an entry's change fires only for a new value. The parameterised suite sets German in SetUp and
 * English in TearDown; several plain tests switch the language themselves.
 */
#include "app/attributes/AttributeButton.h"
#include "app/attributes/AttributeIcons.h"
#include "app/attributes/EntryAttributes.h"
#include "data/ThemeItems.h"
#include "library/GraphicButton.h"
#include "library/LanguageManager.h"

#include <QImage>
#include <QSet>

#include <gtest/gtest.h>

#include <climits>
#include <ostream>

namespace {

// Fully see-through pixels carry the mask colour, the rest the icon's own.
bool GlyphShowsIcon(const QImage &Glyph, const QImage &Icon)
{
    // Both images are read as 32-bit ARGB values, so the alpha test below sees the icon's own
    // transparency whatever format it was made in.
    const QImage Expected = Icon.convertToFormat(QImage::Format_ARGB32);
    // A wrong size on either side fails at once instead of reading pixels out of range.
    if (Glyph.size() != QSize(16, 16) || Expected.size() != QSize(16, 16))
        return false;
    for (int Y = 0; Y < 16; ++Y) {
        for (int X = 0; X < 16; ++X) {
            const QRgb Want = Expected.pixel(X, Y);
            const QRgb Got = Glyph.pixel(X, Y);
            // Where the icon is fully transparent only the glyph's RGB is compared with the mask
            // and its alpha is ignored; every other pixel must match the icon's full ARGB value,
            // alpha included.
            if (qAlpha(Want) == 0 ? (Got & RGB_MASK) != AttributeGlyphMask : Got != Want)
                return false;
        }
    }
    return true;
}

// True only for a 16x16 image whose every pixel has the mask colour's RGB; a glyph of any other
// size, a null one included, counts as not empty.
bool GlyphIsEmpty(const QImage &Glyph)
{
    if (Glyph.size() != QSize(16, 16))
        return false;
    for (int Y = 0; Y < 16; ++Y) {
        for (int X = 0; X < 16; ++X) {
            if ((Glyph.pixel(X, Y) & RGB_MASK) != AttributeGlyphMask)
                return false;
        }
    }
    return true;
}

// The two date kinds have a single icon each, so Value is ignored for them; every other kind looks
// its icon up by value.
QImage ExpectedIcon(int Kind, int Value)
{
    if (Kind == eaInDate)
        return InDateIcon();
    if (Kind == eaOutDate)
        return OutDateIcon();
    return AttributeIcon(Kind, Value);
}

// One table row: Kind and Value go in, while Caption (UTF-8) and Tag are what the button must then
// show; a negative Tag means not set and an empty glyph.
struct TButtonCase {
    int Kind;
    int Value;
    const char *Caption;
    int Tag;
};

// Lets gtest name a failing row by its kind and value instead of dumping the struct's bytes.
void PrintTo(const TButtonCase &Case, std::ostream *Out)
{
    *Out << "kind " << Case.Kind << ", value " << Case.Value;
}

// The captions in the table are German, so SetUp switches to German; TearDown goes back to English
// so later tests start from it.
class AttributeButtonTest : public testing::TestWithParam<TButtonCase> {
protected:
    void SetUp() override { SetLanguage(lgGerman); }
    void TearDown() override { SetLanguage(lgEnglish); }
};

TEST_P(AttributeButtonTest, ShowsLabelValueTagAndIcon)
{
    const TButtonCase &Case = GetParam();
    TGraphicButton Button;
    Button.setObjectName(QStringLiteral("SpeedButton1"));
    SetAttributeButton(Button, Case.Kind, Case.Value);
    EXPECT_EQ(Button.Caption(), QString::fromUtf8(Case.Caption));
    EXPECT_EQ(Button.Tag(), Case.Tag);
    // The expected tag decides which glyph check applies: empty for not set, the kind's icon
    // otherwise.
    if (Case.Tag < 0)
        EXPECT_TRUE(GlyphIsEmpty(Button.Glyph()));
    else
        EXPECT_TRUE(GlyphShowsIcon(Button.Glyph(), ExpectedIcon(Case.Kind, Case.Value)));
}

// In-range values keep the value as tag; dates are written dd.MM.yyyy from day numbers, e.g. 45000
// gives 15.03.2023, 0 gives 30.12.1899 and 2958465 gives 31.12.9999, the last day accepted. Any
// negative value, -7 as well as -1, shows as not set, and so do values one past the last row (5
// for info and state, 4 for priority), one day past 2958465, and INT_MAX.
INSTANTIATE_TEST_SUITE_P(
    Table, AttributeButtonTest,
    testing::Values(
        TButtonCase{eaInfo, 0, "Info: Neuerung", 0}, TButtonCase{eaInfo, 4, "Info: Fehler", 4},
        TButtonCase{eaState, 3, "Status: Erledigt", 3}, TButtonCase{eaPriority, 3, "Priorität: Hoch", 3},
        TButtonCase{eaRating, 0, "Bewertung: Sehr gut", 0},
        TButtonCase{eaInDate, 45000, "Eingang: 15.03.2023", 45000},
        TButtonCase{eaOutDate, 0, "Ausgang: 30.12.1899", 0},
        TButtonCase{eaOutDate, 2958465, "Ausgang: 31.12.9999", 2958465},
        // Not set.
        TButtonCase{eaInfo, -1, "Info:", -1}, TButtonCase{eaState, -1, "Status:", -1},
        TButtonCase{eaInDate, -1, "Eingang:", -1}, TButtonCase{eaOutDate, -7, "Ausgang:", -1},
        // Past the end of the table or of the calendar: shown as not set.
        TButtonCase{eaInfo, 5, "Info:", -1}, TButtonCase{eaState, 5, "Status:", -1},
        TButtonCase{eaPriority, 4, "Priorität:", -1}, TButtonCase{eaRating, INT_MAX, "Bewertung:", -1},
        TButtonCase{eaOutDate, 2958466, "Ausgang:", -1}, TButtonCase{eaInDate, INT_MAX, "Eingang:", -1}));

// In English the value names are English ("Done", "Insufficient") while the rating label stays
// "Bewertung".
TEST(AttributeButton, ValueNamesFollowTheLanguage)
{
    TGraphicButton Button;
    SetLanguage(lgEnglish);
    SetAttributeButton(Button, eaState, 3);
    EXPECT_EQ(Button.Caption(), "Status: Done");
    SetAttributeButton(Button, eaRating, 4);
    EXPECT_EQ(Button.Caption(), "Bewertung: Insufficient");
}

// The same button is set three times: a second value replaces caption and icon, and -1 clears
// caption value, tag and glyph.
TEST(AttributeButton, AValueReplacesTheOneBeforeAndNoneClearsIt)
{
    SetLanguage(lgGerman);
    TGraphicButton Button;
    SetAttributeButton(Button, eaState, 3);
    SetAttributeButton(Button, eaState, 1);
    EXPECT_EQ(Button.Caption(), "Status: Aktiv");
    // The expected icon is looked up through AttributeIcon with akState rather than through
    // ExpectedIcon.
    EXPECT_TRUE(GlyphShowsIcon(Button.Glyph(), AttributeIcon(akState, 1)));
    SetAttributeButton(Button, eaState, -1);
    EXPECT_EQ(Button.Caption(), "Status:");
    EXPECT_EQ(Button.Tag(), -1);
    EXPECT_TRUE(GlyphIsEmpty(Button.Glyph()));
    SetLanguage(lgEnglish);
}

// The button shows the glyph where the face puts it: no mask colour is
// ever seen, and a button without value shows no glyph at all.
TEST(AttributeButton, FaceDrawsTheIconWithoutItsMask)
{
    SetLanguage(lgGerman);
    TGraphicButton Button;
    Button.setObjectName(QStringLiteral("SpeedButton2"));
    // 189x25 is the size a speed button gets on a 232-pixel-wide attribute panel (232 - 43 wide,
    // 25 high).
    Button.resize(189, 25);
    // The 16x16 area where the face is expected to draw the glyph; the checks below only hold if
    // the face places it at (4, 5).
    const QRect GlyphArea(4, 5, 16, 16);
    const auto ColoursIn = [&] {
        // grab() renders the button as it is painted, so the checks see the face and not the glyph
        // image; alpha is masked off.
        const QImage Face = Button.grab().toImage();
        QSet<QRgb> Colours;
        for (int Y = GlyphArea.top(); Y <= GlyphArea.bottom(); ++Y) {
            for (int X = GlyphArea.left(); X <= GlyphArea.right(); ++X)
                Colours.insert(Face.pixel(X, Y) & RGB_MASK);
        }
        return Colours;
    };

    SetAttributeButton(Button, eaState, 1);
    const QSet<QRgb> WithIcon = ColoursIn();
    EXPECT_FALSE(WithIcon.contains(AttributeGlyphMask));
    // More than three colours in the area shows that an icon was drawn and not just the
    // background.
    EXPECT_GT(WithIcon.size(), 3);

    SetAttributeButton(Button, eaState, -1);
    // With no value the area holds a single colour, the face's background.
    EXPECT_EQ(ColoursIn().size(), 1);
    SetLanguage(lgEnglish);
}

// The reset glyph is a 32x16 strip of two 16-pixel cells side by side; each cell must draw
// something other than mask colour, and the two cells must differ in the colours they draw.
TEST(AttributeButton, ResetGlyphHasAnEnabledAndADisabledCell)
{
    const QImage Strip = ResetButtonGlyph();
    ASSERT_EQ(Strip.size(), QSize(32, 16));
    const auto Drawn = [&](int Left) {
        QSet<QRgb> Colours;
        for (int Y = 0; Y < 16; ++Y) {
            for (int X = Left; X < Left + 16; ++X) {
                // Mask-coloured pixels are skipped, and the rest are collected with their alpha,
                // so two cells differing only in transparency also count as different.
                if ((Strip.pixel(X, Y) & RGB_MASK) != AttributeGlyphMask)
                    Colours.insert(Strip.pixel(X, Y));
            }
        }
        return Colours;
    };
    EXPECT_FALSE(Drawn(0).isEmpty());
    EXPECT_FALSE(Drawn(16).isEmpty());
    EXPECT_NE(Drawn(0), Drawn(16));
}

// ---------------------------------------------------------------- values

struct TResetCase {
    int Kind;
    int Expected;
};

// With today's day number passed in (45678 here, any value would do), the incoming date resets to
// it and every other kind resets to -1.
TEST(EntryAttributes, ResetGivesTodayForTheIncomingDateAndNoneElse)
{
    constexpr int TodayDay = 45678;
    const TResetCase Cases[] = {{eaInfo, -1},   {eaState, -1},          {eaPriority, -1},
                                {eaRating, -1}, {eaInDate, TodayDay}, {eaOutDate, -1}};
    for (const TResetCase &Case : Cases)
        EXPECT_EQ(AttributeResetValue(Case.Kind, TodayDay), Case.Expected) << Case.Kind;
}

TEST(EntryAttributes, SettingAnAttributeRaisesTheEntrysChangeOnlyForANewValue)
{
    TThemeItem Item(45000);
    int Changes = 0;
    Item.OnChange = [&Changes](TObject *) { ++Changes; };
    // Indexed by kind, so the test relies on eaInfo..eaOutDate being 0..5 in this order; each
    // value differs from what the item starts with.
    const int Values[] = {2, 1, 3, 4, 45100, 45200};
    for (int Kind = eaInfo; Kind <= eaOutDate; ++Kind) {
        // Each kind is set twice with the same value, so six changes in all proves the repeat
        // raises none.
        SetEntryAttribute(Item, Kind, Values[Kind]);
        SetEntryAttribute(Item, Kind, Values[Kind]);
    }
    EXPECT_EQ(Changes, 6);
    EXPECT_EQ(Item.Info(), 2);
    EXPECT_EQ(Item.State(), 1);
    EXPECT_EQ(Item.Priority(), 3);
    EXPECT_EQ(Item.Rating(), 4);
    EXPECT_EQ(Item.InDate(), 45100);
    EXPECT_EQ(Item.OutDate(), 45200);
}

}  // namespace
