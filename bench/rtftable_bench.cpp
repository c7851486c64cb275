// A body with a 20,000-row table shown in the editor, and a key typed 300 ms
// after the click that loads it, while the rows still go in: the time from
// the key to the paint that shows it, and the longest pause of the window
// from the click to the last paint; then, all rows in, a key typed in the
// last row; beside the same text as paragraphs. The editor is the entry
// editor frame's, whose status bar shows the caret's line and column and
// the line count after every move. Rounds alternate the two; medians.

#include "BenchRounds.h"

#include "app/editor/EditFrame.h"
#include "platform/widgets/RichEdit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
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
    double LastRowKey;  // ms from a key in the last row, all rows in, to its paint
};

// Sends a typed key to the editor, which has the focus; returns the time it
// was sent.
double Type(TViewportPaints &App, TRichEdit &Editor, Qt::Key Key, const QString &Text)
{
    const double At = App.Clock.nsecsElapsed() / 1e6;
    QKeyEvent Press(QEvent::KeyPress, Key, Qt::NoModifier, Text);
    QKeyEvent Release(QEvent::KeyRelease, Key, Qt::NoModifier, Text);
    QApplication::sendEvent(&Editor, &Press);
    QApplication::sendEvent(&Editor, &Release);
    return At;
}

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
    const double KeyAt = Type(App, Editor, Qt::Key_X, QStringLiteral("x"));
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
    const double LastPaint = App.LastPaint;

    // The end of the last row, shown, then a key there.
    QTextBlock Row = Editor.document()->lastBlock();
    while (Row.isValid() && !Row.text().startsWith(QStringLiteral("Nachher")))
        Row = Row.previous();
    Row = Row.previous();
    QTextCursor End(Row);
    End.movePosition(QTextCursor::EndOfBlock);
    Editor.setTextCursor(End);
    QElapsedTimer Shown;
    Shown.start();
    while (Shown.elapsed() < 300)
        QApplication::processEvents();
    const double RowKeyAt = Type(App, Editor, Qt::Key_Y, QStringLiteral("y"));
    const double RowKeyHandled = App.Clock.nsecsElapsed() / 1e6;
    while (App.LastCaretPaint < RowKeyHandled && App.Clock.elapsed() < 40000)
        QApplication::processEvents();
    if (!Row.text().endsWith(u'y'))
        qFatal("the key did not land in the last row");
    return {Key, Longest, LastPaint, App.LastCaretPaint - RowKeyAt};
}

}  // namespace

int main(int argc, char **argv)
{
    BenchRounds::StartDisplay();
    TViewportPaints App(argc, argv);
    QWidget Window;
    auto *Layout = new QVBoxLayout(&Window);
    auto *Button = new QPushButton(QStringLiteral("Eintrag"), &Window);
    auto *Frame = new TEditFrame(&Window);
    TRichEdit *Editor = Frame->Editor;
    Layout->addWidget(Button);
    Layout->addWidget(Frame);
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
        return std::vector<double>{F.Key, F.Longest, F.LastPaint, F.LastRowKey};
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
    const std::string LastRow = What + ", all rows in, a key typed in the last row, from the key to its paint";
    BenchRounds::PrintWithin(LastRow, Rounds[3].Ours, 500);
    BenchRounds::PrintRatio(LastRow, Rounds[3], "as paragraphs");
    return 0;
}
