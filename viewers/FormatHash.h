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

class TFormatHashList : public TFormatHashChains<TFormatHashItem> {
public:
    using TFormatHashChains::TFormatHashChains;

    // Makes AKey present; false, and nothing stored, for an empty key.
    bool Add(const QString &AKey) { return Insert(AKey) != nullptr; }
    // GetKey of Word with its ASCII letters upper-cased.
    int GetUpperKey(QStringView Word) const { return FindUpper(Word).Bucket; }
};

}  // namespace FormatHash
