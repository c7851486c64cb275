#pragma once

#include <QtGlobal>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

// A growable array of plain values kept in one block of the C heap. It
// grows with realloc, which for large blocks moves pages instead of copying
// them, so growing never holds the old and the new block at once.
template <typename T>
class TRawArray {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    TRawArray() = default;
    TRawArray(const TRawArray &) = delete;
    TRawArray &operator=(const TRawArray &) = delete;
    TRawArray(TRawArray &&Other) noexcept
        : FData(std::exchange(Other.FData, nullptr)), FSize(std::exchange(Other.FSize, 0)),
          FCapacity(std::exchange(Other.FCapacity, 0))
    {
    }
    ~TRawArray() { std::free(FData); }

    T *Data() { return FData; }
    const T *Data() const { return FData; }
    qsizetype Size() const { return FSize; }
    qsizetype Capacity() const { return FCapacity; }
    T &operator[](qsizetype Index) { return FData[Index]; }
    const T &operator[](qsizetype Index) const { return FData[Index]; }

    // Capacity for at least Count values.
    void Reserve(qsizetype Count)
    {
        if (Count > FCapacity)
            Reallocate(Count);
    }
    // Capacity for Count values in a block that starts at a multiple of
    // Alignment bytes (a power of two, at least that of a pointer); only
    // for an array that has no block yet. The block grows and shrinks as
    // any other, without keeping the alignment.
    void ReserveAligned(qsizetype Count, size_t Alignment)
    {
        Q_ASSERT(!FData);
        void *Block = nullptr;
        if (Count <= 0 || posix_memalign(&Block, Alignment, sizeof(T) * size_t(Count)) != 0)
            throw std::bad_alloc();
        FData = static_cast<T *>(Block);
        FCapacity = Count;
    }
    // The new values beyond the old size are left uninitialised.
    void Resize(qsizetype Count)
    {
        if (Count > FCapacity)
            Reallocate(std::max(Count, FCapacity + FCapacity / 2));
        FSize = Count;
    }
    void Append(const T &Value)
    {
        Resize(FSize + 1);
        FData[FSize - 1] = Value;
    }
    void Insert(qsizetype Index, const T &Value)
    {
        Resize(FSize + 1);
        std::memmove(FData + Index + 1, FData + Index, sizeof(T) * (FSize - 1 - Index));
        FData[Index] = Value;
    }
    void Remove(qsizetype Index)
    {
        std::memmove(FData + Index, FData + Index + 1, sizeof(T) * (FSize - 1 - Index));
        --FSize;
    }
    // Gives back the capacity beyond the size.
    void Squeeze()
    {
        if (FCapacity > FSize)
            Reallocate(FSize);
    }
    void Release()
    {
        std::free(std::exchange(FData, nullptr));
        FSize = 0;
        FCapacity = 0;
    }

private:
    void Reallocate(qsizetype Count)
    {
        if (Count == 0) {
            Release();
            return;
        }
        void *Block = std::realloc(FData, sizeof(T) * size_t(Count));
        if (!Block)
            throw std::bad_alloc();
        FData = static_cast<T *>(Block);
        FCapacity = Count;
    }

    T *FData = nullptr;
    qsizetype FSize = 0;
    qsizetype FCapacity = 0;
};
