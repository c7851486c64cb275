#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <QTimer>

// The read-only memo of the text preview. A long text is filled in piece
// by piece while the window goes on handling its events, so the first lines
// show at once and the window never waits for the whole text; lines longer
// than LineWidth characters are broken for display, since laying out one
// very long line cannot be split up.
class TTextPreviewMemo : public QPlainTextEdit {
    Q_OBJECT

public:
    static constexpr int LineWidth = 1024;
    // Characters filled in before the window gets its events again.
    static constexpr qsizetype PieceChars = 16 * 1024;
    // How long one turn of filling in goes on at most, in milliseconds.
    static constexpr int TurnMs = 25;

    explicit TTextPreviewMemo(QWidget *Parent = nullptr);

    // Shows Text in place of what was shown: its first piece at once, the
    // rest in later turns.
    void SetText(const QString &Text);
    // True while pieces of the text are still to come.
    bool Loading() const { return FFilled < FText.size(); }

private:
    void AppendPiece();
    void FillTurn();

    QString FText;
    qsizetype FFilled = 0;
    QTimer FFiller;
};
