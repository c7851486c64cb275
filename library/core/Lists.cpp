/*
 * A vector of qint32 whose size is the capacity and whose first FCount slots are the list. Every
 * change of count goes through Resize, which rounds the capacity and zeroes slots that leave the
 * list. Add, Insert and Delete shift elements with standard algorithms around that call.
 */
#include "library/core/Lists.h"

#include <algorithm>

TIntegerList::TIntegerList()
    : FIntegers(BlockSize, 0)
{
}

void TIntegerList::Resize(int NewCount)
{
    // The count 49 gives a capacity of 50, and the count 50 gives 100.
    const auto Capacity = static_cast<std::size_t>((NewCount / BlockSize + 1) * BlockSize);
    // Zeroing the slots that drop out means AllocBy or Add later finds them zero.
    if (NewCount < FCount)
        std::fill(FIntegers.begin() + NewCount, FIntegers.begin() + FCount, 0);
    FIntegers.resize(Capacity, 0);
    FCount = NewCount;
}

qint32 TIntegerList::Value(int Index) const
{
    return InRange(Index) ? FIntegers[Index] : 0;
}

void TIntegerList::SetValue(int Index, qint32 Value)
{
    if (InRange(Index))
        FIntegers[Index] = Value;
}

int TIntegerList::Add(qint32 Value)
{
    Resize(FCount + 1);
    FIntegers[FCount - 1] = Value;
    return FCount - 1;
}

void TIntegerList::Insert(int Index, qint32 Value)
{
    // Inserting at the count appends, which InRange alone would reject.
    if (Index == FCount) {
        Add(Value);
        return;
    }
    if (!InRange(Index))
        return;
    Resize(FCount + 1);
    // After Resize, the slot at the new end is zero and receives the last element.
    std::move_backward(FIntegers.begin() + Index, FIntegers.begin() + FCount - 1,
                       FIntegers.begin() + FCount);
    FIntegers[Index] = Value;
}

void TIntegerList::Delete(int Index)
{
    if (!InRange(Index))
        return;
    std::move(FIntegers.begin() + Index + 1, FIntegers.begin() + FCount,
              FIntegers.begin() + Index);
    // Resize zeroes the old last slot, which the shift left as a duplicate.
    Resize(FCount - 1);
}

void TIntegerList::Move(int CurIndex, int NewIndex)
{
    if (!InRange(CurIndex) || !InRange(NewIndex) || CurIndex == NewIndex)
        return;
    const auto Cur = FIntegers.begin() + CurIndex;
    const auto New = FIntegers.begin() + NewIndex;
    // Rotating the range between the two indexes moves one element and shifts the rest by one
    // place.
    if (CurIndex < NewIndex)
        std::rotate(Cur, Cur + 1, New + 1);
    else
        std::rotate(New, Cur, Cur + 1);
}

void TIntegerList::Clear()
{
    FCount = 0;
    // Clear also shrinks the storage back to one block.
    FIntegers.assign(BlockSize, 0);
}

void TIntegerList::AllocBy(int NewCount)
{
    if (NewCount >= 0)
        Resize(NewCount);
}

int TIntegerList::IndexOf(qint32 Value) const
{
    const auto End = FIntegers.begin() + FCount;
    const auto Found = std::find(FIntegers.begin(), End, Value);
    return Found == End ? -1 : static_cast<int>(Found - FIntegers.begin());
}

void TIntegerList::Sort()
{
    std::sort(FIntegers.begin(), FIntegers.begin() + FCount);
}
