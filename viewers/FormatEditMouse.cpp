/*
 * Turns mouse events into model calls. A press picks one mode from the gutter, Shift, an existing
 * stream selection, a double-click or Alt, and records it in the flags. DragTo serves both moves
 * with the button held and the auto-scroll timer's ticks. The release ends a drag of the selection
 * by moving or copying it.
 */
#include "viewers/FormatEdit.h"

#include "viewers/FormatUtils.h"

#include <QGuiApplication>
#include <QMouseEvent>

#include <algorithm>

// The mouse of the text control: placing the caret, selecting as a stream
// or with Alt as a block, Shift extending, a double-click selecting a word,
// dragging a stream selection to move it or with Ctrl to copy it, toggling
// user marks in the gutter. While the button is held at or beyond an edge a
// timer scrolls on.

void TFormatEdit::mouseDoubleClickEvent(QMouseEvent *Event)
{
    // mousePressEvent then selects the word under the pointer and clears this flag.
    FDoubleClicked = true;
    mousePressEvent(Event);
}

void TFormatEdit::mousePressEvent(QMouseEvent *Event)
{
    FLeftButtonDown = Event->button() == Qt::LeftButton;
    if (!FLeftButtonDown)
        return;
    setFocus(Qt::MouseFocusReason);
    const QPoint Pixel = Event->position().toPoint();
    FLastMouse = Pixel;
    // A gutter press only toggles the line's user mark; clearing both flags keeps later moves from
    // selecting.
    if (Pixel.x() < FLeftFrame) {
        if (FCanMark)
            FModel->ToggleUserMark(MouseToPoint(Pixel).y());
        FLeftButtonDown = false;
        FDoubleClicked = false;
        return;
    }
    FDraggingSelection = false;
    const TEditSelection &Sel = FModel->Selection();
    if (Sel.Selected() && !Sel.Block) {
        // Shift extends the stream selection from its start, with the end clamped to the line's
        // length; the button counts as released, so later moves do not reselect.
        if (Event->modifiers() & Qt::ShiftModifier) {
            const QPoint P = MouseToPoint(Pixel);
            FModel->SetCaret(P);
            const QPoint End(std::min(P.x(), int(FModel->TextLine(P.y()).size())), P.y());
            FModel->SetSelection(Sel.FromPoint, End, false);
            FLeftButtonDown = false;
            return;
        }
        // A press inside the stream selection starts dragging it; the release then moves or copies
        // it.
        if (!FDoubleClicked && Sel.StreamContains(MouseToCell(Pixel))) {
            FDraggingSelection = true;
            return;
        }
    }
    if (FDoubleClicked) {
        FDoubleClicked = false;
        FLeftButtonDown = false;
        const QPoint P = MouseToPoint(Pixel);
        int S = 0;
        int E = 0;
        GetWordBounds(FModel->TextLine(P.y()), P.x(), S, E);
        FModel->SetCaret(P);
        if (S != E) {
            FModel->SetCaret(QPoint(E, P.y()));
            FModel->SetSelection(QPoint(S, P.y()), QPoint(E, P.y()), false);
        } else {
            FModel->SetSelection(P, P, false);
        }
        return;
    }
    const QPoint P = MouseToPoint(Pixel);
    FModel->SetCaret(P);
    FModel->SetSelection(P, P, false);
    FAltBlockSelect = Event->modifiers() & Qt::AltModifier;
    // A stream anchor is clamped to the line, e.g. a click at column 30 on a 12-character line
    // anchors at 12; a block anchor keeps the clicked column.
    FSelAnchor = FAltBlockSelect ? P : QPoint(std::min(P.x(), int(FModel->TextLine(P.y()).size())), P.y());
    FSelEnd = FSelAnchor;
}

void TFormatEdit::mouseMoveEvent(QMouseEvent *Event)
{
    const QPoint Pixel = Event->position().toPoint();
    FLastMouse = Pixel;
    if (!FLeftButtonDown) {
        // An arrow marks the gutter and a stream selection that can be dragged.
        const bool Arrow = Pixel.x() < FLeftFrame || FModel->Selection().StreamContains(MouseToCell(Pixel));
        const Qt::CursorShape Shape = Arrow ? Qt::ArrowCursor : Qt::IBeamCursor;
        if (viewport()->cursor().shape() != Shape)
            viewport()->setCursor(Shape);
        return;
    }
    DragTo(Pixel);
}

void TFormatEdit::DragTo(QPoint Pixel)
{
    QPoint C = MouseToPoint(Pixel);
    const int Left = FModel->LeftIndex();
    const int Top = FModel->TopIndex();
    bool AtEdge = false;
    // Left of the first visible column or right of the last one.
    const bool Beside = Pixel.x() < FLeftFrame || Pixel.x() >= FLeftFrame + FModel->ShowChars() * FCharWidth;
    // Past an edge the caret goes one step outside the view so that ScrollToCaret scrolls by one,
    // e.g. column 9 when LeftIndex is 10.
    if (C.x() < Left || Pixel.x() < FLeftFrame) {
        C.setX(Left - 1);
        AtEdge = true;
    } else if (C.x() > Left + FModel->ShowChars() - 1 || Beside) {
        C.setX(Left + FModel->ShowChars());
        AtEdge = true;
    }
    if (Pixel.y() < 0 || (C.y() <= Top && Top > 0)) {
        C.setY(std::max(0, Top - 1));
        AtEdge = true;
    } else if (Pixel.y() >= FModel->ShowItems() * FItemHeight
               || C.y() >= Top + FModel->ShowItems() - 1) {
        C.setY(std::min(Top + FModel->ShowItems(), FLines->Count() - 1));
        AtEdge = true;
    }
    C.setX(std::clamp(C.x(), 0, FModel->CharCount()));
    FModel->SetCaret(C);
    FModel->ScrollToCaret();
    // A dragged selection stays put; otherwise the selection is reset only when its end has moved.
    if (!FDraggingSelection) {
        const QPoint End =
            FAltBlockSelect ? C : QPoint(std::min(C.x(), int(FModel->TextLine(C.y()).size())), C.y());
        if (End != FSelEnd) {
            FSelEnd = End;
            FModel->SetSelection(FSelAnchor, FSelEnd, FAltBlockSelect);
        }
    }
    ViewChanged();
    // Scrolling repeats only in the top or bottom row or beyond them, or beside the columns; e.g.
    // with 16-pixel rows and 20 rows shown, any y from 16 to 304 stops it.
    const bool AboveOrBelow = Pixel.y() != std::clamp(Pixel.y(), FItemHeight, (FModel->ShowItems() - 1) * FItemHeight);
    if (AtEdge && (AboveOrBelow || Beside))
        FAutoScrollTimer.start();
    else
        FAutoScrollTimer.stop();
}

void TFormatEdit::AutoScroll()
{
    // Each tick repeats the last drag, scrolling one step further.
    if (!FLeftButtonDown) {
        FAutoScrollTimer.stop();
        return;
    }
    DragTo(FLastMouse);
}

void TFormatEdit::mouseReleaseEvent(QMouseEvent *Event)
{
    FAutoScrollTimer.stop();
    if (!FLeftButtonDown)
        return;
    FLeftButtonDown = false;
    if (FDraggingSelection) {
        FDraggingSelection = false;
        viewport()->setCursor(Qt::IBeamCursor);
        const QPoint P = MouseToPoint(Event->position().toPoint());
        // A release inside the selection drops it there rather than moving text onto itself.
        if (FModel->Selection().StreamContains(P)) {
            FModel->SetCaret(P);
            FModel->SetSelection(P, P, false);
        } else {
            const Qt::KeyboardModifiers M = Event->modifiers()
                                            & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
            // Ctrl alone copies; any other modifiers move.
            if (M == Qt::ControlModifier)
                FModel->CopySelText(P);
            else
                FModel->MoveSelText(P);
        }
    }
    FDraggingSelection = false;
}
