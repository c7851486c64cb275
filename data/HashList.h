#pragma once

#include "platform/core/Classes.h"

#include <QString>

#include <memory>
#include <vector>

// One node of a bucket chain: a key and its counter.
class THashItem : public TObject {
public:
    QString Key;
    int Int = 0;
    std::unique_ptr<THashItem> Next;
};

// A chained hash table with a fixed number of buckets that maps a string key
// to a counter. Keys are compared case-sensitively; a key lives in the chain
// of bucket CreateHash(Key), behind the keys of that bucket added before it.
class THashList : public TObject {
public:
    // A bucket count below 1 is taken as 1.
    explicit THashList(int Count);
    ~THashList() override;
    THashList(const THashList &) = delete;
    THashList &operator=(const THashList &) = delete;

    // The number of buckets (not of keys).
    int Count() const { return static_cast<int>(FItems.size()); }
    // The first node of bucket Index; none outside 0 .. Count-1.
    THashItem *Items(int Index) const { return GetItem(Index); }
    THashItem *GetItem(int Index) const;

    // The bucket of AKey; -1 for an empty key.
    int CreateHash(const QString &AKey) const;
    // Adds AInt to the counter of AKey, creating the key with 0 first when it
    // is absent. False, and nothing stored, for an empty key.
    bool Add(const QString &AKey, int AInt);
    void Delete(const QString &AKey);
    // Frees every node; the bucket count stays.
    void Clear();
    // The bucket of AKey when the key is present, else -1.
    int Find(const QString &AKey) const;
    // The node of AKey, or none.
    THashItem *FindEx(const QString &AKey) const;

private:
    std::vector<std::unique_ptr<THashItem>> FItems;
};
