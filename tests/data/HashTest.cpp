/*
 * Tests THashList, a fixed array of buckets in which each bucket holds a singly linked chain of
 * THashItem nodes owned through Next. CreateHash folds the key's unsigned UTF-16 units as h =
 * (h*128 + unit) mod Count. For "AB" with 100 buckets, 65 becomes (66 + 8320) mod 100 = 86. Add,
 * Find, FindEx and Delete work on the chain of that bucket, and the Chain helper reads a chain's
 * order by following Next.get() from Items(Index).
 */
#include "data/HashList.h"

#include "DataTestSupport.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// The keys of bucket Index, in chain order.
QStringList Chain(const THashList &List, int Index)
{
    QStringList keys;
    for (THashItem *node = List.Items(Index); node; node = node->Next.get())
        keys.append(node->Key);
    return keys;
}

TEST(HashList, BucketsFollowTheShiftBySevenBits)
{
    THashList list(100);
    EXPECT_EQ(list.CreateHash("A"), 65);
    EXPECT_EQ(list.CreateHash("AB"), (66 + 65 * 128) % 100);
    EXPECT_EQ(list.CreateHash("ab"), (98 + 97 * 128) % 100) << "letter case counts";
    // 65535 mod 100 = 35; (65535 + 35 * 128) mod 100 = 15; (65535 + 15 * 128) mod 100 = 55
    EXPECT_EQ(list.CreateHash(QString::fromUtf16(u"\uFFFF\uFFFF\uFFFF")), 55) << "code units are unsigned";
    // An empty key has no bucket.
    EXPECT_EQ(list.CreateHash(""), -1);
}

TEST(HashList, AnEmptyKeyIsRefusedEverywhere)
{
    THashList list(100);
    EXPECT_FALSE(list.Add("", 1));
    EXPECT_EQ(list.Find(""), -1);
    EXPECT_EQ(list.FindEx(""), nullptr);
    list.Delete("");
    // Every bucket is still empty, so no node was stored for the empty key.
    for (int i = 0; i < list.Count(); ++i)
        EXPECT_EQ(list.Items(i), nullptr);
}

TEST(HashList, AddCountsPerExactKey)
{
    THashList list(100);
    EXPECT_TRUE(list.Add("Arbeit", 1));
    list.Add("Arbeit", 1);
    list.Add("Arbeit", 1);
    list.Add("arbeit", 5);
    ASSERT_NE(list.FindEx("Arbeit"), nullptr);
    // Three adds of 1 give an Int of 3, while the other letter case counts separately.
    EXPECT_EQ(list.FindEx("Arbeit")->Int, 3);
    EXPECT_EQ(list.FindEx("arbeit")->Int, 5);
    EXPECT_EQ(list.FindEx("ARBEIT"), nullptr);
    // Find gives the key's bucket index, not its count.
    EXPECT_EQ(list.Find("Arbeit"), list.CreateHash("Arbeit"));
    EXPECT_EQ(list.Find("ARBEIT"), -1);
    EXPECT_EQ(Chain(list, list.CreateHash("Arbeit")).count("Arbeit"), 1) << "one node per key";
}

// With one bucket every key shares the same chain.
class HashChain : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char *key : {"a", "b", "c"})
            List.Add(key, 1);
    }
    // With a single bucket every key lands in chain 0, which makes the order of links visible.
    THashList List{1};
};

TEST_F(HashChain, NewKeysAreAppendedInOrder)
{
    EXPECT_EQ(Chain(List, 0), QStringList({"a", "b", "c"}));
}

TEST_F(HashChain, DeletingRelinksTheChain)
{
    // Removes the head, so the bucket's first pointer moves on to the next node.
    List.Delete("a");
    EXPECT_EQ(Chain(List, 0), QStringList({"b", "c"}));
    List.Add("a", 1);
    List.Delete("c");
    EXPECT_EQ(Chain(List, 0), QStringList({"b", "a"}));
    List.Add("c", 1);
    List.Delete("a");
    EXPECT_EQ(Chain(List, 0), QStringList({"b", "c"})) << "the middle node's neighbours are linked";
    // Deleting a key that is absent leaves the chain as it was.
    List.Delete("x");
    EXPECT_EQ(Chain(List, 0), QStringList({"b", "c"}));
}

TEST_F(HashChain, ClearKeepsTheBucketsForNewKeys)
{
    List.Clear();
    // Clear empties the chains but keeps the number of buckets.
    EXPECT_EQ(List.Count(), 1);
    EXPECT_EQ(List.Items(0), nullptr);
    EXPECT_EQ(List.FindEx("a"), nullptr);
    List.Add("b", 2);
    EXPECT_EQ(Chain(List, 0), QStringList({"b"}));
    EXPECT_EQ(List.FindEx("b")->Int, 2);
}

TEST(HashList, BucketIndexesOutsideTheListGiveNone)
{
    THashList list(100);
    list.Add("A", 1);
    EXPECT_NE(list.GetItem(65), nullptr);
    // Both -1 and Count itself lie outside the range 0..Count-1.
    EXPECT_EQ(list.GetItem(-1), nullptr);
    EXPECT_EQ(list.GetItem(100), nullptr);
}

TEST(HashList, ABucketCountBelowOneMeansOne)
{
    // A bucket count of 0 is raised to 1, so every key hashes to 0.
    THashList list(0);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.CreateHash("xyz"), 0);
    EXPECT_TRUE(list.Add("xyz", 1));
}

}  // namespace
