#include "app/main/ListBox.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>

#include <algorithm>

TListBox::TListBox(QWidget *Parent, TRowListModel *Model)
    : QListView(Parent), FModel(Model ? Model : new TRowListModel(this))
{
    FModel->setParent(this);
    setModel(FModel);
    QItemSelectionModel *Own = selectionModel();
    setSelectionModel(FModel->Selection());
    delete Own;
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    setMouseTracking(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setItemDelegate(new TListBoxDelegate(this));
    SetColor(FColor);
}

void TListBox::SetRows(const TStringList &Rows)
{
    FModel->SetRows(Rows);
    Invalidate();
}

void TListBox::DeleteRow(int Index)
{
    FModel->DeleteRow(Index);
    Invalidate();
}

void TListBox::SetItemIndex(int Index)
{
    FModel->SetItemIndex(Index);
    if (ItemIndex() >= 0)
        scrollTo(FModel->index(ItemIndex()));
    Invalidate();
}

int TListBox::ItemAt(int X, int Y) const
{
    const QModelIndex Index = indexAt(QPoint(X, Y));
    return Index.isValid() ? Index.row() : -1;
}

QRect TListBox::ItemRect(int Index) const
{
    return Index >= 0 && Index < Count() ? visualRect(FModel->index(Index)) : QRect();
}

void TListBox::SetItemHeight(int Value)
{
    Value = std::max(1, Value);
    if (Value == FItemHeight)
        return;
    FItemHeight = Value;
    // The uniform row size is measured once per layout of the items.
    setUniformItemSizes(false);
    setUniformItemSizes(true);
    doItemsLayout();
    Invalidate();
}

void TListBox::SetColor(TColor Value)
{
    FColor = Value;
    QPalette Palette = palette();
    Palette.setColor(QPalette::Base, ColorToQColor(Value));
    setPalette(Palette);
    Invalidate();
}

void TListBox::Invalidate()
{
    viewport()->update();
}

void TListBox::mousePressEvent(QMouseEvent *Event)
{
    const QPoint Pos = Event->position().toPoint();
    // Only the left button moves the selection; the others are reported, and
    // the owner decides what they do.
    if (Event->button() != Qt::LeftButton) {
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
    if (OnMouseDown)
        OnMouseDown(this, Event->button(), Event->modifiers(), Pos.x(), Pos.y());
}

void TListBox::mouseMoveEvent(QMouseEvent *Event)
{
    const QPoint Pos = Event->position().toPoint();
    if (Event->buttons() == Qt::LeftButton && ItemAt(Pos.x(), Pos.y()) >= 0)
        QListView::mouseMoveEvent(Event);
    if (OnMouseMove)
        OnMouseMove(this, Event->modifiers(), Pos.x(), Pos.y());
}

void TListBox::mouseReleaseEvent(QMouseEvent *Event)
{
    const QPoint Pos = Event->position().toPoint();
    if (Event->button() == Qt::LeftButton)
        QListView::mouseReleaseEvent(Event);
    else
        Event->accept();
    if (OnMouseUp)
        OnMouseUp(this, Event->button(), Event->modifiers(), Pos.x(), Pos.y());
}

void TListBox::mouseDoubleClickEvent(QMouseEvent *Event)
{
    // The second press of a double click presses like the first.
    mousePressEvent(Event);
}

void TListBox::leaveEvent(QEvent *Event)
{
    QListView::leaveEvent(Event);
    if (OnMouseLeave)
        OnMouseLeave(this);
}

void TListBox::keyPressEvent(QKeyEvent *Event)
{
    const int Before = ItemIndex();
    QListView::keyPressEvent(Event);
    Invalidate();
    if (ItemIndex() != Before && OnClick)
        OnClick(this);
}

void TListBox::keyReleaseEvent(QKeyEvent *Event)
{
    QListView::keyReleaseEvent(Event);
    Invalidate();
}

void TListBox::resizeEvent(QResizeEvent *Event)
{
    QListView::resizeEvent(Event);
    Invalidate();
}

TListBoxDelegate::TListBoxDelegate(TListBox *List) : QStyledItemDelegate(List), FList(List)
{
}

QSize TListBoxDelegate::sizeHint(const QStyleOptionViewItem &Option, const QModelIndex &) const
{
    return QSize(Option.rect.width(), FList->ItemHeight());
}

QColor RowBackground(bool Current, bool Selected, bool Focused, const QColor &ListColor)
{
    if (Current)
        return ColorToQColor(Focused ? 0xFFE8CD : 0xD9D9D9);
    if (Selected)
        return ColorToQColor(Focused ? 0xFFF3E5 : 0xEEEEEE);
    return ListColor;
}
