// Real RTF from other programs (LibreOffice, pandoc) and in the style of the
// Windows rich edit control: each fixtures/NAME.rtf has NAME.txt, the plain
// text it must give, and NAME.dump, the structure and main formatting of
// the document it must load as.

#include "rtf/RtfDump.h"

#include "platform/rtf/Rtf.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTextDocument>

namespace {

QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Compares with the expected file; on a difference the actual text is
// written to the build folder to compare or copy by hand.
void ExpectFile(const QString &actual, const QString &expectedPath)
{
    const QString expected = QString::fromUtf8(ReadFile(expectedPath));
    if (actual == expected)
        return;
    QDir().mkpath(RTF_ACTUAL);
    const QString actualPath = QString(RTF_ACTUAL) + "/" + QFileInfo(expectedPath).fileName();
    QFile file(actualPath);
    if (file.open(QIODevice::WriteOnly))
        file.write(actual.toUtf8());
    ADD_FAILURE() << "differs from " << expectedPath.toStdString() << "; actual text in "
                  << actualPath.toStdString();
}

std::vector<std::string> FixtureNames()
{
    std::vector<std::string> names;
    for (const QString &file : QDir(RTF_FIXTURES).entryList({"*.rtf"}, QDir::Files, QDir::Name))
        names.push_back(QFileInfo(file).completeBaseName().toStdString());
    return names;
}

class RtfFixture : public testing::TestWithParam<std::string> {
protected:
    QString Path(const char *extension) const
    {
        return QString(RTF_FIXTURES) + "/" + QString::fromStdString(GetParam()) + extension;
    }
};

TEST_P(RtfFixture, LoadsTextAndFormatting)
{
    const QByteArray rtf = ReadFile(Path(".rtf"));
    QTextDocument doc;
    QString error;
    ASSERT_TRUE(ReadRtf(rtf, &doc, &error)) << error.toStdString();

    ExpectFile(RtfDump::Dump(doc), Path(".dump"));
    QString text = RtfToPlainText(rtf);
    ExpectFile(text.replace("\r\n", "\n") + "\n", Path(".txt"));
}

TEST_P(RtfFixture, PlainTextMatchesTheLoadedDocument)
{
    const QByteArray rtf = ReadFile(Path(".rtf"));
    QTextDocument doc;
    ASSERT_TRUE(ReadRtf(rtf, &doc));
    EXPECT_EQ(RtfToPlainText(rtf).toStdString(), RtfDump::PlainText(doc).toStdString());
}

TEST_P(RtfFixture, WritingWhatWasReadIsStable)
{
    QTextDocument doc;
    ASSERT_TRUE(ReadRtf(ReadFile(Path(".rtf")), &doc));
    const QByteArray first = WriteRtf(doc);

    QTextDocument again;
    ASSERT_TRUE(ReadRtf(first, &again));
    EXPECT_EQ(RtfDump::PlainText(again).toStdString(), RtfDump::PlainText(doc).toStdString());
    EXPECT_EQ(WriteRtf(again).toStdString(), first.toStdString());
}

std::string TestName(const testing::TestParamInfo<std::string> &info)
{
    std::string name = info.param;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, RtfFixture, testing::ValuesIn(FixtureNames()), TestName);

}  // namespace
