#include "viewers/FormatHashEx.h"

namespace FormatHashEx {

TFormatHashList::TFormatHashList(int Count) : FChains(Count)
{
}

TFormatHashList::~TFormatHashList() = default;

bool TFormatHashList::Add(const QString &AKey, std::unique_ptr<TObject> AObj)
{
    TFormatHashItem *Node = FChains.Insert(AKey);
    if (!Node)
        return false;
    Node->Obj = std::move(AObj);
    return true;
}

}  // namespace FormatHashEx
