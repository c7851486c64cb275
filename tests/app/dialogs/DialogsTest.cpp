/*
 * Drives the entry, document, mark and table dialogs with real key presses and mouse clicks, and
 * checks what each Show*Form call returns and writes back into its in/out arguments. Each fixture
 * holds those arguments as fields, and its Show method arms a WhenShown script before calling the
 * Show function, so the script runs against the open dialog, inspects it and ends it with OK or
 * Cancel. The returned bool and the fields are checked afterwards. PickColor answers the nested
 * colour dialog the same way, from inside the click that opens it. Two plain tests cover the pure
 * helpers MarkStyleOf and ColorCode.
 */
#include "app/dialogs/ColorPanel.h"
#include "app/dialogs/ItemDialog.h"
#include "app/dialogs/MarkDialog.h"
#include "app/dialogs/TableDialog.h"
#include "app/dialogs/ThemeDialog.h"
#include "data/ProgramState.h"
#include "data/ThemeItems.h"
#include "library/UpDownEdit.h"

#include "common/WhenShown.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// ---------------------------------------------------------------- driving

// Replaces the text of an edit by typing, as a user does.
void TypeInto(QWidget *Edit, const QString &Text)
{
    // Ctrl+A selects the whole content first, so the typed text replaces the old value instead of
    // being inserted at the cursor.
    QTest::keyClick(Edit, Qt::Key_A, Qt::ControlModifier);
    // An empty Text would send no keys through keyClicks and leave the old value selected, so
    // Delete clears the selection instead.
    if (Text.isEmpty())
        QTest::keyClick(Edit, Qt::Key_Delete);
    else
        QTest::keyClicks(Edit, Text);
}

void Click(QWidget *Widget)
{
    // The point is in the widget's own coordinates; the centre of rect() hits the widget whatever
    // its position in the dialog.
    QTest::mouseClick(Widget, Qt::LeftButton, Qt::NoModifier, Widget->rect().center());
}

// Clicks the box of a check box, where its indicator is drawn.
void Tick(QCheckBox *Check)
{
    // The style is asked where it draws the indicator, because the box's offset depends on the
    // style and layout direction; a fixed point could miss it.
    QStyleOptionButton Option;
    Option.initFrom(Check);
    const QRect Box = Check->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &Option, Check);
    QTest::mouseClick(Check, Qt::LeftButton, Qt::NoModifier, Box.center());
}

// Clicks Panel, which opens the form's colour dialog; there Chosen is
// picked and confirmed, or the dialog is cancelled when Chosen is invalid.
void PickColor(TColorPanel *Panel, const QColor &Chosen)
{
    const auto Answer = WhenShown<QDialog>([Chosen](QDialog &Dialog) {
        auto *Colors = qobject_cast<QColorDialog *>(&Dialog);
        // A failing ASSERT in this void lambda only returns from the lambda, so no button is
        // clicked afterwards.
        ASSERT_NE(Colors, nullptr);
        auto *Box = Colors->findChild<QDialogButtonBox *>();
        ASSERT_NE(Box, nullptr);
        if (!Chosen.isValid()) {
            Click(Box->button(QDialogButtonBox::Cancel));
            return;
        }
        // QColorDialog reports its current colour on OK, so the colour is set first and then
        // confirmed.
        Colors->setCurrentColor(Chosen);
        Click(Box->button(QDialogButtonBox::Ok));
    });
    Click(Panel);
}

// These read the widget's own font, which is where the mark dialog shows each style check box's
// style.
bool IsBold(const QWidget *W) { return W->font().bold(); }
bool IsItalic(const QWidget *W) { return W->font().italic(); }
bool IsUnderlined(const QWidget *W) { return W->font().underline(); }

// ---------------------------------------------------------------- entry dialog

class ThemeFormTest : public testing::Test {
protected:
    // Four themes are added, two of them differing only in case. The first test expects just
    // Beruf, Einkauf and Privat, sorted, so the dialog lists case variants once. The list is
    // handed to the dialog through the global ThemeItems.
    void SetUp() override
    {
        for (const char *Theme : {"Privat", "Beruf", "beruf", "Einkauf"}) {
            auto Item = std::make_unique<TThemeItem>();
            Item->SetTheme(QString::fromUtf8(Theme));
            Items.Items.Add(std::move(Item));
        }
        ThemeItems = &Items;
    }

    // The global is cleared because Items dies with the fixture; a later test would otherwise see
    // a dangling pointer.
    void TearDown() override { ThemeItems = nullptr; }

    // Returns what ShowThemeForm returns: true for OK, false for Cancel. Name, Theme and Color are
    // passed in, and on OK the dialog writes the confirmed values back into them.
    bool Show(const std::function<void(TThemeForm &)> &Script)
    {
        const auto Answer = WhenShown<QDialog>([Script](QDialog &) {
            // ThemeForm is the global that points to the open dialog; the script needs it to reach
            // the dialog's fields.
            ASSERT_NE(ThemeForm, nullptr);
            Script(*ThemeForm);
        });
        return ShowThemeForm(Title, Name, Theme, Color);
    }

    TThemeItems Items;
    QString Title = QStringLiteral("Bearbeiten");
    QString Name = QStringLiteral("Brot");
    QString Theme = QStringLiteral("Einkauf");
    TColor Color = clYellow;
};

TEST_F(ThemeFormTest, ShowsTheValuesAndTheExistingThemesWithoutAlle)
{
    const bool Result = Show([](TThemeForm &Form) {
        EXPECT_EQ(Form.windowTitle(), QStringLiteral("Todo - Bearbeiten"));
        EXPECT_EQ(Form.Edit1->text(), QStringLiteral("Brot"));
        EXPECT_EQ(Form.ComboBox1->currentText(), QStringLiteral("Einkauf"));
        EXPECT_EQ(Form.Panel1->Color(), clYellow);
        QStringList Listed;
        for (int Index = 0; Index < Form.ComboBox1->count(); ++Index)
            Listed << Form.ComboBox1->itemText(Index);
        // The expected list is sorted and contains Beruf only once, although SetUp added both
        // Beruf and beruf.
        EXPECT_EQ(Listed, (QStringList{"Beruf", "Einkauf", "Privat"}));
        Click(Form.Button2);
    });
    EXPECT_FALSE(Result);
}

TEST_F(ThemeFormTest, WithoutAnOpenDataFileTheThemeListIsEmpty)
{
    // With no theme list at all, the combo box has no items, but the given theme still appears as
    // its edit text.
    ThemeItems = nullptr;
    Show([](TThemeForm &Form) {
        EXPECT_EQ(Form.ComboBox1->count(), 0);
        EXPECT_EQ(Form.ComboBox1->currentText(), QStringLiteral("Einkauf"));
        Click(Form.Button2);
    });
}

TEST_F(ThemeFormTest, ConfirmedValuesComeBackAsTyped)
{
    const bool Result = Show([](TThemeForm &Form) {
        // Leading and trailing spaces are typed on purpose: the confirmed name comes back
        // untrimmed.
        TypeInto(Form.Edit1, QStringLiteral(" Einkauf "));
        TypeInto(Form.ComboBox1->lineEdit(), QStringLiteral("Reise"));
        PickColor(Form.Panel1, QColor(0x12, 0x34, 0x56));
        // The picked QColor comes back as the TColor built from the same red, green and blue
        // parts.
        EXPECT_EQ(Form.Panel1->Color(), RGBToColor(0x12, 0x34, 0x56));
        Click(Form.Button1);
    });
    EXPECT_TRUE(Result);
    EXPECT_EQ(Name, QStringLiteral(" Einkauf "));
    EXPECT_EQ(Theme, QStringLiteral("Reise"));
    EXPECT_EQ(Color, RGBToColor(0x12, 0x34, 0x56));
}

TEST_F(ThemeFormTest, ThemeCanBePickedFromTheList)
{
    Show([](TThemeForm &Form) {
        Form.ComboBox1->setCurrentIndex(Form.ComboBox1->findText(QStringLiteral("Privat")));
        Click(Form.Button1);
    });
    EXPECT_EQ(Theme, QStringLiteral("Privat"));
}

TEST_F(ThemeFormTest, CancelChangesNothing)
{
    const bool Result = Show([](TThemeForm &Form) {
        TypeInto(Form.Edit1, QStringLiteral("Milch"));
        TypeInto(Form.ComboBox1->lineEdit(), QStringLiteral("Reise"));
        // All three fields are changed, including through the colour dialog, so that Cancel has to
        // discard every one of them.
        PickColor(Form.Panel1, QColor(Qt::red));
        Click(Form.Button2);
    });
    EXPECT_FALSE(Result);
    EXPECT_EQ(Name, QStringLiteral("Brot"));
    EXPECT_EQ(Theme, QStringLiteral("Einkauf"));
    EXPECT_EQ(Color, clYellow);
}

TEST_F(ThemeFormTest, CancelledColourDialogKeepsThePanelColour)
{
    Show([](TThemeForm &Form) {
        // The invalid colour cancels the colour dialog; the panel keeps clYellow, and OK then
        // returns that colour.
        PickColor(Form.Panel1, QColor());
        EXPECT_EQ(Form.Panel1->Color(), clYellow);
        Click(Form.Button1);
    });
    EXPECT_EQ(Color, clYellow);
}

TEST_F(ThemeFormTest, EnterConfirmsAndEscapeCancels)
{
    // The fixture fields carry over between the three Show calls. After the escaped third run,
    // Name is still "Kuchen" from the first run.
    EXPECT_TRUE(Show([](TThemeForm &Form) {
        TypeInto(Form.Edit1, QStringLiteral("Kuchen"));
        QTest::keyClick(Form.Edit1, Qt::Key_Return);
    }));
    EXPECT_EQ(Name, QStringLiteral("Kuchen"));
    EXPECT_TRUE(Show([](TThemeForm &Form) {
        TypeInto(Form.ComboBox1->lineEdit(), QStringLiteral("Urlaub"));
        QTest::keyClick(Form.ComboBox1->lineEdit(), Qt::Key_Return);
    }));
    EXPECT_EQ(Theme, QStringLiteral("Urlaub"));
    EXPECT_FALSE(Show([](TThemeForm &Form) {
        TypeInto(Form.Edit1, QStringLiteral("Wurst"));
        QTest::keyClick(Form.Edit1, Qt::Key_Escape);
    }));
    EXPECT_EQ(Name, QStringLiteral("Kuchen"));
}

// Name and theme texts typed in one run; a text made only of spaces or tabs counts as blank.
struct BlankCase {
    const char *Name;
    const char *Theme;
};

// Derives from ThemeFormTest, so every parameterised run gets the same theme list, fields and Show
// method.
class ThemeFormBlank : public ThemeFormTest, public testing::WithParamInterface<BlankCase> {};

TEST_P(ThemeFormBlank, OkWithABlankNameOrThemeKeepsTheDialogOpen)
{
    const BlankCase &Case = GetParam();
    const bool Result = Show([&Case](TThemeForm &Form) {
        TypeInto(Form.Edit1, QString::fromUtf8(Case.Name));
        TypeInto(Form.ComboBox1->lineEdit(), QString::fromUtf8(Case.Theme));
        PickColor(Form.Panel1, QColor(Qt::blue));
        // Focus goes to Cancel before OK is clicked. The focus check below then shows that the
        // dialog itself moved focus to the blank field.
        Form.Button2->setFocus();
        const QString TypedName = Form.Edit1->text();
        const QString TypedTheme = Form.ComboBox1->currentText();
        Click(Form.Button1);
        EXPECT_TRUE(Form.isVisible()) << "the dialog stays open";
        EXPECT_EQ(Form.Edit1->text(), TypedName) << "with what was typed";
        EXPECT_EQ(Form.ComboBox1->currentText(), TypedTheme);
        // The name is checked first. In the {" ", " "} case both fields are blank, and the message
        // and the focus concern the name.
        const bool NameBlank = QString::fromUtf8(Case.Name).trimmed().isEmpty();
        EXPECT_EQ(Form.MissingLabel->text(), NameBlank ? QStringLiteral("Bitte geben Sie einen Namen ein.")
                                                       : QStringLiteral("Bitte geben Sie ein Thema ein."));
        QWidget *Blank = NameBlank ? static_cast<QWidget *>(Form.Edit1) : Form.ComboBox1;
        // When the combo box is blank, focus may sit in its internal line edit, so a focused child
        // counts too.
        EXPECT_TRUE(Form.focusWidget() == Blank || Blank->isAncestorOf(Form.focusWidget())) << "focus on that field";
        Click(Form.Button2);
    });
    // The dialog is left with Cancel, so nothing is written back, not even the blue picked before
    // the rejected OK.
    EXPECT_FALSE(Result);
    EXPECT_EQ(Name, QStringLiteral("Brot"));
    EXPECT_EQ(Theme, QStringLiteral("Einkauf"));
    EXPECT_EQ(Color, clYellow);
}

// Covers an empty name, a name of spaces, an empty theme, a theme of spaces and a tab, and both
// fields blank.
INSTANTIATE_TEST_SUITE_P(Cases, ThemeFormBlank,
                         testing::Values(BlankCase{"", "Reise"}, BlankCase{"   ", "Reise"},
                                         BlankCase{"Milch", ""}, BlankCase{"Milch", "  \t "},
                                         BlankCase{" ", " "}));

// ---------------------------------------------------------------- document dialog

class ItemFormTest : public testing::Test {
protected:
    // Same pattern as the entry dialog: ShowItemForm gets the title "Kopieren" and Path, and
    // writes Path back only when confirmed.
    bool Show(const std::function<void(TItemForm &)> &Script)
    {
        const auto Answer = WhenShown<QDialog>([Script](QDialog &) {
            ASSERT_NE(ItemForm, nullptr);
            Script(*ItemForm);
        });
        return ShowItemForm(QStringLiteral("Kopieren"), Path);
    }

    QString Path = QStringLiteral("/home/anna/Brief.odt");
};

TEST_F(ItemFormTest, ShowsTitleAndPath)
{
    Show([](TItemForm &Form) {
        EXPECT_EQ(Form.windowTitle(), QStringLiteral("Eintrag - Kopieren"));
        EXPECT_EQ(Form.Label1->text(), QStringLiteral("Ordner oder Datei:"));
        EXPECT_EQ(Form.Edit1->text(), QStringLiteral("/home/anna/Brief.odt"));
        Click(Form.Button2);
    });
}

TEST_F(ItemFormTest, ConfirmedPathComesBackAsTyped)
{
    EXPECT_TRUE(Show([](TItemForm &Form) {
        // The surrounding spaces survive confirmation, as with the entry dialog's name.
        TypeInto(Form.Edit1, QStringLiteral(" /tmp/Neu "));
        Click(Form.Button1);
    }));
    EXPECT_EQ(Path, QStringLiteral(" /tmp/Neu "));
}

TEST_F(ItemFormTest, BlankPathOrCancelAppliesNothing)
{
    // Unlike the entry dialog, OK with a whitespace-only path makes Show return false without a
    // Cancel click.
    EXPECT_FALSE(Show([](TItemForm &Form) {
        TypeInto(Form.Edit1, QStringLiteral("  "));
        Click(Form.Button1);
    }));
    EXPECT_FALSE(Show([](TItemForm &Form) {
        TypeInto(Form.Edit1, QStringLiteral("/tmp/anders"));
        Click(Form.Button2);
    }));
    // After the blank OK and the cancelled edit, Path still holds the original value.
    EXPECT_EQ(Path, QStringLiteral("/home/anna/Brief.odt"));
}

// ---------------------------------------------------------------- mark dialog

class MarkFormTest : public testing::Test {
protected:
    // ShowMarkForm gets Text, Color and Style; on OK it writes all three back.
    bool Show(const std::function<void(TMarkForm &)> &Script)
    {
        const auto Answer = WhenShown<QDialog>([Script](QDialog &) {
            ASSERT_NE(MarkForm, nullptr);
            Script(*MarkForm);
        });
        return ShowMarkForm(Text, Color, Style);
    }

    QString Text = QStringLiteral("Termin");
    TColor Color = clWhite;
    quint8 Style = 6;
};

TEST_F(MarkFormTest, ShowsTextColourCodeAndTickedStyles)
{
    Show([](TMarkForm &Form) {
        EXPECT_EQ(Form.windowTitle(), QStringLiteral("Markieren"));
        EXPECT_EQ(Form.Edit1->text(), QStringLiteral("Termin"));
        EXPECT_EQ(Form.Panel1->Color(), clWhite);
        EXPECT_EQ(Form.Panel1->Caption(), QStringLiteral("#00FFFFFF"));
        EXPECT_EQ(Form.Panel1->FontColor(), clBlack);
        EXPECT_FALSE(Form.CheckBox1->isChecked());
        EXPECT_TRUE(Form.CheckBox3->isChecked());
        EXPECT_TRUE(Form.CheckBox2->isChecked());
        Click(Form.Button2);
    });
}

TEST_F(MarkFormTest, StyleBoxesAreDrawnInTheirStylesFromTopToBottom)
{
    Show([](TMarkForm &Form) {
        EXPECT_EQ(Form.CheckBox1->text(), QStringLiteral("Fett"));
        EXPECT_EQ(Form.CheckBox3->text(), QStringLiteral("Kursiv"));
        EXPECT_EQ(Form.CheckBox2->text(), QStringLiteral("Unterstrichen"));
        EXPECT_TRUE(IsBold(Form.CheckBox1) && !IsItalic(Form.CheckBox1) && !IsUnderlined(Form.CheckBox1));
        EXPECT_TRUE(!IsBold(Form.CheckBox3) && IsItalic(Form.CheckBox3) && !IsUnderlined(Form.CheckBox3));
        EXPECT_TRUE(!IsBold(Form.CheckBox2) && !IsItalic(Form.CheckBox2) && IsUnderlined(Form.CheckBox2));
        EXPECT_LT(Form.CheckBox1->y(), Form.CheckBox3->y());
        EXPECT_LT(Form.CheckBox3->y(), Form.CheckBox2->y());
        Click(Form.Button2);
    });
}

// Style starts at 6. Ticking the italic box (CheckBox3) clears bit 2 and leaves 4, underline only.
TEST_F(MarkFormTest, TickingOnlyUnderlinedGivesFour)
{
    EXPECT_TRUE(Show([](TMarkForm &Form) {
        Tick(Form.CheckBox3);
        Click(Form.Button1);
    }));
    EXPECT_EQ(Style, 4);
}

TEST_F(MarkFormTest, EveryStyleRoundTrips)
{
    // All eight combinations of the three bits are shown and confirmed unchanged, so loading the
    // boxes and reading them back loses nothing.
    for (quint8 Each = 0; Each < 8; ++Each) {
        Style = Each;
        EXPECT_TRUE(Show([](TMarkForm &Form) { Click(Form.Button1); }));
        EXPECT_EQ(Style, Each);
    }
}

TEST_F(MarkFormTest, PickedColourShowsItsCodeInTheContrastColour)
{
    EXPECT_TRUE(Show([](TMarkForm &Form) {
        TypeInto(Form.Edit1, QStringLiteral(" Frist"));
        // Navy is red 0, green 0, blue 0x80. The stored value puts red in the lowest byte, so the
        // code reads #00800000.
        PickColor(Form.Panel1, QColor(0x00, 0x00, 0x80));
        EXPECT_EQ(Form.Panel1->Caption(), QStringLiteral("#00800000"));
        EXPECT_EQ(Form.Panel1->FontColor(), clWhite);
        // Ticking bold adds bit 1 to the initial 6, giving 7.
        Tick(Form.CheckBox1);
        Click(Form.Button1);
    }));
    EXPECT_EQ(Text, QStringLiteral(" Frist"));
    EXPECT_EQ(Color, clNavy);
    EXPECT_EQ(Style, 7);
}

TEST_F(MarkFormTest, BlankTextOrCancelAppliesNothing)
{
    // A whitespace-only text with OK returns false. The bold tick and the red colour picked in the
    // same run are dropped.
    EXPECT_FALSE(Show([](TMarkForm &Form) {
        TypeInto(Form.Edit1, QStringLiteral("   "));
        Tick(Form.CheckBox1);
        PickColor(Form.Panel1, QColor(Qt::red));
        Click(Form.Button1);
    }));
    EXPECT_FALSE(Show([](TMarkForm &Form) {
        Tick(Form.CheckBox1);
        Click(Form.Button2);
    }));
    EXPECT_EQ(Text, QStringLiteral("Termin"));
    EXPECT_EQ(Color, clWhite);
    EXPECT_EQ(Style, 6);
}

// Each case is a style value and the three flags it must give; StrikeOut stays false for every one
// of them.
TEST(MarkStyle, BitsNameBoldItalicAndUnderline)
{
    struct {
        quint8 Style;
        bool Bold, Italic, Underline;
    } const Cases[] = {{0, false, false, false}, {1, true, false, false}, {2, false, true, false},
                       {4, false, false, true},  {6, false, true, true},  {7, true, true, true}};
    for (const auto &Case : Cases) {
        const TMarkStyle Look = MarkStyleOf(Case.Style);
        EXPECT_EQ(Look.Bold, Case.Bold) << int(Case.Style);
        EXPECT_EQ(Look.Italic, Case.Italic) << int(Case.Style);
        EXPECT_EQ(Look.Underline, Case.Underline) << int(Case.Style);
        EXPECT_FALSE(Look.StrikeOut);
    }
}

// ---------------------------------------------------------------- table dialog

class TableFormTest : public testing::Test {
protected:
    // ShowTableForm gets Columns, Rows and Color; on OK it writes all three back.
    bool Show(const std::function<void(TTableForm &)> &Script)
    {
        const auto Answer = WhenShown<QDialog>([Script](QDialog &) {
            ASSERT_NE(TableForm, nullptr);
            Script(*TableForm);
        });
        return ShowTableForm(Columns, Rows, Color);
    }

    int Columns = 3;
    int Rows = 3;
    TColor Color = clBlack;
};

TEST_F(TableFormTest, ShowsThreeByThreeOnABlackPanelCodedInWhite)
{
    EXPECT_TRUE(Show([](TTableForm &Form) {
        EXPECT_EQ(Form.windowTitle(), QStringLiteral("Tabelle einfügen"));
        EXPECT_EQ(Form.UpDownEdit1->text(), QStringLiteral("3"));
        EXPECT_EQ(Form.UpDownEdit2->text(), QStringLiteral("3"));
        EXPECT_EQ(Form.Panel1->Caption(), QStringLiteral("#00000000"));
        EXPECT_EQ(Form.Panel1->FontColor(), clWhite);
        // the code is drawn: white pixels on the black panel
        const QImage Face = Form.Panel1->grab().toImage();
        bool White = false;
        for (int Y = 0; Y < Face.height() && !White; ++Y) {
            for (int X = 0; X < Face.width() && !White; ++X)
                White = QColor(Face.pixel(X, Y)).lightness() > 200;
        }
        EXPECT_TRUE(White);
        Click(Form.Button1);
    }));
    EXPECT_EQ(Columns, 3);
    EXPECT_EQ(Rows, 3);
    EXPECT_EQ(Color, clBlack);
}

// A title bar holds the window icon and up to three buttons beside the
// title, which window managers draw in a bold font: the dialog keeps its
// height and is wide enough for them.
TEST_F(TableFormTest, IsWideEnoughForItsTitleInATitleBar)
{
    // The form is built without being shown; its fixed geometry is already set.
    TTableForm Form;
    QFont Bold = QApplication::font();
    Bold.setBold(true);
    const QFontMetrics Metrics(Bold);
    // The bar height is estimated as the bold line height plus 8. Four squares of that size leave
    // room for the icon and three buttons. For example, a 16 px line gives a 24 px bar, so the
    // width must be at least the title's advance plus 96.
    const int BarHeight = Metrics.height() + 8;
    EXPECT_GE(Form.width(), Metrics.horizontalAdvance(Form.windowTitle()) + 4 * BarHeight);
    EXPECT_EQ(Form.height(), 292);
    // Equal minimum and maximum sizes mean the dialog has a fixed size.
    EXPECT_EQ(Form.minimumSize(), Form.maximumSize()) << "a dialog border: not resizable";
}

TEST_F(TableFormTest, SpinEditsLimitTheCountsToOneToTen)
{
    // Out-of-range inputs: 0 is shown and returned as 1, 25 as 10.
    Columns = 0;
    Rows = 25;
    EXPECT_TRUE(Show([](TTableForm &Form) {
        EXPECT_EQ(Form.UpDownEdit1->text(), QStringLiteral("1"));
        EXPECT_EQ(Form.UpDownEdit2->text(), QStringLiteral("10"));
        Click(Form.Button1);
    }));
    EXPECT_EQ(Columns, 1);
    EXPECT_EQ(Rows, 10);
}

TEST_F(TableFormTest, TypedAndSteppedCountsComeBackWithinTheRange)
{
    EXPECT_TRUE(Show([](TTableForm &Form) {
        Form.UpDownEdit1->setFocus();
        // The typed 25 stays visible while this edit still has focus (next check); it is clamped
        // only later.
        TypeInto(Form.UpDownEdit1, QStringLiteral("25"));
        EXPECT_EQ(Form.UpDownEdit1->text(), QStringLiteral("25"));
        TUpDown *Arrows = Form.UpDownEdit2->findChild<TUpDown *>();
        // The point is 2 px from the top of the arrow widget, which is on its up arrow, so the
        // second count steps from 3 to 4. After that click, the first edit shows its clamped value
        // of 10.
        QTest::mouseClick(Arrows, Qt::LeftButton, Qt::NoModifier, QPoint(Arrows->width() / 2, 2));
        EXPECT_EQ(Form.UpDownEdit1->text(), QStringLiteral("10"));
        EXPECT_EQ(Form.UpDownEdit2->text(), QStringLiteral("4"));
        PickColor(Form.Panel1, QColor(Qt::white));
        EXPECT_EQ(Form.Panel1->Caption(), QStringLiteral("#00FFFFFF"));
        EXPECT_EQ(Form.Panel1->FontColor(), clBlack);
        Click(Form.Button1);
    }));
    EXPECT_EQ(Columns, 10);
    EXPECT_EQ(Rows, 4);
    EXPECT_EQ(Color, clWhite);
}

TEST_F(TableFormTest, EnterInASpinEditConfirmsWithTheLimitedValue)
{
    EXPECT_TRUE(Show([](TTableForm &Form) {
        Form.UpDownEdit2->setFocus();
        TypeInto(Form.UpDownEdit2, QStringLiteral("99"));
        // Return confirms while 99 is still in the edit, and the returned value is already limited
        // to 10.
        QTest::keyClick(Form.UpDownEdit2, Qt::Key_Return);
    }));
    EXPECT_EQ(Rows, 10);
}

TEST_F(TableFormTest, CancelChangesNothing)
{
    EXPECT_FALSE(Show([](TTableForm &Form) {
        TypeInto(Form.UpDownEdit1, QStringLiteral("7"));
        PickColor(Form.Panel1, QColor(Qt::red));
        Click(Form.Button2);
    }));
    EXPECT_EQ(Columns, 3);
    EXPECT_EQ(Rows, 3);
    EXPECT_EQ(Color, clBlack);
}

// The code is "#" followed by the stored value as eight upper-case hex digits. Red is the lowest
// byte: red 0xAB, green 0x0C, blue 0x01 gives #00010CAB. A value with a nonzero high byte, such as
// clBtnFace, is printed as it is.
TEST(ColorCode, IsTheStoredValueInEightUpperCaseDigits)
{
    EXPECT_EQ(ColorCode(clWhite), QStringLiteral("#00FFFFFF"));
    EXPECT_EQ(ColorCode(clBlack), QStringLiteral("#00000000"));
    EXPECT_EQ(ColorCode(RGBToColor(0xAB, 0x0C, 0x01)), QStringLiteral("#00010CAB"));
    EXPECT_EQ(ColorCode(clBtnFace), QStringLiteral("#FF00000F"));
}

}  // namespace
