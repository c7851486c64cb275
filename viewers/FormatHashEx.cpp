#include "viewers/FormatHashEx.h"

#include "library/core/StringHash.h"

#include <algorithm>

namespace FormatHashEx {

TFormatHashList::TFormatHashList(int Count)
    : FItems(static_cast<std::size_t>(std::max(Count, 1)))
{
}

TFormatHashList::~TFormatHashList()
{
    Clear();
}

const TFormatHashItem *TFormatHashList::Items(int Index) const
{
    if (Index < 0 || Index >= Count())
        return nullptr;
    return FItems[static_cast<std::size_t>(Index)].get();
}

bool TFormatHashList::Add(const QString &AKey, std::unique_ptr<TObject> AObj)
{
    const int h = StringHash(AKey, Count());
    if (h < 0)
        return false;
    std::unique_ptr<TFormatHashItem> *link = &FItems[static_cast<std::size_t>(h)];
    while (*link && (*link)->Key != AKey)
        link = &(*link)->Next;
    if (!*link) {
        *link = std::make_unique<TFormatHashItem>();
        (*link)->Key = AKey;
    }
    (*link)->Obj = std::move(AObj);
    return true;
}

void TFormatHashList::Delete(const QString &AKey)
{
    const int h = StringHash(AKey, Count());
    if (h < 0)
        return;
    std::unique_ptr<TFormatHashItem> *link = &FItems[static_cast<std::size_t>(h)];
    while (*link && (*link)->Key != AKey)
        link = &(*link)->Next;
    if (*link)
        *link = std::move((*link)->Next);
}

void TFormatHashList::Clear()
{
    for (std::unique_ptr<TFormatHashItem> &head : FItems)
        while (head)
            head = std::move(head->Next);
}

const TFormatHashItem *TFormatHashList::Find(QStringView AKey) const
{
    const int h = StringHash(AKey, Count());
    if (h < 0)
        return nullptr;
    const TFormatHashItem *node = FItems[static_cast<std::size_t>(h)].get();
    while (node && node->Key != AKey)
        node = node->Next.get();
    return node;
}

int TFormatHashList::GetKey(QStringView AKey) const
{
    return Find(AKey) ? StringHash(AKey, Count()) : -1;
}

TObject *TFormatHashList::GetObj(QStringView AKey) const
{
    const TFormatHashItem *node = Find(AKey);
    return node ? node->Obj.get() : nullptr;
}

TObject *TFormatHashList::GetUpperObj(QStringView Word) const
{
    const int h = AsciiUpperStringHash(Word, Count());
    if (h < 0)
        return nullptr;
    for (const TFormatHashItem *node = FItems[static_cast<std::size_t>(h)].get(); node;
         node = node->Next.get()) {
        if (node->Key.size() != Word.size())
            continue;
        qsizetype i = 0;
        while (i < Word.size() && node->Key[i].unicode() == AsciiUpper(Word[i].unicode()))
            ++i;
        if (i == Word.size())
            return node->Obj.get();
    }
    return nullptr;
}

}  // namespace FormatHashEx
