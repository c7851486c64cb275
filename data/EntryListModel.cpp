/*
 * Holds the entry list's rows as a list model. It hands a row's entry to callers that give one of
 * its own top-level indexes, and shows each entry's name when asked.
 */
#include "data/EntryListModel.h"

#include "data/ThemeItem.h"

TEntryListModel::TEntryListModel(QObject *Parent) : TListModel(Parent)
{
}

TThemeItem *TEntryListModel::EntryAt(const QModelIndex &Index) const
{
    // An index of another model, or a child index, gives none.
    return Index.model() == this && !Index.parent().isValid() ? Entry(Index.row()) : nullptr;
}

void TEntryListModel::SetEntries(TEntryRows Entries)
{
    // The reset around the swap makes attached views read every row again.
    beginResetModel();
    FEntries = std::move(Entries);
    endResetModel();
}

void TEntryListModel::DeleteRow(int Index)
{
    RemoveRow(Index, [this, Index] { FEntries.erase(FEntries.begin() + Index); });
}

QVariant TEntryListModel::data(const QModelIndex &Index, int Role) const
{
    if (!checkIndex(Index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    const TThemeItem *Item = Entry(Index.row());
    switch (Role) {
    case Qt::DisplayRole:
        return Item ? QVariant(Item->Name()) : QVariant();
    case EntryRole:
        // The pointer travels as an integer; a null entry gives 0.
        return QVariant::fromValue(reinterpret_cast<quintptr>(Item));
    default:
        return QVariant();
    }
}
