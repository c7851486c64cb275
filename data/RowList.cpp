#include "data/RowList.h"

#include <algorithm>

TRowList::~TRowList() = default;

void TMemoryRowList::SetRows(const TStringList &Rows)
{
    FRows.Assign(Rows);
    FItemIndex = -1;
}

void TMemoryRowList::DeleteRow(int Index)
{
    if (Index < 0 || Index >= FRows.Count())
        return;
    FRows.Delete(Index);
    if (FItemIndex == Index)
        FItemIndex = -1;
    else if (FItemIndex > Index)
        --FItemIndex;
}

void TMemoryRowList::SetItemIndex(int Index)
{
    FItemIndex = (Index >= 0 && Index < FRows.Count()) ? Index : -1;
}

TEntryRowList::~TEntryRowList() = default;

TThemeItem *TEntryRowList::Entry(int Index) const
{
    return Index >= 0 && Index < Count() ? Entries()[static_cast<std::size_t>(Index)] : nullptr;
}

int TEntryRowList::IndexOf(const TThemeItem *Item) const
{
    const auto found = std::find(Entries().begin(), Entries().end(), Item);
    return found == Entries().end() ? -1 : static_cast<int>(found - Entries().begin());
}

void TMemoryEntryRowList::SetEntries(TEntryRows Entries)
{
    FEntries = std::move(Entries);
    FItemIndex = -1;
}

void TMemoryEntryRowList::DeleteRow(int Index)
{
    if (Index < 0 || Index >= Count())
        return;
    FEntries.erase(FEntries.begin() + Index);
    if (FItemIndex == Index)
        FItemIndex = -1;
    else if (FItemIndex > Index)
        --FItemIndex;
}

void TMemoryEntryRowList::SetItemIndex(int Index)
{
    FItemIndex = (Index >= 0 && Index < Count()) ? Index : -1;
}
