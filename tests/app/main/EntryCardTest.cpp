/*
 * Checks the geometry of the entry cards that the entry list draws, the attribute hints and icons
 * found from that geometry, and how day numbers, document counts, theme rows and the theme label
 * caption turn into text. Pure layout and text helpers are tested first. Then the main form is
 * built on the sample file, and the rows it draws are compared pixel by pixel, the hint is driven
 * with mouse moves, and hostile theme names go through the label's markup layout.
 */
#include "MainTestSupport.h"

#include "app/attributes/AttributeIcons.h"
#include "app/dialogs/OptionsDialog.h"
#include "app/main/EntryCard.h"
#include "app/main/ListBox.h"
#include "app/main/ThemeLabel.h"
#include "app/main/ThemeListDelegate.h"
#include "app/main/ThemeViewDelegate.h"
#include "library/Hint.h"
#include "library/LanguageManager.h"

#include <QImage>
#include <QTest>

namespace MainTest {
namespace {

// A row of 300 x 63 pixels; dates 70 pixels wide, icons 16 x 16.
TEntryCardLayout ThreeLineCard()
{
    // The false flag asks for the three-line card, so the 63 pixel row splits into three lines of
    // 21 pixels each, starting at y 100, 121 and 142.
    return EntryCardLayout(QRect(0, 100, 300, 63), false, 70, QSize(16, 16));
}

TEST(EntryCard, ThreeLineCardPlacesDatesAndIconsOnTheSecondLine)
{
    const TEntryCardLayout Card = ThreeLineCard();
    EXPECT_EQ(Card.LineHeight, 21);
    EXPECT_EQ(Card.Line1, QRect(0, 100, 300, 21));
    EXPECT_EQ(Card.Line2, QRect(0, 121, 300, 21));
    EXPECT_EQ(Card.Line3, QRect(0, 142, 300, 21));
    // The colour bar is 10 pixels wide and one pixel shorter than the row (63 - 1 = 62), and every
    // other box starts right of it at x 10.
    EXPECT_EQ(Card.ColorBar, QRect(0, 100, 10, 62));
    // Each date box is the 70 pixel date width plus 4, so the in-date box runs from 10 to 84 and
    // the out-date box from 84 to 158. The icon area takes the rest of the line, 300 - 158 = 142.
    EXPECT_EQ(Card.InDateBox, QRect(10, 121, 74, 21));
    EXPECT_EQ(Card.OutDateBox, QRect(84, 121, 74, 21));
    EXPECT_EQ(Card.IconArea, QRect(158, 121, 142, 21));
    // Icons are 16 pixels apart plus a 2 pixel gap, giving 18 per step from x 160. They sit 2
    // pixels below the top of the 21 pixel line, at y 123.
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(Card.Icons[k], QRect(160 + 18 * k, 123, 16, 16)) << k;
    // The name box takes the given text width plus 4 (50 + 4 = 54) after the colour bar, and the
    // theme area fills the first line from there, 300 - 64 = 236.
    EXPECT_EQ(Card.NameBox(50), QRect(10, 100, 54, 21));
    EXPECT_EQ(Card.ThemeArea(50), QRect(64, 100, 236, 21));
}

TEST(EntryCard, OneLineCardHasOnlyTheNameLine)
{
    // A one-line card keeps only the first line. The second line and all four icon rects come out
    // empty, and the colour bar is again one pixel shorter than the row.
    const TEntryCardLayout Card = EntryCardLayout(QRect(0, 0, 300, 21), true, 70, QSize(16, 16));
    EXPECT_EQ(Card.LineHeight, 21);
    EXPECT_EQ(Card.Line1, QRect(0, 0, 300, 21));
    EXPECT_TRUE(Card.Line2.isEmpty());
    EXPECT_EQ(Card.ColorBar, QRect(0, 0, 10, 20));
    for (const QRect &Icon : Card.Icons)
        EXPECT_TRUE(Icon.isEmpty());
}

struct THintCase {
    QPoint Pos;
    const char *Hint;
};

TEST(EntryCard, HintNamesTheSetAttributeUnderThePoint)
{
    // The hint texts below are the German captions, so the language is set before any hint is
    // built.
    SetLanguage(lgGerman);
    TThemeItem Item;
    Item.SetInfo(4);
    // State -1 is not set, so the state icon (the second one) gives no hint.
    Item.SetState(-1);
    Item.SetPriority(3);
    Item.SetRating(0);
    const TEntryCardLayout Card = ThreeLineCard();
    // Icon 0 spans x 160..175 and y 123..138, so both of its corners hit it. x 176 falls in the
    // gap and y 139 falls just below the icons. The points at x 100 and x 20 fall in the in-date
    // box and the name line, and x 232 lies past the last icon.
    const THintCase Cases[] = {
        {{160, 123}, "Info: Fehler"},      {{175, 138}, "Info: Fehler"},   {{176, 130}, ""},
        {{178, 130}, ""},                  {{196, 130}, "Priorität: Hoch"}, {{221, 123}, "Bewertung: Sehr gut"},
        {{214, 139}, ""},                  {{100, 130}, ""},               {{20, 110}, ""},
        {{232, 130}, ""},
    };
    for (const THintCase &Case : Cases)
        EXPECT_EQ(AttributeHintAt(Card, Item, Case.Pos), QString::fromUtf8(Case.Hint))
            << Case.Pos.x() << "," << Case.Pos.y();

    // The one-line card has no icons, so a point where icon 0 would be on a three-line card gives
    // no hint.
    const TEntryCardLayout OneLine = EntryCardLayout(QRect(0, 100, 300, 21), true, 70, QSize(16, 16));
    EXPECT_EQ(AttributeHintAt(OneLine, Item, QPoint(160, 110)), "");
}

TEST(EntryCard, ValuesOutsideTheirTablesAreNotSet)
{
    SetLanguage(lgGerman);
    TThemeItem Item;
    // Info 5, state -7 and priority 4 each lie outside their value tables, so AttributeValue
    // reports them as -1 (not set). Rating 1 is inside its table and stays 1.
    Item.SetInfo(5);
    Item.SetState(-7);
    Item.SetPriority(4);
    Item.SetRating(1);
    EXPECT_EQ(AttributeValue(Item, akInfo), -1);
    EXPECT_EQ(AttributeValue(Item, akState), -1);
    EXPECT_EQ(AttributeValue(Item, akPriority), -1);
    EXPECT_EQ(AttributeValue(Item, akRating), 1);
    const TEntryCardLayout Card = ThreeLineCard();
    // Points inside icon 0 (info) and icon 2 (priority) give no hint for the out-of-table values.
    // The point inside icon 3 names the rating that is set.
    EXPECT_EQ(AttributeHintAt(Card, Item, QPoint(165, 130)), "");
    EXPECT_EQ(AttributeHintAt(Card, Item, QPoint(201, 130)), "");
    EXPECT_EQ(AttributeHintAt(Card, Item, QPoint(219, 130)), "Bewertung: Gut");
    EXPECT_TRUE(AttributeIcon(akInfo, 5).isNull());
    EXPECT_TRUE(AttributeIcon(akPriority, 4).isNull());
    // Kind 4 with value 0 gives no icon either, while a rating value that is in its table gives a
    // 16 x 16 icon.
    EXPECT_TRUE(AttributeIcon(4, 0).isNull());
    EXPECT_EQ(AttributeIcon(akRating, 4).size(), QSize(16, 16));
}

TEST(EntryCard, DayNumbersOutsideTheYearsOneTo9999AreNotSet)
{
    // Day 0 is 30.12.1899, and the range runs from -693593 (01.01.0001) to 2958465 (31.12.9999).
    // One day beyond either end, -1 and both int extremes all give empty text.
    const std::pair<int, const char *> Cases[] = {
        {-1, ""},           {0, "30.12.1899"},       {1, "31.12.1899"},         {45000, "15.03.2023"},
        {2958465, "31.12.9999"}, {2958466, ""},     {-693593, "01.01.0001"}, {-693594, ""},
        {2147483647, ""},   {-2147483647 - 1, ""},
    };
    for (const auto &[Day, Text] : Cases)
        EXPECT_EQ(DayNumberText(Day), QString::fromLatin1(Text)) << Day;
    // Only a count of 1 takes the singular "Dokument"; 0 and 2 take the plural.
    EXPECT_EQ(DocumentCountText(0), "0 Dokumente");
    EXPECT_EQ(DocumentCountText(1), "1 Dokument");
    EXPECT_EQ(DocumentCountText(2), "2 Dokumente");
}

TEST_F(MainFormTest, ThemeRowsCountTheirEntriesButAlle)
{
    WriteSampleFile(FileName);
    auto Form = NewForm();
    const QAbstractItemModel *Model = Form->ThemeView->model();
    const QFontMetrics Metrics(Form->ThemeView->font());
    // Width defaults to 1000 pixels, wide enough that no sample row is cut.
    const auto RowText = [&](int Row, int Width = 1000) { return ThemeRowText(Model->index(Row, 0), Metrics, Width); };
    // The "Alle" row shows no count, while each theme row appends its entry count in brackets. The
    // markup-like name "<B>Projekt" is shown as written.
    EXPECT_EQ(RowText(0), "Alle");
    EXPECT_EQ(RowText(2), "Arbeit (3)");
    EXPECT_EQ(RowText(1), "<B>Projekt (1)");
    // A theme too long for the row ends in "…", its count stays.
    const int Narrow = Metrics.horizontalAdvance(QStringLiteral("Arb… (3)")) + 1;
    EXPECT_EQ(RowText(2, Narrow).right(5), QString::fromUtf8("… (3)"));
    // A theme the entries do not count shows no count.
    TStringList Rows;
    // Rows is copied so that the form's row list is only changed through SetRows.
    Rows.Assign(Form->ThemeView->Rows());
    Rows.Add("Unbekannt");
    Form->ThemeView->SetRows(Rows);
    EXPECT_EQ(RowText(Rows.Count() - 1), "Unbekannt");
}

// The attribute icons of a card drawn by the entry list.
QImage IconStrip(TCustomListBox *List, const TEntryCardLayout &Card)
{
    // Icons 0 and 3 are the first and last icon, so their union covers the whole strip of four
    // icons on the card.
    const QRect Strip = Card.Icons[0].united(Card.Icons[3]);
    return List->viewport()->grab(Strip).toImage();
}

TEST_F(MainFormTest, CardsDrawAttributesOutsideTheirTablesAsNotSet)
{
    WriteSampleFile(FileName, 6);
    auto Form = NewForm();
    Form->show();
    // The delegate is the one that computes card layouts for the entry list. Layout(ItemRect(row))
    // gives the same rects that it paints into.
    auto *Delegate = static_cast<TThemeListDelegate *>(Form->ThemeList->itemDelegate());
    // Row 0 ("Tag <B>fett</B>") sets only the rating; rows 0 and 1 are
    // neither current nor selected.
    TThemeItem *Item = Form->ThemeList->Entry(0);
    TThemeItem *Other = Form->ThemeList->Entry(1);
    Item->SetRating(-1);
    Other->SetInfo(-1);
    Other->SetState(-1);
    Other->SetPriority(-1);
    Other->SetRating(-1);
    Other->SetInDate(-1);
    Other->SetOutDate(-1);
    // Row 1, with every attribute and both dates set to -1, is the reference image of a card with
    // nothing set. It is grabbed before row 0 is changed.
    const QImage Unset = IconStrip(Form->ThemeList, Delegate->Layout(Form->ThemeList->ItemRect(1)));
    // The in-date and out-date boxes of row 1 are grabbed together as the reference for dates that
    // are not set.
    const QImage UnsetDates =
        Form->ThemeList->viewport()
            ->grab(Delegate->Layout(Form->ThemeList->ItemRect(1)).InDateBox.united(
                Delegate->Layout(Form->ThemeList->ItemRect(1)).OutDateBox))
            .toImage();

    // Every value here is outside its table or its day range (2958466 is one day past 31.12.9999,
    // and the out-date is the int minimum). Row 0 must therefore paint exactly like the unset row
    // 1.
    Item->SetInfo(5);
    Item->SetState(99);
    Item->SetPriority(4);
    Item->SetRating(-3);
    Item->SetInDate(2958466);
    Item->SetOutDate(-2147483647 - 1);
    const TEntryCardLayout Card = Delegate->Layout(Form->ThemeList->ItemRect(0));
    EXPECT_EQ(IconStrip(Form->ThemeList, Card), Unset);
    EXPECT_EQ(Form->ThemeList->viewport()->grab(Card.InDateBox.united(Card.OutDateBox)).toImage(), UnsetDates);

    // Priority 3 is a value in its table, and the strip must now differ. This shows that the
    // comparison above is sensitive to a drawn icon.
    Item->SetPriority(3);
    EXPECT_NE(IconStrip(Form->ThemeList, Card), Unset);
}

TEST_F(MainFormTest, HintFollowsTheIconsUnderTheMouse)
{
    // False selects the three-line cards that carry the icons. It is set before the form is built.
    TodoListSingleLine = false;
    SetLanguage(lgGerman);
    WriteSampleFile(FileName);
    auto Form = NewForm();
    Form->show();
    // Mouse moves are only delivered once the window is really exposed, so the test stops if that
    // never happens.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    auto *Delegate = static_cast<TThemeListDelegate *>(Form->ThemeList->itemDelegate());
    // Row 1 is "Bericht schreiben": note, active, high priority, no rating.
    const TEntryCardLayout Card = Delegate->Layout(Form->ThemeList->ItemRect(1));
    QWidget *Viewport = Form->ThemeList->viewport();

    QTest::mouseMove(Viewport, Card.Icons[2].center());
    ASSERT_TRUE(Form->ThemeListHint->Showing());
    EXPECT_EQ(Form->ThemeListHint->Caption(), "Priorität: Hoch");
    // Once its time is up, moving within the same icon does not bring it
    // back.
    Form->ThemeListHint->HideHint();
    // The one pixel move stays inside icon 2, so the hint must stay hidden after HideHint.
    QTest::mouseMove(Viewport, Card.Icons[2].center() + QPoint(1, 1));
    EXPECT_FALSE(Form->ThemeListHint->Showing());

    // Moving to another icon with a set value shows the hint again with that icon's caption.
    QTest::mouseMove(Viewport, Card.Icons[0].center());
    EXPECT_TRUE(Form->ThemeListHint->Showing());
    EXPECT_EQ(Form->ThemeListHint->Caption(), "Info: Hinweis");

    // Icon 3 is the rating, which this entry does not have, so the hint hides.
    QTest::mouseMove(Viewport, Card.Icons[3].center());
    EXPECT_FALSE(Form->ThemeListHint->Showing());

    QTest::mouseMove(Viewport, Card.Icons[1].center());
    EXPECT_EQ(Form->ThemeListHint->Caption(), "Status: Aktiv");
    QEvent Leave(QEvent::Leave);
    // A leave event on the list hides a showing hint.
    QApplication::sendEvent(Form->ThemeList, &Leave);
    EXPECT_FALSE(Form->ThemeListHint->Showing());

    TodoListSingleLine = true;
    // After switching to one-line cards and updating the item height, the point at icon 1's x
    // position near the top of the list hits no icon and shows no hint.
    Form->UpdateItemHeight();
    QTest::mouseMove(Viewport, QPoint(Card.Icons[1].center().x(), 5));
    EXPECT_FALSE(Form->ThemeListHint->Showing());
}

// The text that the theme label's caption shows, without the spaces
// between its words.
QString ShownText(const QString &Caption)
{
    // The fixed font and the wide 2000 x 100 rect keep the caption on one line, and the words'
    // texts are joined without spaces.
    const TFontMarkupMetrics Metrics(QFont(QStringLiteral("DejaVu Sans")));
    const TMarkupLayout Layout = LayoutMarkup(Caption, QRect(0, 0, 2000, 100), Metrics, {}, Qt::black);
    QString Text;
    for (const TMarkupWord &Word : Layout.Words)
        Text += Word.Text;
    return Text;
}

TEST_F(MainFormTest, ThemeNamesShowAsWrittenInTheLabel)
{
    // The names look like markup: an unclosed tag, doubled angle brackets, a bad colour, a bare
    // "<", a line break tag and an overlong number. Each must come through as literal text.
    const QString Hostile[] = {"<B>Projekt", "a<<b", "<C=$ZZ>x</C>", "<", "x<BR>y", "<C=99999999999>"};
    for (const QString &Theme : Hostile) {
        const QString Caption = ThemeLabelCaption(Theme, 2);
        // The caption words joined without spaces read count, "Themen-", the quoted name and
        // "gewählt", with the name exactly as given.
        EXPECT_EQ(ShownText(Caption), "2Themen-\"" + Theme + "\"gewählt") << Theme.toStdString();
    }

    WriteSampleFile(FileName);
    auto Form = NewForm();
    Form->show();
    // Row 1 of the theme view is "<B>Projekt"; clicking it sets the label caption from that theme.
    QTest::mouseClick(Form->ThemeView->viewport(), Qt::LeftButton, Qt::NoModifier,
                      Form->ThemeView->ItemRect(1).center());
    EXPECT_EQ(ShownText(Form->ThemeLabel->Caption()), "5Themen-\"<B>Projekt\"gewählt");
    for (const QString &Theme : Hostile) {
        // Each hostile caption must also paint without failing, so the label is grabbed after
        // every one.
        Form->ThemeLabel->SetCaption(ThemeLabelCaption(Theme, 2));
        EXPECT_FALSE(Form->ThemeLabel->grab().isNull());
    }
}

}  // namespace
}  // namespace MainTest
