// Long numbered lists: reading them beside the same text without the list,
// and Enter in the middle of one in a shown editor, from the key to the end
// of the repaint it causes. Rounds alternate the two sides; medians compared.

#include "platform/rtf/Rtf.h"
#include "platform/widgets/RichEdit.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <tuple>
#include <vector>

namespace {

constexpr int kItems = 16000;
constexpr int kRounds = 7;

struct Spread {
    double Median, Min, Max;
};

Spread SpreadOf(std::vector<double> Values)
{
    std::sort(Values.begin(), Values.end());
    return {Values.at(Values.size() / 2), Values.front(), Values.back()};
}

double Ms(const std::function<void()> &Work)
{
    QElapsedTimer Timer;
    Timer.start();
    Work();
    return Timer.nsecsElapsed() / 1e6;
}

// Runs A and B alternately, kRounds times each.
std::pair<Spread, Spread> Alternate(const std::function<double()> &A, const std::function<double()> &B)
{
    std::vector<double> As, Bs;
    for (int Round = 0; Round < kRounds; ++Round) {
        As.push_back(A());
        Bs.push_back(B());
    }
    return {SpreadOf(As), SpreadOf(Bs)};
}

struct Style {
    const char *Name;
    const char *Level;
};

// kItems paragraphs, items of a numbered list in the given style or plain.
QByteArray ListRtf(const Style *Numbering)
{
    QByteArray Rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\r\n";
    if (Numbering)
        Rtf += QByteArray("{\\*\\listtable{\\list{\\listlevel") + Numbering->Level
            + "}\\listid5}}\r\n{\\*\\listoverridetable{\\listoverride\\listid5\\ls5}}\r\n";
    for (int I = 0; I < kItems; ++I)
        Rtf += QByteArray("\\pard") + (Numbering ? "\\ls5\\fi-360\\li720" : "\\fi-360\\li720") + " Punkt "
            + QByteArray::number(I) + "\\par\r\n";
    return Rtf + "}";
}

double ReadOnce(const QByteArray &Rtf)
{
    QTextDocument Doc;
    return Ms([&] { ReadRtf(Rtf, &Doc); });
}

void CompareReading()
{
    static const Style Styles[] = {{"decimal", "\\levelnfc0{\\leveltext\\'02\\'00.;}"},
                                   {"letters", "\\levelnfc4{\\leveltext\\'03(\\'00);}"},
                                   {"Roman", "\\levelnfc1{\\leveltext\\'02\\'00.;}"}};
    const QByteArray Plain = ListRtf(nullptr);
    for (const Style &S : Styles) {
        const QByteArray List = ListRtf(&S);
        const auto [Ours, Base] = Alternate([&] { return ReadOnce(List); }, [&] { return ReadOnce(Plain); });
        const double Ratio = Ours.Median / Base.Median;
        std::printf("Read %d-item %-7s list: %7.1f ms (%.1f-%.1f), without list %6.1f ms (%.1f-%.1f): %.2fx "
                    "(goal <= 2x: %s)\n",
                    kItems, S.Name, Ours.Median, Ours.Min, Ours.Max, Base.Median, Base.Min, Base.Max, Ratio,
                    Ratio <= 2 ? "met" : "MISSED");
    }
}

// Counts the paints of the editor's viewport.
class PaintCounter : public QObject {
public:
    int Paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *Event) override
    {
        if (Event->type() == QEvent::Paint)
            ++Paints;
        return false;
    }
};

struct EnterTimes {
    double ToPaint;  // from the key to the end of its repaint
    double LongestLater;  // the longest pause after that, renumbering included
};

void Settle(int Ms)
{
    QElapsedTimer Timer;
    Timer.start();
    while (Timer.elapsed() < Ms)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

EnterTimes Enter(TRichEdit &Edit, PaintCounter &Counter)
{
    QTextCursor Cursor(Edit.document()->findBlockByNumber(kItems / 2));
    Cursor.movePosition(QTextCursor::EndOfBlock);
    Edit.setTextCursor(Cursor);
    Edit.ensureCursorVisible();
    Settle(100);
    EnterTimes Times{};
    QElapsedTimer Timer;
    Timer.start();
    const int Before = Counter.Paints;
    QKeyEvent Press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QKeyEvent Release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(&Edit, &Press);
    QApplication::sendEvent(&Edit, &Release);
    while (Counter.Paints == Before && Timer.elapsed() < 5000)
        QApplication::processEvents();
    Times.ToPaint = Timer.nsecsElapsed() / 1e6;
    // Past the renumbering and its repaint.
    QElapsedTimer Later;
    Later.start();
    while (Later.elapsed() < TRichEdit::RenumberDelay + 700) {
        QElapsedTimer Step;
        Step.start();
        QApplication::processEvents();
        Times.LongestLater = std::max(Times.LongestLater, Step.nsecsElapsed() / 1e6);
    }
    Edit.undo();
    Settle(TRichEdit::RenumberDelay + 200);
    return Times;
}

void CompareEnter()
{
    TRichEdit List, Plain;
    PaintCounter ListPaints, PlainPaints;
    static const Style Decimal{"decimal", "\\levelnfc0{\\leveltext\\'02\\'00.;}"};
    for (auto [Edit, Counter, Rtf] :
         {std::tuple{&List, &ListPaints, ListRtf(&Decimal)}, std::tuple{&Plain, &PlainPaints, ListRtf(nullptr)}}) {
        Edit->resize(800, 600);
        Edit->SetText(QString::fromLatin1(Rtf));
        Edit->show();
        Edit->viewport()->installEventFilter(Counter);
        Settle(3000);  // Qt lays the rest out when idle
    }
    std::vector<double> ListTimes, PlainTimes, ListLater, PlainLater;
    for (int Round = 0; Round < kRounds; ++Round) {
        const EnterTimes A = Enter(List, ListPaints);
        const EnterTimes B = Enter(Plain, PlainPaints);
        ListTimes.push_back(A.ToPaint);
        ListLater.push_back(A.LongestLater);
        PlainTimes.push_back(B.ToPaint);
        PlainLater.push_back(B.LongestLater);
    }
    const Spread Ours = SpreadOf(ListTimes), Base = SpreadOf(PlainTimes);
    const Spread OursLater = SpreadOf(ListLater), BaseLater = SpreadOf(PlainLater);
    std::printf("Enter in the middle of %d items to repaint: list %.1f ms (%.1f-%.1f), without list %.1f ms "
                "(%.1f-%.1f) (goal <= 50 ms: %s)\n",
                kItems, Ours.Median, Ours.Min, Ours.Max, Base.Median, Base.Min, Base.Max,
                Ours.Median <= 50 ? "met" : "MISSED");
    std::printf("Longest pause after it (renumbering when typing pauses): list %.1f ms (%.1f-%.1f), without list "
                "%.1f ms (%.1f-%.1f)\n",
                OursLater.Median, OursLater.Min, OursLater.Max, BaseLater.Median, BaseLater.Min, BaseLater.Max);
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication App(argc, argv);
    benchmark::Initialize(&argc, argv);
    CompareReading();
    CompareEnter();
    return 0;
}
