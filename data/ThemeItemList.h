#pragma once

#include "data/ThemeItem.h"

#include <memory>
#include <vector>

// The entries of the data file in file order. The list owns its entries:
// removing one (Delete, Remove, Clear) destroys it. Every change of the
// entries or their order, moving the whole list included, advances
// EntryOrderRevision().
class TThemeItemList {
public:
    TThemeItemList() = default;
    // The list of Items, in their order.
    explicit TThemeItemList(std::vector<std::unique_ptr<TThemeItem>> Items);
    TThemeItemList(TThemeItemList &&Other) noexcept;
    TThemeItemList &operator=(TThemeItemList &&Other) noexcept;
    TThemeItemList(const TThemeItemList &) = delete;
    TThemeItemList &operator=(const TThemeItemList &) = delete;
    ~TThemeItemList();

    int Count() const { return static_cast<int>(FItems.size()); }
    TThemeItem *Items(int Index) const;
    TThemeItem *operator[](int Index) const { return Items(Index); }

    int Add(std::unique_ptr<TThemeItem> Item);
    void Insert(int Index, std::unique_ptr<TThemeItem> Item);
    void Delete(int Index);
    // Destroys Item; its former index, or -1 when it is not in the list.
    int Remove(TThemeItem *Item);
    int IndexOf(const TThemeItem *Item) const;
    void Clear();
    void Move(int CurIndex, int NewIndex);

private:
    void CheckIndex(int Index, int Limit) const;

    std::vector<std::unique_ptr<TThemeItem>> FItems;
};
