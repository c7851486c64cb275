#include "app/preview/TextPreviewMemo.h"

#include "app/preview/TextLines.h"

#include <QElapsedTimer>
#include <QTextCursor>

TTextPreviewMemo::TTextPreviewMemo(QWidget *Parent) : QPlainTextEdit(Parent)
{
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setUndoRedoEnabled(false);
    FFiller.setInterval(0);
    connect(&FFiller, &QTimer::timeout, this, &TTextPreviewMemo::FillTurn);
}

void TTextPreviewMemo::SetText(const QString &Text)
{
    FFiller.stop();
    FText = BreakLongTextLines(Text, LineWidth);
    FFilled = 0;
    clear();
    AppendPiece();
    // The first piece went in at the caret, which moved along with it.
    moveCursor(QTextCursor::Start);
    if (Loading())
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
    if (!Loading()) {
        FFiller.stop();
        FText.clear();
        FFilled = 0;
    }
}

void TTextPreviewMemo::FillTurn()
{
    QElapsedTimer Turn;
    Turn.start();
    while (Loading() && Turn.elapsed() < TurnMs)
        AppendPiece();
}
