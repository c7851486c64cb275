/*
 * Adds to the row-list model a count role, answered per row from the bound list's per-theme
 * counts; row 0 and themes counted zero give no value.
 */
#include "data/ThemeNamesModel.h"

#include "data/ThemeItems.h"

TThemeNamesModel::TThemeNamesModel(QObject *Parent) : TRowListModel(Parent)
{
}

QVariant TThemeNamesModel::data(const QModelIndex &Index, int Role) const
{
    if (Role != CountRole)
        return TRowListModel::data(Index, Role);
    if (!checkIndex(Index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) || Index.row() == 0 ||
        !FItems)
        return QVariant();
    const int Count = FItems->ThemeCount(Rows().Strings(Index.row()));
    return Count > 0 ? QVariant(Count) : QVariant();
}
