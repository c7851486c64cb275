// One contract for every byte source of the hex viewer, run against the
// file-backed and the memory-backed one; then what only files do.

#include "HexViewTestFiles.h"

#include "common/TestEnv.h"
#include "platform/core/Exceptions.h"
#include "viewers/HexByteSource.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <memory>

namespace {

using TSourceFactory = std::function<std::unique_ptr<THexByteSource>(const QByteArray &)>;

// Name labels the test instance, and Make builds a source over the given bytes.
struct TSourceKind {
    const char *Name;
    TSourceFactory Make;
};

class HexByteSourceContract : public testing::TestWithParam<TSourceKind> {
protected:
    std::unique_ptr<THexByteSource> Make(const QByteArray &Bytes) { return GetParam().Make(Bytes); }
};

TEST_P(HexByteSourceContract, ReadsWhatIsThereAndNothingBeyond)
{
    const QByteArray Bytes = Counting(300);
    const auto Source = Make(Bytes);
    ASSERT_EQ(Source->Size(), 300);

    struct TCase {
        qint64 Pos;
        qint64 Count;
        QByteArray Expected;
    };
    // Each case gives a start, a count and the bytes both read calls must return. Reads are
    // clipped at the end, and a start outside the source or a count of 0 or less gives nothing.
    const TCase Cases[] = {
        {0, 300, Bytes},
        {0, 1, Bytes.left(1)},
        {100, 50, Bytes.mid(100, 50)},
        {290, 50, Bytes.mid(290)},  // fewer at the end
        {299, 1, Bytes.right(1)},
        {300, 10, {}},              // at the end
        {5000, 10, {}},             // far beyond
        {-1, 10, {}},               // before the start
        {10, 0, {}},
        {10, -5, {}},
    };
    for (const TCase &Case : Cases) {
        SCOPED_TRACE(testing::Message() << "pos " << Case.Pos << " count " << Case.Count);
        EXPECT_EQ(Source->ReadBytes(Case.Pos, Case.Count), Case.Expected);
        // Holds 400 bytes, more than the largest count of 300.
        char Buffer[400];
        const qint64 Got = Source->Read(Case.Pos, Buffer, Case.Count);
        // Got is clamped at 0 before the bytes are wrapped, so a negative result compares as no
        // bytes.
        EXPECT_EQ(QByteArray(Buffer, std::max<qint64>(0, Got)), Case.Expected);
    }
}

TEST_P(HexByteSourceContract, RepeatedAndOutOfOrderReadsAgree)
{
    // Reads the end, then the start, then the end again, so each read must not depend on the one
    // before it.
    const auto Source = Make(Counting(1000));
    EXPECT_EQ(Source->ReadBytes(900, 4), Counting(1000).mid(900, 4));
    EXPECT_EQ(Source->ReadBytes(3, 4), Counting(1000).mid(3, 4));
    EXPECT_EQ(Source->ReadBytes(900, 4), Counting(1000).mid(900, 4));
}

TEST_P(HexByteSourceContract, EmptySourceHasNoBytes)
{
    const auto Source = Make({});
    EXPECT_EQ(Source->Size(), 0);
    EXPECT_TRUE(Source->ReadBytes(0, 10).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Sources, HexByteSourceContract,
    testing::Values(TSourceKind{"Memory", [](const QByteArray &Bytes) -> std::unique_ptr<THexByteSource> {
                                    return std::make_unique<THexMemorySource>(Bytes);
                                }},
                    TSourceKind{"File", [](const QByteArray &Bytes) -> std::unique_ptr<THexByteSource> {
                                    // The file-backed source reads the same bytes from the file
                                    // named by SmallFile.
                                    return std::make_unique<THexFileSource>(SmallFile(Bytes));
                                }}),
    [](const testing::TestParamInfo<TSourceKind> &Info) { return std::string(Info.param.Name); });

TEST(HexFileSource, ReadsAcrossTheTwoAndFourGigabyteMarks)
{
    // Offsets 2^31 and 2^32 are where signed and unsigned 32-bit offsets overflow.
    const qint64 G2 = qint64(1) << 31;
    const qint64 G4 = qint64(1) << 32;
    // A file of 2^32 + 4096 bytes with four given bytes placed from two before each mark, so each
    // read below crosses one.
    const QString Name = SparseFile(G4 + 4096, {{G2 - 2, "\x11\x22\x33\x44"}, {G4 - 2, "\x55\x66\x77\x88"}});
    THexFileSource Source(Name);
    EXPECT_EQ(Source.Size(), G4 + 4096);
    // Starting three before the mark, the read returns one zero byte, the four placed bytes and
    // one more zero byte.
    EXPECT_EQ(Source.ReadBytes(G2 - 3, 6), QByteArray("\x00\x11\x22\x33\x44\x00", 6));
    EXPECT_EQ(Source.ReadBytes(G4 - 3, 6), QByteArray("\x00\x55\x66\x77\x88\x00", 6));
    // Only 6 bytes lie between G4 + 4090 and the end, so the read is clipped.
    EXPECT_EQ(Source.ReadBytes(G4 + 4090, 100).size(), 6);
}

TEST(HexFileSource, KeepsTheFileOpenWhileShown)
{
    const QString Name = SmallFile("abcdef");
    THexFileSource Source(Name);
    // On POSIX, removing the name leaves an open file readable. The read below must use the file
    // the constructor opened.
    ASSERT_TRUE(QFile::remove(Name));
    EXPECT_EQ(Source.ReadBytes(2, 3), QByteArray("cde"));
}

TEST(HexFileSource, RefusesWhatIsNoReadableRegularFile)
{
    const QString Dir = TestEnv::NewDir();
    const QString Fifo = Dir + QStringLiteral("/pipe");
    // A named pipe, which is not a regular file.
    ASSERT_EQ(::mkfifo(QFile::encodeName(Fifo).constData(), 0600), 0);
    const QString Locked = SmallFile("secret");
    // Removes every permission. A root user can still open the file, so Root detects that and
    // leaves this case out.
    ASSERT_TRUE(QFile::setPermissions(Locked, QFileDevice::Permissions()));
    const bool Root = QFile(Locked).open(QIODevice::ReadOnly);

    struct TCase {
        QString Name;
        QString Reason;
    };
    // Each case gives a name and a phrase the error message must contain along with that name.
    // /dev/zero is a device, not a regular file.
    std::vector<TCase> Cases = {
        {Dir + QStringLiteral("/fehlt.bin"), QStringLiteral("existiert nicht")},
        {Dir, QStringLiteral("keine gewöhnliche Datei")},
        {Fifo, QStringLiteral("keine gewöhnliche Datei")},
        {QStringLiteral("/dev/zero"), QStringLiteral("keine gewöhnliche Datei")},
    };
    if (!Root)
        Cases.push_back({Locked, QStringLiteral("kann nicht geöffnet werden")});
    for (const TCase &Case : Cases) {
        SCOPED_TRACE(Case.Name.toStdString());
        try {
            THexFileSource Source(Case.Name);
            // Reached only if the constructor did not throw EInOutError.
            ADD_FAILURE() << "opened";
        } catch (const EInOutError &Error) {
            EXPECT_TRUE(Error.Message().contains(Case.Name)) << Error.Message().toStdString();
            EXPECT_TRUE(Error.Message().contains(Case.Reason)) << Error.Message().toStdString();
        }
    }
}

}  // namespace
