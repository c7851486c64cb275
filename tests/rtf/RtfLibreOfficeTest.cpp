// LibreOffice opens what we write: every fixture, read and written by us,
// is converted to text by LibreOffice and must show the same paragraphs.
// Skipped where LibreOffice is not installed.

#include "common/TestEnv.h"

#include "platform/rtf/Rtf.h"
#include "platform/rtf/RtfCodePage.h"
#include "platform/rtf/RtfFormat.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextDocument>

namespace {

QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// A block's text as LibreOffice exports it: text in the Symbol font as the
// font's bytes in the private use area, as on Windows.
QString ExportText(const QTextBlock &block)
{
    QString text;
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat format = it.fragment().charFormat();
        const bool symbol = format.boolProperty(RtfFormat::SymbolFont) &&
                            format.fontFamilies().toStringList().value(0) == "Symbol";
        for (const QChar ch : it.fragment().text()) {
            const int byte = symbol ? RtfCodePage::EncodeSymbol(ch.unicode(), RtfCodePage::Symbol) : -1;
            text += byte >= 0x20 ? QChar(0xF000 + byte) : ch;
        }
    }
    text.remove(QChar::ObjectReplacementCharacter);
    return text;
}

// The document's non-empty lines: every block, table cells included, in
// order, with line breaks splitting lines.
QStringList Lines(const QTextDocument &doc)
{
    QStringList lines;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QString text = ExportText(block);
        for (const QString &line : text.split(QChar::LineSeparator))
            if (!line.trimmed().isEmpty())
                lines << line.trimmed();
    }
    return lines;
}

// LibreOffice's text export: list items begin with their label.
QStringList ExportedLines(const QString &path)
{
    static const QRegularExpression label("^\\s+(\\S{1,6})\\s(.*)$");
    QString text = QString::fromUtf8(ReadFile(path));
    text.remove(QChar::ByteOrderMark);
    QStringList lines;
    for (const QString &line : text.split('\n')) {
        if (line.trimmed().isEmpty())
            continue;
        const QRegularExpressionMatch match = label.match(line);
        lines << (match.hasMatch() ? match.captured(2) : line).trimmed();
    }
    return lines;
}

TEST(RtfLibreOffice, OpensWhatWeWrite)
{
    QString office = QStandardPaths::findExecutable("soffice");
    if (office.isEmpty())
        office = QStandardPaths::findExecutable("libreoffice");
    if (office.isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";

    const QString dir = TestEnv::NewDir();
    QStringList written;
    QMap<QString, QStringList> expected;
    for (const QString &name : QDir(RTF_FIXTURES).entryList({"*.rtf"}, QDir::Files, QDir::Name)) {
        QTextDocument doc;
        ASSERT_TRUE(ReadRtf(ReadFile(QString(RTF_FIXTURES) + "/" + name), &doc));
        QFile file(dir + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(WriteRtf(doc));
        written << file.fileName();
        expected.insert(QFileInfo(name).completeBaseName(), Lines(doc));
    }

    QProcess process;
    process.setWorkingDirectory(dir);
    process.start(office, QStringList{"-env:UserInstallation=file://" + dir + "/profile", "--headless",
                                      "--convert-to", "txt:Text (encoded):UTF8", "--outdir", dir} + written);
    ASSERT_TRUE(process.waitForFinished(240000)) << "LibreOffice did not finish";

    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const QString exported = dir + "/" + it.key() + ".txt";
        ASSERT_TRUE(QFile::exists(exported)) << it.key().toStdString() << " was not converted";
        EXPECT_EQ(ExportedLines(exported).join('\n').toStdString(), it.value().join('\n').toStdString())
            << it.key().toStdString();
    }
}

}  // namespace
