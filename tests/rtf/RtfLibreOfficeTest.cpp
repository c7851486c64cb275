// LibreOffice opens what we write: every fixture, read and written by us,
// is converted to text by LibreOffice and must show the same paragraphs,
// and lists as we show them must show the same numbers. Skipped where
// LibreOffice is not installed.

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
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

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

QString Office()
{
    const QString office = QStandardPaths::findExecutable("soffice");
    return office.isEmpty() ? QStandardPaths::findExecutable("libreoffice") : office;
}

// Has LibreOffice convert the files in dir to text files beside them.
void ConvertToText(const QString &dir, const QStringList &files)
{
    QProcess process;
    process.setWorkingDirectory(dir);
    process.start(Office(),
                  QStringList{"-env:UserInstallation=file://" + dir + "/profile", "--headless", "--convert-to",
                              "txt:Text (encoded):UTF8", "--outdir", dir}
                      + files);
    ASSERT_TRUE(process.waitForFinished(240000)) << "LibreOffice did not finish";
}

TEST(RtfLibreOffice, OpensWhatWeWrite)
{
    if (Office().isEmpty())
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

    ConvertToText(dir, written);

    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const QString exported = dir + "/" + it.key() + ".txt";
        ASSERT_TRUE(QFile::exists(exported)) << it.key().toStdString() << " was not converted";
        EXPECT_EQ(ExportedLines(exported).join('\n').toStdString(), it.value().join('\n').toStdString())
            << it.key().toStdString();
    }
}

// LibreOffice's text export with the labels of list items: a line each.
QString LabelledLines(const QString &path)
{
    QString text = QString::fromUtf8(ReadFile(path));
    text.remove(QChar::ByteOrderMark);
    QStringList lines;
    for (const QString &line : text.split('\n'))
        if (!line.trimmed().isEmpty())
            lines << line.simplified();
    return lines.join('\n');
}

// The non-empty paragraphs as we show them, each after its number.
QString ShownLines(const QTextDocument &doc)
{
    QStringList lines;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QString number = block.textList() ? block.textList()->itemText(block) + ' ' : QString();
        if (!block.text().isEmpty())
            lines << number + block.text();
    }
    return lines.join('\n');
}

// Lists in the list-table form other programs write, and one split as the
// editor splits them: a list split by other paragraphs counts on, one that
// starts anew starts anew, neighbouring lists of the same look stay two,
// levels count on their own, numbers go past 32767.
TEST(RtfLibreOffice, NumbersOurListsAsWeShowThem)
{
    if (Office().isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";

    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\r\n{\\*\\listtable";
    const char *const levels[] = {
        "\\levelnfc0{\\leveltext\\'02\\'00.;}}{\\listlevel\\levelnfc4{\\leveltext\\'02\\'01);}",
        "\\levelnfc0{\\leveltext\\'02\\'00.;}", "\\levelnfc4\\levelstartat25{\\leveltext\\'02\\'00.;}",
        "\\levelnfc4\\levelstartat25{\\leveltext\\'02\\'00.;}",
        "\\levelnfc0\\levelstartat32767{\\leveltext\\'02\\'00.;}"};
    for (int i = 0; i < 5; ++i)
        rtf += "{\\list{\\listlevel" + QByteArray(levels[i]) + "}\\listid" + QByteArray::number(i + 1) + "}";
    rtf += "}\r\n{\\*\\listoverridetable";
    for (int i = 1; i <= 5; ++i)
        rtf += "{\\listoverride\\listid" + QByteArray::number(i) + "\\ls" + QByteArray::number(i) + "}";
    rtf += "}\r\n";
    const char *const paragraphs[] = {"\\ls1 Punkt 1",
                                      "\\ls1 Punkt 2",
                                      "\\ls1\\ilvl1 Punkt 2a",
                                      "\\ls1\\ilvl1 Punkt 2b",
                                      "\\ls1 Punkt 3",
                                      "\\ls1 Punkt 4",
                                      "\\ls1 Punkt 5",
                                      "\\ls1 Punkt 6",
                                      "\\ls2 Neu 1",
                                      "\\ls2 Neu 2",
                                      " dazwischen",
                                      "\\ls2 Neu 3",
                                      "\\ls3 y",
                                      "\\ls3 z",
                                      "\\ls4 y",
                                      "\\ls4 z",
                                      "\\ls5 Hoch 1",
                                      " dazwischen",
                                      "\\ls5 Hoch 2"};
    for (const char *paragraph : paragraphs)
        rtf += "\\pard" + QByteArray(paragraph) + "\\par\r\n";
    QTextDocument doc;
    ASSERT_TRUE(ReadRtf(rtf + "}", &doc));
    // Split after "Punkt 3", "Punkt 5" left without a number inside.
    QTextCursor cursor(doc.findBlockByNumber(4));
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.insertBlock();
    cursor.setBlockFormat(QTextBlockFormat());
    const QTextBlock unnumbered = doc.findBlockByNumber(7);
    ASSERT_TRUE(unnumbered.textList());
    unnumbered.textList()->remove(unnumbered);
    ASSERT_EQ(ShownLines(doc).toStdString(),
              "1. Punkt 1\n2. Punkt 2\na) Punkt 2a\nb) Punkt 2b\n3. Punkt 3\n4. Punkt 4\nPunkt 5\n5. Punkt 6\n"
              "1. Neu 1\n2. Neu 2\ndazwischen\n3. Neu 3\ny. y\nz. z\ny. y\nz. z\n32767. Hoch 1\ndazwischen\n"
              "32768. Hoch 2");

    const QString dir = TestEnv::NewDir();
    QFile file(dir + "/lists.rtf");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(WriteRtf(doc));
    file.close();
    ConvertToText(dir, {file.fileName()});
    EXPECT_EQ(LabelledLines(dir + "/lists.txt").toStdString(), ShownLines(doc).toStdString());
}

}  // namespace
