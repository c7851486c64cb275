#pragma once

#include "platform/core/Classes.h"

#include <QList>
#include <QPointF>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

#include <functional>
#include <optional>
#include <vector>

class QMimeData;
class QTextDocument;

// The rich-text editor of the entry bodies: a QTextEdit that speaks RTF
// through the RTF layer and answers the questions the organiser asks a
// Windows rich edit control. Lines are the document's paragraphs (table
// cells included), counted from 0; character positions count from 0 with
// one position per paragraph end. A long table goes in as pieces with a
// hidden paragraph between them (RtfTableSeams): that paragraph is no line,
// and the caret does not stop there, so that the pieces are one table to
// the user.
class TRichEdit : public QTextEdit, public TObject {
    Q_OBJECT

public:
    // How long the editing must pause before the items of long numbered
    // lists that an edit moved show their numbers again (ms).
    static constexpr int RenumberDelay = 250;

    explicit TRichEdit(QWidget *Parent = nullptr);

    // The whole content as RTF text.
    QString Text() const;
    // Whether part of the loaded text waits to be inserted: a long table
    // goes in piece by piece while the editor is idle, after the first
    // screen. Edits before the rest go in meanwhile, where the caret is,
    // but undo does not reach them (each step of the rest clears the undo
    // history); the rest is all inserted before an edit that reaches it
    // and before Text().
    bool Loading() const;
    // Inserts what still waits, so that the whole text is there: in steps,
    // the window painted between them; input waits until it is done.
    void FinishLoading();
    // Loads RTF text (other text as plain text). Raises no OnChange, clears
    // Modified and the undo history, so undo never reaches back into text
    // that was loaded before. Text that the RTF layer cannot read at all is
    // shown as it is, as plain text, so nothing of it is lost.
    void SetText(const QString &Value);
    // Replaces the content with Source's as one step that undo takes back;
    // OnChange follows as for any edit. Source's pictures may be renamed.
    void ReplaceContent(QTextDocument &Source);

    // The selection as plain text; setting replaces the selection (or
    // inserts at the caret) with plain text in the caret's format.
    QString SelText() const;
    void SetSelText(const QString &Value);
    // Replaces the Length characters at each of Positions (ascending, none
    // overlapping the next, in the whole text: see FinishLoading) by Value,
    // each as the selection would be, in one step that undo takes back;
    // OnChange follows once.
    void ReplaceAll(const std::vector<int> &Positions, int Length, const QString &Value);
    int SelStart() const;
    int SelLength() const;
    // Selects Length characters from Start (the caret at the end); both
    // are kept inside the text.
    void SetSel(int Start, int Length);

    bool Modified() const;
    void SetModified(bool Value);

    int LineCount() const;
    // The line holding character Pos (the last line for positions past
    // the end; the line after it for a position in the hidden paragraph
    // between two pieces of a table, which only a selection reaches).
    int LineFromChar(int Pos) const;
    // The position of the first character of Line; -1 for no such line.
    int LineIndex(int Line) const;
    QString LineText(int Line) const;
    int LineLength(int Line) const;

    bool WordWrap() const;
    // Wrapping shows only the vertical scroll bar, no wrapping both.
    void SetWordWrap(bool Value);

    bool CanUndo() const;
    bool CanRedo() const;

    // Replaces the selection with the clipboard's plain text; nothing
    // happens when the clipboard holds no text or the editor is read-only.
    // paste() takes the clipboard's best format instead: RTF, HTML, a
    // picture, plain text.
    void PastePlainText();

    // Raised after every change of the content or of its formatting.
    TNotifyEvent OnChange;
    // Raised when the caret or the selection moves, and once the rest of a
    // loaded text has gone in, which changes the lines.
    TNotifyEvent OnSelectionChange;
    // Asked whether a drag whose source is Source may be dropped here; a
    // drop it accepts goes to OnDragDrop instead of being inserted as text.
    std::function<bool(QObject *Source)> OnDragOver;
    std::function<void(QObject *Source)> OnDragDrop;

protected:
    void keyPressEvent(QKeyEvent *Event) override;
    void inputMethodEvent(QInputMethodEvent *Event) override;
    void mousePressEvent(QMouseEvent *Event) override;
    void mouseMoveEvent(QMouseEvent *Event) override;
    void mouseReleaseEvent(QMouseEvent *Event) override;
    void mouseDoubleClickEvent(QMouseEvent *Event) override;
    // Copies and drags carry the selection also as RTF, pictures included.
    QMimeData *createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData *Source) const override;
    void insertFromMimeData(const QMimeData *Source) override;
    void dragEnterEvent(QDragEnterEvent *Event) override;
    void dragMoveEvent(QDragMoveEvent *Event) override;
    void dropEvent(QDropEvent *Event) override;

private:
    bool AcceptsOwnDrop(QDropEvent *Event) const;
    // Inserts Source's best format in place of the selection.
    void InsertMimeData(const QMimeData *Source);
    // What a paste or drop put in (FPastedStart to FPastedEnd) may begin or
    // end with a table right beside another (RtfTableSeams::Join).
    void JoinPasted();
    void InsertDocument(QTextCursor &Cursor, QTextDocument &Source);
    void InsertPicture(const QImage &Image);
    void RaiseChange();
    void RaiseSelectionChange();
    // Long numbered lists are read in pieces (RtfLists): an edit that
    // touches one has its items renumbered once the typing pauses, joined
    // to the edit's undo step where Qt allows it (typing is not an edit
    // block, so there it is a step of its own); never while redo steps
    // wait, which it would throw away.
    void ContentsChanged(int Position, int Added);
    void RenumberLists();

    // Page Up and Page Down, with and without Shift, as Qt moves them but
    // with an end also in a selection of cells; returns whether Event was
    // one of them.
    bool MovePage(QKeyEvent *Event);
    // Ctrl+Backspace and Ctrl+Delete with nothing selected: Qt takes the
    // word from the caret as a selection, which it widens where the word
    // reaches into a table (to the whole table, or a piece of a long one,
    // out of view) or into another cell (to whole cells). Where it would,
    // the key takes the word's part in the caret's paragraph or cell, and
    // nothing beyond; returns whether it did.
    bool RemoveWordInParagraph(QKeyEvent *Event);

    // Inserts waiting content of the loaded text (all of it, or one step),
    // raising no change.
    void InsertPending(bool All) const;
    // Before an edit at the caret: the rest of the loaded text goes in
    // first where the edit reaches the place it is to go.
    void FinishLoadingAtCaret();

    // How the caret moved, which says where it goes when it came to rest
    // in the hidden paragraph between two pieces of a table: on the way it
    // came from From, up or down from Before (whose column a move by a page
    // through that paragraph keeps too), or to the row beside which Point
    // (in the document) was clicked; so does a click beside a row of any
    // table, which Qt takes to the paragraph after the table. A selection
    // Qt ends in a seam as it ends one that leaves a table; one that a key
    // or the mouse (Before given) takes from a piece across a seam stops at
    // the seam, so that Delete or a key typed over it takes no rows.
    struct TCaretMove {
        enum { Along, Across, Click } Kind = Along;
        int From = 0;
        QTextCursor Before;
        QPointF Point;
    };
    TCaretMove ClickAt(QPointF Point) const;
    // Runs Qt's handling of an input event, then keeps the caret off the
    // hidden paragraphs.
    void HandleInput(const std::function<void()> &Handle, const TCaretMove &Move);
    // Whether it moved the caret.
    bool KeepCaretOffSeams(const TCaretMove &Move);
    void CaretMoved();
    // The block numbers of the hidden paragraphs (RtfTableSeams::Seams),
    // found again after a change.
    const QList<int> &Seams() const;

    mutable bool FLoading = false;
    bool FRenumbering = false;
    int FHandlingInput = 0;
    int FCaret = 0;  // where the caret was after its last move
    std::optional<TCaretMove> FDrop;  // while text is dropped
    QTextCursor FPastedStart, FPastedEnd;  // until JoinPasted
    mutable QList<int> FSeams;
    mutable int FSeamsBlockCount = -1;  // of the document FSeams were found in; -1 after a change
    QTimer FRenumberTimer;
    QTimer FPendingTimer;
};
