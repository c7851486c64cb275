// Long numbered lists: reading them beside the same text without the list,
// and Enter in the middle of one in a shown editor, from the key to the end
// of the repaint it causes. Rounds alternate the two sides; medians compared.

#include "BenchRounds.h"

#include "platform/rtf/Rtf.h"
#include "platform/widgets/RichEdit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <string>
#include <utility>

namespace {

constexpr int kItems = 16000;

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
    return BenchRounds::Milliseconds([&] { ReadRtf(Rtf, &Doc); });
}

void CompareReading()
{
    static const Style Styles[] = {{"decimal", "\\levelnfc0{\\leveltext\\'02\\'00.;}"},
                                   {"letters", "\\levelnfc4{\\leveltext\\'03(\\'00);}"},
                                   {"Roman", "\\levelnfc1{\\leveltext\\'02\\'00.;}"}};
    const QByteArray Plain = ListRtf(nullptr);
    for (const Style &S : Styles) {
        const QByteArray List = ListRtf(&S);
        const std::string What = "Read " + std::to_string(kItems) + "-item " + S.Name + " list";
        BenchRounds::PrintVerdict(
            What, BenchRounds::Alternate([&] { return ReadOnce(List); }, [&] { return ReadOnce(Plain); }),
            "without list", 2);
    }
}

struct EnterTimes {
    double ToPaint;  // from the key to the end of the last paint it causes
    double LongestLater;  // the longest pause after that, renumbering included
};

void Settle(int Ms)
{
    QElapsedTimer Timer;
    Timer.start();
    while (Timer.elapsed() < Ms)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

EnterTimes Enter(BenchRounds::TPaintClock &App, TRichEdit &Edit)
{
    QTextCursor Cursor(Edit.document()->findBlockByNumber(kItems / 2));
    Cursor.movePosition(QTextCursor::EndOfBlock);
    Edit.setTextCursor(Cursor);
    Edit.ensureCursorVisible();
    Settle(100);
    EnterTimes Times{};
    Times.ToPaint = App.Pause([&Edit] {
        QKeyEvent Press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QKeyEvent Release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(&Edit, &Press);
        QApplication::sendEvent(&Edit, &Release);
    });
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

void CompareEnter(BenchRounds::TPaintClock &App)
{
    TRichEdit List, Plain;
    static const Style Decimal{"decimal", "\\levelnfc0{\\leveltext\\'02\\'00.;}"};
    for (auto [Edit, Rtf] : {std::pair{&List, ListRtf(&Decimal)}, std::pair{&Plain, ListRtf(nullptr)}}) {
        Edit->resize(800, 600);
        Edit->SetText(QString::fromLatin1(Rtf));
        Edit->show();
        Settle(3000);  // Qt lays the rest out when idle
    }
    const auto Side = [&App](TRichEdit &Edit) {
        const EnterTimes Times = Enter(App, Edit);
        return std::vector<double>{Times.ToPaint, Times.LongestLater};
    };
    const std::vector<BenchRounds::TRounds> Figures =
        BenchRounds::AlternateFigures([&] { return Side(List); }, [&] { return Side(Plain); });
    const std::string What = "Enter in the middle of " + std::to_string(kItems) + " items to repaint";
    BenchRounds::PrintWithin(What + ", list", Figures[0].Ours, 50);
    BenchRounds::PrintRatio(What, Figures[0], "without list");
    BenchRounds::PrintRatio("Longest pause after it (renumbering when typing pauses)", Figures[1], "without list");
}

}  // namespace

int main(int argc, char **argv)
{
    BenchRounds::StartDisplay();
    BenchRounds::TPaintClock App(argc, argv);
    CompareReading();
    CompareEnter(App);
    return 0;
}
