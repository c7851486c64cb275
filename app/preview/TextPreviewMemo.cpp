#include "app/preview/TextPreviewMemo.h"

#include "app/preview/PreviewTextRead.h"
#include "app/preview/TextLines.h"
#include "platform/core/Exceptions.h"
#include "platform/core/TextFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTextCursor>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

// What the memo and the thread that reads for it share. The thread holds
// its share until it ends, so a read that outlives its memo still finds
// everything it touches; the memo is told of the end only while it wants
// the read. The lock is held just to look at Memo or change it, never
// while reading.
struct TTextPreviewMemo::TBackgroundRead {
    std::atomic_bool Cancelled = false;
    std::mutex Lock;
    TTextPreviewMemo *Memo = nullptr;
};

TTextPreviewMemo::TTextPreviewMemo(QWidget *Parent) : QPlainTextEdit(Parent)
{
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setUndoRedoEnabled(false);
    FFiller.setInterval(0);
    connect(&FFiller, &QTimer::timeout, this, &TTextPreviewMemo::FillTurn);
}

TTextPreviewMemo::~TTextPreviewMemo()
{
    StopReading();
}

void TTextPreviewMemo::LoadFile(const QString &FileName)
{
    StopReading();
    ++FLoad;
    QFile File(FileName);
    if (File.size() <= ReadAtOnceBytes) {
        SetText(ReadTextFile(FileName));
        return;
    }
    if (!File.open(QIODevice::ReadOnly))
        throw EInOutError(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2")
                              .arg(QDir::toNativeSeparators(FileName), File.errorString()));
    File.close();
    ShowBroken(QString());
    FReading = true;
    auto Read = std::make_shared<TBackgroundRead>();
    Read->Memo = this;
    FRead = Read;
    // A thread of its own that nothing ever joins: a read that hangs on a
    // dead share keeps no one waiting, not even the program's end.
    std::thread([Read, FileName, Load = FLoad] {
        std::optional<QString> Text;
        try {
            Text = ReadPreviewText(FileName, LineWidth, Read->Cancelled);
        } catch (...) {
            Text = CurrentExceptionMessage();
        }
        const std::lock_guard Guard(Read->Lock);
        if (Text && Read->Memo)
            QMetaObject::invokeMethod(
                Read->Memo, [Memo = Read->Memo, Load, Text = std::move(*Text)] { Memo->ReadEnded(Load, Text); },
                Qt::QueuedConnection);
    }).detach();
}

void TTextPreviewMemo::StopReading()
{
    FReading = false;
    if (!FRead)
        return;
    FRead->Cancelled = true;
    {
        const std::lock_guard Guard(FRead->Lock);
        FRead->Memo = nullptr;
    }
    FRead.reset();
}

void TTextPreviewMemo::ReadEnded(int Load, const QString &Text)
{
    if (Load != FLoad)
        return;
    StopReading();
    ShowBroken(Text);
}

void TTextPreviewMemo::SetText(const QString &Text)
{
    StopReading();
    ++FLoad;
    ShowBroken(BreakLongTextLines(Text, LineWidth));
}

void TTextPreviewMemo::ShowBroken(const QString &Text)
{
    FFiller.stop();
    FText = Text;
    FFilled = 0;
    clear();
    AppendPiece();
    // The first piece went in at the caret, which moved along with it.
    moveCursor(QTextCursor::Start);
    if (FFilled < FText.size())
        FFiller.start();
}

void TTextPreviewMemo::AppendPiece()
{
    const qsizetype End = PieceEnd(FText, FFilled, PieceChars);
    // A cursor of its own: the user's caret and the view stay where they are.
    QTextCursor Tail(document());
    Tail.movePosition(QTextCursor::End);
    Tail.insertText(FText.mid(FFilled, End - FFilled));
    FFilled = End;
    if (FFilled >= FText.size()) {
        FFiller.stop();
        FText.clear();
        FFilled = 0;
    }
}

void TTextPreviewMemo::FillTurn()
{
    QElapsedTimer Turn;
    Turn.start();
    while (FFilled < FText.size() && Turn.elapsed() < TurnMs)
        AppendPiece();
}
