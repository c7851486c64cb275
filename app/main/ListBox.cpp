#include "app/main/ListBox.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>

#include <algorithm>

TListBox::TListBox(QWidget *Parent) : QListWidget(Parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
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
    FRows.Assign(Rows);
    clear();
    addItems(FRows.ToStringList());
    setCurrentRow(-1);
    Invalidate();
}

int TListBox::ItemIndex() const
{
    const int Row = currentRow();
    return Row >= 0 && Row < FRows.Count() ? Row : -1;
}

void TListBox::SetItemIndex(int Index)
{
    if (Index < 0 || Index >= FRows.Count())
        Index = -1;
    if (Index < 0) {
        setCurrentRow(-1);
        clearSelection();
    } else {
        setCurrentRow(Index, QItemSelectionModel::ClearAndSelect);
        scrollToItem(item(Index));
    }
    Invalidate();
}

int TListBox::ItemAt(int X, int Y) const
{
    const QModelIndex Index = indexAt(QPoint(X, Y));
    return Index.isValid() ? Index.row() : -1;
}

QRect TListBox::ItemRect(int Index) const
{
    const QListWidgetItem *Item = item(Index);
    return Item ? visualItemRect(Item) : QRect();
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
    // A press below the last row keeps the selection.
    if (ItemAt(Pos.x(), Pos.y()) >= 0)
        QListWidget::mousePressEvent(Event);
    else
        Event->accept();
    if (OnMouseDown)
        OnMouseDown(this, Event->button(), Event->modifiers(), Pos.x(), Pos.y());
}

void TListBox::mouseMoveEvent(QMouseEvent *Event)
{
    const QPoint Pos = Event->position().toPoint();
    if (Event->buttons() != Qt::NoButton && ItemAt(Pos.x(), Pos.y()) >= 0)
        QListWidget::mouseMoveEvent(Event);
    if (OnMouseMove)
        OnMouseMove(this, Event->modifiers(), Pos.x(), Pos.y());
}

void TListBox::mouseReleaseEvent(QMouseEvent *Event)
{
    QListWidget::mouseReleaseEvent(Event);
    const QPoint Pos = Event->position().toPoint();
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
    QListWidget::leaveEvent(Event);
    if (OnMouseLeave)
        OnMouseLeave(this);
}

void TListBox::keyPressEvent(QKeyEvent *Event)
{
    const int Before = ItemIndex();
    QListWidget::keyPressEvent(Event);
    Invalidate();
    if (ItemIndex() != Before && OnClick)
        OnClick(this);
}

void TListBox::keyReleaseEvent(QKeyEvent *Event)
{
    QListWidget::keyReleaseEvent(Event);
    Invalidate();
}

void TListBox::resizeEvent(QResizeEvent *Event)
{
    QListWidget::resizeEvent(Event);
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
