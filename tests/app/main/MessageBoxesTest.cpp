/*
 * Checks the real boxes of TMessageBoxDialogs and the application's error box: each shows the
 * application title, its text as plain text, the expected icon and, for the save failure question,
 * an added paragraph. ShownBox runs a box and reads it while it is open, and a cancel from a
 * termination signal is checked to answer the save failure question as Escape does.
 */
#include "app/main/MainDialogs.h"
#include "platform/core/ApplicationTitle.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/TerminationSignals.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// What a message box showed before Escape closed it.
struct TShownBox {
    QString Title;
    QString Text;
    Qt::TextFormat Format = Qt::AutoText;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
};

// Show blocks in the box's modal loop, so a 10 ms timer started beforehand polls for the active
// modal message box, records it and closes it with Escape; it stops and deletes itself at the
// first box it finds.
TShownBox ShownBox(const std::function<void()> &Show)
{
    TShownBox Shown;
    auto *Timer = new QTimer;
    Timer->setInterval(10);
    QObject::connect(Timer, &QTimer::timeout, [Timer, &Shown] {
        auto *Box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (Box == nullptr)
            return;
        Timer->stop();
        Timer->deleteLater();
        // qt_msgbox_label is the object name QMessageBox gives its text label; without it the text
        // stays empty and the format AutoText.
        const auto *Label = Box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        Shown = {Box->windowTitle(), Label ? Label->text() : QString(), Label ? Label->textFormat() : Qt::AutoText,
                 Box->icon()};
        QTest::keyClick(Box, Qt::Key_Escape);
    });
    Timer->start();
    Show();
    return Shown;
}

struct TBoxCase {
    const char *Name;
    std::function<void(TMessageBoxDialogs &, const QString &)> Show;
    QMessageBox::Icon Icon;
    // Text the box adds after the caller's text; empty for all but AskSaveFailed.
    QString Suffix;
};

// Every box of the main window and the application's error box shows a
// user's text that looks like mark-up as written: bold tags stay visible and
// an <img> loads nothing.
TEST(MessageBoxesTest, EveryBoxShowsItsTextAsPlainText)
{
    SetApplicationTitle(QStringLiteral("Plenvo"));
    const TBoxCase Cases[] = {
        {"ShowError",
         [](TMessageBoxDialogs &D, const QString &T) { D.ShowError(nullptr, T); },
         QMessageBox::Critical,
         {}},
        {"ShowMessage",
         [](TMessageBoxDialogs &D, const QString &T) { D.ShowMessage(nullptr, T); },
         QMessageBox::NoIcon,
         {}},
        {"ShowInformation",
         [](TMessageBoxDialogs &D, const QString &T) { D.ShowInformation(nullptr, T); },
         QMessageBox::Information,
         {}},
        {"Ask",
         [](TMessageBoxDialogs &D, const QString &T) { EXPECT_FALSE(D.Ask(nullptr, T)); },
         QMessageBox::NoIcon,
         {}},
        {"AskInformation",
         [](TMessageBoxDialogs &D, const QString &T) { EXPECT_FALSE(D.AskInformation(nullptr, T)); },
         QMessageBox::Information,
         {}},
        {"AskSaveFailed",
         [](TMessageBoxDialogs &D, const QString &T) {
             // Escape answers the save failure question with sfKeepOpen, as it answers Ask and
             // AskInformation with false.
             EXPECT_EQ(D.AskSaveFailed(nullptr, T), TMainDialogs::sfKeepOpen);
         },
         QMessageBox::Critical, QStringLiteral("\n\nDie Änderungen dieser Sitzung sind noch nicht gespeichert.")},
        {"ShowExceptionMessage",
         [](TMessageBoxDialogs &, const QString &T) { ShowExceptionMessage(T); },
         QMessageBox::Critical,
         {}},
    };
    // One text with bold tags and an ampersand, one with an img tag; both must come back
    // unchanged.
    const QString Texts[] = {
        QStringLiteral("Todo 'Rechnung <b>Müller & Söhne</b>' wirklich löschen?"),
        QStringLiteral("Konnte \"<img src=\"/tmp/bild.png\">\" nicht finden."),
    };
    TMessageBoxDialogs Dialogs;
    for (const TBoxCase &Case : Cases) {
        for (const QString &Text : Texts) {
            // Names the case and the text in a failure, since all fourteen runs share the same
            // expectations.
            SCOPED_TRACE(std::string(Case.Name) + ": " + Text.toStdString());
            const TShownBox Shown = ShownBox([&] { Case.Show(Dialogs, Text); });
            EXPECT_EQ(Shown.Title, QStringLiteral("Plenvo"));
            EXPECT_EQ(Shown.Format, Qt::PlainText);
            EXPECT_EQ(Shown.Text, Text + Case.Suffix);
            EXPECT_EQ(Shown.Icon, Case.Icon);
        }
    }
}

// A termination signal cancels the save failure question without a button:
// that answers as Escape does, never as "Ohne Speichern beenden".
TEST(MessageBoxesTest, ASaveFailedQuestionCancelledWithoutAnAnswerKeepsTheWindowOpen)
{
    auto *Timer = new QTimer;
    Timer->setInterval(10);
    // Waits for any modal widget, then cancels the modal dialogs once instead of pressing a
    // button.
    QObject::connect(Timer, &QTimer::timeout, [Timer] {
        if (!QApplication::activeModalWidget())
            return;
        Timer->stop();
        Timer->deleteLater();
        CancelModalDialogs();
    });
    Timer->start();
    TMessageBoxDialogs Dialogs;
    EXPECT_EQ(Dialogs.AskSaveFailed(nullptr, QStringLiteral("Kein Platz")), TMainDialogs::sfKeepOpen);
}

}  // namespace
