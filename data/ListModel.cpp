/*
 * Gives a flat list model one current row, held as the current index of a selection model the
 * model creates and parents. ItemIndex and SetItemIndex convert between that index and row
 * numbers.
 */
#include "data/ListModel.h"

TListModel::TListModel(QObject *Parent) : QAbstractListModel(Parent), FSelection(new QItemSelectionModel(this, this))
{
}

int TListModel::ItemIndex() const
{
    const QModelIndex Current = FSelection->currentIndex();
    return Current.isValid() && Current.row() < RowCount() ? Current.row() : -1;
}

void TListModel::SetItemIndex(int Index)
{
    if (Index < 0 || Index >= RowCount())
        FSelection->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
    else
        FSelection->setCurrentIndex(index(Index), QItemSelectionModel::ClearAndSelect);
}

int TListModel::rowCount(const QModelIndex &Parent) const
{
    return Parent.isValid() ? 0 : RowCount();
}
