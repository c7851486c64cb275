/*
 * Turns a QTextDocument into RTF in two passes over state kept in the writer. WriteFrame writes
 * the body into FOut and records the fonts, colours and list definitions it meets. Write then
 * moves that body aside, writes the header tables from what was recorded, and appends the body.
 * FCurrent tracks the run format so it is written only when it changes. FNeedSpace records whether
 * the last token was a control word, so Literal can put a separating space before the next
 * character. Numbered lists are written both as old-style \pn numbering and as list table
 * references.
 */
#include "platform/rtf/RtfWriter.h"

#include "platform/rtf/RtfCodePage.h"
#include "platform/rtf/RtfField.h"
#include "platform/rtf/RtfFormat.h"
#include "platform/rtf/RtfLists.h"
#include "platform/rtf/RtfPicture.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

using RtfFormat::PixelsToTwips;

// Text width of a page (A4 with 2 cm margins) that columns without a fixed
// width share.
constexpr int kPageWidth = 9638;
// The default hanging indent of a list item, in twips: the number sits 360 twips to the left of
// its text.
constexpr int kDefaultFirstIndent = -360;
// Picture data is broken into lines of 64 bytes, which is 128 hex digits.
constexpr int kHexBytesPerLine = 64;
// Most characters a list's number prefix and suffix keep each: a list
// table level states the length of its text (prefix, number, suffix) in
// one byte, below 128 so that every code page reads it as itself.
constexpr int kMaxAffix = 63;
constexpr char kHexDigits[] = "0123456789abcdef";

// Fonts of the list bullets that old-style numbering shows.
struct BulletFont {
    const char *Family;
    bool Symbol;
};

// Circle bullets use a plain font; square and every other bullet style use a symbol font, whose
// text is encoded through a symbol code page.
BulletFont BulletFontOf(QTextListFormat::Style style)
{
    switch (style) {
    case QTextListFormat::ListCircle:
        return {"Courier New", false};
    case QTextListFormat::ListSquare:
        return {"Wingdings", true};
    default:
        return {"Symbol", true};
    }
}

// Returns the old-style numbering word; any style not listed here, decimal included, writes
// \pndec.
const char *NumberingWord(QTextListFormat::Style style)
{
    switch (style) {
    case QTextListFormat::ListLowerAlpha:
        return "pnlcltr";
    case QTextListFormat::ListUpperAlpha:
        return "pnucltr";
    case QTextListFormat::ListLowerRoman:
        return "pnlcrm";
    case QTextListFormat::ListUpperRoman:
        return "pnucrm";
    default:
        return "pndec";
    }
}

// \levelnfcN of a numbering style.
int LevelFormat(QTextListFormat::Style style)
{
    switch (style) {
    case QTextListFormat::ListUpperRoman:
        return 1;
    case QTextListFormat::ListLowerRoman:
        return 2;
    case QTextListFormat::ListUpperAlpha:
        return 3;
    case QTextListFormat::ListLowerAlpha:
        return 4;
    default:
        return 0;
    }
}

const char *UnderlineWord(RtfUnderline underline)
{
    switch (underline) {
    case RtfUnderline::Dotted:
        return "uld";
    case RtfUnderline::Dashed:
        return "uldash";
    case RtfUnderline::DashDot:
        return "uldashd";
    case RtfUnderline::DashDotDot:
        return "uldashdd";
    case RtfUnderline::Wave:
        return "ulwave";
    default:
        return "ul";
    }
}

const char *BorderWord(RtfBorderStyle style)
{
    switch (style) {
    case RtfBorderStyle::Double:
        return "brdrdb";
    case RtfBorderStyle::Dotted:
        return "brdrdot";
    case RtfBorderStyle::Dashed:
        return "brdrdash";
    case RtfBorderStyle::DotDash:
        return "brdrdashd";
    case RtfBorderStyle::DotDotDash:
        return "brdrdashdd";
    case RtfBorderStyle::Groove:
        return "brdrengrave";
    case RtfBorderStyle::Ridge:
        return "brdremboss";
    case RtfBorderStyle::Inset:
        return "brdrinset";
    case RtfBorderStyle::Outset:
        return "brdroutset";
    default:
        // Solid and any style not listed here write \brdrs.
        return "brdrs";
    }
}

// value rounded into [low, high]; NaN gives low.
int Rounded(double value, int low, int high)
{
    // The test is written as "not greater" so that NaN also returns low. For example, 25.4 with
    // [2, 3200] gives 25, and 5000 gives 3200.
    if (!(value > low))
        return low;
    return value < high ? int(std::lround(value)) : high;
}

bool IsTable(QTextFrame::iterator it)
{
    return !it.atEnd() && qobject_cast<const QTextTable *>(it.currentFrame());
}

// The empty paragraph the reader put between two pieces of one long table:
// the rows around it are written as one table.
bool IsTableSeam(const QTextFrame *frame, QTextFrame::iterator it)
{
    const QTextBlock block = it.currentBlock();
    // A seam is an empty block flagged TableSeam that is not its frame's first item and has tables
    // both before and after it.
    if (block.length() != 1 || !block.blockFormat().boolProperty(RtfFormat::TableSeam) || it == frame->begin())
        return false;
    QTextFrame::iterator before = it;
    --before;
    // it is a copy, so stepping it forward does not move the caller's iterator.
    return IsTable(before) && IsTable(++it);
}

// The blocks of a frame, nested frames flattened.
void AppendBlocks(const QTextDocument &doc, const QTextFrame *frame, QList<QTextBlock> &blocks)
{
    // Walks blocks by position rather than by frame iterator, so the blocks of nested frames and
    // tables inside the frame come out as one flat list.
    for (QTextBlock block = doc.findBlock(frame->firstPosition());
         block.isValid() && block.position() <= frame->lastPosition(); block = block.next())
        blocks.append(block);
}

// A picture as the bytes to write: what the reader kept, else the image
// resource of the document (PNG and JPEG files as they are, anything else
// converted to PNG).
struct PictureBytes {
    RtfPicture::Kind Kind = RtfPicture::Other;
    QByteArray Data;
};

PictureBytes PictureOf(const QTextDocument &doc, const QTextImageFormat &format)
{
    // Pictures the reader loaded carry their kind and bytes as properties, and these are written
    // back unchanged.
    if (format.hasProperty(RtfFormat::PictureKind))
        return {RtfPicture::Kind(format.intProperty(RtfFormat::PictureKind)),
                format.property(RtfFormat::PictureData).toByteArray()};
    const QVariant resource = doc.resource(QTextDocument::ImageResource, QUrl(format.name()));
    QImage image;
    if (resource.userType() == QMetaType::QByteArray) {
        const QByteArray data = resource.toByteArray();
        // Checks the PNG and JPEG signatures so that those files keep their own bytes.
        if (data.startsWith("\x89PNG"))
            return {RtfPicture::Png, data};
        if (data.startsWith("\xFF\xD8"))
            return {RtfPicture::Jpeg, data};
        image.loadFromData(data);
    } else if (resource.userType() == QMetaType::QImage) {
        image = resource.value<QImage>();
    } else if (resource.userType() == QMetaType::QPixmap) {
        image = resource.value<QPixmap>().toImage();
    } else {
        // With no resource of a known type, the image name is tried as a file to load.
        image.load(format.name());
    }
    // An image that loads from nowhere gives empty data, which WritePicture skips.
    if (image.isNull())
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return {RtfPicture::Png, png};
}

QSize PixelSize(const PictureBytes &picture)
{
    // A DIB is turned into BMP bytes first, so that QImageReader can read its size.
    QByteArray data = picture.Kind == RtfPicture::Dib ? RtfPictureData::DibToBmp(picture.Data) : picture.Data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer).size();
}

}  // namespace

RtfWriter::RtfWriter(const QTextDocument &doc) : FDoc(doc)
{
}

QByteArray RtfWriter::Write()
{
    // Font 0 is the document's default family, which \deff0 names and ToRun falls back to; colour
    // 0 is the automatic entry that the colour table starts with.
    FontIndex(FDoc.defaultFont().family(), false);
    FColors.append(QColor());
    WriteFrame(FDoc.rootFrame(), false);
    // The body is written first so that the tables are complete; FOut is then emptied to take the
    // header.
    const QByteArray body = std::exchange(FOut, QByteArray());

    Raw("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031{\\fonttbl");
    // Every font is written as \fnil, with charset 2 for symbol fonts and 0 otherwise; the names
    // go through the ANSI code page.
    for (int i = 0; i < FFonts.size(); ++i) {
        Raw("{");
        Word("f", i);
        Word("fnil");
        Word("fcharset", FSymbolFonts.at(i) ? 2 : 0);
        WriteText(FFonts.at(i), RtfCodePage::Ansi);
        Raw(";}");
    }
    Raw("}\r\n");
    // When only the automatic entry exists there is no colour table; otherwise the leading ';'
    // stands for that entry.
    if (FColors.size() > 1) {
        Raw("{\\colortbl ;");
        for (qsizetype i = 1; i < FColors.size(); ++i) {
            Word("red", FColors.at(i).red());
            Word("green", FColors.at(i).green());
            Word("blue", FColors.at(i).blue());
            Raw(";");
        }
        Raw("}\r\n");
    }
    WriteListTable();
    Word("viewkind", 4);
    Word("uc", 1);
    Raw(" \r\n");
    FOut += body;
    Raw("}\r\n");
    return FOut;
}

// Tables of the header ----------------------------------------------------------

int RtfWriter::FontIndex(const QString &name, bool symbol)
{
    const QString family = RtfFormat::FontName(name);
    // Fonts match on both family and symbol flag, so one family can appear twice.
    for (int i = 0; i < FFonts.size(); ++i)
        if (FFonts.at(i) == family && FSymbolFonts.at(i) == symbol)
            return i;
    FFonts.append(family);
    FSymbolFonts.append(symbol);
    return int(FFonts.size() - 1);
}

int RtfWriter::ColorIndex(const QBrush &brush)
{
    // No brush means automatic, index 0; colours with equal red, green and blue share one entry
    // whatever their alpha.
    if (brush.style() == Qt::NoBrush)
        return 0;
    const QColor color = brush.color().toRgb();
    for (qsizetype i = 1; i < FColors.size(); ++i)
        if (FColors.at(i).rgb() == color.rgb())
            return int(i);
    FColors.append(color);
    return int(FColors.size() - 1);
}

int RtfWriter::CodePageOf(int font) const
{
    // Fonts that are not symbol fonts are written through the ANSI code page.
    if (!FSymbolFonts.at(font))
        return RtfCodePage::Ansi;
    return FFonts.at(font).compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0 ? RtfCodePage::Symbol
                                                                                      : RtfCodePage::SymbolPrivate;
}

RtfWriter::RunFormat RtfWriter::ToRun(const QTextCharFormat &format)
{
    RunFormat run;
    QString family;
    // The first entry of the font families list wins, then the single family property, then font
    // 0, the document's default.
    const QStringList families = format.property(QTextFormat::FontFamilies).toStringList();
    if (!families.isEmpty())
        family = families.first();
    if (family.isEmpty())
        family = format.property(QTextFormat::FontFamily).toString();
    family = RtfFormat::FontName(family);
    if (family.isEmpty())
        family = FFonts.first();
    run.Font = FontIndex(family, format.boolProperty(RtfFormat::SymbolFont));

    double points = format.hasProperty(QTextFormat::FontPointSize) ? format.fontPointSize()
                                                                    : FDoc.defaultFont().pointSizeF();
    // A missing size takes the document's default, and a non-positive one becomes 12 points. Sizes
    // are half-points clamped to 2..3200, so 10.5 pt gives 21.
    if (!(points > 0))
        points = 12;
    run.Size = Rounded(points * 2, 2, 3200);
    run.Bold = format.fontWeight() >= QFont::DemiBold;
    run.Italic = format.fontItalic();
    run.Strike = format.fontStrikeOut();
    run.Underline = RtfFormat::FromQt(format.underlineStyle());
    run.Foreground = ColorIndex(format.foreground());
    run.Background = ColorIndex(format.background());
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        run.Script = RtfScript::Super;
    else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
        run.Script = RtfScript::Sub;
    if (format.fontCapitalization() == QFont::AllUppercase)
        run.Caps = RtfCaps::All;
    else if (format.fontCapitalization() == QFont::SmallCaps)
        run.Caps = RtfCaps::Small;
    return run;
}

// Structure ---------------------------------------------------------------------

void RtfWriter::WriteFrame(const QTextFrame *frame, bool inTable)
{
    // Tables go to WriteTable and other frames are flattened into paragraphs; seams are skipped so
    // the rows around them follow each other directly.
    for (QTextFrame::iterator it = frame->begin(); !it.atEnd(); ++it) {
        if (const QTextFrame *child = it.currentFrame()) {
            if (const auto *table = qobject_cast<const QTextTable *>(child)) {
                WriteTable(table);
            } else {
                QList<QTextBlock> blocks;
                AppendBlocks(FDoc, child, blocks);
                for (const QTextBlock &block : std::as_const(blocks))
                    WriteBlock(block, inTable, "par");
            }
        } else if (!IsTableSeam(frame, it)) {
            WriteBlock(it.currentBlock(), inTable, "par");
        }
    }
}

void RtfWriter::WriteTable(const QTextTable *table)
{
    const QTextTableFormat format = table->format();
    const int columns = table->columns();
    // Qt's cell padding becomes half the gap between cells, and the row's left edge is pulled back
    // by that gap.
    const int gap = PixelsToTwips(format.cellPadding());
    const QList<QTextLength> constraints = format.columnWidthConstraints();
    QList<int> widths;
    for (int c = 0; c < columns; ++c) {
        // Fixed widths convert from pixels, percentages apply to kPageWidth, and any other
        // constraint takes an equal share; 3 columns with no widths get 3212 twips each.
        const QTextLength length = c < constraints.size() ? constraints.at(c) : QTextLength();
        if (length.type() == QTextLength::FixedLength)
            widths.append(PixelsToTwips(length.rawValue()));
        else if (length.type() == QTextLength::PercentageLength)
            widths.append(PixelsToTwips(RtfFormat::TwipsToPixels(kPageWidth) * length.rawValue() / 100.0));
        else
            widths.append(kPageWidth / columns);
    }

    struct Side {
        const char *Word;
        QTextFormat::Property Width, Style, Brush;
    };
    static const Side kSides[] = {
        {"clbrdrt", QTextFormat::TableCellTopBorder, QTextFormat::TableCellTopBorderStyle,
         QTextFormat::TableCellTopBorderBrush},
        {"clbrdrl", QTextFormat::TableCellLeftBorder, QTextFormat::TableCellLeftBorderStyle,
         QTextFormat::TableCellLeftBorderBrush},
        {"clbrdrb", QTextFormat::TableCellBottomBorder, QTextFormat::TableCellBottomBorderStyle,
         QTextFormat::TableCellBottomBorderBrush},
        {"clbrdrr", QTextFormat::TableCellRightBorder, QTextFormat::TableCellRightBorderStyle,
         QTextFormat::TableCellRightBorderBrush},
    };

    for (int r = 0; r < table->rows(); ++r) {
        Word("trowd");
        Word("trgaph", gap);
        Word("trleft", -gap);
        int right = -gap;
        for (int c = 0; c < columns; ++c) {
            QTextTableCellFormat cell = table->cellAt(r, c).format().toTableCellFormat();
            // Borders stored under KeptBorders are merged over the cell's own properties before
            // any side is read.
            if (cell.hasProperty(RtfFormat::KeptBorders))
                cell.merge(cell.property(RtfFormat::KeptBorders).value<QTextFormat>());
            for (const Side &side : kSides) {
                double width = format.border();
                auto style = format.borderStyle();
                QBrush brush = format.borderBrush();
                // A cell that sets a width for a side overrides the table's border width, style
                // and brush on that side.
                if (cell.hasProperty(side.Width)) {
                    width = cell.doubleProperty(side.Width);
                    style = QTextFrameFormat::BorderStyle(cell.intProperty(side.Style));
                    brush = cell.brushProperty(side.Brush);
                }
                // A side with no width or no style writes nothing.
                if (width <= 0 || style == QTextFrameFormat::BorderStyle_None)
                    continue;
                Word(side.Word);
                Word(BorderWord(RtfFormat::FromQt(style)));
                Word("brdrw", PixelsToTwips(width));
                if (const int color = ColorIndex(brush); color > 0)
                    Word("brdrcf", color);
            }
            if (const int shading = ColorIndex(cell.background()); shading > 0)
                Word("clcbpat", shading);
            if (cell.verticalAlignment() == QTextCharFormat::AlignMiddle)
                Word("clvertalc");
            else if (cell.verticalAlignment() == QTextCharFormat::AlignBottom)
                Word("clvertalb");
            // Right edges accumulate from -gap and are clamped to MaxTwips either way; with gap
            // 108 and widths of 3212, the edges are 3104, 6316 and 9528.
            right = std::clamp(right + widths.at(c), -RtfFormat::MaxTwips, RtfFormat::MaxTwips);
            Word("cellx", right);
        }
        Raw("\r\n");
        for (int c = 0; c < columns; ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            QList<QTextBlock> blocks;
            // A position covered by a span from another row or column yields no blocks, so only
            // the span's origin writes content and the covered position gets an empty \cell.
            if (cell.row() == r && cell.column() == c) {
                for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it) {
                    if (const QTextFrame *child = it.currentFrame())
                        AppendBlocks(FDoc, child, blocks);
                    else
                        blocks.append(it.currentBlock());
                }
            }
            if (blocks.isEmpty()) {
                // An empty cell ends any list numbering that is in progress.
                FListRuns.clear();
                Word("pard");
                Word("intbl");
                Word("cell");
                continue;
            }
            for (qsizetype i = 0; i < blocks.size(); ++i)
                WriteBlock(blocks.at(i), true, i + 1 < blocks.size() ? "par" : "cell");
        }
        Word("row");
        Raw("\r\n");
    }
}

void RtfWriter::WriteBlock(const QTextBlock &block, bool inTable, const char *end)
{
    WriteParagraphFormat(block, inTable);
    if (!WriteFragments(block))  // an empty paragraph keeps its own format
        WriteRunFormat(ToRun(block.charFormat()));
    Word(end);
    // Only \par ends a line in the output; a \cell stays on its row's line.
    if (qstrcmp(end, "par") == 0)
        Raw("\r\n");
}

void RtfWriter::WriteParagraphFormat(const QTextBlock &block, bool inTable)
{
    const QTextBlockFormat format = block.blockFormat();
    Word("pard");
    if (inTable)
        Word("intbl");

    // Qt indents a paragraph by its own indent steps, and an item by its
    // list's too.
    int leftIndent = PixelsToTwips(format.leftMargin() + format.indent() * FDoc.indentWidth());
    int firstIndent = PixelsToTwips(format.textIndent());
    // A paragraph outside a list clears every list run, so a list that comes later starts counting
    // again.
    if (!block.textList())
        FListRuns.clear();
    if (const QTextList *list = block.textList()) {
        WriteListMarker(block);
        // A list counts at least one indent step, even when its format says 0.
        const int indent = format.indent() + std::max(1, list->format().indent());
        leftIndent = PixelsToTwips(format.leftMargin() + indent * FDoc.indentWidth());
        // A list item hangs its number by ListFirstIndent when the reader kept one, and by 360
        // twips otherwise.
        firstIndent = format.hasProperty(RtfFormat::ListFirstIndent)
                          ? format.intProperty(RtfFormat::ListFirstIndent)
                          : kDefaultFirstIndent;
    }

    const Qt::Alignment align = format.alignment() & Qt::AlignHorizontal_Mask;
    // Left alignment writes nothing, since it is the default after \pard.
    if (align & Qt::AlignHCenter)
        Word("qc");
    else if (align & Qt::AlignJustify)
        Word("qj");
    else if (align & Qt::AlignRight)
        Word("qr");
    if (firstIndent != 0)
        Word("fi", firstIndent);
    if (leftIndent != 0)
        Word("li", leftIndent);
    if (const int right = PixelsToTwips(format.rightMargin()); right != 0)
        Word("ri", right);
    if (const int before = PixelsToTwips(format.topMargin()); before != 0)
        Word("sb", before);
    if (const int after = PixelsToTwips(format.bottomMargin()); after != 0)
        Word("sa", after);
    switch (format.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        // A proportional height in percent becomes 240ths of a line: 150% gives \sl360\slmult1.
        Word("sl", Rounded(format.lineHeight() * 240.0 / 100.0, 0, RtfFormat::MaxTwips));
        Word("slmult", 1);
        break;
    case QTextBlockFormat::MinimumHeight:
        Word("sl", PixelsToTwips(format.lineHeight()));
        Word("slmult", 0);
        break;
    case QTextBlockFormat::FixedHeight:
        // A fixed height is written as a negative value, which the reader takes to mean exactly
        // that height.
        Word("sl", -PixelsToTwips(format.lineHeight()));
        Word("slmult", 0);
        break;
    default:
        break;
    }
    for (const QTextOption::Tab &tab : format.tabPositions()) {
        // Left tabs need no kind word; a delimiter tab is written as a decimal tab.
        if (tab.type == QTextOption::RightTab)
            Word("tqr");
        else if (tab.type == QTextOption::CenterTab)
            Word("tqc");
        else if (tab.type == QTextOption::DelimiterTab)
            Word("tqdec");
        Word("tx", PixelsToTwips(tab.position));
    }
}

void RtfWriter::WriteListMarker(const QTextBlock &block)
{
    const QTextList *list = block.textList();
    const bool piece = RtfLists::IsPiece(list->format());
    const QTextListFormat format = piece ? RtfLists::OwnFormat(list->format()) : list->format();
    const QTextListFormat::Style style = format.style();
    // Readers take nine levels; the paragraph's indent keeps a deeper
    // item's place.
    const int level = std::clamp(format.indent() - 1, 0, RtfParaState::MaxListLevels - 1);
    // Resizing drops the runs of deeper levels, so going back to a shallower level restarts their
    // counting.
    FListRuns.resize(level + 1);
    ListRun &run = FListRuns[level];

    if (RtfLists::IsBullet(style)) {
        if (level > 0)  // before the numbering, where other readers do not take it for a list table's
            Word("ilvl", level);
        // A bullet resets this level's run, so any numbering that comes after it starts fresh.
        run = ListRun{list, style, {}, {}, 1, 1};
        const BulletFont bulletFont = BulletFontOf(style);
        const int font = FontIndex(QLatin1String(bulletFont.Family), bulletFont.Symbol);
        const QString text(RtfLists::BulletChar(style));
        // \pntext carries the visible bullet for readers without numbering, and the \* group
        // carries \pn for readers that have it.
        Raw("{");
        Word("pntext");
        Word("f", font);
        WriteText(text, CodePageOf(font));
        Word("tab");
        Raw("}{\\*");
        Word("pn");
        Word("pnlvlblt");
        Word("pnf", font);
        Word("pnindent", 0);
        Raw("{");
        Word("pntxtb");
        WriteText(text, CodePageOf(font));
        Raw("}}");
        return;
    }

    ListDef def;
    def.Style = style;
    // The prefix and suffix keep only text characters, at most kMaxAffix of each; a list with no
    // suffix of its own gets '.'.
    def.Prefix = RtfFormat::TextOnly(format.numberPrefix()).left(kMaxAffix);
    def.Suffix = RtfFormat::TextOnly(format.hasProperty(QTextFormat::ListNumberSuffix) ? format.numberSuffix()
                                                                                       : QStringLiteral("."))
                     .left(kMaxAffix);
    def.Level = level;
    int number = 1;
    int *listNumber = nullptr;
    if (piece) {
        // The pieces of a list count on from its start in document order,
        // whether or not they show the right numbers yet.
        const int id = list->format().intProperty(RtfFormat::ListPieceOf);
        def.Start = RtfLists::StartOf(format);
        // For example, a piece list starting at 1 that is met for its third item writes 3 and
        // stores 4.
        number = FPieceNumbers.value(id, def.Start);
        FPieceNumbers.insert(id, number + 1);
        // All pieces of one list share a single list table entry, keyed by ListPieceOf.
        listNumber = &FPiecedLists[id];
    } else {
        // Qt shows the items of a list of its own counted from 1.
        number = 1 + list->itemNumber(block);
        listNumber = &FQtLists[list];
    }
    // The first item of a list adds its definition, and the entry's 1-based index serves as its
    // \ls and \listid.
    if (*listNumber == 0) {
        FLists.append(def);
        *listNumber = int(FLists.size());
    }
    // The run counts on only when this item continues the previous one at this level in style,
    // affixes and number. Otherwise it restarts at this number, which \pnstart then carries.
    const bool countsOn = run.List && run.Style == style && run.Prefix == def.Prefix && run.Suffix == def.Suffix
        && run.Next == number;
    if (!countsOn)
        run = ListRun{list, style, def.Prefix, def.Suffix, number, number};
    run.List = list;
    ++run.Next;

    Raw("{");
    Word("pntext");
    // Numbers are written in font 0 through the ANSI code page, unlike bullets.
    Word("f", 0);
    WriteText(def.Prefix + RtfLists::NumberText(style, number) + def.Suffix, RtfCodePage::Ansi);
    Word("tab");
    Raw("}{\\*");
    Word("pn");
    Word("pnlvlbody");
    Word("pnf", 0);
    Word("pnindent", 0);
    Word("pnstart", run.Start);
    Word(NumberingWord(style));
    if (!def.Prefix.isEmpty()) {
        Raw("{");
        Word("pntxtb");
        WriteText(def.Prefix, RtfCodePage::Ansi);
        Raw("}");
    }
    if (!def.Suffix.isEmpty()) {
        Raw("{");
        Word("pntxta");
        WriteText(def.Suffix, RtfCodePage::Ansi);
        Raw("}");
    }
    Raw("}");
    // After the old-style numbering: readers that know both take the one
    // they meet last.
    Word("ls", *listNumber);
    if (level > 0)
        Word("ilvl", level);
}

void RtfWriter::WriteListTable()
{
    // With no numbered list there is no list table; bullets never add a definition.
    if (FLists.isEmpty())
        return;
    Raw("{\\*");
    Word("listtable");
    for (qsizetype i = 0; i < FLists.size(); ++i) {
        const ListDef &def = FLists.at(i);
        Raw("{");
        Word("list");
        // Every level up to the list's own, so that readers find that one;
        // each shows its own number alone.
        for (int level = 0; level <= def.Level; ++level) {
            Raw("{");
            Word("listlevel");
            Word("levelnfc", LevelFormat(def.Style));
            Word("levelstartat", def.Start);
            Raw("{");
            Word("leveltext");
            // \leveltext starts with its length in one byte, counting prefix, one level
            // placeholder and suffix; prefix '(' with suffix ')' gives 3.
            Hex(int(def.Prefix.size() + 1 + def.Suffix.size()));
            WriteText(def.Prefix, RtfCodePage::Ansi);
            Hex(level);
            WriteText(def.Suffix, RtfCodePage::Ansi);
            Literal(';');
            Raw("}{");
            Word("levelnumbers");
            // \levelnumbers gives the placeholder's 1-based offset, which is right after the
            // prefix.
            Hex(int(def.Prefix.size() + 1));
            Literal(';');
            Raw("}}");
        }
        // List ids and override numbers are both i + 1, so \lsN in a paragraph names list N
        // directly.
        Word("listid", int(i + 1));
        Raw("}");
    }
    Raw("}\r\n{\\*");
    Word("listoverridetable");
    for (qsizetype i = 0; i < FLists.size(); ++i) {
        Raw("{");
        Word("listoverride");
        Word("listid", int(i + 1));
        Word("ls", int(i + 1));
        Raw("}");
    }
    Raw("}\r\n");
}

// Runs --------------------------------------------------------------------------

void RtfWriter::WriteRunFormat(const RunFormat &format)
{
    // When the format equals the one already in effect, nothing is written.
    if (FHaveCurrent && format == FCurrent)
        return;
    if (FHaveCurrent && FCurrent.Script != RtfScript::Normal)
        Word("nosupersub");  // LibreOffice does not end \super at \plain
    FCurrent = format;
    FHaveCurrent = true;
    // \plain resets every property, so each change rewrites the whole format, starting with font
    // and size.
    Word("plain");
    Word("f", format.Font);
    Word("fs", format.Size);
    if (format.Bold)
        Word("b");
    if (format.Italic)
        Word("i");
    if (format.Underline != RtfUnderline::None)
        Word(UnderlineWord(format.Underline));
    if (format.Strike)
        Word("strike");
    if (format.Foreground > 0)
        Word("cf", format.Foreground);
    if (format.Background > 0)
        Word("highlight", format.Background);
    if (format.Script == RtfScript::Super)
        Word("super");
    else if (format.Script == RtfScript::Sub)
        Word("sub");
    if (format.Caps == RtfCaps::All)
        Word("caps");
    else if (format.Caps == RtfCaps::Small)
        Word("scaps");
}

bool RtfWriter::WriteFragments(const QTextBlock &block)
{
    bool written = false;
    QString link;
    RunFormat outside;
    bool haveOutside = false;
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat format = fragment.charFormat();
        const QString text = fragment.text();
        // Fragments with no text character are skipped unless they hold a picture, so they neither
        // open a link nor count as content.
        if (!format.isImageFormat() && std::none_of(text.begin(), text.end(), RtfFormat::IsTextChar))
            continue;
        const QString target = format.isAnchor() ? format.anchorHref() : QString();
        // A change of link target closes the open field and restores the run format from before
        // it, because formats set inside the field's groups end with them.
        if (target != link) {
            if (!link.isEmpty()) {
                Raw("}}}");
                FCurrent = outside;
                FHaveCurrent = haveOutside;
            }
            link = target;
            if (!link.isEmpty()) {
                // The format outside the field is saved here so it can be restored once the
                // field's groups close.
                outside = FCurrent;
                haveOutside = FHaveCurrent;
                WriteLink(link);
            }
        }
        written = true;
        const RunFormat run = ToRun(format);
        WriteRunFormat(run);
        if (format.isImageFormat()) {
            for (qsizetype i = 0; i < fragment.length(); ++i)  // equal neighbours share a fragment
                WritePicture(format.toImageFormat());
        } else {
            WriteText(text, CodePageOf(run.Font));
        }
    }
    // A link still open at the paragraph's end is closed before the paragraph mark.
    if (!link.isEmpty()) {
        Raw("}}}");
        FCurrent = outside;
        FHaveCurrent = haveOutside;
    }
    // false tells WriteBlock that nothing was written, so it writes the paragraph mark's format
    // itself.
    return written;
}

void RtfWriter::WriteLink(const QString &target)
{
    // Opens the field, the \fldrslt and an inner group; WriteFragments closes all three with
    // '}}}'.
    Raw("{");
    Word("field");
    Raw("{\\*");
    Word("fldinst");
    Raw("{");
    WriteText(RtfField::HyperlinkInstruction(target), RtfCodePage::Ansi);
    Raw("}}{");
    Word("fldrslt");
    Raw("{");
}

void RtfWriter::WritePicture(const QTextImageFormat &format)
{
    const PictureBytes picture = PictureOf(FDoc, format);
    // A picture that cannot be loaded writes nothing.
    if (picture.Data.isEmpty())
        return;
    // Other kinds are written back as the bytes the reader kept, without a \pict group around
    // them.
    if (picture.Kind == RtfPicture::Other) {
        FOut += picture.Data;
        FNeedSpace = false;
        return;
    }
    const QSize pixels = PixelSize(picture);
    double width = format.width();
    double height = format.height();
    // A missing display size takes the pixel size, and one missing side follows the other by
    // aspect ratio; 200x100 pixels shown 50 wide become 25 high.
    if (width <= 0 && height <= 0) {
        width = pixels.width();
        height = pixels.height();
    } else if (width <= 0) {
        width = pixels.height() > 0 ? height * pixels.width() / pixels.height() : height;
    } else if (height <= 0) {
        height = pixels.width() > 0 ? width * pixels.height() / pixels.width() : width;
    }

    Raw("{");
    Word("pict");
    if (picture.Kind == RtfPicture::Png)
        Word("pngblip");
    else if (picture.Kind == RtfPicture::Jpeg)
        Word("jpegblip");
    else
        Word("dibitmap", 0);
    Word("picw", pixels.width());
    Word("pich", pixels.height());
    // Within the sizes the reader shows pictures at.
    const auto side = [](double pixels) { return pixels > 1 ? std::min(pixels, RtfPicture::MaxSide) : 1.0; };
    Word("picwgoal", PixelsToTwips(side(width)));
    Word("pichgoal", PixelsToTwips(side(height)));
    Raw("\r\n");
    const QByteArray &data = picture.Data;
    for (qsizetype i = 0; i < data.size(); ++i) {
        const auto byte = static_cast<unsigned char>(data.at(i));
        FOut += kHexDigits[byte >> 4];
        FOut += kHexDigits[byte & 15];
        // No line break follows the last byte, so the closing brace comes right after the data.
        if ((i + 1) % kHexBytesPerLine == 0 && i + 1 < data.size())
            FOut += "\r\n";
    }
    Raw("}");
}

void RtfWriter::WriteText(QStringView text, int codePage)
{
    for (const QChar ch : text) {
        const char16_t unit = ch.unicode();
        // Special characters map to their control words; other characters that fail IsTextChar are
        // dropped.
        switch (unit) {
        case u'\t':
            Word("tab");
            continue;
        case QChar::LineSeparator:
            Word("line");
            continue;
        case QChar::Nbsp:
            Raw("\\~");
            continue;
        case QChar::SoftHyphen:
            Raw("\\-");
            continue;
        case 0x2011:
            Raw("\\_");
            continue;
        default:
            break;
        }
        if (!RtfFormat::IsTextChar(ch))
            continue;
        const int byte = codePage == RtfCodePage::Ansi ? RtfCodePage::EncodeAnsi(unit)
                                                       : RtfCodePage::EncodeSymbol(unit, codePage);
        if (byte == '\\' || byte == '{' || byte == '}') {  // read back through the code page too
            FOut += '\\';
            FOut += char(byte);
            FNeedSpace = false;
        } else if (byte >= 0x20 && byte < 0x7F) {
            Literal(char(byte));
        } else if (byte >= 0) {
            FOut += "\\'";
            FOut += kHexDigits[byte >> 4];
            FOut += kHexDigits[byte & 15];
            FNeedSpace = false;
        } else {
            Word("u", int(static_cast<short>(unit)));
            FOut += '?';
            FNeedSpace = false;
        }
    }
}

// Output ------------------------------------------------------------------------

void RtfWriter::Word(const char *name)
{
    FOut += '\\';
    FOut += name;
    // Any literal character that follows needs a separating space.
    FNeedSpace = true;
}

void RtfWriter::Word(const char *name, int param)
{
    FOut += '\\';
    FOut += name;
    FOut += QByteArray::number(param);
    FNeedSpace = true;
}

void RtfWriter::Hex(int byte)
{
    FOut += "\\'";
    // Masked so that only the low byte is written.
    FOut += kHexDigits[(byte >> 4) & 15];
    FOut += kHexDigits[byte & 15];
    FNeedSpace = false;
}

void RtfWriter::Raw(const char *text)
{
    FOut += text;
    FNeedSpace = false;
}

void RtfWriter::Literal(char c)
{
    // This space ends the previous control word, and readers drop it.
    if (FNeedSpace)
        FOut += ' ';
    FOut += c;
    FNeedSpace = false;
}
