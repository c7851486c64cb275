// Reading RTF bodies: RtfToPlainText and ReadRtf on a 1 MB and a 10 MB
// file with formatting, lists and tables, each run as a process of its own
// beside Debian's "unrtf --text" on the same files, and the speed of
// RtfToPlainText alone.
//
// Long lists and a long table, each beside the same text without the list
// or table, in alternating rounds: reading into a document, and for the
// table the body editor's longest pause from setting the text (as selecting
// the entry does) until Qt has laid out the rest in idle steps. A numbered
// list also beside Qt's own HTML importer and Qt alone making one list of
// the same items.

#include "BenchRounds.h"

#include "platform/rtf/Rtf.h"
#include "platform/widgets/RichEdit.h"

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QList>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr int Sizes[] = {1, 10};  // MB

QString FileNames[11];

QByteArray Paragraphs(int n)
{
    QByteArray rtf;
    rtf += "\\pard\\sa200\\sl276\\slmult1\\f0\\fs22 Absatz " + QByteArray::number(n) +
           ": Lorem ipsum dolor sit amet, \\b consectetur\\b0  adipiscing elit, \\i sed do\\i0  eiusmod "
           "\\cf1 tempor\\cf0  incididunt ut labore et dolore magna aliqua. Stra\\'dfe, Gr\\'fc\\'dfe, "
           "\\u8364? und {\\ul unterstrichen} sowie {\\highlight2 markiert}.\\par\r\n";
    rtf += "\\pard{\\pntext\\f2\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf2\\pnindent0{\\pntxtb\\'b7}}\\fi-360\\li720 "
           "Erster Punkt\\par\r\n{\\pntext\\f2\\'b7\\tab}Zweiter Punkt mit \\f1 Courier\\f0\\par\r\n";
    return rtf;
}

QByteArray TableRow(int n)
{
    QByteArray rtf = "\\trowd\\trgaph108\\trleft-108";
    for (const int right : {2000, 4000, 6000})
        rtf += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10"
               "\\cellx" + QByteArray::number(right);
    rtf += "\r\n\\pard\\intbl Zeile " + QByteArray::number(n) + "\\cell \\b fett\\b0\\cell Wert " +
           QByteArray::number(n * 7) + "\\cell\\row\r\n";
    return rtf;
}

// An RTF body of about megabytes MB: paragraphs, lists and small tables,
// and at the end one table of many rows.
QByteArray SampleRtf(int megabytes)
{
    const qsizetype size = qsizetype(megabytes) * 1024 * 1024;
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1031{\\fonttbl{\\f0\\fnil\\fcharset0 "
                     "Calibri;}{\\f1\\fnil\\fcharset0 Courier New;}{\\f2\\fnil\\fcharset2 Symbol;}}\r\n"
                     "{\\colortbl ;\\red255\\green0\\blue0;\\red255\\green255\\blue0;}\r\n\\viewkind4\\uc1 \r\n";
    int n = 0;
    while (rtf.size() < size * 9 / 10) {
        rtf += Paragraphs(n);
        if (n % 10 == 0)
            for (int row = 0; row < 5; ++row)
                rtf += TableRow(row);
        ++n;
    }
    rtf += "\\pard Gro\\'dfe Tabelle:\\par\r\n";
    while (rtf.size() < size)
        rtf += TableRow(n++);
    rtf += "\\pard Ende\\par\r\n}\r\n";
    return rtf;
}

QByteArray ReadSample(const QString &FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(FileName));
    return file.readAll();
}

// Reading into a new document; freeing it is Qt's own cost, not counted.
double ReadIntoDocument(const QByteArray &Rtf)
{
    auto doc = std::make_unique<QTextDocument>();
    return BenchRounds::Milliseconds([&] { ReadRtf(Rtf, doc.get()); });
}

// The child processes: "--to-text FILE" writes the plain text of the file
// to standard output, as unrtf --text does; "--read FILE" reads it into a
// document.
int RunChild(const char *Mode, const char *FileName)
{
    const QByteArray rtf = ReadSample(QString::fromLocal8Bit(FileName));
    if (std::strcmp(Mode, "--to-text") == 0) {
        const QByteArray text = RtfToPlainText(rtf).toUtf8();
        std::fwrite(text.constData(), 1, std::size_t(text.size()), stdout);
        return 0;
    }
    int argc = 1;
    char name[] = "rtf_bench";
    char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextDocument doc;
    return ReadRtf(rtf, &doc) ? 0 : 1;
}

void CompareWithUnrtf()
{
    const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
    std::map<int, double> toText;
    for (const int mb : Sizes) {
        const QString file = FileNames[mb];
        const std::string size = std::to_string(mb) + " MB, whole process";
        const auto ours = [&file](const char *Mode) {
            return BenchRounds::SelfMilliseconds({QString::fromLatin1(Mode), file});
        };
        if (unrtf.isEmpty()) {
            std::printf("unrtf is not installed: RTF readers against unrtf skipped\n");
        } else {
            const auto theirs = [&] { return BenchRounds::ProcessMilliseconds(unrtf, {QStringLiteral("--text"), file}); };
            BenchRounds::PrintSpeedup("RtfToPlainText " + size, BenchRounds::Alternate([&] { return ours("--to-text"); }, theirs, 5),
                                      "unrtf --text", 1);
            BenchRounds::PrintSpeedup("ReadRtf " + size, BenchRounds::Alternate([&] { return ours("--read"); }, theirs, 5),
                                      "unrtf --text", 1);
        }
        const QByteArray rtf = ReadSample(file);
        const BenchRounds::TTimes alone =
            BenchRounds::Repeat([&] { return BenchRounds::Milliseconds([&] { RtfToPlainText(rtf); }); });
        BenchRounds::PrintThroughput("RtfToPlainText " + std::to_string(mb) + " MB in this process", alone,
                                     double(rtf.size()) / (1024 * 1024), 500);
        toText[mb] = alone.Median();
    }
    std::printf("RtfToPlainText 10 MB / 1 MB: %.1fx the time for 10x the input (linear: about 10)\n",
                toText[10] / toText[1]);
}

// Long lists -------------------------------------------------------------------

enum class ListKind { None, Bullets, Numbers, OldStyleBullets };

// 16,000 items only with --long_lists: a numbered list of that length
// takes Qt alone several seconds.
QList<int> ListSizes = {2000, 8000};

QByteArray ItemText(int i)
{
    return "Punkt " + QByteArray::number(i) + ": Lorem ipsum dolor sit amet";
}

// items paragraphs of one list of the kind, or without a list for None.
QByteArray ListRtf(ListKind kind, int items)
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Calibri;}"
                     "{\\f2\\fnil\\fcharset2 Symbol;}}\r\n"
                     "{\\*\\listtable{\\list{\\listlevel\\levelnfc23{\\leveltext\\'01\\'b7;}}\\listid1}"
                     "{\\list{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00.;}}\\listid2}}\r\n"
                     "{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}{\\listoverride\\listid2\\ls2}}\r\n";
    for (int i = 0; i < items; ++i) {
        rtf += "\\pard";
        switch (kind) {
        case ListKind::None:
            break;
        case ListKind::Bullets:
            rtf += "\\ls1";
            break;
        case ListKind::Numbers:
            rtf += "\\ls2";
            break;
        case ListKind::OldStyleBullets:
            rtf += "{\\pntext\\f2\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf2\\pnindent0{\\pntxtb\\'b7}}";
            break;
        }
        rtf += "\\fi-360\\li720 " + ItemText(i) + "\\par\r\n";
    }
    return rtf + "}";
}

// Qt's own importer on the same items: one numbered list (<ol>) or plain
// paragraphs (<p>).
double HtmlList(int Items, bool Numbered)
{
    QString html = QLatin1String(Numbered ? "<ol>" : "");
    for (int i = 0; i < Items; ++i)
        html += QLatin1String(Numbered ? "<li>" : "<p>") + QLatin1String(ItemText(i)) +
                QLatin1String(Numbered ? "</li>" : "</p>");
    html += QLatin1String(Numbered ? "</ol>" : "");
    auto doc = std::make_unique<QTextDocument>();
    return BenchRounds::Milliseconds([&] { doc->setHtml(html); });
}

// Qt alone: the items typed in through a cursor, each block then added to
// one QTextList, or left as they are.
double QtList(int Items, bool Numbered)
{
    QTextListFormat format;
    format.setStyle(QTextListFormat::ListDecimal);
    auto doc = std::make_unique<QTextDocument>();
    doc->setUndoRedoEnabled(false);
    return BenchRounds::Milliseconds([&] {
        QTextCursor cursor(doc.get());
        QTextList *list = nullptr;
        for (int i = 0; i < Items; ++i) {
            if (i > 0)
                cursor.insertBlock();
            cursor.insertText(QLatin1String(ItemText(i)));
            if (!Numbered)
                continue;
            if (list)
                list->add(cursor.block());
            else
                list = cursor.createList(format);
        }
    });
}

void CompareLists()
{
    constexpr int rounds = 5;
    for (const int items : ListSizes) {
        const QByteArray plain = ListRtf(ListKind::None, items);
        const std::string size = " of " + std::to_string(items) + " items";
        for (const auto &[what, kind] : {std::pair{"bulleted list", ListKind::Bullets},
                                         std::pair{"numbered list", ListKind::Numbers},
                                         std::pair{"old-style bullets", ListKind::OldStyleBullets}}) {
            const QByteArray rtf = ListRtf(kind, items);
            BenchRounds::PrintVerdict(std::string("ReadRtf ") + what + size,
                                      BenchRounds::Alternate([&] { return ReadIntoDocument(rtf); },
                                                             [&] { return ReadIntoDocument(plain); }, rounds),
                                      "the same text without the list", 2);
        }
        BenchRounds::PrintRatio("Qt setHtml numbered list" + size,
                                BenchRounds::Alternate([&] { return HtmlList(items, true); },
                                                       [&] { return HtmlList(items, false); }, rounds),
                                "paragraphs");
        BenchRounds::PrintRatio("Qt QTextList::add numbered list" + size,
                                BenchRounds::Alternate([&] { return QtList(items, true); },
                                                       [&] { return QtList(items, false); }, rounds),
                                "paragraphs");
    }
}

// A long table ------------------------------------------------------------------

constexpr int TableRows = 20000;

// rows rows of three cells, or the same text as paragraphs with tabs.
QByteArray TableRtf(int rows, bool table)
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Calibri;}}\r\n"
                     "\\pard Tabelle:\\par\r\n";
    for (int n = 0; n < rows; ++n) {
        if (table)
            rtf += TableRow(n);
        else
            rtf += "\\pard Zeile " + QByteArray::number(n) + "\\tab \\b fett\\b0\\tab Wert " + QByteArray::number(n * 7) +
                   "\\par\r\n";
    }
    return rtf + "\\pard Ende\\par\r\n}\r\n";
}

// The body editor's longest pause after its text is set, as selecting the
// entry does: from setting the text until the event loop next runs, and
// each later gap while Qt lays out the rest in idle steps, until it has
// been idle for a second.
double LongestPause(TRichEdit &Edit, const QString &Rtf)
{
    constexpr qint64 busy = 20;  // ms: a gap this long is layout work
    QElapsedTimer clock;
    clock.start();
    Edit.SetText(Rtf);
    qint64 last = 0;
    qint64 done = 0;
    qint64 longest = 0;
    QEventLoop loop;
    QTimer tick;
    tick.setInterval(0);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longest = std::max(longest, now - last);
        if (now - last >= busy)
            done = now;
        last = now;
        if (now - done > 1000 || now > 20000)
            loop.quit();
    });
    tick.start();
    loop.exec();
    Edit.SetText(QString());
    QApplication::processEvents();
    return double(longest);
}

// The whole text laid out, as scrolling to its end needs.
double LayOutWhole(TRichEdit &Edit, const QString &Rtf)
{
    const double time = BenchRounds::Milliseconds([&] {
        Edit.SetText(Rtf);
        Edit.document()->documentLayout()->documentSize();
    });
    Edit.SetText(QString());
    QApplication::processEvents();
    return time;
}

void CompareTables()
{
    const QByteArray table = TableRtf(TableRows, true);
    const QByteArray paragraphs = TableRtf(TableRows, false);
    const std::string rows = " of " + std::to_string(TableRows) + " rows";
    const BenchRounds::TRounds read = BenchRounds::Alternate([&] { return ReadIntoDocument(table); },
                                                             [&] { return ReadIntoDocument(paragraphs); }, 5);
    BenchRounds::PrintRatio("ReadRtf table" + rows, read, "as paragraphs");
    BenchRounds::PrintWithin("ReadRtf table" + rows, read.Ours, 1000);

    TRichEdit edit;
    edit.setGeometry(0, 0, 800, 600);
    edit.show();
    static_cast<BenchRounds::TPaintClock *>(qApp)->Settle();
    const QString tableText = QString::fromLatin1(table);
    const QString paragraphText = QString::fromLatin1(paragraphs);
    const BenchRounds::TRounds pause = BenchRounds::Alternate([&] { return LongestPause(edit, tableText); },
                                                              [&] { return LongestPause(edit, paragraphText); }, 5);
    BenchRounds::PrintRatio("editor's longest pause, table" + rows, pause, "as paragraphs");
    BenchRounds::PrintWithin("editor's longest pause from setting the table" + rows, pause.Ours, 500);
    const BenchRounds::TRounds whole = BenchRounds::Alternate([&] { return LayOutWhole(edit, tableText); },
                                                              [&] { return LayOutWhole(edit, paragraphText); }, 3);
    BenchRounds::PrintRatio("editor lays out the whole table" + rows, whole, "as paragraphs");
    BenchRounds::PrintWithin("editor lays out the whole table" + rows, whole.Ours, 1000);
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && (std::strcmp(argv[1], "--to-text") == 0 || std::strcmp(argv[1], "--read") == 0))
        return RunChild(argv[1], argv[2]);
    BenchRounds::StartDisplay();
    BenchRounds::TPaintClock app(argc, argv);
    QTemporaryDir dir;
    for (const int mb : Sizes) {
        FileNames[mb] = dir.filePath(QStringLiteral("sample%1.rtf").arg(mb));
        BenchRounds::WriteFile(FileNames[mb], SampleRtf(mb));
    }
    // --long_lists: also lists of 16,000 items (a few minutes more).
    if (argc > 1 && std::strcmp(argv[1], "--long_lists") == 0)
        ListSizes.append(16000);
    CompareWithUnrtf();
    CompareLists();
    CompareTables();
    return 0;
}
