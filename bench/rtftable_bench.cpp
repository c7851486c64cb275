// A body with a 20,000-row table shown in the editor, and a key typed 300 ms
// after the click that loads it, while the rows still go in: the time from
// the key to the paint that shows it, and the longest pause of the window
// from the click to the last paint, beside the same text as paragraphs.
// Rounds alternate the two; medians.

#include "BenchRounds.h"

#include "platform/widgets/RichEdit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 20000;
constexpr int kRounds = 5;
constexpr int kKeyAfterMs = 300;

QString Body(bool Table)
{
    QString Rtf = QStringLiteral(
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\r\n\\pard Vorher\\par\r\n");
    for (int Row = 0; Row < kRows; ++Row) {
        if (Table)
            Rtf += QStringLiteral("\\trowd\\trgaph108\\clbrdrt\\brdrs\\brdrw15\\clbrdrb\\brdrs\\brdrw15\\cellx2000"
                                  "\\clbrdrt\\brdrs\\brdrw15\\clbrdrb\\brdrs\\brdrw15\\cellx4000\r\n"
                                  "\\pard\\intbl Zeile %1\\cell Wert %1\\cell\\row\r\n")
                       .arg(Row);
        else
            Rtf += QStringLiteral("\\pard Zeile %1\\tab Wert %1\\par\r\n").arg(Row);
    }
    return Rtf + QStringLiteral("\\pard Nachher\\par\r\n}");
}

// The application, noting when each paint of the editor's viewport ends,
// and when the last one that painted where the caret is ended.
class TViewportPaints : public QApplication {
public:
    using QApplication::QApplication;

    TRichEdit *Editor = nullptr;
    QElapsedTimer Clock;
    double LastPaint = 0;  // ms on Clock, the end of the last paint
    double LastCaretPaint = 0;

    bool notify(QObject *Receiver, QEvent *Event) override
    {
        const bool Paint = Editor && Receiver == Editor->viewport() && Event->type() == QEvent::Paint;
        const bool AtCaret = Paint && static_cast<QPaintEvent *>(Event)->region().intersects(Editor->cursorRect());
        const bool Result = QApplication::notify(Receiver, Event);
        if (Paint && Clock.isValid()) {
            LastPaint = Clock.nsecsElapsed() / 1e6;
            if (AtCaret)
                LastCaretPaint = LastPaint;
        }
        return Result;
    }
};

struct Figures {
    double Key;  // ms from the key to the end of the paint that shows it
    double Longest;  // ms, the longest time the window did not answer
    double LastPaint;  // ms from the click
};

Figures Show(TViewportPaints &App, QPushButton &Button, TRichEdit &Editor, const QString &Text, const QString &Empty)
{
    QObject::disconnect(&Button, nullptr, nullptr, nullptr);
    QObject::connect(&Button, &QPushButton::clicked, &Editor, [&] { Editor.SetText(Text); });
    Editor.SetText(Empty);
    Editor.setFocus();
    QElapsedTimer Settle;
    Settle.start();
    while (Settle.elapsed() < 300)
        QApplication::processEvents();

    App.Clock.start();
    App.LastPaint = App.LastCaretPaint = 0;
    const QPointF Centre = QRectF(Button.rect()).center();
    QMouseEvent Press(QEvent::MouseButtonPress, Centre, Button.mapToGlobal(Centre), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent Release(QEvent::MouseButtonRelease, Centre, Button.mapToGlobal(Centre), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&Button, &Press);
    QApplication::sendEvent(&Button, &Release);
    double Longest = App.Clock.nsecsElapsed() / 1e6;
    const auto Handle = [&] {
        const double Before = App.Clock.nsecsElapsed() / 1e6;
        QApplication::processEvents();
        Longest = std::max(Longest, App.Clock.nsecsElapsed() / 1e6 - Before);
    };
    while (App.Clock.elapsed() < kKeyAfterMs)
        Handle();

    // The key goes to the editor, which has the focus, as a typed one does.
    const double KeyAt = App.Clock.nsecsElapsed() / 1e6;
    QKeyEvent KeyPress(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QKeyEvent KeyRelease(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(&Editor, &KeyPress);
    QApplication::sendEvent(&Editor, &KeyRelease);
    const double Handled = App.Clock.nsecsElapsed() / 1e6;
    Longest = std::max(Longest, Handled - KeyAt);
    // The key shows once the caret's place is painted after it.
    while (App.LastCaretPaint < Handled && App.Clock.elapsed() < 20000)
        Handle();
    const double Key = App.LastCaretPaint - KeyAt;
    if (!Editor.document()->firstBlock().text().startsWith(u'x'))
        qFatal("the key did not land at the caret");

    // Until nothing is painted for a second and nothing waits.
    while (App.Clock.elapsed() < 30000 && (Editor.Loading() || App.Clock.nsecsElapsed() / 1e6 - App.LastPaint < 1000))
        Handle();
    return {Key, Longest, App.LastPaint};
}

}  // namespace

int main(int argc, char **argv)
{
    BenchRounds::StartDisplay();
    TViewportPaints App(argc, argv);
    QWidget Window;
    auto *Layout = new QVBoxLayout(&Window);
    auto *Button = new QPushButton(QStringLiteral("Eintrag"), &Window);
    auto *Editor = new TRichEdit(&Window);
    Layout->addWidget(Button);
    Layout->addWidget(Editor);
    Window.resize(900, 700);
    Window.show();
    QElapsedTimer Exposing;
    Exposing.start();
    while (Exposing.elapsed() < 500)
        QApplication::processEvents();
    App.Editor = Editor;

    const QString Table = Body(true), Paragraphs = Body(false);
    const QString Empty = QStringLiteral("{\\rtf1 leer\\par}");
    const auto Side = [&](const QString &Text) {
        const Figures F = Show(App, *Button, *Editor, Text, Empty);
        return std::vector<double>{F.Key, F.Longest, F.LastPaint};
    };
    const std::vector<BenchRounds::TRounds> Rounds = BenchRounds::AlternateFigures(
        [&] { return Side(Table); }, [&] { return Side(Paragraphs); }, kRounds);
    const std::string What = std::to_string(kRows) + "-row table";
    const std::string Typed = What + ", a key typed " + std::to_string(kKeyAfterMs) + " ms after the click";
    BenchRounds::PrintWithin(Typed + ", from the key to its paint", Rounds[0].Ours, 500);
    BenchRounds::PrintRatio(Typed + ", from the key to its paint", Rounds[0], "as paragraphs");
    BenchRounds::PrintWithin(Typed + ", longest pause from the click to the last paint", Rounds[1].Ours, 500);
    BenchRounds::PrintRatio(What + ", longest pause", Rounds[1], "as paragraphs");
    BenchRounds::PrintRatio(What + ", the last paint", Rounds[2], "as paragraphs");
    return 0;
}
