/*
 * Builds the main window's list views on list models that hold the selected index and the
 * selection model. TCustomListBox sets up the view, keeps every row ItemHeight() high through
 * TListBoxDelegate, and turns mouse and key events into the owner's callbacks. TListBox and
 * TEntryListBox each cast the model back to its concrete type and repaint after every change of
 * rows. RowBackground picks a row's fill from its state.
 */
#include "app/main/ListBox.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>

#include <algorithm>

TCustomListBox::TCustomListBox(QWidget *Parent, TListModel *Model) : QListView(Parent), FModel(Model)
{
    // Made a child of the list, so Qt deletes the model with the list.
    FModel->setParent(this);
    setModel(FModel);
    QItemSelectionModel *Own = selectionModel();
    // The view then shares the model's selection. Qt does not delete a replaced selection model,
    // so the view's own one is deleted here.
    setSelectionModel(FModel->Selection());
    delete Own;
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Every row is ItemHeight() high, as the delegate's sizeHint reports.
    setUniformItemSizes(true);
    setMouseTracking(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setItemDelegate(new TListBoxDelegate(this));
    // Applies the initial colour to the palette's Base.
    SetColor(FColor);
}

void TCustomListBox::SetItemIndex(int Index)
{
    FModel->SetItemIndex(Index);
    // A hidden list lays its rows out when it is shown and scrolls to its
    // current row then.
    if (ItemIndex() >= 0 && isVisible())
        scrollTo(FModel->index(ItemIndex()));
    Invalidate();
}

int TCustomListBox::ItemAt(int X, int Y) const
{
    const QModelIndex Index = indexAt(QPoint(X, Y));
    return Index.isValid() ? Index.row() : -1;
}

QRect TCustomListBox::ItemRect(int Index) const
{
    return Index >= 0 && Index < FModel->rowCount() ? visualRect(FModel->index(Index)) : QRect();
}

void TCustomListBox::SetItemHeight(int Value)
{
    // A zero or negative height gives 1-pixel rows. An unchanged height skips the relayout.
    Value = std::max(1, Value);
    if (Value == FItemHeight)
        return;
    FItemHeight = Value;
    // The uniform row size is measured once per layout of the items.
    setUniformItemSizes(false);
    setUniformItemSizes(true);
    // Lays the rows out now so that their rectangles match the new height before the repaint.
    doItemsLayout();
    Invalidate();
}

void TCustomListBox::SetColor(TColor Value)
{
    FColor = Value;
    QPalette Palette = palette();
    Palette.setColor(QPalette::Base, ColorToQColor(Value));
    setPalette(Palette);
    Invalidate();
}

void TCustomListBox::Invalidate()
{
    viewport()->update();
}

void TCustomListBox::mousePressEvent(QMouseEvent *Event)
{
    // The position is relative to the viewport, as ItemAt and ItemRect expect.
    const QPoint Pos = Event->position().toPoint();
    // Only the left button moves the selection; the others are reported, and
    // the owner decides what they do.
    if (Event->button() != Qt::LeftButton) {
        // Accepting the event keeps it from reaching the parent widget.
        Event->accept();
        if (OnMouseDown)
            OnMouseDown(this, Event->button(), Event->modifiers(), Pos.x(), Pos.y());
        return;
    }
    // A press below the last row keeps the selection.
    if (ItemAt(Pos.x(), Pos.y()) >= 0)
        QListView::mousePressEvent(Event);
    else
        Event->accept();
    // For a left press, the callback runs after the base class has moved the selection, so the
    // owner sees the new ItemIndex().
    if (OnMouseDown)
        OnMouseDown(this, Event->button(), Event->modifiers(), Pos.x(), Pos.y());
}

void TCustomListBox::mouseMoveEvent(QMouseEvent *Event)
{
    const QPoint Pos = Event->position().toPoint();
    // Drag selection runs only while the left button alone is held and over a row; a drag below
    // the rows leaves the selection alone.
    if (Event->buttons() == Qt::LeftButton && ItemAt(Pos.x(), Pos.y()) >= 0)
        QListView::mouseMoveEvent(Event);
    if (OnMouseMove)
        OnMouseMove(this, Event->modifiers(), Pos.x(), Pos.y());
}

void TCustomListBox::mouseReleaseEvent(QMouseEvent *Event)
{
    const QPoint Pos = Event->position().toPoint();
    if (Event->button() == Qt::LeftButton)
        QListView::mouseReleaseEvent(Event);
    else
        Event->accept();
    if (OnMouseUp)
        OnMouseUp(this, Event->button(), Event->modifiers(), Pos.x(), Pos.y());
}

void TCustomListBox::mouseDoubleClickEvent(QMouseEvent *Event)
{
    // The second press of a double click presses like the first.
    mousePressEvent(Event);
}

void TCustomListBox::leaveEvent(QEvent *Event)
{
    QListView::leaveEvent(Event);
    if (OnMouseLeave)
        OnMouseLeave(this);
}

void TCustomListBox::keyPressEvent(QKeyEvent *Event)
{
    // OnClick fires only when the key press actually moved the selection.
    const int Before = ItemIndex();
    QListView::keyPressEvent(Event);
    Invalidate();
    if (ItemIndex() != Before && OnClick)
        OnClick(this);
}

void TCustomListBox::keyReleaseEvent(QKeyEvent *Event)
{
    QListView::keyReleaseEvent(Event);
    Invalidate();
}

void TCustomListBox::resizeEvent(QResizeEvent *Event)
{
    QListView::resizeEvent(Event);
    Invalidate();
}

TListBox::TListBox(QWidget *Parent, TRowListModel *Model)
    : TCustomListBox(Parent, Model ? Model : new TRowListModel), FRows(static_cast<TRowListModel *>(this->model()))
{
}

void TListBox::SetRows(const TStringList &Rows)
{
    FRows->SetRows(Rows);
    Invalidate();
}

void TListBox::DeleteRow(int Index)
{
    FRows->DeleteRow(Index);
    Invalidate();
}

TEntryListBox::TEntryListBox(QWidget *Parent)
    : TCustomListBox(Parent, new TEntryListModel), FEntries(static_cast<TEntryListModel *>(model()))
{
}

void TEntryListBox::SetEntries(TEntryRows Entries)
{
    FEntries->SetEntries(std::move(Entries));
    Invalidate();
}

void TEntryListBox::DeleteRow(int Index)
{
    FEntries->DeleteRow(Index);
    Invalidate();
}

TListBoxDelegate::TListBoxDelegate(TCustomListBox *List) : QStyledItemDelegate(List), FList(List)
{
}

QSize TListBoxDelegate::sizeHint(const QStyleOptionViewItem &Option, const QModelIndex &) const
{
    // The width follows the view and the height comes from the list, which keeps the rows uniform.
    return QSize(Option.rect.width(), FList->ItemHeight());
}

QColor RowBackground(bool Current, bool Selected, bool Focused, const QColor &ListColor)
{
    // The current row is checked first, so it wins over the selected look.
    if (Current)
        return ColorToQColor(Focused ? 0xFFE8CD : 0xD9D9D9);
    if (Selected)
        return ColorToQColor(Focused ? 0xFFF3E5 : 0xEEEEEE);
    return ListColor;
}
