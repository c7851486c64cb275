// What the benchmarks' rounds make of their times: a side without a time is
// an error, never a goal met; every verdict is noted for the table of
// `make bench`; and the sides take turns going first.

#include "bench/BenchRounds.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The lines that Print notes in the verdicts' file, split into their fields.
using TFields = std::vector<std::string>;

std::vector<TFields> NotedVerdicts(const std::function<void()> &Print)
{
    QTemporaryDir Dir;
    const QString Name = Dir.filePath(QStringLiteral("verdicts.tsv"));
    qputenv("BENCH_VERDICTS", QFile::encodeName(Name));
    Print();
    qunsetenv("BENCH_VERDICTS");
    std::vector<TFields> Lines;
    QFile File(Name);
    if (File.open(QIODevice::ReadOnly))
        for (const QByteArray &Line : File.readAll().split('\n'))
            if (!Line.isEmpty()) {
                TFields Fields;
                for (const QByteArray &Field : Line.split('\t'))
                    Fields.push_back(Field.toStdString());
                Lines.push_back(Fields);
            }
    return Lines;
}

BenchRounds::TRounds Rounds(std::vector<double> Ours, std::vector<double> Baseline)
{
    BenchRounds::TRounds Result;
    Result.Ours.Ms = std::move(Ours);
    Result.Baseline.Ms = std::move(Baseline);
    return Result;
}

TEST(BenchRoundsTest, RatioVerdicts)
{
    const double NotANumber = std::nan("");
    struct TCase {
        const char *What;
        std::vector<double> Ours;
        std::vector<double> Baseline;
        const char *Verdict;
        std::string Fault = {};
    };
    const TCase Cases[] = {
        {"within the goal", {3, 4, 5}, {2, 2, 3}, "met"},
        {"beyond the goal", {5, 6, 7}, {2, 2, 3}, "missed"},
        {"the baseline's median is 0", {3, 4, 5}, {0, 0, 1}, "error"},
        {"a baseline round failed", {3, 4, 5}, {2, -1, 2}, "error"},
        {"a baseline round gave no number", {3, 4, 5}, {2, NotANumber, 2}, "error"},
        {"no baseline rounds", {3, 4, 5}, {}, "error"},
        {"one of our rounds failed", {3, -1, 5}, {2, 2, 2}, "error"},
        {"the baseline did other work", {3, 4, 5}, {2, 2, 3}, "error", "grep counted 1, the view found 5"},
    };
    for (const TCase &Case : Cases) {
        BenchRounds::TRounds Given = Rounds(Case.Ours, Case.Baseline);
        Given.Fault = Case.Fault;
        const std::vector<TFields> Noted = NotedVerdicts(
            [&] { BenchRounds::PrintVerdict(Case.What, Given, "baseline", 2); });
        ASSERT_EQ(Noted.size(), 1u) << Case.What;
        ASSERT_EQ(Noted[0].size(), 5u) << Case.What;
        EXPECT_EQ(Noted[0][1], std::string(Case.What) + " / baseline");
        EXPECT_EQ(Noted[0][3], "<= 2x") << Case.What;
        EXPECT_EQ(Noted[0][4], Case.Verdict) << Case.What;
        if (!Case.Fault.empty()) {
            EXPECT_EQ(Noted[0][2], Case.Fault);
        }
    }
}

TEST(BenchRoundsTest, EveryKindOfVerdictIsNoted)
{
    const std::vector<TFields> Noted = NotedVerdicts([] {
        BenchRounds::PrintVerdict("ratio", Rounds({3, 4, 5}, {2, 2, 3}), "baseline", 2);
        BenchRounds::PrintSpeedup("speedup", Rounds({1, 1, 1}, {30, 30, 30}), "baseline", 10);
        BenchRounds::PrintSpeedup("speedup over nothing", Rounds({0, 0, 1}, {30, 30, 30}), "baseline", 10);
        BenchRounds::PrintWithin("within", Rounds({150, 160, 170}, {}).Ours, 100);
        BenchRounds::PrintThroughput("throughput", Rounds({0, 0, 0}, {}).Ours, 10, 500);
        BenchRounds::Judge("judged", "1.50x the file", "<= 2x", true);
        BenchRounds::PrintRatio("ratio alone", Rounds({3, 4, 5}, {2, 2, 3}), "baseline");
    });
    const std::vector<TFields> Expected = {
        {"ratio / baseline", "2.00x", "<= 2x", "met"},
        {"speedup / baseline", "30.00x faster", ">= 10x", "met"},
        {"speedup over nothing / baseline", "our median is 0", ">= 10x", "error"},
        {"within", "160 ms", "<= 100 ms", "missed"},
        {"throughput", "our median is 0", ">= 500 MB/s", "error"},
        {"judged", "1.50x the file", "<= 2x", "met"},
    };
    ASSERT_EQ(Noted.size(), Expected.size());
    for (std::size_t Line = 0; Line < Noted.size(); ++Line) {
        EXPECT_EQ(Noted[Line].front(), "test_bench");
        EXPECT_EQ(TFields(Noted[Line].begin() + 1, Noted[Line].end()), Expected[Line]);
    }
}

TEST(BenchRoundsTest, SidesTakeTurnsGoingFirst)
{
    std::string Order;
    const auto Ours = [&Order] {
        Order += 'O';
        return 1.0;
    };
    const auto Baseline = [&Order] {
        Order += 'B';
        return 1.0;
    };
    // Each side once to warm up (OB), then the rounds: OB, BO, OB, BO.
    BenchRounds::Alternate(Ours, Baseline, 4);
    EXPECT_EQ(Order, "OBOBBOOBBO");

    Order.clear();
    const auto OursFigures = [&] { return std::vector<double>{Ours(), 2}; };
    const auto BaselineFigures = [&] { return std::vector<double>{Baseline(), 4}; };
    const std::vector<BenchRounds::TRounds> Figures = BenchRounds::AlternateFigures(OursFigures, BaselineFigures, 3);
    EXPECT_EQ(Order, "OBOBBOOB");
    ASSERT_EQ(Figures.size(), 2u);
    EXPECT_EQ(Figures[1].Ours.Ms, (std::vector<double>{2, 2, 2}));
    EXPECT_EQ(Figures[1].Baseline.Ms, (std::vector<double>{4, 4, 4}));
}

// A timed process writes into a pipe that is read, never to the null
// device: there GNU grep stops at its first match, a count unread.
TEST(BenchRoundsTest, ProcessOutputIsRead)
{
    // The shell notes in a file what its standard output is.
    QTemporaryDir Dir;
    const QString Seen = Dir.filePath(QStringLiteral("stdout"));
    const QString NoteOutput = QStringLiteral("echo \"$(readlink /proc/$$/fd/1)\" > \"$0\"");
    BenchRounds::ProcessMilliseconds(QStringLiteral("sh"), {QStringLiteral("-c"), NoteOutput, Seen});
    QFile Noted(Seen);
    ASSERT_TRUE(Noted.open(QIODevice::ReadOnly));
    const QByteArray Output = Noted.readAll().trimmed();
    EXPECT_TRUE(Output.startsWith("pipe:")) << Output.constData();

    // More than a pipe holds at once, all of it given back.
    const BenchRounds::TProcessRun Run = BenchRounds::RunProcess(
        QStringLiteral("head"), {QStringLiteral("-c"), QStringLiteral("1000000"), QStringLiteral("/dev/zero")});
    EXPECT_EQ(Run.Output, QByteArray(1000000, 0));
    EXPECT_GE(Run.Ms, 0);
}

}  // namespace
