#include "viewers/FormatHash.h"

#include "library/core/StringHash.h"

#include <algorithm>

namespace FormatHash {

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

bool TFormatHashList::Add(const QString &AKey)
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
    // Unlink node by node, so that a long chain is not freed recursively.
    for (std::unique_ptr<TFormatHashItem> &head : FItems)
        while (head)
            head = std::move(head->Next);
}

int TFormatHashList::GetKey(QStringView AKey) const
{
    const int h = StringHash(AKey, Count());
    if (h < 0)
        return -1;
    for (const TFormatHashItem *node = FItems[static_cast<std::size_t>(h)].get(); node;
         node = node->Next.get())
        if (node->Key == AKey)
            return h;
    return -1;
}

int TFormatHashList::GetUpperKey(QStringView Word) const
{
    const int h = AsciiUpperStringHash(Word, Count());
    if (h < 0)
        return -1;
    for (const TFormatHashItem *node = FItems[static_cast<std::size_t>(h)].get(); node;
         node = node->Next.get()) {
        if (node->Key.size() != Word.size())
            continue;
        qsizetype i = 0;
        while (i < Word.size() && node->Key[i].unicode() == AsciiUpper(Word[i].unicode()))
            ++i;
        if (i == Word.size())
            return h;
    }
    return -1;
}

}  // namespace FormatHash
