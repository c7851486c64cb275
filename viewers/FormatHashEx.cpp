/*
 * Finds or appends the key's node and hands it AObj; false when no node is obtained.
 */
#include "viewers/FormatHashEx.h"

namespace FormatHashEx {

bool TFormatHashList::Add(const QString &AKey, std::unique_ptr<TObject> AObj)
{
    TFormatHashItem *Node = Insert(AKey);
    if (!Node)
        return false;
    Node->Obj = std::move(AObj);
    return true;
}

}  // namespace FormatHashEx
