#include "MainTestSupport.h"

#include "app/attributes/AttributeIcons.h"
#include "app/main/EntryCard.h"
#include "app/main/ListBox.h"
#include "app/main/MainImages.h"
#include "app/main/ThemeListDelegate.h"
#include "library/Hint.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>

namespace MainTest {
namespace {

// The sample's theme rows: "Alle", "<B>Projekt", "Arbeit", "Haus & Garten",
// "Privat".
class ListClicksTest : public MainFormTest {
protected:
    void Open(int LeftArea = 305)
    {
        TFormManager::WriteOption(QStringLiteral("LeftArea"), LeftArea);
        WriteSampleFile(FileName);
        Form = NewForm();
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    }

    static QPoint Center(TCustomListBox *List, int Row) { return List->ItemRect(Row).center(); }

    static void Click(TCustomListBox *List, int Row, Qt::MouseButton Button = Qt::LeftButton)
    {
        QTest::mouseClick(List->viewport(), Button, Qt::NoModifier, Center(List, Row));
    }

    // Presses the left button on row From, drags onto row To and releases
    // it there.
    static void Drag(TCustomListBox *List, int From, int To)
    {
        QWidget *Viewport = List->viewport();
        QTest::mousePress(Viewport, Qt::LeftButton, Qt::NoModifier, Center(List, From));
        const QPoint Target = Center(List, To);
        QMouseEvent Move(QEvent::MouseMove, Target, Viewport->mapToGlobal(Target), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(Viewport, &Move);
        QTest::mouseRelease(Viewport, Qt::LeftButton, Qt::NoModifier, Target);
    }

    // The context menu as the platform asks for it after a right press.
    static void RequestMenu(TCustomListBox *List, int Row)
    {
        const QPoint Pos = Center(List, Row);
        QContextMenuEvent Event(QContextMenuEvent::Mouse, Pos, List->viewport()->mapToGlobal(Pos));
        QApplication::sendEvent(List->viewport(), &Event);
    }

    QString Selected(TCustomListBox *List) const { return SelectedText(List); }

    std::unique_ptr<TMainForm> Form;
};

TEST_F(ListClicksTest, ADragInTheThemeListListsTheRowItEndsOn)
{
    Open();
    Drag(Form->ThemeView, 2, 4);
    EXPECT_EQ(Form->ThemeView->ItemIndex(), 4);
    EXPECT_EQ(ThemeItems->Theme(), "Privat");
    EXPECT_EQ(RowTexts(Form->ThemeList), QStringList({"Steuererklärung", "Zahnarzt"}));
    EXPECT_EQ(Selected(Form->ThemeList), "Steuererklärung");

    // A plain click still lists its row once pressed.
    Click(Form->ThemeView, 2);
    EXPECT_EQ(ThemeItems->Theme(), "Arbeit");
}

TEST_F(ListClicksTest, ARightClickOpensTheMenuAndChangesNothing)
{
    Open();
    Click(Form->ThemeView, 2);
    Click(Form->ThemeList, 1);
    const int Loads = Editor->TextLoads;

    Click(Form->ThemeView, 4, Qt::RightButton);
    RequestMenu(Form->ThemeView, 4);
    EXPECT_TRUE(Form->PopupMenu1->isVisible());
    Form->PopupMenu1->hide();
    EXPECT_EQ(ThemeItems->Theme(), "Arbeit");
    EXPECT_EQ(Form->ThemeView->ItemIndex(), 2);
    EXPECT_EQ(Selected(Form->ThemeList), "Server umziehen");

    Click(Form->ThemeList, 2, Qt::RightButton);
    RequestMenu(Form->ThemeList, 2);
    EXPECT_TRUE(Form->PopupMenu1->isVisible());
    Form->PopupMenu1->hide();
    EXPECT_EQ(Selected(Form->ThemeList), "Server umziehen");
    EXPECT_EQ(Editor->TextLoads, Loads);

    // A right press held on the list keeps the attribute hints on.
    QWidget *Viewport = Form->ThemeList->viewport();
    auto *Delegate = static_cast<TThemeListDelegate *>(Form->ThemeList->itemDelegate());
    QTest::mousePress(Viewport, Qt::RightButton, Qt::NoModifier, Center(Form->ThemeList, 0));
    // Row 0 is "Bericht schreiben": a note, active, high priority.
    QTest::mouseMove(Viewport, Delegate->Layout(Form->ThemeList->ItemRect(0)).Icons[2].center());
    EXPECT_TRUE(Form->ThemeListHint->Showing());
    QTest::mouseRelease(Viewport, Qt::RightButton, Qt::NoModifier, Center(Form->ThemeList, 0));
    EXPECT_EQ(Selected(Form->ThemeList), "Server umziehen");
}

TEST_F(ListClicksTest, OneClickOnAnEntryLoadsItsBodyOnce)
{
    Open();
    int Loads = Editor->TextLoads;
    Click(Form->ThemeList, 3);
    EXPECT_EQ(Editor->TextLoads, Loads + 1);
    EXPECT_EQ(Editor->Text, Form->ThemeList->Entry(3)->RichText());

    // A press dragged onto another entry shows the entry it ends on.
    Loads = Editor->TextLoads;
    Drag(Form->ThemeList, 0, 2);
    EXPECT_EQ(Form->ThemeList->ItemIndex(), 2);
    EXPECT_EQ(Editor->TextLoads, Loads + 2);
}

// The marker of the current card covers neither its icons nor its texts,
// and texts too long for the card end in "…"; on narrow cards the icons
// move to the last line.
class CardWidthTest : public ListClicksTest, public testing::WithParamInterface<int> {};

TEST_P(CardWidthTest, TheMarkerLeavesIconsAndTextsVisible)
{
    Open(GetParam());
    TThemeItem *Item = Form->ThemeList->Entry(0);
    Item->SetName(QString(80, u'W'));
    Item->SetTheme(QString(80, u'M'));
    Item->SetInfo(1);
    Item->SetState(1);
    Item->SetPriority(1);
    Item->SetRating(1);
    Form->ThemeList->SetItemIndex(0);
    Form->ThemeList->Invalidate();
    auto *Delegate = static_cast<TThemeListDelegate *>(Form->ThemeList->itemDelegate());
    const QRect Row = Form->ThemeList->ItemRect(0);
    const TEntryCardLayout Card = Delegate->Layout(Row);
    const QImage Marker = LargeRowMarker();
    const QRect MarkerRect(Row.right() + 1 - Marker.width() - MarkerMargin,
                           Row.top() + (Row.height() - Marker.height()) / 2, Marker.width(), Marker.height());
    for (const QRect &Icon : Card.Icons) {
        EXPECT_FALSE(Icon.intersects(MarkerRect));
        EXPECT_TRUE(Row.contains(Icon));
    }

    const QImage Drawn = Form->ThemeList->viewport()->grab(Row).toImage();
    if (!qEnvironmentVariableIsEmpty("PLENVO_CARD_PNG"))
        Drawn.save(qEnvironmentVariable("PLENVO_CARD_PNG") + QString::number(GetParam()) + ".png");
    // Right of the texts and icons nothing but the marker is drawn.
    const QColor Back = Drawn.pixelColor(Row.width() - 1, 0);
    for (int X = Card.ContentRight - Row.left(); X < Row.width(); ++X) {
        for (int Y = 0; Y < Row.height() - 1; ++Y) {
            if (!MarkerRect.contains(QPoint(X, Y) + Row.topLeft())) {
                ASSERT_EQ(Drawn.pixelColor(X, Y), Back) << X << "," << Y;
            }
        }
    }
    // The icons are drawn where the hints find them.
    for (int Kind = akInfo; Kind <= akRating; ++Kind) {
        const QRect Icon = Card.Icons[Kind].translated(-Row.topLeft());
        bool Painted = false;
        for (int X = Icon.left(); X <= Icon.right() && !Painted; ++X)
            for (int Y = Icon.top(); Y <= Icon.bottom() && !Painted; ++Y)
                Painted = Drawn.pixelColor(X, Y) != Drawn.pixelColor(Icon.left() - 1, Icon.top());
        EXPECT_TRUE(Painted) << Kind;
    }
    const QFont Bold = [&] {
        QFont Font = Form->ThemeList->font();
        Font.setBold(true);
        return Font;
    }();
    const QString Name = QFontMetrics(Bold).elidedText(Item->Name(), Qt::ElideRight, Card.NameRoom());
    EXPECT_TRUE(Name.endsWith(QChar(0x2026)));
    EXPECT_LE(Card.NameBox(QFontMetrics(Bold).horizontalAdvance(Name)).right(), Card.ContentRight);
}

INSTANTIATE_TEST_SUITE_P(LeftAreas, CardWidthTest, testing::Values(240, 305, 450));

}  // namespace
}  // namespace MainTest
