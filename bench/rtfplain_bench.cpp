// RtfToPlainText on 10 MB of RTF in LibreOffice's and in pandoc's style
// (their fixtures' bodies repeated), beside the general parser giving the
// same text to an RtfPlainText sink. Rounds alternate the two; medians.

#include "BenchRounds.h"

#include "platform/rtf/Rtf.h"
#include "platform/rtf/RtfParser.h"
#include "platform/rtf/RtfPlainText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

namespace {

constexpr qsizetype kSize = 10 * 1024 * 1024;
constexpr int kRounds = 9;
constexpr double kGoalMBps = 500;

// The reader's fixtures, found from the source file or from the program in
// the build folder inside the source tree.
QByteArray Fixture(const char *Name)
{
    for (const QString &Folder : {QFileInfo(QStringLiteral(__FILE__)).absolutePath(),
                                  QCoreApplication::applicationDirPath() + QStringLiteral("/../../bench")}) {
        QFile File(Folder + QStringLiteral("/../tests/rtf/fixtures/") + QLatin1String(Name));
        if (File.open(QIODevice::ReadOnly))
            return File.readAll();
    }
    std::printf("fixture %s not found\n", Name);
    return {};
}

// The fixtures' headers with their bodies (from the first \pard to the
// last brace) repeated to kSize.
QByteArray LargeRtf(std::initializer_list<const char *> Names)
{
    QByteArray Header, Body;
    for (const char *Name : Names) {
        const QByteArray Rtf = Fixture(Name);
        qsizetype Start = Rtf.indexOf("\\pard");
        if (Start > 0 && Rtf.at(Start - 1) == '{')
            --Start;
        const qsizetype End = Rtf.lastIndexOf('}');
        if (Start < 0 || End < Start)
            continue;
        if (Header.isEmpty())
            Header = Rtf.left(Start);
        Body += Rtf.mid(Start, End - Start) + "\\par\r\n";
    }
    QByteArray Rtf = Header;
    Rtf.reserve(kSize + Body.size() + 2);
    while (!Body.isEmpty() && Rtf.size() < kSize)
        Rtf += Body;
    return Rtf + "}";
}

QString ThroughParser(const QByteArray &Rtf)
{
    RtfPlainText Sink;
    RtfParser(Rtf, Sink).Parse(nullptr);
    return Sink.Result();
}

void Compare(const char *What, const QByteArray &Rtf)
{
    if (RtfToPlainText(Rtf) != ThroughParser(Rtf)) {
        const QString A = RtfToPlainText(Rtf), B = ThroughParser(Rtf);
        qsizetype I = 0;
        while (I < std::min(A.size(), B.size()) && A[I] == B[I])
            ++I;
        std::printf("%s: the scanner's text differs from the parser's at %lld (%lld / %lld): [%s] [%s]\n", What,
                    (long long)I, (long long)A.size(), (long long)B.size(), qPrintable(A.mid(I - 20, 60)),
                    qPrintable(B.mid(I - 20, 60)));
        return;
    }
    const BenchRounds::TRounds Rounds = BenchRounds::Alternate(
        [&] { return BenchRounds::Milliseconds([&] { RtfToPlainText(Rtf); }); },
        [&] { return BenchRounds::Milliseconds([&] { ThroughParser(Rtf); }); }, kRounds);
    const double Mb = Rtf.size() / 1e6;
    const std::string Name = What;
    std::printf("%s: %.1f MB, %zu characters\n", What, Mb, size_t(RtfToPlainText(Rtf).size()));
    BenchRounds::PrintRatio(Name + " RtfToPlainText", Rounds, "general parser");
    // The slowest round gives the lowest rate.
    std::printf("%s RtfToPlainText: %.0f MB/s median (%.0f-%.0f)\n", What, Mb / (Rounds.Ours.Median() / 1000),
                Mb / (Rounds.Ours.Max() / 1000), Mb / (Rounds.Ours.Min() / 1000));
    BenchRounds::PrintThroughput(Name + " RtfToPlainText", Rounds.Ours, Mb, kGoalMBps);
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication App(argc, argv);
    Compare("LibreOffice",
            LargeRtf({"libreoffice-document.rtf", "libreoffice-formatting.rtf", "libreoffice-lists.rtf",
                      "libreoffice-table.rtf"}));
    Compare("pandoc", LargeRtf({"pandoc-document.rtf", "pandoc-formatting.rtf", "pandoc-lists.rtf"}));
    return 0;
}
