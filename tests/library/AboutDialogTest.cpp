/*
 * Tests the about box: its size and panel layout against the picture, the lines filled from the
 * dialog's settings, long titles, arbitrary format texts, link lines that may open only mail and
 * web addresses, the modal Execute, and the system description read from an os-release file. Most
 * tests copy a fresh TAboutDialog's settings into a TAboutForm with Apply and then check the
 * widgets. The define before the includes sends the test's mouse events through the window system
 * layer.
 */
#define QTEST_QPA_MOUSE_HANDLING

#include "library/AboutDialog.h"

#include "common/TestEnv.h"
#include "common/TestFiles.h"
#include "common/WhenShown.h"
#include "library/Utils.h"
#include "platform/core/ApplicationTitle.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Takes the links the desktop would open.
class TUrlCatcher : public QObject {
    Q_OBJECT

public:
    // Every URL handed to Open, in the order of the clicks.
    QList<QUrl> Opened;

public slots:
    // QDesktopServices::setUrlHandler finds this by its slot name, so it must stay a slot.
    void Open(const QUrl &Url) { Opened.append(Url); }
};

class AboutDialogTest : public testing::Test {
protected:
    // The application title is set before each test, since the form's first line starts with it.
    void SetUp() override { SetApplicationTitle(QStringLiteral("Plenvo")); }
};

TEST_F(AboutDialogTest, BoxTakesThePictureSize)
{
    // The text panel Panel2 always keeps 383 pixels at the right edge, so a 100-wide picture
    // widens the box to 499, and a 400-high picture makes it 416 high.
    const struct {
        QSize Picture;
        QSize Box;
    } Cases[] = {
        {QSize(), QSize(383, 305)},
        {QSize(100, 120), QSize(499, 300)},
        {QSize(100, 400), QSize(499, 416)},
    };
    for (const auto &Case : Cases) {
        TAboutDialog Dialog;
        if (Case.Picture.isValid()) {
            QPixmap Picture(Case.Picture);
            Picture.fill(Qt::darkCyan);
            Dialog.SetBitmap(Picture);
        }
        TAboutForm Form;
        Form.Apply(Dialog);
        EXPECT_EQ(Form.size(), Case.Box);
        EXPECT_EQ(Form.Panel1->isVisibleTo(&Form), Case.Picture.isValid());
        EXPECT_EQ(Form.Panel2->geometry(), QRect(Case.Box.width() - 383, 0, 383, Case.Box.height()));
        // The last panel must end 8 pixels above the box's bottom edge.
        EXPECT_EQ(Form.Panel5->geometry().bottom() + 1, Case.Box.height() - 8);
    }
}

TEST_F(AboutDialogTest, LinesAreFilledFromTheDialog)
{
    TAboutDialog Dialog;
    Dialog.SetSystemInfo(QStringLiteral("Linux, Debian GNU/Linux 12 (bookworm)"));
    Dialog.SetCopyrightYear(QStringLiteral("2023"));
    Dialog.SetCopyrightName(QStringLiteral("Zentavo"));
    Dialog.SetMail(QStringLiteral("hilfe@example.org"));
    Dialog.SetHttp(QStringLiteral("www.example.org"));
    TAboutForm Form;
    Form.Apply(Dialog);
    // With no build set, the "(Build )" part still appears, only empty.
    EXPECT_EQ(Form.Label1->text(), QStringLiteral("Plenvo für Linux, Debian GNU/Linux 12 (bookworm) (Build )"));
    EXPECT_EQ(Form.Label2->text(), QStringLiteral("Copyright © 2023 Zentavo"));
    // Owner and organization come from the system helpers, not from the dialog.
    EXPECT_EQ(Form.Label6->text(), GetRegisteredOwner());
    EXPECT_EQ(Form.Label8->text(), GetRegisteredOrganization());
    EXPECT_EQ(Form.Label10->text(), QStringLiteral("hilfe@example.org"));
    EXPECT_EQ(Form.Label12->text(), QStringLiteral("www.example.org"));
}

// A title too long for its line takes two, and still ends above the
// copyright line.
TEST_F(AboutDialogTest, LongTitleStaysWhole)
{
    // One short and one long system name; only the long one should need word wrap.
    for (const char *System : {"Linux", "Linux, Debian GNU/Linux 12 (bookworm) mit sehr langem Namen"}) {
        TAboutDialog Dialog;
        Dialog.SetSystemInfo(QString::fromUtf8(System));
        Dialog.SetBuild(QStringLiteral("1.0.0.0"));
        TAboutForm Form;
        Form.Apply(Dialog);
        const QLabel *Title = Form.Label1;
        // The height the title needs: its wrapped height at its own width, or one line of text.
        const int Needed = Title->wordWrap() ? Title->heightForWidth(Title->width())
                                             : Title->fontMetrics().height();
        EXPECT_LE(Needed, Title->height()) << System;
        // The text must fit in one line, or in two when the label wraps.
        EXPECT_LE(Title->fontMetrics().horizontalAdvance(Title->text()),
                  Title->wordWrap() ? 2 * Title->width() : Title->width());
        EXPECT_LT(Title->geometry().bottom(), Form.Label2->y());
    }
}

// A language text with other placeholders, too few or too many, neither
// fails nor shows anything but its own text and the values.
TEST_F(AboutDialogTest, AnyFormatTextIsSafe)
{
    // The expected lines show that only %s is filled, in turn with the title, the system and the
    // build, and then with empty strings; %% becomes %, while %d, %n, %1 and a lone % stay as
    // written.
    const struct {
        const char *Format;
        const char *Line;
    } Cases[] = {
        {"%d %s %n %1", "%d Plenvo %n %1"},
        {"%s", "Plenvo"},
        {"%s %s %s %s %s", "Plenvo Sys 7  "},
        {"100%% %", "100% %"},
        {"<b>%s</b>", "<b>Plenvo</b>"},
    };
    TAboutDialog Dialog;
    Dialog.SetSystemInfo(QStringLiteral("Sys"));
    Dialog.SetBuild(QStringLiteral("7"));
    for (const auto &Case : Cases) {
        TAboutForm Form;
        // Apply takes the texts already on the labels as its formats.
        Form.Label1->setText(QString::fromUtf8(Case.Format));
        Form.Label2->setText(QString::fromUtf8(Case.Format));
        EXPECT_NO_THROW(Form.Apply(Dialog));
        EXPECT_EQ(Form.Label1->text(), QString::fromUtf8(Case.Line)) << Case.Format;
        // Plain text, so markup such as <b> shows as written instead of being rendered.
        EXPECT_EQ(Form.Label1->textFormat(), Qt::PlainText);
    }
}

TEST_F(AboutDialogTest, LinkLinesOpenMailAndWebOnly)
{
    TUrlCatcher Catcher;
    // Handlers for all five schemes catch every attempt, including the ones that must not open.
    for (const char *Scheme : {"mailto", "http", "https", "javascript", "smb"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(Scheme), &Catcher, "Open");
    TAboutDialog Dialog;
    Dialog.SetMail(QStringLiteral("hilfe@example.org"));
    Dialog.SetHttp(QStringLiteral("www.example.org"));
    TAboutForm Form;
    Form.Apply(Dialog);
    Form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
    QTest::mouseClick(Form.Label10, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    QTest::mouseClick(Form.Label12, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    // The expected list holds only the mail and web links, so clicks on javascript and smb texts
    // must open nothing.
    Form.Label12->setText(QStringLiteral("javascript:alert(1)"));
    QTest::mouseClick(Form.Label12, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    Form.Label12->setText(QStringLiteral("smb://server/share"));
    QTest::mouseClick(Form.Label12, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    // The web address set without a scheme is expected to open as http.
    EXPECT_EQ(Catcher.Opened, (QList<QUrl>{QUrl(QStringLiteral("mailto:hilfe@example.org")),
                                           QUrl(QStringLiteral("http://www.example.org"))}));
    // The handlers are removed before Catcher goes out of scope, so none is left pointing at a
    // destroyed object.
    for (const char *Scheme : {"mailto", "http", "https", "javascript", "smb"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(Scheme));
}

TEST_F(AboutDialogTest, ExecuteShowsTheBoxUntilClosed)
{
    TAboutDialog Dialog;
    Dialog.SetBuild(QStringLiteral("1.0.0.0"));
    // The script runs once the modal form shows, and clicking Button1 is what ends Execute.
    const auto Script = WhenShown<TAboutForm>([](TAboutForm &Form) {
        EXPECT_TRUE(Form.Label1->text().endsWith(QStringLiteral("(Build 1.0.0.0)")));
        QTest::mouseClick(Form.Button1, Qt::LeftButton);
    });
    Dialog.Execute();
    // Fails if the form never showed and so the script never ran.
    EXPECT_TRUE(Script->Ran());
}

TEST(LinuxSystemInfo, NamesLinuxAndTheDistribution)
{
    const QString Dir = TestEnv::NewDir();
    // PRETTY_NAME is used whether it has double quotes, single quotes or no quotes with backslash
    // escapes; an empty or absent one leaves only "Linux".
    const struct {
        const char *Contents;
        const char *Info;
    } Cases[] = {
        {"NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n",
         "Linux, Debian GNU/Linux 12 (bookworm)"},
        {"PRETTY_NAME='Fedora Linux 39'\n", "Linux, Fedora Linux 39"},
        {"PRETTY_NAME=Arch\\ Linux\n", "Linux, Arch Linux"},
        {"PRETTY_NAME=\"\"\n", "Linux"},
        {"NAME=Nur\n", "Linux"},
        {"", "Linux"},
    };
    int N = 0;
    for (const auto &Case : Cases) {
        // Each case gets its own file, so no case reads another's contents.
        const QString File = Dir + QStringLiteral("/os-release%1").arg(N++);
        Plant(File, Case.Contents);
        EXPECT_EQ(LinuxSystemInfo(File), QString::fromUtf8(Case.Info)) << Case.Contents;
    }
    // A missing file and a FIFO both give only "Linux"; the FIFO has no writer, so a blocking read
    // of it would hang the test.
    EXPECT_EQ(LinuxSystemInfo(Dir + QStringLiteral("/fehlt")), QStringLiteral("Linux"));
    const QString Pipe = Dir + QStringLiteral("/pipe");
    ASSERT_EQ(mkfifo(QFile::encodeName(Pipe).constData(), 0600), 0);
    EXPECT_EQ(LinuxSystemInfo(Pipe), QStringLiteral("Linux"));
    // Without an argument the real system file is read, so only the prefix can be checked.
    EXPECT_TRUE(LinuxSystemInfo().startsWith(QStringLiteral("Linux")));
}

}  // namespace

#include "AboutDialogTest.moc"
