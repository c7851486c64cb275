#pragma once

#include "platform/core/Classes.h"
#include "viewers/FormatHashChains.h"

#include <QString>
#include <QStringView>

#include <memory>

// A set of keywords in a chained hash table with a fixed number of buckets.
// Keys are compared case-sensitively; a key lives in the chain of its
// bucket, behind the keys of that bucket added before it.
namespace FormatHash {

class TFormatHashItem : public TObject {
public:
    QString Key;
    std::unique_ptr<TFormatHashItem> Next;
};

class TFormatHashList : public TObject {
public:
    // A bucket count below 1 is taken as 1.
    explicit TFormatHashList(int Count);
    ~TFormatHashList() override;
    TFormatHashList(const TFormatHashList &) = delete;
    TFormatHashList &operator=(const TFormatHashList &) = delete;

    // The number of buckets (not of keys).
    int Count() const { return FChains.Count(); }
    // The first node of bucket Index; none outside 0 .. Count-1.
    const TFormatHashItem *Items(int Index) const { return FChains.Items(Index); }

    // Makes AKey present; false, and nothing stored, for an empty key.
    bool Add(const QString &AKey);
    void Delete(const QString &AKey) { FChains.Delete(AKey); }
    // Frees every node; the bucket count stays.
    void Clear() { FChains.Clear(); }
    // The bucket of AKey when it is present, else -1.
    int GetKey(QStringView AKey) const { return FChains.Find(AKey).Bucket; }
    // GetKey of Word with its ASCII letters upper-cased.
    int GetUpperKey(QStringView Word) const { return FChains.FindUpper(Word).Bucket; }

private:
    TFormatHashChains<TFormatHashItem> FChains;
};

}  // namespace FormatHash
