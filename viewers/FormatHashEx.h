#pragma once

#include "platform/core/Classes.h"
#include "viewers/FormatHashChains.h"

#include <QString>
#include <QStringView>

#include <memory>

// A map from keyword to an object that the list owns, in a chained hash
// table with a fixed number of buckets. Keys are compared case-sensitively.
namespace FormatHashEx {

class TFormatHashItem : public TObject {
public:
    QString Key;
    std::unique_ptr<TObject> Obj;
    std::unique_ptr<TFormatHashItem> Next;
};

class TFormatHashList : public TObject {
public:
    // A bucket count below 1 is taken as 1.
    explicit TFormatHashList(int Count);
    ~TFormatHashList() override;
    TFormatHashList(const TFormatHashList &) = delete;
    TFormatHashList &operator=(const TFormatHashList &) = delete;

    int Count() const { return FChains.Count(); }
    const TFormatHashItem *Items(int Index) const { return FChains.Items(Index); }

    // Makes AKey present with AObj as its object; an object the key held
    // before is freed. False for an empty key (AObj is freed then too).
    bool Add(const QString &AKey, std::unique_ptr<TObject> AObj);
    // Removes AKey and frees its object.
    void Delete(const QString &AKey) { FChains.Delete(AKey); }
    // Frees every node and every object; the bucket count stays.
    void Clear() { FChains.Clear(); }
    // The bucket of AKey when it is present, else -1.
    int GetKey(QStringView AKey) const { return FChains.Find(AKey).Bucket; }
    // The object of AKey; none when the key is absent.
    TObject *GetObj(QStringView AKey) const { return ObjOf(FChains.Find(AKey).Node); }
    // The object of Word with its ASCII letters upper-cased; none when
    // that key is absent.
    TObject *GetUpperObj(QStringView Word) const { return ObjOf(FChains.FindUpper(Word).Node); }

private:
    static TObject *ObjOf(const TFormatHashItem *Node) { return Node ? Node->Obj.get() : nullptr; }

    TFormatHashChains<TFormatHashItem> FChains;
};

}  // namespace FormatHashEx
