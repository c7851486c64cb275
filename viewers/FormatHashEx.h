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

class TFormatHashList : public TFormatHashChains<TFormatHashItem> {
public:
    using TFormatHashChains::TFormatHashChains;

    // Makes AKey present with AObj as its object; an object the key held
    // before is freed. False for an empty key (AObj is freed then too).
    // Delete and Clear free the objects with their keys.
    bool Add(const QString &AKey, std::unique_ptr<TObject> AObj);
    // The object of AKey; none when the key is absent.
    TObject *GetObj(QStringView AKey) const { return ObjOf(Find(AKey).Node); }
    // The object of Word with its ASCII letters upper-cased; none when
    // that key is absent.
    TObject *GetUpperObj(QStringView Word) const { return ObjOf(FindUpper(Word).Node); }

private:
    static TObject *ObjOf(const TFormatHashItem *Node) { return Node ? Node->Obj.get() : nullptr; }
};

}  // namespace FormatHashEx
