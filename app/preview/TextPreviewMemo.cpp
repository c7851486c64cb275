#include "app/preview/TextPreviewMemo.h"

#include "app/preview/TextLines.h"
#include "platform/core/Exceptions.h"
#include "platform/core/TextFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTextCursor>
#include <QThread>

#include <memory>

namespace {

struct TReadResult {
    QString Text;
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

void TTextPreviewMemo::LoadFile(const QString &FileName)
{
    ++FLoad;
    FReading = false;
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
    QThread *Reader = QThread::create([FileName, Result] {
        try {
            Result->Text = BreakLongTextLines(ReadTextFile(FileName), LineWidth);
        } catch (const Exception &Error) {
            Result->Error = Error.Message();
        } catch (const std::exception &Error) {
            Result->Error = QString::fromLocal8Bit(Error.what());
        }
    });
    connect(Reader, &QThread::finished, this, [this, Result, Load = FLoad] {
        if (Load != FLoad)
            return;
        FReading = false;
        ShowBroken(Result->Error.isEmpty() ? Result->Text : Result->Error);
    });
    connect(Reader, &QThread::finished, Reader, &QObject::deleteLater);
    Reader->start();
}

void TTextPreviewMemo::SetText(const QString &Text)
{
    ++FLoad;
    FReading = false;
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
