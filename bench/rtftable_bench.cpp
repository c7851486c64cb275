// A body with a 20,000-row table shown in the editor: the longest pause of
// the window from the click that loads it to the last paint it causes,
// beside the same text as paragraphs. Rounds alternate the two; medians.

#include "BenchRounds.h"

#include "platform/widgets/RichEdit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 20000;
constexpr int kRounds = 5;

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

class PaintWatch : public QObject {
public:
    QElapsedTimer *Clock = nullptr;
    double LastPaint = 0;

protected:
    bool eventFilter(QObject *, QEvent *Event) override
    {
        if (Event->type() == QEvent::Paint && Clock)
            LastPaint = Clock->nsecsElapsed() / 1e6;
        return false;
    }
};

struct Pauses {
    double Longest;  // ms, the longest time the window did not answer
    double LastPaint;  // ms from the click
};

Pauses Show(QPushButton &Button, TRichEdit &Editor, PaintWatch &Watch, const QString &Text, const QString &Empty)
{
    QObject::disconnect(&Button, nullptr, nullptr, nullptr);
    QObject::connect(&Button, &QPushButton::clicked, &Editor, [&] { Editor.SetText(Text); });
    Editor.SetText(Empty);
    QElapsedTimer Settle;
    Settle.start();
    while (Settle.elapsed() < 300)
        QApplication::processEvents();

    QElapsedTimer Clock;
    Watch.Clock = &Clock;
    Watch.LastPaint = 0;
    Clock.start();
    const QPointF Centre = QRectF(Button.rect()).center();
    QMouseEvent Press(QEvent::MouseButtonPress, Centre, Button.mapToGlobal(Centre), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent Release(QEvent::MouseButtonRelease, Centre, Button.mapToGlobal(Centre), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&Button, &Press);
    QApplication::sendEvent(&Button, &Release);
    double Longest = Clock.nsecsElapsed() / 1e6;
    // Until nothing is painted for a second and nothing waits.
    while (Clock.elapsed() < 20000 && (Editor.Loading() || Clock.nsecsElapsed() / 1e6 - Watch.LastPaint < 1000)) {
        const double Before = Clock.nsecsElapsed() / 1e6;
        QApplication::processEvents();
        Longest = std::max(Longest, Clock.nsecsElapsed() / 1e6 - Before);
    }
    Watch.Clock = nullptr;
    return {Longest, Watch.LastPaint};
}

}  // namespace

int main(int argc, char **argv)
{
    BenchRounds::StartDisplay();
    QApplication App(argc, argv);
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
    PaintWatch Watch;
    Editor->viewport()->installEventFilter(&Watch);

    const QString Table = Body(true), Paragraphs = Body(false);
    const QString Empty = QStringLiteral("{\\rtf1 leer\\par}");
    const auto Side = [&](const QString &Text) {
        const Pauses P = Show(*Button, *Editor, Watch, Text, Empty);
        return std::vector<double>{P.Longest, P.LastPaint};
    };
    const std::vector<BenchRounds::TRounds> Figures = BenchRounds::AlternateFigures(
        [&] { return Side(Table); }, [&] { return Side(Paragraphs); }, kRounds);
    const std::string What = std::to_string(kRows) + "-row table, from the click to its last paint";
    BenchRounds::PrintWithin(What + ", longest pause", Figures[0].Ours, 500);
    BenchRounds::PrintRatio(What + ", longest pause", Figures[0], "as paragraphs");
    BenchRounds::PrintRatio(What + ", the last paint", Figures[1], "as paragraphs");
    return 0;
}
