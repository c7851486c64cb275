#include "data/RowList.h"

TRowList::~TRowList() = default;

void TMemoryRowList::SetRows(const TStringList &Rows)
{
    FRows.Assign(Rows);
    FItemIndex = -1;
}

void TMemoryRowList::SetItemIndex(int Index)
{
    FItemIndex = (Index >= 0 && Index < FRows.Count()) ? Index : -1;
}
