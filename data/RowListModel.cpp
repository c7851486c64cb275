#include "data/RowListModel.h"

TRowListModel::TRowListModel(QObject *Parent)
    : QAbstractListModel(Parent), FSelection(new QItemSelectionModel(this, this))
{
}

TObject *TRowListModel::Objects(int Index) const
{
    return Index >= 0 && Index < FRows.Count() ? FRows.Objects(Index) : nullptr;
}

void TRowListModel::SetRows(const TStringList &Rows)
{
    beginResetModel();
    FRows.Assign(Rows);
    endResetModel();
}

void TRowListModel::DeleteRow(int Index)
{
    if (Index < 0 || Index >= FRows.Count())
        return;
    const bool WasCurrent = ItemIndex() == Index;
    beginRemoveRows(QModelIndex(), Index, Index);
    FRows.Delete(Index);
    endRemoveRows();
    // The current index would move on to a neighbour of the removed row.
    if (WasCurrent)
        SetItemIndex(-1);
}

int TRowListModel::ItemIndex() const
{
    const QModelIndex Current = FSelection->currentIndex();
    return Current.isValid() && Current.row() < FRows.Count() ? Current.row() : -1;
}

void TRowListModel::SetItemIndex(int Index)
{
    if (Index < 0 || Index >= FRows.Count())
        FSelection->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
    else
        FSelection->setCurrentIndex(index(Index), QItemSelectionModel::ClearAndSelect);
}

int TRowListModel::rowCount(const QModelIndex &Parent) const
{
    return Parent.isValid() ? 0 : FRows.Count();
}

QVariant TRowListModel::data(const QModelIndex &Index, int Role) const
{
    if (!checkIndex(Index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    switch (Role) {
    case Qt::DisplayRole:
        return FRows.Strings(Index.row());
    case ObjectRole:
        return QVariant::fromValue(reinterpret_cast<quintptr>(FRows.Objects(Index.row())));
    default:
        return QVariant();
    }
}
