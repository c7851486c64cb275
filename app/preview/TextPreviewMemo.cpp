#include "app/preview/TextPreviewMemo.h"

#include "app/preview/PreviewTextRead.h"
#include "app/preview/TextLines.h"
#include "platform/core/Exceptions.h"
#include "platform/core/TextFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTextCursor>

#include <memory>
#include <optional>

namespace {

struct TReadResult {
    std::optional<QString> Text;
    QString Error;
};

}  // namespace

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
    auto Result = std::make_shared<TReadResult>();
    auto Cancelled = std::make_shared<std::atomic_bool>(false);
    FCancelled = Cancelled;
    FReader.reset(QThread::create([FileName, Result, Cancelled] {
        try {
            Result->Text = ReadPreviewText(FileName, LineWidth, *Cancelled);
        } catch (...) {
            Result->Error = CurrentExceptionMessage();
        }
    }));
    connect(FReader.get(), &QThread::finished, this, [this, Result, Load = FLoad] {
        if (Load != FLoad)
            return;
        StopReading();
        ShowBroken(Result->Error.isEmpty() ? Result->Text.value_or(QString()) : Result->Error);
    });
    FReader->start();
}

void TTextPreviewMemo::StopReading()
{
    FReading = false;
    if (!FReader)
        return;
    *FCancelled = true;
    FReader->wait();
    FReader.reset();
    FCancelled.reset();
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
