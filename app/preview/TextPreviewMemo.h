#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <QTimer>

#include <memory>

// The read-only memo of the text preview. A larger file is read in the
// background and filled in piece by piece while the window goes on handling
// its events, so the first lines show soon and the window never waits for
// the whole text; lines longer than LineWidth characters are broken for
// display, since laying out one very long line cannot be split up. The
// window never waits for a read: one that is no longer wanted (a newer
// load, the memo gone) is told to stop and left to end on its own, however
// long its file takes to answer, and what it read is dropped.
class TTextPreviewMemo : public QPlainTextEdit {
    Q_OBJECT

public:
    static constexpr int LineWidth = 1024;
    // Files up to this size are read at once.
    static constexpr qint64 ReadAtOnceBytes = 256 * 1024;
    // Characters filled in before the window gets its events again.
    static constexpr qsizetype PieceChars = 4 * 1024;
    // How long one turn of filling in goes on at most, in milliseconds.
    static constexpr int TurnMs = 15;

    explicit TTextPreviewMemo(QWidget *Parent = nullptr);
    // Lets go of a background read without waiting for it.
    ~TTextPreviewMemo() override;

    // Shows the text of FileName in place of what was shown; EInOutError
    // when it cannot be opened. A file that fails later while it is read in
    // the background shows why in place of its text. A read still under way
    // for an earlier load is let go.
    void LoadFile(const QString &FileName);
    // Shows Text in place of what was shown: its first piece at once, the
    // rest in later turns.
    void SetText(const QString &Text);
    // True while the text is still being read or filled in.
    bool Loading() const { return FReading || FFilled < FText.size(); }

private:
    struct TBackgroundRead;

    // Tells the background read, if any, to stop and lets go of it: the
    // read looks at its flag after each piece and its end is dropped.
    void StopReading();
    // The background read of load Load ended with Text (its text with the
    // long lines broken, or why it failed).
    void ReadEnded(int Load, const QString &Text);
    // Text has its long lines broken already.
    void ShowBroken(const QString &Text);
    void AppendPiece();
    void FillTurn();

    QString FText;
    qsizetype FFilled = 0;
    QTimer FFiller;
    bool FReading = false;
    std::shared_ptr<TBackgroundRead> FRead;
    // Counts the loads, so that the end of a background read that a later
    // load has overtaken is dropped.
    int FLoad = 0;
};
