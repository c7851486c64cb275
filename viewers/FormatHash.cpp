/*
 * Builds the keyword list over Count chains; Add is true when the insert yields a node.
 */
#include "viewers/FormatHash.h"

namespace FormatHash {

TFormatHashList::TFormatHashList(int Count) : FChains(Count)
{
}

TFormatHashList::~TFormatHashList() = default;

bool TFormatHashList::Add(const QString &AKey)
{
    return FChains.Insert(AKey) != nullptr;
}

}  // namespace FormatHash
