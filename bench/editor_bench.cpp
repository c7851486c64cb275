// Typing into an entry's body, measured from the key press to the end of
// the last paint it causes in the shown entry editor, for bodies of 100 KB
// and 1 MB (the larger one with a picture) and a 1 MB body of plain text.
// Two editors are shown side by side and take their keys in alternating
// rounds:
// - Stored: the program's editor, which leaves the edit pending and stores
//   the body once the typing pauses;
// - a plain QTextEdit with a copy of the editor's document, in a viewport
//   of the same size and font (the baseline; goal: Stored <= 3x);
// - EveryKey: the program's editor storing the whole body on every key
//   press, as it once did (for comparison).
// The store that follows once the typing pauses (RTF writing and the body
// file) is let run after each round of the program's editor, outside the
// timed part, so that it never falls into the baseline's keys; it is
// measured on its own.

#include "BenchRounds.h"
#include "PlainCopy.h"

#include "app/editor/EditFrame.h"
#include "app/editor/EditFrameEditor.h"
#include "data/PendingBody.h"
#include "data/ProgramState.h"
#include "data/ThemeItems.h"
#include "platform/rtf/Rtf.h"
#include "platform/widgets/RichEdit.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QThread>

#include <cstdio>
#include <map>
#include <string>

namespace {

enum TBody { bdFormatted100K, bdFormatted1M, bdPlain1M };
const char *const BodyNames[] = {"100 KB formatted", "1 MB formatted with picture", "1 MB plain text"};
constexpr double Goal = 3;

// A picture of noise, which PNG cannot shrink: about 200 KB.
QByteArray NoisePng()
{
    QImage Image(260, 260, QImage::Format_RGB32);
    QRandomGenerator Random(7);
    for (int Y = 0; Y < Image.height(); ++Y) {
        for (int X = 0; X < Image.width(); ++X)
            Image.setPixel(X, Y, Random.generate() | 0xFF000000u);
    }
    QByteArray Png;
    QBuffer Buffer(&Png);
    Buffer.open(QIODevice::WriteOnly);
    Image.save(&Buffer, "PNG");
    return Png;
}

// A body of about Kilobytes KB of RTF: formatted paragraphs, and for 1 MB a
// picture first; or plain paragraphs only.
QString SampleBody(int Kilobytes, bool Formatted)
{
    QTextDocument Document;
    QTextCursor Cursor(&Document);
    if (Formatted && Kilobytes >= 1024) {
        Document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("bench:bild")), NoisePng());
        QTextImageFormat Picture;
        Picture.setName(QStringLiteral("bench:bild"));
        Cursor.insertImage(Picture);
        Cursor.insertBlock();
    }
    QTextCharFormat Plain;
    QTextCharFormat Bold;
    QTextCharFormat Red;
    if (Formatted) {
        Bold.setFontWeight(QFont::Bold);
        Red.setForeground(QColor(Qt::red));
    }
    const qsizetype Target = qsizetype(Kilobytes) * 1024;
    int N = 0;
    while (WriteRtf(Document).size() < Target) {
        for (int I = 0; I < 200; ++I, ++N) {
            Cursor.insertText(QStringLiteral("Absatz %1: Termine abstimmen, ").arg(N), Plain);
            Cursor.insertText(QStringLiteral("wichtig"), Bold);
            Cursor.insertText(QStringLiteral(" und Rückfragen an die Kollegen, "), Plain);
            Cursor.insertText(QStringLiteral("bis Freitag"), Red);
            Cursor.insertText(QStringLiteral(" erledigen."), Plain);
            Cursor.insertBlock();
        }
    }
    return QString::fromLatin1(WriteRtf(Document));
}

std::map<int, QString> Bodies;

enum TMode { mdStored, mdEveryKey };

BenchRounds::TPaintClock &App()
{
    return *static_cast<BenchRounds::TPaintClock *>(qApp);
}

// The mean pause of a few key presses into Editor, each until it has
// repainted; its window is made active first.
double TypeKeys(QTextEdit &Editor)
{
    Editor.activateWindow();
    Editor.setFocus();
    App().Settle();
    constexpr int Keys = 5;
    double Total = 0;
    for (int Key = 0; Key < Keys; ++Key)
        Total += App().Pause([&Editor] { QTest::keyClick(&Editor, Qt::Key_A); });
    return Total / Keys;
}

// The entry editor as the main window holds it, shown at Left, with the
// body loaded and the caret at its end.
struct TShownEditor {
    TThemeItem Entry;
    TEditFrame *Frame = nullptr;

    TShownEditor(TMode Mode, const QString &Body, int Left)
    {
        TEntryEditorHost Host;
        Host.SelectedEntry = [this] { return &Entry; };
        Host.BodyChange = [](TThemeItem *Item, const QString &Text) { Item->SetRichText(Text); };
        // The frame owns its adapter.
        Frame = (new TEditFrameEditor(nullptr, Host))->Frame();
        if (Mode == mdEveryKey)
            Frame->OnChange = [this](TObject *) { Entry.SetRichText(Frame->Text()); };
        Frame->setGeometry(Left, 0, 780, 700);
        Frame->show();
        Frame->SetText(Body);
        Frame->activateWindow();
        Frame->Editor->setFocus();
        Frame->Editor->moveCursor(QTextCursor::End);
        App().Settle();
        if (!Frame->Editor->isVisible())
            qFatal("the editor is not shown");
    }
    ~TShownEditor()
    {
        ForgetPendingBody(&Entry);
        delete Frame;
    }

    // The mean pause of a few key presses; then, outside the time, the
    // store that the editor runs once the typing pauses.
    double TypeKeysAndPause()
    {
        const double Ms = TypeKeys(*Frame->Editor);
        while (BodyPending(&Entry)) {
            App().processEvents();
            QThread::msleep(1);
        }
        return Ms;
    }
};

// A plain QTextEdit like the editor of Model, shown beside it at Left.
struct TShownPlain {
    TPlainCopy Edit;

    TShownPlain(const TShownEditor &Model, int Left) : Edit(*Model.Frame->Editor)
    {
        Edit.move(Left, 0);
        Edit.resize(Model.Frame->Editor->size());
        Edit.show();
        Edit.moveCursor(QTextCursor::End);
        App().Settle();
        Edit.MatchViewport();
        App().Settle();
        if (!Edit.SameViewport())
            qFatal("the QTextEdit's viewport is not the editor's");
    }
};

void CompareBody(int Body)
{
    const std::string What = std::string(BodyNames[Body]) + ": key press until repainted";
    const std::string Baseline = "QTextEdit";
    {
        TShownEditor Stored(mdStored, Bodies[Body], 0);
        TShownPlain Plain(Stored, 800);
        BenchRounds::PrintVerdict(
            What + ", stored when typing pauses",
            BenchRounds::Alternate([&] { return Stored.TypeKeysAndPause(); }, [&] { return TypeKeys(Plain.Edit); }),
            Baseline, Goal);
        // What runs once the typing pauses: the body written as RTF and
        // stored in the entry's body file.
        const BenchRounds::TTimes Store = BenchRounds::Repeat([&] {
            TypeKeys(*Stored.Frame->Editor);
            return BenchRounds::Milliseconds([] { StorePendingBody(); });
        });
        std::printf("%s: store when typing pauses: %s\n", BodyNames[Body], BenchRounds::Times(Store).c_str());
    }
    TShownEditor EveryKey(mdEveryKey, Bodies[Body], 0);
    TShownPlain Plain(EveryKey, 800);
    BenchRounds::PrintRatio(What + ", stored on every key",
                            BenchRounds::Alternate([&] { return TypeKeys(*EveryKey.Frame->Editor); },
                                                   [&] { return TypeKeys(Plain.Edit); }, 5),
                            Baseline);
}

}  // namespace

int main(int argc, char **argv)
{
    BenchRounds::StartDisplay();
    // The frame keeps its dialog settings; not in the user's own.
    QTemporaryDir Dir;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(Dir.path()));
    BenchRounds::TPaintClock App(argc, argv);
    DataDir = Dir.path() + QLatin1Char('/');
    Bodies[bdFormatted100K] = SampleBody(100, true);
    Bodies[bdFormatted1M] = SampleBody(1024, true);
    Bodies[bdPlain1M] = SampleBody(1024, false);
    for (const int Body : {bdFormatted100K, bdFormatted1M, bdPlain1M})
        CompareBody(Body);
    return 0;
}
