/*
 * Implements the in-memory row lists and the entry lookups shared by all entry row lists. Both
 * memory lists clear the selection when their rows are replaced and ignore a delete outside their
 * rows. After a delete, both move the selection through the same helper.
 */
#include "data/RowList.h"

#include <algorithm>

namespace {

// Index when it names one of Count rows, else -1 for none.
int RowOrNone(int Index, int Count)
{
    return Index >= 0 && Index < Count ? Index : -1;
}

// The selected row after row Deleted was removed: none when it was the one.
int SelectedAfterDelete(int Selected, int Deleted)
{
    if (Selected == Deleted)
        return -1;
    // For example, with selection 5, deleting row 2 gives 4, and deleting row 7 keeps 5; no
    // selection (-1) stays -1.
    return Selected > Deleted ? Selected - 1 : Selected;
}

}  // namespace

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
    FItemIndex = SelectedAfterDelete(FItemIndex, Index);
}

void TMemoryRowList::SetItemIndex(int Index)
{
    FItemIndex = RowOrNone(Index, FRows.Count());
}

TEntryRowList::~TEntryRowList() = default;

TThemeItem *TEntryRowList::Entry(int Index) const
{
    // The range check comes first, so the vector is never indexed out of bounds.
    return Index >= 0 && Index < Count() ? Entries()[static_cast<std::size_t>(Index)] : nullptr;
}

int TEntryRowList::IndexOf(const TThemeItem *Item) const
{
    // A linear search, so an entry that appears in several rows gives its first row.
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
    FItemIndex = SelectedAfterDelete(FItemIndex, Index);
}

void TMemoryEntryRowList::SetItemIndex(int Index)
{
    FItemIndex = RowOrNone(Index, Count());
}
