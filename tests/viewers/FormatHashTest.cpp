/*
 * Checks StringHash and the two hash lists that use it to choose a bucket. StringHash reads a key
 * as a base-128 number and takes it modulo the bucket count. Both lists chain keys that land in
 * the same bucket. The plain list only stores keys. The Ex list also owns one object per key and
 * destroys it when the key is replaced, deleted or cleared, and TCounted makes this visible
 * through a shared live count.
 */
#include "library/core/StringHash.h"
#include "viewers/FormatHash.h"
#include "viewers/FormatHashEx.h"

#include <gtest/gtest.h>

namespace {

// An object that notes its own end.
class TCounted : public TObject {
public:
    // Raises the caller's counter on construction and lowers it on destruction, so Alive holds how
    // many instances exist. The counter must outlive every instance.
    explicit TCounted(int &Alive) : FAlive(Alive) { ++FAlive; }
    ~TCounted() override { --FAlive; }

private:
    int &FAlive;
};

TEST(StringHashTest, ReadsTheKeyAsANumberInBase128)
{
    // The empty key hashes to -1, the value GetKey also returns for a key it does not hold.
    EXPECT_EQ(StringHash(u"", 100), -1);
    EXPECT_EQ(StringHash(u"A", 100), 65);
    // Worked: "AB" is 65 * 128 + 66 = 8386, and 8386 mod 100 is 86.
    EXPECT_EQ(StringHash(u"AB", 100), (66 + 65 * 128) % 100);
    EXPECT_EQ(AsciiUpperStringHash(u"begin", 100), StringHash(u"BEGIN", 100));
}

TEST(FormatHashTest, KeysAreKeptOnceAndFoundInTheirBucket)
{
    FormatHash::TFormatHashList List(100);
    // A null string is refused, so nothing is stored.
    EXPECT_FALSE(List.Add(QString()));
    EXPECT_EQ(List.GetKey(u""), -1);
    EXPECT_TRUE(List.Add(QStringLiteral("BEGIN")));
    // Adding the same key again still returns true, but the chain check below shows only one entry
    // is kept.
    EXPECT_TRUE(List.Add(QStringLiteral("BEGIN")));
    const int Bucket = StringHash(u"BEGIN", 100);
    EXPECT_EQ(List.GetKey(u"BEGIN"), Bucket);
    ASSERT_NE(List.Items(Bucket), nullptr);
    EXPECT_EQ(List.Items(Bucket)->Next, nullptr);
    // GetKey compares exactly, while GetUpperKey upper-cases the query first. A prefix such as
    // "Begi" still matches nothing.
    EXPECT_EQ(List.GetKey(u"begin"), -1);
    EXPECT_EQ(List.GetUpperKey(u"Begin"), Bucket);
    EXPECT_EQ(List.GetUpperKey(u"Begi"), -1);
}

TEST(FormatHashTest, DeletingFromAChainKeepsTheOthers)
{
    // With one bucket every key shares the chain.
    FormatHash::TFormatHashList List(1);
    for (const char *Key : {"A", "B", "C"})
        List.Add(QString::fromLatin1(Key));
    // With a single bucket, deleting one key from the shared chain must keep the other two
    // reachable in bucket 0.
    List.Delete(QStringLiteral("A"));
    EXPECT_EQ(List.GetKey(u"A"), -1);
    EXPECT_EQ(List.GetKey(u"B"), 0);
    EXPECT_EQ(List.GetKey(u"C"), 0);
    List.Delete(QStringLiteral("B"));
    List.Delete(QStringLiteral("C"));
    // Once every key is deleted, the bucket's chain is empty again.
    EXPECT_EQ(List.Items(0), nullptr);
}

TEST(FormatHashExTest, ObjectsAreOwnedAndReplacedOnesFreed)
{
    int Alive = 0;
    {
        FormatHashEx::TFormatHashList List(100);
        auto First = std::make_unique<TCounted>(Alive);
        EXPECT_TRUE(List.Add(QStringLiteral("TABLE"), std::move(First)));
        auto Second = std::make_unique<TCounted>(Alive);
        TObject *SecondPtr = Second.get();
        // Re-adding TABLE replaces its object, and the first one is destroyed, so one TCounted
        // stays alive.
        EXPECT_TRUE(List.Add(QStringLiteral("TABLE"), std::move(Second)));
        EXPECT_EQ(Alive, 1);
        EXPECT_EQ(List.GetObj(u"TABLE"), SecondPtr);
        EXPECT_EQ(List.GetUpperObj(u"table"), SecondPtr);
        EXPECT_EQ(List.GetObj(u""), nullptr);
        // The object passed with a refused null key is not kept. The count staying at 1 shows it
        // was destroyed.
        EXPECT_FALSE(List.Add(QString(), std::make_unique<TCounted>(Alive)));
        EXPECT_EQ(Alive, 1);

        List.Add(QStringLiteral("DIV"), std::make_unique<TCounted>(Alive));
        List.Delete(QStringLiteral("DIV"));
        EXPECT_EQ(Alive, 1);
        // Clear destroys every owned object and empties the buckets, yet the list takes new keys
        // afterwards.
        List.Clear();
        EXPECT_EQ(Alive, 0);
        EXPECT_EQ(List.GetKey(u"TABLE"), -1);
        List.Add(QStringLiteral("TABLE"), std::make_unique<TCounted>(Alive));
        EXPECT_NE(List.GetKey(u"TABLE"), -1);
    }
    // Destroying the list must also free the TABLE object added after Clear.
    EXPECT_EQ(Alive, 0);
}

}  // namespace
