/*
 * Tests the string, widget and system helpers with tables of input and expected output, plus a few
 * live checks against widgets and the running program. QuestionBox blocks in a modal loop, so each
 * such test first calls AnswerQuestionBox, whose polling timer fires inside that loop, records
 * what the box shows and answers it. The key-state, version and system-information tests query the
 * live application and environment, so their results hold only for the way the test program is
 * built and run.
 */
#include "library/Utils.h"

#include "common/TestEnv.h"
#include "platform/core/ApplicationTitle.h"
#include "platform/core/StringList.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

struct TextCase {
    QString Input;
    QString Expected;
};

// Keeps every digit plus at most one sign, and only a sign that comes before the first digit: "
// -12a3 " gives "-123", "12-3" drops the inner minus, and "+-5" keeps only the first sign. Input
// with no digit gives "0", even "+" or "--".
TEST(Utils, CleanIntStrKeepsDigitsAndALeadingSign)
{
    const std::vector<TextCase> Cases = {
        {"", "0"},          {"+", "0"},       {"-", "0"},       {"abc", "0"},     {"  ", "0"},
        {" -12a3 ", "-123"}, {"x-5", "-5"},   {"12-3", "123"},  {"+-5", "+5"},    {"42", "42"},
        {"ü7€8", "78"},         {"\t+0\n", "+0"}, {"--", "0"},
    };
    for (const auto &Case : Cases)
        EXPECT_EQ(CleanIntStr(Case.Input), Case.Expected) << Case.Input.toStdString();
}

// "0x1F" gives "01F" because the x is dropped; letters keep their case; a sign is dropped; no hex
// digit gives "0".
TEST(Utils, CleanHexStrKeepsHexDigitsInTheirCase)
{
    const std::vector<TextCase> Cases = {
        {"0x1F", "01F"}, {"", "0"}, {"zz", "0"}, {" aBc9 ", "aBc9"}, {"-ff", "ff"}, {"G1h2", "12"},
    };
    for (const auto &Case : Cases)
        EXPECT_EQ(CleanHexStr(Case.Input), Case.Expected) << Case.Input.toStdString();
}

// Only the first bar splits, so the hint keeps any later bars; with no bar the whole string is the
// caption and the hint is empty.
TEST(Utils, CaptionAndHintSplitAtTheFirstBar)
{
    struct Case {
        QString S, Caption, Hint;
    };
    const std::vector<Case> Cases = {
        {"Text|Hint|more", "Text", "Hint|more"},
        {"NoBar", "NoBar", ""},
        {"|h", "", "h"},
        {"c|", "c", ""},
        {"", "", ""},
    };
    for (const auto &C : Cases) {
        EXPECT_EQ(GetCaptionPart(C.S), C.Caption) << C.S.toStdString();
        EXPECT_EQ(GetHintPart(C.S), C.Hint) << C.S.toStdString();
    }
}

TEST(Utils, SplitTextKeepsInnerButNotTrailingEmptyPieces)
{
    struct Case {
        QString Text, Delimiter;
        QStringList Expected;
    };
    const std::vector<Case> Cases = {
        {"a|b|", "|", {"a", "b"}},
        {"|a", "|", {"", "a"}},
        {"a||b", "|", {"a", "", "b"}},
        {"", "|", {}},
        {"|", "|", {""}},
        {"a---b", "--", {"a", "", "b"}},
        {"a, b, c", ", ", {"a", "b", "c"}},
        {"abc", "", {"abc"}},
        {"abc", "|", {"abc"}},
    };
    // The list is pre-filled so that each case also proves SplitText clears it before adding
    // pieces.
    for (const auto &C : Cases) {
        TStringList List;
        List.Add("left over");
        SplitText(C.Text, C.Delimiter, List);
        EXPECT_EQ(List.ToStringList(), C.Expected)
            << C.Text.toStdString() << " split at " << C.Delimiter.toStdString();
    }
}

// Positions are 1-based and 0 means not found. A Start below 1 searches from 1, and a Start past
// the end, an empty Sub or a Sub longer than S gives 0. From 3 in "abcabc", "bc" is found at 5.
// From 2 in "aaa", "aa" is found at 2, overlapping the earlier match.
TEST(Utils, PosFromSearchesFromStart)
{
    struct Case {
        int Start;
        QString S, Sub;
        int Expected;
    };
    const std::vector<Case> Cases = {
        {1, "abcabc", "bc", 2}, {2, "abcabc", "bc", 2}, {3, "abcabc", "bc", 5}, {6, "abcabc", "c", 6},
        {7, "abcabc", "c", 0},  {100, "abc", "a", 0},   {0, "abc", "a", 1},     {-5, "abc", "a", 1},
        {1, "abc", "", 0},      {1, "", "a", 0},        {1, "abc", "abcd", 0},  {2, "aaa", "aa", 2},
    };
    for (const auto &C : Cases)
        EXPECT_EQ(PosFrom(C.Start, C.S, C.Sub), C.Expected)
            << C.S.toStdString() << " " << C.Sub.toStdString() << " from " << C.Start;
}

// Only one trailing slash is removed, so "a//" gives "a/", and a lone "/" is kept as the root;
// adding to an empty string gives "/".
TEST(Utils, TrailingSeparatorKeepsTheRoot)
{
    const std::vector<TextCase> Remove = {
        {"/", "/"}, {"/home/x/", "/home/x"}, {"/home/x", "/home/x"}, {"", ""}, {"//", "/"}, {"a//", "a/"},
    };
    for (const auto &Case : Remove)
        EXPECT_EQ(ExcludeTrailingSlash(Case.Input), Case.Expected) << Case.Input.toStdString();

    const std::vector<TextCase> Add = {{"", "/"}, {"/", "/"}, {"/home", "/home/"}, {"/home/", "/home/"}};
    for (const auto &Case : Add)
        EXPECT_EQ(IncludeTrailingSlash(Case.Input), Case.Expected) << Case.Input.toStdString();
}

// Deletes Sub's length from the 1-based Pos without checking what is there, so "xy" at 3 removes
// "cd". A count reaching past the end stops at it ("abc", 3 from 2, gives "a"), and a Pos beyond
// the end changes nothing.
TEST(Utils, DeleteSubAtUsesOnlyTheLengthOfSub)
{
    struct Case {
        QString S, Sub;
        int Pos;
        QString Expected;
    };
    const std::vector<Case> Cases = {
        {"abcdef", "cd", 3, "abef"}, {"abcdef", "xy", 3, "abef"}, {"abc", "xyz", 2, "a"},
        {"abc", "", 2, "abc"},       {"abc", "x", 1, "bc"},       {"abc", "x", 4, "abc"},
    };
    for (const auto &C : Cases)
        EXPECT_EQ(DeleteSubAt(C.S, C.Sub, C.Pos), C.Expected) << C.S.toStdString() << " at " << C.Pos;
}

// With the flag false, only the first occurrence goes.
TEST(Utils, RemoveCharRemovesTheFirstOrEveryOccurrence)
{
    EXPECT_EQ(RemoveChar("a.b.c", u'.', false), "ab.c");
    EXPECT_EQ(RemoveChar("a.b.c", u'.', true), "abc");
    EXPECT_EQ(RemoveChar("abc", u'.', true), "abc");
    EXPECT_EQ(RemoveChar("...", u'.', true), "");
}

// A null pointer and a tree never shown or hidden both count as visible, unlike
// QWidget::isVisible. Explicitly hiding the control, its panel or the top window makes the result
// false.
TEST(Utils, ControlAndParentsVisibleFollowsHiddenParents)
{
    EXPECT_TRUE(ControlAndParentsVisible(nullptr));

    QWidget Window;
    auto *Panel = new QWidget(&Window);
    auto *Control = new QWidget(Panel);
    EXPECT_TRUE(ControlAndParentsVisible(Control)) << "never shown nor hidden";

    Panel->hide();
    EXPECT_FALSE(ControlAndParentsVisible(Control)) << "visible control on a hidden panel";
    Panel->show();
    EXPECT_TRUE(ControlAndParentsVisible(Control));

    Control->setVisible(false);
    EXPECT_FALSE(ControlAndParentsVisible(Control));
    Control->setVisible(true);

    Window.show();
    EXPECT_TRUE(ControlAndParentsVisible(Control));
    Window.hide();
    EXPECT_FALSE(ControlAndParentsVisible(Control));
}

// Runs Answer on the question box as soon as it is open.
void AnswerQuestionBox(std::function<void(QMessageBox *)> Answer)
{
    // Heap-allocated because it must outlive this call and fire inside QuestionBox's modal loop.
    // It polls every 10 ms until a message box is the active modal widget, then stops and deletes
    // itself so Answer runs only once.
    auto *Timer = new QTimer;
    Timer->setInterval(10);
    QObject::connect(Timer, &QTimer::timeout, [Timer, Answer] {
        auto *Box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // Ticks before the box has opened do nothing.
        if (Box == nullptr)
            return;
        Timer->stop();
        Timer->deleteLater();
        Answer(Box);
    });
    Timer->start();
}

// The box takes its title from SetApplicationTitle, shows no icon, offers exactly two buttons and
// is parented to the owner. Yes gives IDYES, No gives IDNO, Escape also gives IDNO, and a null
// owner is accepted.
TEST(Utils, QuestionBoxGivesYesOrNo)
{
    SetApplicationTitle("Plenvo 1.0");
    QWidget Owner;
    Owner.show();

    QString Caption;
    QMessageBox::Icon Icon = QMessageBox::Warning;
    QList<QAbstractButton *> Buttons;
    QWidget *Parent = nullptr;
    AnswerQuestionBox([&](QMessageBox *Box) {
        Caption = Box->windowTitle();
        Icon = Box->icon();
        Buttons = Box->buttons();
        Parent = Box->parentWidget();
        QTest::mouseClick(Box->button(QMessageBox::Yes), Qt::LeftButton);
    });
    EXPECT_EQ(QuestionBox(&Owner, "Eintrag wirklich löschen?"), IDYES);
    EXPECT_EQ(Caption, "Plenvo 1.0");
    EXPECT_EQ(Icon, QMessageBox::NoIcon);
    EXPECT_EQ(Buttons.size(), 2);
    EXPECT_EQ(Parent, &Owner);

    QString Text;
    AnswerQuestionBox([&](QMessageBox *Box) {
        Text = Box->text();
        QTest::mouseClick(Box->button(QMessageBox::No), Qt::LeftButton);
    });
    EXPECT_EQ(QuestionBox(&Owner, "Text wirklich löschen?"), IDNO);
    EXPECT_EQ(Text, "Text wirklich löschen?");

    AnswerQuestionBox([](QMessageBox *Box) { QTest::keyClick(Box, Qt::Key_Escape); });
    EXPECT_EQ(QuestionBox(nullptr, "Abbrechen?"), IDNO) << "Escape answers No";
}

// A user's text that looks like mark-up is asked as written: the tags stay
// visible and no picture is loaded.
TEST(Utils, QuestionBoxShowsItsTextAsPlainText)
{
    for (const QString &Text : {QStringLiteral("Todo 'Rechnung <b>Müller & Söhne</b>' wirklich löschen?"),
                                QStringLiteral("Todo '<img src=\"/tmp/bild.png\">' wirklich löschen?")}) {
        Qt::TextFormat Format = Qt::AutoText;
        QString Shown;
        AnswerQuestionBox([&](QMessageBox *Box) {
            const auto *Label = Box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
            // The label is found by the object name QMessageBox gives its text label; without it
            // the box's own format is checked instead.
            Format = Label ? Label->textFormat() : Box->textFormat();
            Shown = Label ? Label->text() : QString();
            QTest::keyClick(Box, Qt::Key_Escape);
        });
        EXPECT_EQ(QuestionBox(nullptr, Text), IDNO);
        EXPECT_EQ(Format, Qt::PlainText) << Text.toStdString();
        EXPECT_EQ(Shown, Text);
    }
}

TEST(Utils, DelayProcessesPendingEvents)
{
    bool Fired = false;
    QTimer::singleShot(0, [&] { Fired = true; });
    // Even a zero delay runs the pending zero-timer before returning.
    Delay(0);
    EXPECT_TRUE(Fired);
}

TEST(Utils, IsKeyDownFollowsPressAndRelease)
{
    QWidget Widget;
    Widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Widget));

    // The key state follows the key events the widget received, press then release, and modifier
    // keys are tracked the same way.
    EXPECT_FALSE(IsKeyDown(Qt::Key_F4));
    QTest::keyPress(&Widget, Qt::Key_F4);
    EXPECT_TRUE(IsKeyDown(Qt::Key_F4));
    EXPECT_FALSE(IsKeyDown(Qt::Key_F5));
    QTest::keyRelease(&Widget, Qt::Key_F4);
    EXPECT_FALSE(IsKeyDown(Qt::Key_F4));

    QTest::keyPress(&Widget, Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_TRUE(IsKeyDown(Qt::Key_Shift));
    EXPECT_FALSE(IsKeyDown(Qt::Key_Control));
    QTest::keyRelease(&Widget, Qt::Key_Shift, Qt::NoModifier);
    EXPECT_FALSE(IsKeyDown(Qt::Key_Shift));
}

TEST(Utils, OnlyTheProgramCarriesAVersion)
{
    const QString Program = QCoreApplication::applicationFilePath();
    EXPECT_EQ(GetFileVersionStr(Program), "1.0.0.0");

    const QString Dir = TestEnv::NewDir();
    ASSERT_TRUE(QFile::link(Program, Dir + "/link"));
    EXPECT_EQ(GetFileVersionStr(Dir + "/link"), "1.0.0.0");
    EXPECT_EQ(GetFileVersionStr(Dir + "/../" + QFileInfo(Dir).fileName() + "/link"), "1.0.0.0");

    QFile Other(Dir + "/other.exe");
    ASSERT_TRUE(Other.open(QIODevice::WriteOnly));
    Other.close();
    EXPECT_EQ(GetFileVersionStr(Other.fileName()), "");
    EXPECT_EQ(GetFileVersionStr(Dir + "/missing.exe"), "");
    EXPECT_EQ(GetFileVersionStr(""), "");
}

TEST(Utils, SystemInformation)
{
    EXPECT_TRUE(QFileInfo(GetWindowsDir()).isDir());
    EXPECT_FALSE(GetRegisteredOwner().isEmpty());
    // No organisation is registered in the test environment, so an empty string is expected.
    EXPECT_EQ(GetRegisteredOrganization(), "");
    EXPECT_GT(ScreenPixelsPerMMX(), 0);
    EXPECT_GT(ScreenPixelsPerMMY(), 0);
}

}  // namespace
