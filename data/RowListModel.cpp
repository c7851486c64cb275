/*
 * Backs the list model with its own TStringList and brackets SetRows in a full model reset.
 * DeleteRow passes the actual removal to TListModel::RemoveRow as a callback.
 */
#include "data/RowListModel.h"

TRowListModel::TRowListModel(QObject *Parent) : TListModel(Parent)
{
}

TObject *TRowListModel::Objects(int Index) const
{
    // Any index outside the rows gives null instead of reaching FRows.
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
    RemoveRow(Index, [this, Index] { FRows.Delete(Index); });
}

QVariant TRowListModel::data(const QModelIndex &Index, int Role) const
{
    // Invalid indexes and indexes with a parent give an empty variant.
    if (!checkIndex(Index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    switch (Role) {
    case Qt::DisplayRole:
        return FRows.Strings(Index.row());
    case ObjectRole:
        // The object pointer is carried as an integer, since a QVariant cannot hold a TObject
        // pointer directly.
        return QVariant::fromValue(reinterpret_cast<quintptr>(FRows.Objects(Index.row())));
    default:
        return QVariant();
    }
}
