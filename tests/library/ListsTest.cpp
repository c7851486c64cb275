/*
 * Tests TIntegerList, a list of qint32 that keeps its storage in blocks of 50 slots and ignores
 * out-of-range indexes instead of failing. Helpers build a list from literals, read its elements
 * into a vector and expose its raw slots, so each test can check both the visible contents and the
 * capacity. The last test runs random operations against a std::vector model. After every step it
 * checks the contents, the capacity, and that every slot past the count is zero.
 */
#include "library/core/Lists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <random>
#include <vector>

namespace {

// Builds the list through repeated Add, so the result has also gone through the block growth that
// Add performs.
TIntegerList ListOf(std::initializer_list<qint32> Values)
{
    TIntegerList List;
    for (qint32 V : Values)
        List.Add(V);
    return List;
}

// Reads by index only up to Count, so spare slots never end up in the vector.
std::vector<qint32> Contents(const TIntegerList &List)
{
    std::vector<qint32> Result;
    for (int I = 0; I < List.Count(); ++I)
        Result.push_back(List.Value(I));
    return Result;
}

// The tests treat the size of the backing slot vector as the capacity; they expect it to be (Count
// / 50 + 1) * 50.
std::size_t Capacity(const TIntegerList &List)
{
    return List.Integers().size();
}

// Every slot beyond the count must be zero, so that a later AllocBy, Add or
// Insert never brings back an old value.
bool SlotsBeyondCountAreZero(const TIntegerList &List)
{
    const auto &Slots = List.Integers();
    return std::all_of(Slots.begin() + List.Count(), Slots.end(), [](qint32 V) { return V == 0; });
}

TEST(IntegerList, NewListIsEmptyWithOneBlock)
{
    TIntegerList List;
    EXPECT_EQ(List.Count(), 0);
    // One block of 50 slots exists even with no elements. Value at an index outside the list reads
    // 0, while IndexOf still finds no element.
    EXPECT_EQ(Capacity(List), 50u);
    EXPECT_EQ(List.Value(0), 0);
    EXPECT_EQ(List.IndexOf(0), -1) << "free slots are not elements";
}

TEST(IntegerList, IndexesOutsideTheListAreIgnored)
{
    TIntegerList List = ListOf({10, 20, 30});
    const std::vector<qint32> Before = Contents(List);

    // The indexes cover both sides: -1 lies below the list, and 3, 4 and 1000 lie at or past the
    // count of 3. Every call must leave the contents as they were.
    for (int Index : {-1, 3, 4, 1000}) {
        SCOPED_TRACE(Index);
        EXPECT_EQ(List.Value(Index), 0);
        List.SetValue(Index, 99);
        List.Delete(Index);
        List.Move(Index, 0);
        List.Move(0, Index);
        // Insert at index 3, the count, is a valid append, so it is left out here.
        if (Index != 3)
            List.Insert(Index, 99);
        EXPECT_EQ(Contents(List), Before);
    }
    List.AllocBy(-1);
    EXPECT_EQ(Contents(List), Before) << "a negative count is ignored";
    // Nothing above may have written into a spare slot.
    EXPECT_TRUE(SlotsBeyondCountAreZero(List));
}

TEST(IntegerList, InsertAtCountAppends)
{
    TIntegerList List = ListOf({1, 2});
    List.Insert(2, 3);
    List.Insert(0, 0);
    EXPECT_EQ(Contents(List), (std::vector<qint32>{0, 1, 2, 3}));
}

TEST(IntegerList, MoveShiftsTheElementsBetween)
{
    struct Case {
        int Cur, New;
        std::vector<qint32> Expected;
    };
    const Case Cases[] = {
        {2, 0, {30, 10, 20}},
        {0, 2, {20, 30, 10}},
        {1, 1, {10, 20, 30}},
        {0, 1, {20, 10, 30}},
    };
    for (const Case &C : Cases) {
        SCOPED_TRACE(testing::Message() << C.Cur << " -> " << C.New);
        TIntegerList List = ListOf({10, 20, 30});
        List.Move(C.Cur, C.New);
        EXPECT_EQ(Contents(List), C.Expected);
    }
}

TEST(IntegerList, IndexOfFindsTheLowestIndex)
{
    const TIntegerList List = ListOf({5, 7, 5});
    EXPECT_EQ(List.IndexOf(5), 0);
    EXPECT_EQ(List.IndexOf(7), 1);
    EXPECT_EQ(List.IndexOf(9), -1);
}

TEST(IntegerList, SortOrdersAscendingOverTheWholeRange)
{
    TIntegerList List = ListOf({3, 1, 2, 1});
    List.Sort();
    EXPECT_EQ(Contents(List), (std::vector<qint32>{1, 1, 2, 3}));

    TIntegerList Extremes = ListOf({INT32_MAX, 0, INT32_MIN, -1});
    Extremes.Sort();
    EXPECT_EQ(Contents(Extremes), (std::vector<qint32>{INT32_MIN, -1, 0, INT32_MAX}));
}

TEST(IntegerList, StorageGrowsAndShrinksInBlocksOfFifty)
{
    TIntegerList List;
    for (int I = 0; I < 49; ++I)
        List.Add(I);
    EXPECT_EQ(Capacity(List), 50u);
    List.Add(49);
    EXPECT_EQ(Capacity(List), 100u) << "50 elements need a second block";
    // Going back to 49 elements drops the second block, and the remaining elements shift down by
    // one.
    List.Delete(0);
    EXPECT_EQ(Capacity(List), 50u);
    EXPECT_EQ(List.Value(0), 1);
    EXPECT_EQ(List.Value(48), 49);

    // AllocBy sets the count directly. 120 elements give 120 / 50 + 1 = 3 blocks, which is 150
    // slots; 0 elements fall back to the single block.
    List.AllocBy(120);
    EXPECT_EQ(Capacity(List), 150u);
    List.AllocBy(0);
    EXPECT_EQ(Capacity(List), 50u);
    List.AllocBy(100);
    // Clear also returns the storage to one block, even after AllocBy had grown it.
    List.Clear();
    EXPECT_EQ(List.Count(), 0);
    EXPECT_EQ(Capacity(List), 50u);
}

TEST(IntegerList, SlotsThatComeBackIntoRangeAreZero)
{
    TIntegerList List = ListOf({1, 2, 3, 4, 5});
    // Shrinking to 2 and growing back to 5 must not revive 3, 4 and 5, because the slots freed by
    // the shrink were zeroed.
    List.AllocBy(2);
    List.AllocBy(5);
    EXPECT_EQ(Contents(List), (std::vector<qint32>{1, 2, 0, 0, 0}));

    List.Delete(4);
    List.AllocBy(5);
    EXPECT_EQ(List.Value(4), 0) << "a deleted element does not come back";

    List.Clear();
    List.AllocBy(3);
    EXPECT_EQ(Contents(List), (std::vector<qint32>{0, 0, 0}));
}

// Random operations, many of them with indexes outside the list, against a
// plain vector that does what the list should.
TEST(IntegerList, BehavesLikeAVectorUnderRandomOperations)
{
    // A fixed seed makes every run take the same steps, so a failure repeats at the same step
    // number.
    std::mt19937 Random(20240611);
    const auto Pick = [&](int Low, int High) {
        return std::uniform_int_distribution<int>(Low, High)(Random);
    };
    TIntegerList List;
    std::vector<qint32> Model;

    for (int Step = 0; Step < 20000; ++Step) {
        const int Size = static_cast<int>(Model.size());
        // Indexes run from two below zero to two past the end, so out-of-range calls and Insert at
        // exactly the count occur often.
        const int Index = Pick(-2, Size + 2);
        const int Other = Pick(-2, Size + 2);
        const qint32 Value = Pick(-20, 20);
        const bool InRange = Index >= 0 && Index < Size;
        // Cases 0-1 add, 2 inserts, 3-4 delete, 5 moves, 6 sets, 7 resizes, 8 reads and searches,
        // and the rest occasionally sort or clear. The model changes only when the list is
        // expected to.
        switch (Pick(0, 9)) {
        case 0:
        case 1:
            ASSERT_EQ(List.Add(Value), Size);
            Model.push_back(Value);
            break;
        case 2:
            List.Insert(Index, Value);
            if (Index >= 0 && Index <= Size)
                Model.insert(Model.begin() + Index, Value);
            break;
        case 3:
        case 4:
            List.Delete(Index);
            if (InRange)
                Model.erase(Model.begin() + Index);
            break;
        case 5:
            List.Move(Index, Other);
            // The model moves the way the list does: it removes at Index, then inserts at Other in
            // the shortened vector. For example, {10,20,30} with 0 -> 2 gives {20,30,10}.
            if (InRange && Other >= 0 && Other < Size) {
                const qint32 Moved = Model[Index];
                Model.erase(Model.begin() + Index);
                Model.insert(Model.begin() + Other, Moved);
            }
            break;
        case 6:
            List.SetValue(Index, Value);
            if (InRange)
                Model[Index] = Value;
            break;
        case 7: {
            // A count of -1 checks that a negative count is ignored. Counts up to 60 past the size
            // let a single call cross a block boundary.
            const int NewCount = Pick(-1, Size + 60);
            List.AllocBy(NewCount);
            if (NewCount >= 0)
                Model.resize(NewCount, 0);
            break;
        }
        case 8:
            ASSERT_EQ(List.Value(Index), InRange ? Model[Index] : 0);
            {
                const auto Found = std::find(Model.begin(), Model.end(), Value);
                ASSERT_EQ(List.IndexOf(Value),
                          Found == Model.end() ? -1 : int(Found - Model.begin()));
            }
            break;
        default:
            if (Pick(0, 9) == 0) {
                List.Sort();
                std::sort(Model.begin(), Model.end());
            } else if (Pick(0, 19) == 0) {
                List.Clear();
                Model.clear();
            }
            break;
        }
        ASSERT_EQ(Contents(List), Model) << "step " << Step;
        // The capacity must track the count after every operation. 99 elements give 99 / 50 + 1 =
        // 2 blocks (100 slots), and 100 elements give 3 blocks (150 slots).
        ASSERT_EQ(Capacity(List), (Model.size() / 50 + 1) * 50) << "step " << Step;
        ASSERT_TRUE(SlotsBeyondCountAreZero(List)) << "step " << Step;
    }
}

}  // namespace
