#include "data/RowList.h"

TRowList::~TRowList() = default;

void TMemoryRowList::SetRows(const TStringList &Rows)
{
    FRows.Assign(Rows);
    FItemIndex = -1;
}

void TMemoryRowList::DeleteRow(int Index)
{
    if (Index < 0 || Index >= FRows.Count())
        return;
    FRows.Delete(Index);
    if (FItemIndex == Index)
        FItemIndex = -1;
    else if (FItemIndex > Index)
        --FItemIndex;
}

void TMemoryRowList::SetItemIndex(int Index)
{
    FItemIndex = (Index >= 0 && Index < FRows.Count()) ? Index : -1;
}
