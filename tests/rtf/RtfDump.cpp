/*
 * Renders a QTextDocument as text for comparison with fixture files. Dump walks the root frame's
 * children, giving each block one line for its paragraph format followed by one indented line per
 * fragment, and each table a header line plus one line per cell followed by that cell's blocks.
 * PlainText walks the same children but keeps only the text, with cells joined by tabs and lines
 * by CR LF. Each format is written as space-separated parts, and every part is written only when
 * its property is set or differs from its default, so a dump lists only what the reader set.
 */
#include "rtf/RtfDump.h"

#include "platform/rtf/RtfFormat.h"
#include "platform/rtf/RtfLists.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

namespace {

// Fixed notation with one decimal: 12 gives "12.0" and 12.345 gives "12.3", so differences below
// that precision do not change the dump.
QString Number(double value)
{
    return QString::number(value, 'f', 1);
}

// Only the color's #rrggbb name is written; alpha and brush style are dropped.
QString Color(const QBrush &brush)
{
    return brush.color().name();
}

// Any style outside the eight listed prints as "other".
QString ListStyle(QTextListFormat::Style style)
{
    switch (style) {
    case QTextListFormat::ListDisc: return "disc";
    case QTextListFormat::ListCircle: return "circle";
    case QTextListFormat::ListSquare: return "square";
    case QTextListFormat::ListDecimal: return "decimal";
    case QTextListFormat::ListLowerAlpha: return "lower-alpha";
    case QTextListFormat::ListUpperAlpha: return "upper-alpha";
    case QTextListFormat::ListLowerRoman: return "lower-roman";
    case QTextListFormat::ListUpperRoman: return "upper-roman";
    default: return "other";
    }
}

// Makes invisible characters readable, so that each fragment's text stays on one line of the dump.
QString Visible(QString text)
{
    text.replace(QChar::LineSeparator, "<br>");
    text.replace(u'\t', "<tab>");
    text.replace(QChar::Nbsp, "<nbsp>");
    return text;
}

QString CharFormat(const QTextCharFormat &format)
{
    QStringList parts;
    // Only the first font family is printed.
    const QStringList families = format.property(QTextFormat::FontFamilies).toStringList();
    if (!families.isEmpty())
        parts << "font=" + families.first();
    if (format.boolProperty(RtfFormat::SymbolFont))
        parts << "symbol";
    if (format.hasProperty(QTextFormat::FontPointSize))
        parts << "size=" + Number(format.fontPointSize());
    // Any weight from DemiBold up counts as bold.
    if (format.fontWeight() >= QFont::DemiBold)
        parts << "bold";
    if (format.fontItalic())
        parts << "italic";
    switch (format.underlineStyle()) {
    case QTextCharFormat::NoUnderline: break;
    case QTextCharFormat::SingleUnderline: parts << "underline"; break;
    // Any underline style other than single prints its number in QTextCharFormat::UnderlineStyle.
    default: parts << "underline=" + QString::number(format.underlineStyle()); break;
    }
    if (format.fontStrikeOut())
        parts << "strike";
    if (format.foreground().style() != Qt::NoBrush)
        parts << "color=" + Color(format.foreground());
    if (format.background().style() != Qt::NoBrush)
        parts << "background=" + Color(format.background());
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        parts << "super";
    if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
        parts << "sub";
    if (format.fontCapitalization() == QFont::AllUppercase)
        parts << "caps";
    if (format.fontCapitalization() == QFont::SmallCaps)
        parts << "smallcaps";
    if (format.isAnchor())
        parts << "link=" + format.anchorHref();
    return parts.join(' ');
}

QString BlockFormat(const QTextBlock &block)
{
    const QTextBlockFormat format = block.blockFormat();
    QStringList parts;
    // Only the horizontal part of the alignment is written, and left alignment prints nothing;
    // center is tested before justify and right, so the first flag that matches wins.
    const Qt::Alignment align = format.alignment() & Qt::AlignHorizontal_Mask;
    if (align & Qt::AlignHCenter)
        parts << "center";
    else if (align & Qt::AlignJustify)
        parts << "justify";
    else if (align & Qt::AlignRight)
        parts << "right";
    if (format.leftMargin() != 0)
        parts << "left=" + Number(format.leftMargin());
    if (format.rightMargin() != 0)
        parts << "right=" + Number(format.rightMargin());
    if (format.textIndent() != 0)
        parts << "indent=" + Number(format.textIndent());
    if (format.topMargin() != 0)
        parts << "before=" + Number(format.topMargin());
    if (format.bottomMargin() != 0)
        parts << "after=" + Number(format.bottomMargin());
    // Proportional line height prints as a percentage, such as "line=150.0%"; any other type
    // except single prints the raw value.
    if (format.lineHeightType() == QTextBlockFormat::ProportionalHeight)
        parts << "line=" + Number(format.lineHeight()) + "%";
    else if (format.lineHeightType() != QTextBlockFormat::SingleHeight)
        parts << "line=" + Number(format.lineHeight());
    for (const QTextOption::Tab &tab : format.tabPositions())
        parts << "tab=" + Number(tab.position) + "/" + QString::number(tab.type);
    if (const QTextList *list = block.textList()) {
        // An item of a list read in pieces: the list's own format and the
        // marker the piece shows.
        const bool piece = RtfLists::IsPiece(list->format());
        // For a piece, the format shown is the one RtfLists::OwnFormat gives back, and the item
        // shows the marker text; a whole list prints its item number counted from 1, so itemNumber
        // 0 prints "#1".
        const QTextListFormat listFormat = piece ? RtfLists::OwnFormat(list->format()) : list->format();
        QString text = "list=" + ListStyle(listFormat.style()) + "/" + QString::number(listFormat.indent()) +
                       (piece ? " shows=" + list->itemText(block) : "#" + QString::number(list->itemNumber(block) + 1));
        // start and affix appear only when set; affix prints prefix|suffix and is written only
        // when the format has ListNumberSuffix.
        if (listFormat.hasProperty(RtfFormat::ListStart))
            text += " start=" + QString::number(listFormat.intProperty(RtfFormat::ListStart));
        if (listFormat.hasProperty(QTextFormat::ListNumberSuffix))
            text += " affix=" + listFormat.numberPrefix() + "|" + listFormat.numberSuffix();
        parts << text;
    }
    return parts.join(' ');
}

void DumpBlock(const QTextBlock &block, const QString &indent, QStringList &lines)
{
    // trimmed() drops the trailing space when a block has no format parts, leaving just "block".
    lines << indent + ("block " + BlockFormat(block)).trimmed();
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat format = fragment.charFormat();
        // A picture prints its kind, size and the byte length of its data in place of text.
        if (format.isImageFormat()) {
            const QTextImageFormat image = format.toImageFormat();
            lines << indent + "  picture kind=" + QString::number(image.intProperty(RtfFormat::PictureKind)) +
                         " size=" + Number(image.width()) + "x" + Number(image.height()) +
                         " bytes=" + QString::number(image.property(RtfFormat::PictureData).toByteArray().size());
        } else {
            // The text is quoted so that leading and trailing spaces stay visible; a run with no
            // format parts ends in a space after the closing quote.
            lines << indent + "  \"" + Visible(fragment.text()) + "\" " + CharFormat(format);
        }
    }
}

void DumpTable(const QTextTable *table, QStringList &lines)
{
    const QTextTableFormat format = table->format();
    QStringList widths;
    // A fixed width prints its raw value; any other length type prints "auto".
    for (const QTextLength &length : format.columnWidthConstraints())
        widths << (length.type() == QTextLength::FixedLength ? Number(length.rawValue()) : QString("auto"));
    lines << "table rows=" + QString::number(table->rows()) + " columns=" + QString::number(table->columns()) +
                 " widths=" + widths.join(',') + " padding=" + Number(format.cellPadding());
    for (int r = 0; r < table->rows(); ++r) {
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            // The borders as written: a line two cells share is drawn by one.
            QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
            // KeptBorders holds a whole QTextFormat, and merge copies its set properties over the
            // cell's own.
            if (cellFormat.hasProperty(RtfFormat::KeptBorders))
                cellFormat.merge(cellFormat.property(RtfFormat::KeptBorders).value<QTextFormat>());
            QStringList parts;
            if (cellFormat.background().style() != Qt::NoBrush)
                parts << "background=" + Color(cellFormat.background());
            if (cellFormat.verticalAlignment() == QTextCharFormat::AlignMiddle)
                parts << "valign=middle";
            if (cellFormat.verticalAlignment() == QTextCharFormat::AlignBottom)
                parts << "valign=bottom";
            // Each side prints only when its width is above 0, as width/color.
            if (cellFormat.topBorder() > 0)
                parts << "top=" + Number(cellFormat.topBorder()) + "/" + Color(cellFormat.topBorderBrush());
            if (cellFormat.leftBorder() > 0)
                parts << "left=" + Number(cellFormat.leftBorder()) + "/" + Color(cellFormat.leftBorderBrush());
            if (cellFormat.bottomBorder() > 0)
                parts << "bottom=" + Number(cellFormat.bottomBorder()) + "/" + Color(cellFormat.bottomBorderBrush());
            if (cellFormat.rightBorder() > 0)
                parts << "right=" + Number(cellFormat.rightBorder()) + "/" + Color(cellFormat.rightBorderBrush());
            // Cell lines are indented by two spaces and their blocks by four; trimmed() drops the
            // trailing space of a cell with no parts.
            lines << "  " + ("cell " + QString::number(r) + "," + QString::number(c) + " " + parts.join(' ')).trimmed();
            // Only blocks are printed; at a frame nested in a cell the iterator has no valid
            // current block, so that frame is skipped.
            for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it)
                if (it.currentBlock().isValid())
                    DumpBlock(it.currentBlock(), "    ", lines);
        }
    }
}

// The paragraphs of a cell are joined by CR LF, the same way PlainText joins lines.
QString CellText(const QTextTableCell &cell)
{
    QStringList paragraphs;
    for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it)
        if (it.currentBlock().isValid())
            paragraphs << it.currentBlock().text();
    return paragraphs.join("\r\n");
}

}  // namespace

QString RtfDump::Dump(const QTextDocument &doc)
{
    QStringList lines;
    const QTextFrame *root = doc.rootFrame();
    // Only direct children of the root frame are walked: tables are dumped whole, and any other
    // child frame has no valid current block and is left out.
    for (QTextFrame::iterator it = root->begin(); !it.atEnd(); ++it) {
        if (const auto *table = qobject_cast<const QTextTable *>(it.currentFrame()))
            DumpTable(table, lines);
        else if (it.currentBlock().isValid())
            DumpBlock(it.currentBlock(), QString(), lines);
    }
    // The result ends with a newline, matching a file whose last line is terminated.
    return lines.join('\n') + '\n';
}

QString RtfDump::PlainText(const QTextDocument &doc)
{
    QStringList lines;
    const QTextFrame *root = doc.rootFrame();
    for (QTextFrame::iterator it = root->begin(); !it.atEnd(); ++it) {
        if (const auto *table = qobject_cast<const QTextTable *>(it.currentFrame())) {
            // Each table row becomes one line with its cells separated by tabs; a cell with
            // several paragraphs puts CR LF inside that line.
            for (int r = 0; r < table->rows(); ++r) {
                QStringList cells;
                for (int c = 0; c < table->columns(); ++c)
                    cells << CellText(table->cellAt(r, c));
                lines << cells.join('\t');
            }
        } else if (it.currentBlock().isValid()) {
            lines << it.currentBlock().text();
        }
    }
    QString text = lines.join("\r\n");
    // Soft line breaks also become CR LF, and object replacement characters, which Qt uses where
    // pictures sit, are dropped.
    text.replace(QChar::LineSeparator, "\r\n");
    text.remove(QChar::ObjectReplacementCharacter);
    return text;
}
