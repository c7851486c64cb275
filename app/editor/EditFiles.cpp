/*
 * Imports, exports and prints the entry editor's body. Import reads the whole file first and
 * parses it into a scratch document. Only a successful parse replaces the editor's content, so
 * every failure leaves the editor untouched. Export and printing first make the editor finish
 * loading, so rows still going in are included. The export format follows the 1-based filter
 * index, RTF or plain text.
 */
#include "app/editor/EditFiles.h"

#include "platform/core/ApplicationTitle.h"
#include "platform/core/Exceptions.h"
#include "platform/core/RegularFile.h"
#include "platform/core/TextFile.h"
#include "platform/plugins/PrintService.h"
#include "platform/rtf/Rtf.h"
#include "platform/widgets/RichEdit.h"

#include <QDir>
#include <QFile>
#include <QTextDocument>

QStringList ImportFilters()
{
    return {QStringLiteral("All Files (*.txt *.rtf)"), QStringLiteral("Text Files (*.txt)"),
            QStringLiteral("Rich Text Files (*.rtf)")};
}

QStringList ExportFilters()
{
    return {QStringLiteral("Text Files (*.txt)"), QStringLiteral("Rich Text Files (*.rtf)")};
}

QString ExportFileName(const QString &FileName, int FilterIndex)
{
    const QString Extension = FilterIndex == ExportAsRtf ? QStringLiteral(".rtf") : QStringLiteral(".txt");
    // Only a dot after the last slash counts as an extension. For "/home/a.b/notes" the name
    // starts at 10 and the dot is at 7, so ".rtf" or ".txt" is appended. For "/x/.notiz" the dot
    // is at 3, the same as the name start, so ".txt" is appended too.
    const qsizetype NameStart = FileName.lastIndexOf(u'/') + 1;
    const qsizetype Dot = FileName.lastIndexOf(u'.');
    if (Dot > NameStart)
        return FileName.left(Dot) + Extension;
    return FileName + Extension;
}

void ImportBodyFile(TRichEdit &Editor, const QString &FileName)
{
    QFile File(FileName);
    if (const QString Reason = OpenRegularFile(File); !Reason.isEmpty())
        throw EInOutError(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2")
                              .arg(QDir::toNativeSeparators(FileName), Reason));
    const QByteArray Bytes = File.readAll();
    if (File.error() != QFileDevice::NoError)
        throw EInOutError(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2")
                              .arg(QDir::toNativeSeparators(FileName), File.errorString()));
    // A separate document keeps the editor unchanged if ReadRtf fails. Its default font is the
    // editor's, so text the file leaves unstyled looks as it would in the editor.
    QTextDocument Loaded;
    Loaded.setDefaultFont(Editor.document()->defaultFont());
    QString Error;
    if (!ReadRtf(Bytes, &Loaded, &Error))
        throw EReadError(QStringLiteral("Die Datei \"%1\" enthält keinen lesbaren RTF-Text: %2")
                             .arg(QDir::toNativeSeparators(FileName), Error));
    // The replacement happens only after both reading and parsing succeeded.
    Editor.ReplaceContent(Loaded);
}

QString BodyPlainText(const QTextDocument &Document)
{
    QString Text = Document.toPlainText();
    // Object replacement characters stand for pictures in the document. Line separators from soft
    // breaks become ordinary newlines.
    Text.remove(QChar::ObjectReplacementCharacter);
    Text.replace(QChar::LineSeparator, u'\n');
    // toPlainText puts no newline after the last paragraph, so one is added. An empty body stays
    // empty.
    if (!Text.isEmpty())
        Text += u'\n';
    return Text;
}

void ExportBodyFile(TRichEdit &Editor, const QString &FileName, int FilterIndex)
{
    // Finishing the load first puts rows still going in into the file too.
    Editor.FinishLoading();
    if (FilterIndex == ExportAsRtf)
        WriteTextFile(FileName, QString::fromLatin1(WriteRtf(*Editor.document())), TFileAccess::Usual);
    else
        WriteTextFile(FileName, BodyPlainText(*Editor.document()), TFileAccess::Usual);
}

void PrintBody(TRichEdit &Editor, TPrinter &Printer)
{
    // Rows still going in are finished first, so the printout holds the whole body.
    Editor.FinishLoading();
    Printer.SetDocName(ApplicationTitle());
    Editor.document()->print(&Printer.Device());
}
