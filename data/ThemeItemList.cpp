/*
 * Owns the entries in a vector of unique pointers and keeps the order revision current: making the
 * list from items, moving it, destroying it and each change of its entries or their order advance
 * EntryOrderRevision, so orders made earlier count as outdated. Indexes are checked and a bad one
 * throws Exception.
 */
#include "data/ThemeItemList.h"

#include "platform/core/Exceptions.h"

#include <algorithm>

void TThemeItemList::CheckIndex(int Index, int Limit) const
{
    // Limit is Count() for an existing entry and Count() + 1 for Insert, where the index just past
    // the end appends.
    if (Index < 0 || Index >= Limit)
        throw Exception(QStringLiteral("Listenindex überschreitet das Maximum (%1)").arg(Index));
}

TThemeItemList::TThemeItemList(std::vector<std::unique_ptr<TThemeItem>> Items) : FItems(std::move(Items))
{
    EntryOrderChanged();
}

TThemeItemList::TThemeItemList(TThemeItemList &&Other) noexcept : FItems(std::move(Other.FItems))
{
    // A moved-from vector is only valid with unspecified contents, so it is cleared to leave Other
    // surely empty.
    Other.FItems.clear();
    EntryOrderChanged();
}

TThemeItemList &TThemeItemList::operator=(TThemeItemList &&Other) noexcept
{
    if (this != &Other) {
        FItems = std::move(Other.FItems);
        Other.FItems.clear();
        EntryOrderChanged();
    }
    return *this;
}

TThemeItemList::~TThemeItemList()
{
    // Destroying the list destroys its entries, so any order made over them is outdated.
    EntryOrderChanged();
}

TThemeItem *TThemeItemList::Items(int Index) const
{
    CheckIndex(Index, Count());
    return FItems[static_cast<std::size_t>(Index)].get();
}

int TThemeItemList::Add(std::unique_ptr<TThemeItem> Item)
{
    FItems.push_back(std::move(Item));
    EntryOrderChanged();
    return Count() - 1;
}

void TThemeItemList::Insert(int Index, std::unique_ptr<TThemeItem> Item)
{
    CheckIndex(Index, Count() + 1);
    FItems.insert(FItems.begin() + Index, std::move(Item));
    EntryOrderChanged();
}

void TThemeItemList::Delete(int Index)
{
    CheckIndex(Index, Count());
    FItems.erase(FItems.begin() + Index);
    EntryOrderChanged();
}

int TThemeItemList::Remove(TThemeItem *Item)
{
    const int index = IndexOf(Item);
    // Delete destroys the entry through its unique pointer.
    if (index >= 0)
        Delete(index);
    return index;
}

int TThemeItemList::IndexOf(const TThemeItem *Item) const
{
    const auto it = std::find_if(FItems.begin(), FItems.end(), [Item](const auto &p) { return p.get() == Item; });
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

void TThemeItemList::Clear()
{
    FItems.clear();
    EntryOrderChanged();
}

void TThemeItemList::Move(int CurIndex, int NewIndex)
{
    CheckIndex(CurIndex, Count());
    CheckIndex(NewIndex, Count());
    const auto from = FItems.begin() + CurIndex;
    const auto to = FItems.begin() + NewIndex;
    // In [a b c d], moving 1 to 3 rotates a c d b into place, giving [a c d b]; moving 3 to 1
    // gives [a d b c]; equal indexes change nothing but still advance the revision.
    if (CurIndex < NewIndex)
        std::rotate(from, from + 1, to + 1);
    else
        std::rotate(to, from, from + 1);
    EntryOrderChanged();
}
