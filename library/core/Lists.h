#pragma once

#include "platform/core/Classes.h"

#include <QtGlobal>

#include <vector>

using TIntegerArray = std::vector<qint32>;

// A growable list of 32-bit integers, e.g. one word of flags per text line.
// The storage grows and shrinks in blocks of 50 and is always the smallest
// multiple of 50 strictly greater than the count. Slots outside the count
// are kept zero, so whatever comes back into range (AllocBy, Add, Insert)
// starts at zero. An index outside the list is never an error: reads give 0
// and writes, inserts, deletes and moves are ignored.
class TIntegerList : public TObject {
public:
    static constexpr int BlockSize = 50;

    TIntegerList();

    int Count() const { return FCount; }
    // The storage itself; its size is the capacity.
    const TIntegerArray &Integers() const { return FIntegers; }

    qint32 Value(int Index) const;
    void SetValue(int Index, qint32 Value);

    int Add(qint32 Value);
    void Insert(int Index, qint32 Value);
    void Delete(int Index);
    void Move(int CurIndex, int NewIndex);
    void Clear();
    // Sets the count to NewCount; a negative count is ignored.
    void AllocBy(int NewCount);
    int IndexOf(qint32 Value) const;
    void Sort();

private:
    bool InRange(int Index) const { return Index >= 0 && Index < FCount; }
    void Resize(int NewCount);

    int FCount = 0;
    TIntegerArray FIntegers;
};
