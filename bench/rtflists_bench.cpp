// Long numbered lists as the organiser writes them (old-style numbering,
// \pn, and the list table, \ls): loaded into a shown editor, from the new text to the last paint,
// beside the same items bulleted; and Enter in the middle of one, from the
// key to the end of the repaint it causes. Rounds alternate the two sides;
// medians compared.

#include "BenchRounds.h"

#include "platform/rtf/Rtf.h"
#include "platform/rtf/RtfLists.h"
#include "platform/widgets/RichEdit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kItems = 16000;

struct Style {
    const char *Name;
    const char *Level;  // of the list table
};

const Style Bullets{"bulleted", "\\levelnfc23{\\leveltext\\'01\\'b7;}"};
const Style Decimal{"decimal", "\\levelnfc0{\\leveltext\\'02\\'00.;}"};

// kItems items of a list in the given style, as another program writes them.
QByteArray ListTableRtf(const Style &Numbering)
{
    QByteArray Rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\r\n"
                     "{\\*\\listtable{\\list{\\listlevel" + QByteArray(Numbering.Level) + "}\\listid5}}\r\n"
                     "{\\*\\listoverridetable{\\listoverride\\listid5\\ls5}}\r\n";
    for (int I = 0; I < kItems; ++I)
        Rtf += "\\pard\\ls5\\fi-360\\li720 Punkt " + QByteArray::number(I) + "\\par\r\n";
    return Rtf + "}";
}

// The same list as the organiser writes it once it has read it; Split
// after the user split it in the middle, as Enter and then Backspace do:
// the second half counts on from the first.
QByteArray OrganiserRtf(const Style &Numbering, bool Split = false)
{
    QTextDocument Doc;
    ReadRtf(ListTableRtf(Numbering), &Doc);
    if (Split) {
        QTextCursor Cursor(Doc.findBlockByNumber(kItems / 2 - 1));
        Cursor.movePosition(QTextCursor::EndOfBlock);
        Cursor.insertBlock();
        Cursor.currentList()->remove(Cursor.block());
        RtfLists::Renumber(Doc);
    }
    return WriteRtf(Doc);
}

void Settle(int Ms)
{
    QElapsedTimer Timer;
    Timer.start();
    while (Timer.elapsed() < Ms)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// An editor of the same size for each side, shown side by side, so that
// neither hides the other.
void Show(TRichEdit &Edit, int Side)
{
    Edit.setGeometry(Side * 800, 0, 780, 600);
    Edit.show();
}

// From giving the shown editor the text to the end of the last paint it
// causes; the editor held another short text before.
double Load(BenchRounds::TPaintClock &App, TRichEdit &Edit, const QString &Rtf)
{
    Edit.SetText(QStringLiteral("{\\rtf1 vorher}"));
    App.Settle();
    return App.Pause([&] { Edit.SetText(Rtf); });
}

void CompareLoading(BenchRounds::TPaintClock &App)
{
    static const Style Styles[] = {Decimal,
                                   {"letters", "\\levelnfc4{\\leveltext\\'03(\\'00);}"},
                                   {"Roman", "\\levelnfc1{\\leveltext\\'02\\'00.;}"}};
    TRichEdit List, Bulleted;
    Show(List, 0);
    Show(Bulleted, 1);
    const QString BulletRtf = QString::fromLatin1(OrganiserRtf(Bullets));
    const auto Compare = [&](const std::string &What, const QString &Rtf) {
        const BenchRounds::TRounds Rounds = BenchRounds::Alternate([&] { return Load(App, List, Rtf); },
                                                                   [&] { return Load(App, Bulleted, BulletRtf); });
        BenchRounds::PrintVerdict(What, Rounds, "bulleted", 2);
    };
    const std::string Items = std::to_string(kItems) + "-item ";
    for (const Style &S : Styles)
        Compare("Load " + Items + S.Name + " list into the shown editor",
                QString::fromLatin1(OrganiserRtf(S)));
    Compare("Load " + Items + "decimal list split in the middle (second half from " + std::to_string(kItems / 2 + 1) +
                ") into the shown editor",
            QString::fromLatin1(OrganiserRtf(Decimal, true)));
}

struct EnterTimes {
    double ToPaint;  // from the key to the end of the last paint it causes
    double LongestLater;  // the longest pause after that, renumbering included
};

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
    TRichEdit List, Bulleted;
    for (auto [Edit, Rtf] : {std::pair{&List, OrganiserRtf(Decimal)}, std::pair{&Bulleted, OrganiserRtf(Bullets)}}) {
        Show(*Edit, Edit == &List ? 0 : 1);
        Edit->SetText(QString::fromLatin1(Rtf));
        Settle(3000);  // Qt lays the rest out when idle
    }
    const auto Side = [&App](TRichEdit &Edit) {
        const EnterTimes Times = Enter(App, Edit);
        return std::vector<double>{Times.ToPaint, Times.LongestLater};
    };
    const std::vector<BenchRounds::TRounds> Figures =
        BenchRounds::AlternateFigures([&] { return Side(List); }, [&] { return Side(Bulleted); });
    const std::string What = "Enter in the middle of " + std::to_string(kItems) + " items to repaint";
    BenchRounds::PrintWithin(What + ", numbered", Figures[0].Ours, 50);
    BenchRounds::PrintRatio(What, Figures[0], "bulleted");
    BenchRounds::PrintRatio("Longest pause after it (renumbering when typing pauses)", Figures[1], "bulleted");
}

// Enter in the middle straight after opening, while Qt still lays out the
// rest when idle: from the key to the end of the last paint it causes
// (the rest laid out first, so that nothing after the key is left without
// a place); beside it the longest pause that laying out the rest causes
// when no key comes.
std::vector<double> EnterAfterOpening(BenchRounds::TPaintClock &App, TRichEdit &Edit, const QString &Rtf)
{
    const auto Open = [&] {
        Edit.SetText(QStringLiteral("{\\rtf1 vorher}"));
        App.Settle();
        Edit.SetText(Rtf);
    };
    Open();
    const double Key = App.Pause([&Edit] {
        QTextCursor Cursor(Edit.document()->findBlockByNumber(kItems / 2));
        Cursor.movePosition(QTextCursor::EndOfBlock);
        Edit.setTextCursor(Cursor);
        QKeyEvent Press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QKeyEvent Release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(&Edit, &Press);
        QApplication::sendEvent(&Edit, &Release);
    });
    Settle(TRichEdit::RenumberDelay + 200);
    Open();
    double Longest = 0;
    QElapsedTimer Idle;
    Idle.start();
    while (Idle.elapsed() < 1500) {
        QElapsedTimer Step;
        Step.start();
        QApplication::processEvents();
        Longest = std::max(Longest, Step.nsecsElapsed() / 1e6);
    }
    return {Key, Longest};
}

void CompareEnterAfterOpening(BenchRounds::TPaintClock &App)
{
    TRichEdit List, Bulleted;
    Show(List, 0);
    Show(Bulleted, 1);
    const QString ListRtf = QString::fromLatin1(OrganiserRtf(Decimal));
    const QString BulletRtf = QString::fromLatin1(OrganiserRtf(Bullets));
    const std::vector<BenchRounds::TRounds> Figures =
        BenchRounds::AlternateFigures([&] { return EnterAfterOpening(App, List, ListRtf); },
                                      [&] { return EnterAfterOpening(App, Bulleted, BulletRtf); });
    const std::string What = "Enter in the middle of " + std::to_string(kItems) + " items straight after opening";
    BenchRounds::PrintVerdict(What + ", to repaint", Figures[0], "bulleted", 2);
    BenchRounds::PrintRatio("Longest pause of the idle layout without a key", Figures[1], "bulleted");
}

}  // namespace

int main(int argc, char **argv)
{
    BenchRounds::StartDisplay();
    BenchRounds::TPaintClock App(argc, argv);
    CompareLoading(App);
    CompareEnter(App);
    CompareEnterAfterOpening(App);
    return 0;
}
