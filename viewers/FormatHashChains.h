#pragma once

#include "library/core/StringHash.h"
#include "platform/core/Classes.h"

#include <QString>
#include <QStringView>

#include <algorithm>
#include <memory>
#include <vector>

// The keyword hash lists' common part: the chains of a table with a fixed
// number of buckets, over nodes that hold a Key and own their Next. A key
// lives in the chain of its bucket, behind the keys of that bucket added
// before it; keys are compared case-sensitively.
template <class TItem> class TFormatHashChains : public TObject {
public:
    // A bucket count below 1 is taken as 1.
    explicit TFormatHashChains(int Count) : FItems(static_cast<std::size_t>(std::max(Count, 1))) { }
    ~TFormatHashChains() override { Clear(); }
    TFormatHashChains(const TFormatHashChains &) = delete;
    TFormatHashChains &operator=(const TFormatHashChains &) = delete;

    // The number of buckets (not of keys).
    int Count() const { return static_cast<int>(FItems.size()); }

    // The first node of bucket Index; none outside 0 .. Count-1.
    const TItem *Items(int Index) const
    {
        if (Index < 0 || Index >= Count())
            return nullptr;
        return FItems[static_cast<std::size_t>(Index)].get();
    }

    // Removes AKey and frees its node.
    void Delete(const QString &AKey)
    {
        std::unique_ptr<TItem> *Link = FindLink(AKey);
        if (Link && *Link)
            *Link = std::move((*Link)->Next);
    }

    // Frees every node; the bucket count stays.
    void Clear()
    {
        // Unlink node by node, so that a long chain is not freed recursively.
        for (std::unique_ptr<TItem> &Head : FItems)
            while (Head)
                Head = std::move(Head->Next);
    }

    // The bucket of AKey when it is present, else -1.
    int GetKey(QStringView AKey) const { return Find(AKey).Bucket; }

protected:
    struct TFound {
        int Bucket = -1;
        const TItem *Node = nullptr;
    };

    // The node of AKey, added at the end of its chain when absent; none for
    // an empty key.
    TItem *Insert(const QString &AKey)
    {
        std::unique_ptr<TItem> *Link = FindLink(AKey);
        if (!Link)
            return nullptr;
        if (!*Link) {
            *Link = std::make_unique<TItem>();
            (*Link)->Key = AKey;
        }
        return Link->get();
    }

    // The bucket and node of AKey; -1 and none when it is absent.
    TFound Find(QStringView AKey) const
    {
        const int h = StringHash(AKey, Count());
        if (h < 0)
            return {};
        for (const TItem *Node = FItems[static_cast<std::size_t>(h)].get(); Node; Node = Node->Next.get())
            if (Node->Key == AKey)
                return {h, Node};
        return {};
    }

    // Find of Word with its ASCII letters upper-cased, without building
    // that string.
    TFound FindUpper(QStringView Word) const
    {
        const int h = AsciiUpperStringHash(Word, Count());
        if (h < 0)
            return {};
        for (const TItem *Node = FItems[static_cast<std::size_t>(h)].get(); Node; Node = Node->Next.get()) {
            if (Node->Key.size() != Word.size())
                continue;
            qsizetype i = 0;
            while (i < Word.size() && Node->Key[i].unicode() == AsciiUpper(Word[i].unicode()))
                ++i;
            if (i == Word.size())
                return {h, Node};
        }
        return {};
    }

private:
    // The link that holds AKey's node or would hold it; none for an empty
    // key.
    std::unique_ptr<TItem> *FindLink(const QString &AKey)
    {
        const int h = StringHash(AKey, Count());
        if (h < 0)
            return nullptr;
        std::unique_ptr<TItem> *Link = &FItems[static_cast<std::size_t>(h)];
        while (*Link && (*Link)->Key != AKey)
            Link = &(*Link)->Next;
        return Link;
    }

    std::vector<std::unique_ptr<TItem>> FItems;
};
