/*
 * A fixed-size chained hash table of string counters. StringHash picks the bucket, and each bucket
 * owns a singly linked chain through unique_ptr. Add, Delete and FindEx walk that chain and
 * compare keys exactly.
 */
#include "data/HashList.h"

#include "library/core/StringHash.h"

#include <algorithm>

THashList::THashList(int Count)
    : FItems(static_cast<std::size_t>(std::max(Count, 1)))
{
}

THashList::~THashList()
{
    Clear();
}

THashItem *THashList::GetItem(int Index) const
{
    if (Index < 0 || Index >= Count())
        return nullptr;
    return FItems[static_cast<std::size_t>(Index)].get();
}

int THashList::CreateHash(const QString &AKey) const
{
    return StringHash(AKey, Count());
}

bool THashList::Add(const QString &AKey, int AInt)
{
    const int h = CreateHash(AKey);
    // A negative bucket, as for the empty key, stores nothing.
    if (h < 0)
        return false;
    std::unique_ptr<THashItem> *link = &FItems[static_cast<std::size_t>(h)];
    // The walk holds a pointer to the link rather than to the node, so the bucket head needs no
    // special case when appending.
    while (*link && (*link)->Key != AKey)
        link = &(*link)->Next;
    if (!*link) {
        *link = std::make_unique<THashItem>();
        (*link)->Key = AKey;
    }
    (*link)->Int += AInt;
    return true;
}

void THashList::Delete(const QString &AKey)
{
    const int h = CreateHash(AKey);
    if (h < 0)
        return;
    std::unique_ptr<THashItem> *link = &FItems[static_cast<std::size_t>(h)];
    while (*link && (*link)->Key != AKey)
        link = &(*link)->Next;
    if (*link)
        *link = std::move((*link)->Next);
}

void THashList::Clear()
{
    // Unlink node by node, so that a long chain is not freed recursively.
    for (std::unique_ptr<THashItem> &head : FItems)
        while (head)
            head = std::move(head->Next);
}

int THashList::Find(const QString &AKey) const
{
    // Returns the bucket, not a position within it; several keys can share one bucket.
    return FindEx(AKey) ? CreateHash(AKey) : -1;
}

THashItem *THashList::FindEx(const QString &AKey) const
{
    const int h = CreateHash(AKey);
    if (h < 0)
        return nullptr;
    THashItem *node = FItems[static_cast<std::size_t>(h)].get();
    while (node && node->Key != AKey)
        node = node->Next.get();
    return node;
}
