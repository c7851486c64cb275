// Mouse events go through the window system layer, as real ones do, so
// that the implicit grab of a held button takes part.
#define QTEST_QPA_MOUSE_HANDLING

#include "library/UpDownEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A window with the spin edit (range 1 .. 10, like the table dialog's) and
// a plain edit after it to take the focus away.
class UpDownEditTest : public testing::Test {
protected:
    // OnChange is attached only after SetValue(1), so the setup's own change is not counted in
    // Changes. The window is shown and made active because typed keys and mouse clicks reach only
    // a focused widget in an active window. Selecting all makes the first typed key replace the
    // "1".
    void SetUp() override
    {
        auto *Layout = new QVBoxLayout(&Window);
        Edit = new TUpDownEdit(&Window);
        Edit->setObjectName(QStringLiteral("UpDownEdit1"));
        Other = new QLineEdit(&Window);
        Layout->addWidget(Edit);
        Layout->addWidget(Other);
        Edit->SetMin(1);
        Edit->SetMax(10);
        Edit->SetValue(1);
        // Every notification in every test also checks that the edit itself is the sender.
        Edit->OnChange = [this](TObject *Sender) {
            EXPECT_EQ(Sender, static_cast<TObject *>(Edit));
            ++Changes;
        };
        Window.show();
        QApplication::setActiveWindow(&Window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
        Edit->setFocus();
        Edit->selectAll();
    }

    // The arrows are a TUpDown child of the edit, found by type.
    TUpDown *Arrows() const { return Edit->findChild<TUpDown *>(); }

    // Presses and releases the upper (+1) or lower (-1) arrow.
    void ClickArrow(int Direction)
    {
        TUpDown *UpDown = Arrows();
        // Clicks in the middle column, 2 pixels below the top for the upper arrow or 3 pixels
        // above the bottom for the lower one, clear of the border between the two.
        const QPoint At(UpDown->width() / 2, Direction > 0 ? 2 : UpDown->height() - 3);
        QTest::mouseClick(UpDown, Qt::LeftButton, Qt::NoModifier, At);
    }

    // Tab takes the focus to the next edit.
    void LeaveEdit()
    {
        QTest::keyClick(Edit, Qt::Key_Tab);
        ASSERT_TRUE(Other->hasFocus());
    }

    QWidget Window;
    TUpDownEdit *Edit = nullptr;
    QLineEdit *Other = nullptr;
    int Changes = 0;
};

// A parentless edit shows its default range, value and step, with the text already set to the
// value.
TEST(UpDownEditDefaults, StartsAtZeroInZeroToTen)
{
    TUpDownEdit Edit;
    EXPECT_EQ(Edit.Min(), 0);
    EXPECT_EQ(Edit.Max(), 10);
    EXPECT_EQ(Edit.Value(), 0);
    EXPECT_EQ(Edit.Step(), 1);
    EXPECT_EQ(Edit.text(), QStringLiteral("0"));
}

// ---------------------------------------------------------------- typing

struct TypedCase {
    const char *Keys;
    const char *Text;      // shown after typing
    int Value;             // read after typing
    const char *Corrected; // shown after the focus has left
};

// Runs the typing cases on the same window fixture, one instance per TypedCase.
class UpDownEditTyping : public UpDownEditTest, public testing::WithParamInterface<TypedCase> {};

// Value is clamped while typing but the text is left alone until the focus leaves. For example,
// "25" shows as typed and reads 10, and after Tab the text becomes "10".
TEST_P(UpDownEditTyping, KeepsTextUntilFocusLeavesWhileValueStaysInRange)
{
    const TypedCase &Case = GetParam();
    QTest::keyClicks(Edit, QString::fromUtf8(Case.Keys));
    EXPECT_EQ(Edit->text(), QString::fromUtf8(Case.Text));
    EXPECT_EQ(Edit->Value(), Case.Value);
    // Typing fires OnChange at least once, even when the text is out of range.
    EXPECT_GT(Changes, 0);
    LeaveEdit();
    EXPECT_EQ(Edit->text(), QString::fromUtf8(Case.Corrected));
    EXPECT_EQ(Edit->Value(), Case.Value);
}

// "0" and "-5" fall to Min 1. "+4" keeps its plus sign until the focus leaves. 2147483648 is one
// past the largest 32-bit int and, like the longer strings, reads as the end of the range it
// overshoots.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpDownEditTyping,
    testing::Values(TypedCase{"7", "7", 7, "7"}, TypedCase{"25", "25", 10, "10"},
                    TypedCase{"0", "0", 1, "1"}, TypedCase{"-5", "-5", 1, "1"},
                    TypedCase{"+4", "+4", 4, "4"},
                    // letters, a decimal point and blanks never reach the text
                    TypedCase{"a3.x b", "3", 3, "3"},
                    // too long for any integer: the range's end, no error
                    TypedCase{"99999999999999999999999", "99999999999999999999999", 10, "10"},
                    TypedCase{"-99999999999999999999999", "-99999999999999999999999", 1, "1"},
                    TypedCase{"2147483648", "2147483648", 10, "10"}));

// Return and the Up and Down keys neither step the value nor fire OnChange, and the cursor stays
// after the single digit at position 1.
TEST_F(UpDownEditTest, EnterAndTheUpDownKeysChangeNothing)
{
    QTest::keyClicks(Edit, QStringLiteral("5"));
    const int Before = Changes;
    QTest::keyClick(Edit, Qt::Key_Return);
    QTest::keyClick(Edit, Qt::Key_Up);
    QTest::keyClick(Edit, Qt::Key_Down);
    EXPECT_EQ(Edit->text(), QStringLiteral("5"));
    EXPECT_EQ(Edit->Value(), 5);
    EXPECT_EQ(Changes, Before);
    EXPECT_EQ(Edit->cursorPosition(), 1);
}

// Filtering out non-digit keys must leave Backspace and the Ctrl+A and Ctrl+C shortcuts working.
TEST_F(UpDownEditTest, BackspaceAndClipboardShortcutsStillWork)
{
    QTest::keyClicks(Edit, QStringLiteral("34"));
    QTest::keyClick(Edit, Qt::Key_Backspace);
    EXPECT_EQ(Edit->text(), QStringLiteral("3"));
    QTest::keyClick(Edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Edit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("3"));
}

// ---------------------------------------------------------------- pasting

struct PasteCase {
    const char *Clipboard;
    const char *Text;
};

class UpDownEditPasting : public UpDownEditTest, public testing::WithParamInterface<PasteCase> {};

// Max is raised so that pasted numbers such as 1234 are not clamped. The clipboard is reduced to
// digits and a leading sign: blanks and line breaks vanish, a minus after a digit is dropped
// ("1-2" gives "12"), and text with no digit gives "0".
TEST_P(UpDownEditPasting, PastesTheClipboardReducedToANumber)
{
    Edit->SetMax(100000);
    Edit->selectAll();
    QApplication::clipboard()->setText(QString::fromUtf8(GetParam().Clipboard));
    QTest::keyClick(Edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Edit->text(), QString::fromUtf8(GetParam().Text));
}

INSTANTIATE_TEST_SUITE_P(Cases, UpDownEditPasting,
                         testing::Values(PasteCase{" 12 34", "1234"}, PasteCase{"abc", "0"},
                                         PasteCase{"", "0"}, PasteCase{"4\r\n2", "42"},
                                         PasteCase{"-7 Stück", "-7"}, PasteCase{"1-2", "12"}));

// Selection (1, 1) covers the "0" of "109"; "x5" reduces to "5" and replaces only that character,
// giving "159". Shift+Insert is the second paste shortcut.
TEST_F(UpDownEditTest, PasteReplacesOnlyTheSelection)
{
    Edit->SetMax(1000);
    Edit->setText(QStringLiteral("109"));
    Edit->setSelection(1, 1);
    QApplication::clipboard()->setText(QStringLiteral("x5"));
    QTest::keyClick(Edit, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(Edit->text(), QStringLiteral("159"));
    EXPECT_EQ(Edit->Value(), 159);
}

// sendEvent runs the menu modally and returns only when it closes. The zero-delay timer fires
// inside that loop, triggers the entry whose text is "&Einfügen" and closes the menu. "Zeile 8"
// must reduce to "8" just as a keyboard paste would.
TEST_F(UpDownEditTest, ContextMenuPastesTheSameWay)
{
    QApplication::clipboard()->setText(QStringLiteral("Zeile 8"));
    QTimer::singleShot(0, [] {
        auto *Menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(Menu, nullptr);
        for (QAction *Action : Menu->actions()) {
            if (Action->text() == QStringLiteral("&Einfügen")) {
                EXPECT_TRUE(Action->isEnabled());
                Action->trigger();
            }
        }
        Menu->close();
    });
    QContextMenuEvent Event(QContextMenuEvent::Mouse, QPoint(4, 4), Edit->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(Edit, &Event);
    EXPECT_EQ(Edit->text(), QStringLiteral("8"));
    EXPECT_EQ(Edit->Value(), 8);
}

// Read-only disables the arrows, so neither the paste nor the click changes "4". Clearing
// read-only enables them again, and disabling the whole edit disables them too.
TEST_F(UpDownEditTest, ReadOnlyIgnoresPastesAndDisablesTheArrows)
{
    Edit->SetValue(4);
    Edit->setReadOnly(true);
    EXPECT_FALSE(Arrows()->isEnabled());
    QApplication::clipboard()->setText(QStringLiteral("9"));
    Edit->selectAll();
    QTest::keyClick(Edit, Qt::Key_V, Qt::ControlModifier);
    ClickArrow(1);
    EXPECT_EQ(Edit->text(), QStringLiteral("4"));
    EXPECT_EQ(Edit->Value(), 4);

    Edit->setReadOnly(false);
    EXPECT_TRUE(Arrows()->isEnabled());
    Edit->setEnabled(false);
    EXPECT_FALSE(Arrows()->isEnabled());
}

// ---------------------------------------------------------------- arrows

TEST_F(UpDownEditTest, ArrowsStepWithinTheRange)
{
    // With step 3 starting from 1, the upper arrow gives 4, 7 and 10, and a fourth click stays at
    // Max 10 instead of going to 13; the lower arrow then gives 7.
    Edit->SetStep(3);
    ClickArrow(1);
    EXPECT_EQ(Edit->text(), QStringLiteral("4"));
    ClickArrow(1);
    ClickArrow(1);
    EXPECT_EQ(Edit->text(), QStringLiteral("10"));
    ClickArrow(1);
    EXPECT_EQ(Edit->text(), QStringLiteral("10"));
    ClickArrow(-1);
    EXPECT_EQ(Edit->text(), QStringLiteral("7"));
    EXPECT_EQ(Edit->Value(), 7);
}

// Typing "25" reads as 10, so the lower arrow steps from 10 to 9, not from 25 to 24.
TEST_F(UpDownEditTest, ArrowStartsFromTheClampedValueOfAnOutOfRangeText)
{
    QTest::keyClicks(Edit, QStringLiteral("25"));
    ClickArrow(-1);
    EXPECT_EQ(Edit->text(), QStringLiteral("9"));
}

// The press already changes Value to 2, but the text keeps "1" until the button is released.
TEST_F(UpDownEditTest, TextFollowsTheArrowWhenTheButtonIsReleased)
{
    TUpDown *UpDown = Arrows();
    const QPoint Upper(UpDown->width() / 2, 2);
    QTest::mousePress(UpDown, Qt::LeftButton, Qt::NoModifier, Upper);
    EXPECT_EQ(Edit->Value(), 2);
    EXPECT_EQ(Edit->text(), QStringLiteral("1"));
    QTest::mouseRelease(UpDown, Qt::LeftButton, Qt::NoModifier, Upper);
    EXPECT_EQ(Edit->text(), QStringLiteral("2"));
}

// The click moves the focus back from the other edit before stepping.
TEST_F(UpDownEditTest, ArrowClickTakesTheFocus)
{
    Other->setFocus();
    ClickArrow(1);
    EXPECT_TRUE(Edit->hasFocus());
    EXPECT_EQ(Edit->text(), QStringLiteral("2"));
}

// The arrows are 16 pixels wide, lie within 4 pixels of the right edge, and a right text margin of
// at least 16 keeps typed digits from running under them.
TEST_F(UpDownEditTest, ArrowsSitInsideTheRightEdgeBesideTheText)
{
    Edit->resize(120, Edit->height());
    const QRect Arrow = Arrows()->geometry();
    EXPECT_EQ(Arrow.width(), 16);
    EXPECT_LE(Arrow.right(), Edit->width() - 1);
    EXPECT_GE(Arrow.left(), Edit->width() - 16 - 4);
    EXPECT_GE(Edit->textMargins().right(), 16);
}

// ---------------------------------------------------------------- properties

TEST_F(UpDownEditTest, SettingValueAndRangeKeepsTheNumberInside)
{
    // SetValue(0) is raised to Min 1. Lowering Max below the value pulls it down to 5, raising Min
    // above it pushes it up to 6, and each time the text follows at once.
    Edit->SetValue(0);
    EXPECT_EQ(Edit->Value(), 1);
    EXPECT_EQ(Edit->text(), QStringLiteral("1"));
    Edit->SetValue(8);
    Edit->SetMax(5);
    EXPECT_EQ(Edit->Value(), 5);
    EXPECT_EQ(Edit->text(), QStringLiteral("5"));
    Edit->SetMin(6);
    EXPECT_EQ(Edit->Value(), 6);
    EXPECT_EQ(Edit->text(), QStringLiteral("6"));
}

// SetValue rewrites the out-of-range text at once, even though the focus never left the edit.
TEST_F(UpDownEditTest, SettingValueCorrectsAnOutOfRangeText)
{
    QTest::keyClicks(Edit, QStringLiteral("25"));
    Edit->SetValue(10);
    EXPECT_EQ(Edit->text(), QStringLiteral("10"));
}

// Opening the context menu must not count as the focus leaving: while it is open the text still
// shows "25" unclamped. The keyboard reason opens the menu without a mouse.
TEST_F(UpDownEditTest, ContextMenuKeepsAnOutOfRangeTextWhileOpen)
{
    QTest::keyClicks(Edit, QStringLiteral("25"));
    QString Shown;
    QTimer::singleShot(0, [this, &Shown] {
        Shown = Edit->text();
        if (QWidget *Menu = QApplication::activePopupWidget())
            Menu->close();
    });
    QContextMenuEvent Event(QContextMenuEvent::Keyboard, QPoint(4, 4), Edit->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(Edit, &Event);
    EXPECT_EQ(Shown, QStringLiteral("25"));
}

}  // namespace
