/*
 * Builds a QTextDocument from the parser's calls: Start first, then text, pictures, paragraph and
 * table events, and Finish last. Runs gather in FParagraph until a paragraph ends; the paragraph
 * then gets its block format and list item and is delivered, into the document outside a table or
 * into the current row's last cell inside one. A table is collected whole and inserted at its end
 * in pieces of at most MaxPieceRows rows. Once a long table is met while FMayDefer is set, every
 * later step is queued in FPending, and InsertNext runs the queue in slices of about 8 ms with
 * undo off.
 */
#include "platform/rtf/RtfDocumentBuilder.h"

#include "platform/rtf/RtfFormat.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

// CharFormat keeps the formats of the last 8 distinct character states; when full, the oldest one
// added goes, whether or not it was used lately.
constexpr qsizetype kFormatCacheSize = 8;
constexpr RtfSide kSides[] = {RtfSide::Top, RtfSide::Left, RtfSide::Bottom, RtfSide::Right};

using RtfFormat::TwipsToPixels;

// The stand-in shown for a picture Qt cannot draw; Qt stretches it to the
// picture's size.
QImage Placeholder()
{
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(QColor(0xE8, 0xE8, 0xE8));
    QPainter painter(&image);
    painter.setPen(QColor(0x90, 0x90, 0x90));
    painter.drawRect(0, 0, 31, 31);
    painter.drawLine(0, 0, 31, 31);
    painter.drawLine(0, 31, 31, 0);
    return image;
}

bool CanRead(const QByteArray &data, const char *format)
{
    QByteArray copy = data;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer, format).canRead();
}

struct SideProperties {
    QTextFormat::Property Width, Style, Brush;
};

SideProperties PropertiesOf(RtfSide side)
{
    switch (side) {
    case RtfSide::Top:
        return {QTextFormat::TableCellTopBorder, QTextFormat::TableCellTopBorderStyle,
                QTextFormat::TableCellTopBorderBrush};
    case RtfSide::Left:
        return {QTextFormat::TableCellLeftBorder, QTextFormat::TableCellLeftBorderStyle,
                QTextFormat::TableCellLeftBorderBrush};
    case RtfSide::Bottom:
        return {QTextFormat::TableCellBottomBorder, QTextFormat::TableCellBottomBorderStyle,
                QTextFormat::TableCellBottomBorderBrush};
    case RtfSide::Right:
        break;
    }
    return {QTextFormat::TableCellRightBorder, QTextFormat::TableCellRightBorderStyle,
            QTextFormat::TableCellRightBorderBrush};
}

int BorderWidth(const RtfBorder &border)
{
    // A border without a width counts as 15 twips, both when drawn and when two borders are
    // compared.
    return border.Width > 0 ? border.Width : 15;
}

// Sets a side's border. A side without one is left out, or with
// explicitNone given the width 0, which overrides a border when merged.
void SetBorder(QTextTableCellFormat &format, RtfSide side, const RtfBorder &border, const QColor &color,
               bool explicitNone = false)
{
    const SideProperties properties = PropertiesOf(side);
    if (border.Style == RtfBorderStyle::None) {
        if (explicitNone) {
            format.setProperty(properties.Width, 0.0);
            format.setProperty(properties.Style, int(QTextFrameFormat::BorderStyle_None));
        }
        return;
    }
    format.setProperty(properties.Width, TwipsToPixels(BorderWidth(border)));
    format.setProperty(properties.Style, int(RtfFormat::ToQt(border.Style)));
    // An invalid colour, such as an unknown colour index, draws the border black.
    format.setProperty(properties.Brush, QBrush(color.isValid() ? color : QColor(Qt::black)));
}

// The border that a line two cells share shows: the wider one.
RtfBorder Wider(const RtfBorder &own, const RtfBorder &other)
{
    // Ties keep the cell's own border; own 10 twips against other 30 gives the other, and two
    // sides without a border stay without one.
    if (other.Style == RtfBorderStyle::None)
        return own;
    if (own.Style == RtfBorderStyle::None || BorderWidth(other) > BorderWidth(own))
        return other;
    return own;
}

}  // namespace

RtfDocumentBuilder::RtfDocumentBuilder(QTextDocument *doc) : FDoc(doc), FCursor(doc)
{
}

void RtfDocumentBuilder::Start(const RtfTables &tables)
{
    // The parser's tables are only referenced; Finish copies them when work stays queued, because
    // InsertNext may run after the parser is gone.
    FTables = &tables;
    // The undo setting is saved here and restored by Finish and by every InsertNext slice.
    FUndo = FDoc->isUndoRedoEnabled();
    FDoc->setUndoRedoEnabled(false);
    // One edit block, begun before the old content goes: Qt takes the whole
    // document for new and lays it out lazily, what is shown first, and it
    // rescans the document's frames once, at the end, instead of after
    // every table.
    FCursor = QTextCursor(FDoc);
    FCursor.beginEditBlock();
    FDoc->clear();
    // A new cursor on the cleared document sits in its one empty block.
    FCursor = QTextCursor(FDoc);
}

void RtfDocumentBuilder::Text(QStringView text, const RtfCharState &chr)
{
    FParagraph.Runs.append({text.toString(), CharFormat(chr)});
}

void RtfDocumentBuilder::Picture(const RtfPicture &picture, const RtfCharState &chr)
{
    FParagraph.Runs.append({QString(QChar::ObjectReplacementCharacter), ImageFormat(picture, chr)});
}

void RtfDocumentBuilder::ParagraphEnd(const RtfParaState &para, const RtfCharState &chr)
{
    EndParagraph(para, chr);
}

void RtfDocumentBuilder::TableStart()
{
    // Runs with no paragraph end before a table are delivered as a paragraph of their own, before
    // FInTable is set, so they land outside the table.
    if (!FParagraph.Runs.isEmpty())
        Deliver(std::exchange(FParagraph, Paragraph{}));
    FInTable = true;
    FRows.clear();
}

void RtfDocumentBuilder::RowStart()
{
    FRows.append(Row{});
    // The first paragraph of the row then opens its first cell.
    FCellClosed = true;
}

void RtfDocumentBuilder::CellEnd(const RtfParaState &para, const RtfCharState &chr)
{
    EndParagraph(para, chr);
    // The next paragraph delivered opens the row's next cell.
    FCellClosed = true;
}

void RtfDocumentBuilder::RowEnd(const RtfRowDef &row)
{
    // Runs after the last cell end go into the row, in a new cell when the last one was closed.
    if (!FParagraph.Runs.isEmpty())
        Deliver(std::exchange(FParagraph, Paragraph{}));
    // The definition goes to the last row; FillTable and RowBorders read cell formats and borders
    // from it.
    if (!FRows.isEmpty())
        FRows.last().Def = row;
}

void RtfDocumentBuilder::TableEnd()
{
    InsertTable();
    FRows.clear();
    FInTable = false;
    // Queued through Do so it takes effect after the table's pieces in queue order; the next
    // paragraph then fills the empty block that follows the table instead of adding one.
    Do([this] { FBlockUnused = true; });
}

void RtfDocumentBuilder::Finish(const RtfParaState &para, const RtfCharState &chr)
{
    // Trailing runs without a paragraph end become a last paragraph.
    if (!FParagraph.Runs.isEmpty())
        EndParagraph(para, chr);
    // Queued so list numbering is finished after every queued insert.
    Do([this] { FLists.Finish(); });
    if (Pending()) {
        FOwnTables = *FTables;
        FTables = &FOwnTables;
    }
    // Ends the edit block begun in Start; Qt ties edit blocks to the document, so the new cursor
    // can end it.
    FCursor.endEditBlock();
    FDoc->setUndoRedoEnabled(FUndo);
}

bool RtfDocumentBuilder::InsertNext()
{
    constexpr int kStepMs = 8;
    if (FPending.empty())
        return false;
    QElapsedTimer timer;
    timer.start();
    FDoc->setUndoRedoEnabled(false);
    FCursor.beginEditBlock();
    // Each slice runs at least one step, and a step runs to its end, so a table piece can take
    // longer than 8 ms.
    while (!FPending.empty() && timer.elapsed() < kStepMs) {
        const std::function<void()> work = std::move(FPending.front());
        FPending.pop_front();
        work();
    }
    FCursor.endEditBlock();
    FDoc->setUndoRedoEnabled(FUndo);
    return !FPending.empty();
}

void RtfDocumentBuilder::Do(std::function<void()> work)
{
    // Without deferring a step runs at once; with it, steps run later in the order they were
    // given.
    if (FDeferring)
        FPending.push_back(std::move(work));
    else
        work();
}

// Formats ---------------------------------------------------------------------

QTextCharFormat RtfDocumentBuilder::CharFormat(const RtfCharState &chr)
{
    // Formats depend on the fonts and colours of the tables, so the cache is emptied whenever
    // their Version changes.
    if (FFormatCacheVersion != FTables->Version) {
        FFormatCache.clear();
        FFormatCacheVersion = FTables->Version;
    }
    for (const auto &entry : std::as_const(FFormatCache))
        if (entry.first == chr)
            return entry.second;
    if (FFormatCache.size() >= kFormatCacheSize)
        FFormatCache.removeFirst();
    FFormatCache.append(qMakePair(chr, MakeCharFormat(chr)));
    return FFormatCache.last().second;
}

QTextCharFormat RtfDocumentBuilder::MakeCharFormat(const RtfCharState &chr) const
{
    QTextCharFormat format;
    if (const RtfFont *font = FTables->Font(chr.Font)) {
        if (!font->Name.isEmpty())
            format.setFontFamilies({font->Name});
        // Character set 2 is the symbol character set; the mark lets the text be read with a
        // symbol font's encoding.
        if (font->Charset == 2)
            format.setProperty(RtfFormat::SymbolFont, true);
    }
    // RTF sizes are half-points: 24 gives 12 pt.
    format.setFontPointSize(chr.Size / 2.0);
    if (chr.Bold)
        format.setFontWeight(QFont::Bold);
    if (chr.Italic)
        format.setFontItalic(true);
    if (chr.Underline != RtfUnderline::None)
        format.setUnderlineStyle(RtfFormat::ToQt(chr.Underline));
    if (chr.Strike)
        format.setFontStrikeOut(true);
    if (const QColor color = FTables->Color(chr.Foreground); color.isValid())
        format.setForeground(color);
    if (const QColor color = FTables->Color(chr.Background); color.isValid())
        format.setBackground(color);
    if (chr.Script == RtfScript::Super)
        format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (chr.Script == RtfScript::Sub)
        format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    if (chr.Caps == RtfCaps::All)
        format.setFontCapitalization(QFont::AllUppercase);
    else if (chr.Caps == RtfCaps::Small)
        format.setFontCapitalization(QFont::SmallCaps);
    if (!chr.Link.isEmpty()) {
        format.setAnchor(true);
        format.setAnchorHref(chr.Link);
    }
    return format;
}

QTextBlockFormat RtfDocumentBuilder::BlockFormat(const RtfParaState &para, const RtfListItem &list) const
{
    QTextBlockFormat format;
    switch (para.Align) {
    case RtfAlign::Left:
        break;
    case RtfAlign::Center:
        format.setAlignment(Qt::AlignHCenter);
        break;
    case RtfAlign::Right:
        format.setAlignment(Qt::AlignRight);
        break;
    case RtfAlign::Justify:
        format.setAlignment(Qt::AlignJustify);
        break;
    }
    if (list.Kind != RtfListItem::None) {
        // Qt indents list items itself by the list's indent.
        format.setLeftMargin(TwipsToPixels(para.LeftIndent) - list.Format.indent() * FDoc->indentWidth());
        if (para.FirstIndent != 0)
            format.setProperty(RtfFormat::ListFirstIndent, para.FirstIndent);
    } else {
        if (para.LeftIndent != 0)
            format.setLeftMargin(TwipsToPixels(para.LeftIndent));
        if (para.FirstIndent != 0)
            format.setTextIndent(TwipsToPixels(para.FirstIndent));
    }
    if (para.RightIndent != 0)
        format.setRightMargin(TwipsToPixels(para.RightIndent));
    if (para.SpaceBefore != 0)
        format.setTopMargin(TwipsToPixels(para.SpaceBefore));
    if (para.SpaceAfter != 0)
        format.setBottomMargin(TwipsToPixels(para.SpaceAfter));
    if (para.LineSpacing != 0) {
        // With the multiple flag, 240 is single spacing: 240 gives 100 %, 360 gives 150 %; a
        // negative multiple is ignored. Without it, a positive value is a minimum height and a
        // negative one an exact height of its absolute value.
        if (para.LineMultiple && para.LineSpacing > 0)
            format.setLineHeight(para.LineSpacing * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
        else if (!para.LineMultiple)
            format.setLineHeight(TwipsToPixels(std::abs(para.LineSpacing)),
                                 para.LineSpacing > 0 ? QTextBlockFormat::MinimumHeight
                                                      : QTextBlockFormat::FixedHeight);
    }
    if (!para.Tabs.isEmpty()) {
        QList<QTextOption::Tab> tabs;
        for (const RtfTabStop &stop : para.Tabs) {
            switch (stop.Kind) {
            case RtfTabKind::Left:
                tabs.append(QTextOption::Tab(TwipsToPixels(stop.Position), QTextOption::LeftTab));
                break;
            case RtfTabKind::Center:
                tabs.append(QTextOption::Tab(TwipsToPixels(stop.Position), QTextOption::CenterTab));
                break;
            case RtfTabKind::Right:
                tabs.append(QTextOption::Tab(TwipsToPixels(stop.Position), QTextOption::RightTab));
                break;
            case RtfTabKind::Decimal:
                // Decimal stops align on the '.' character.
                tabs.append(QTextOption::Tab(TwipsToPixels(stop.Position), QTextOption::DelimiterTab, u'.'));
                break;
            }
        }
        format.setTabPositions(tabs);
    }
    return format;
}

QTextTableCellFormat RtfDocumentBuilder::CellFormat(const RtfRowDef &row, int cell, const CellBorders &borders) const
{
    QTextTableCellFormat format;
    // A cell beyond the row's definitions gets the default format.
    if (cell >= row.Cells.size())
        return format;
    QTextTableCellFormat kept;
    for (const RtfSide side : kSides) {
        const RtfBorder &shown = borders.Shown[int(side)];
        const RtfBorder &own = borders.Own[int(side)];
        SetBorder(format, side, shown, FTables->Color(shown.Color));
        // Where line sharing changed what is drawn, the cell's own borders are kept in a nested
        // format; explicitNone records an own side without a border as width 0.
        if (!(shown == own))
            SetBorder(kept, side, own, FTables->Color(own.Color), true);
    }
    if (!kept.properties().isEmpty())
        format.setProperty(RtfFormat::KeptBorders, QVariant(kept));
    const RtfCellDef &def = row.Cells.at(cell);
    if (const QColor shading = FTables->Color(def.Shading); shading.isValid())
        format.setBackground(shading);
    if (def.VerticalAlign == RtfVerticalAlign::Center)
        format.setVerticalAlignment(QTextCharFormat::AlignMiddle);
    else if (def.VerticalAlign == RtfVerticalAlign::Bottom)
        format.setVerticalAlignment(QTextCharFormat::AlignBottom);
    return format;
}

QTextImageFormat RtfDocumentBuilder::ImageFormat(const RtfPicture &picture, const RtfCharState &chr)
{
    QTextImageFormat format;
    // The picture takes the character format of its run, such as its font and link.
    format.merge(CharFormat(chr));
    // The counter gives every picture of this builder its own resource name, under which the
    // document holds what is drawn.
    const QString name = QStringLiteral("rtfpict://%1").arg(++FPictureCount);
    format.setName(name);

    RtfPicture::Kind kind = picture.Type;
    QVariant shown;
    if (kind == RtfPicture::Png && CanRead(picture.Data, "png")) {
        shown = picture.Data;
    } else if (kind == RtfPicture::Jpeg && CanRead(picture.Data, "jpeg")) {
        shown = picture.Data;
    } else if (kind == RtfPicture::Dib && CanRead(RtfPictureData::DibToBmp(picture.Data), "bmp")) {
        shown = RtfPictureData::DibToBmp(picture.Data);
    } else {
        // Pictures Qt cannot read are drawn as the placeholder and keep the source of their RTF
        // group instead of their bytes.
        kind = RtfPicture::Other;
        shown = Placeholder();
    }
    FDoc->addResource(QTextDocument::ImageResource, QUrl(name), shown);
    format.setProperty(RtfFormat::PictureKind, int(kind));
    format.setProperty(RtfFormat::PictureData,
                       kind == RtfPicture::Other ? RtfPictureData::PictureGroup(picture.Source) : picture.Data);

    QSizeF size = picture.DisplaySize();
    // A placeholder with no display size is shown 32 by 32.
    if (size.isEmpty() && kind == RtfPicture::Other)
        size = QSizeF(32, 32);
    if (!size.isEmpty()) {
        // Each side is limited to MaxSide on its own.
        format.setWidth(std::min(size.width(), RtfPicture::MaxSide));
        format.setHeight(std::min(size.height(), RtfPicture::MaxSide));
    }
    return format;
}

// Paragraphs and tables -------------------------------------------------------

void RtfDocumentBuilder::EndParagraph(const RtfParaState &para, const RtfCharState &chr)
{
    Paragraph paragraph = std::exchange(FParagraph, Paragraph{});
    paragraph.List = RtfListItem::FromParagraph(para, *FTables);
    paragraph.Block = BlockFormat(para, paragraph.List);
    // Only an empty paragraph keeps the format of its paragraph mark, so it keeps its font and
    // line height.
    if (paragraph.Runs.isEmpty())
        paragraph.Mark = CharFormat(chr);
    Deliver(std::move(paragraph));
}

void RtfDocumentBuilder::Deliver(Paragraph &&paragraph)
{
    if (!FInTable) {
        // The queued step owns the paragraph, since FParagraph is reused.
        if (FDeferring)
            FPending.push_back([this, waiting = std::move(paragraph)] { InsertParagraph(waiting); });
        else
            InsertParagraph(paragraph);
        return;
    }
    // A paragraph before any row start gets a row made for it.
    if (FRows.isEmpty())
        FRows.append(Row{});
    QList<Cell> &cells = FRows.last().Cells;
    // Past MaxColumns no cell is added and further paragraphs go into the last cell.
    if (FCellClosed && cells.size() < MaxColumns)
        cells.append(Cell{});
    // Makes sure a cell exists even when the current one was not closed.
    if (cells.isEmpty())
        cells.append(Cell{});
    FCellClosed = false;
    cells.last().Paragraphs.append(std::move(paragraph));
}

void RtfDocumentBuilder::InsertParagraph(const Paragraph &paragraph)
{
    Insert(FCursor, paragraph, FBlockUnused ? Place::CurrentBlock : Place::NewBlock);
    FBlockUnused = false;
}

void RtfDocumentBuilder::Insert(QTextCursor &cursor, const Paragraph &paragraph, Place place)
{
    if (place == Place::EmptyCell) {
        // A new cell's block has the default formats already.
        if (!paragraph.Block.properties().isEmpty())
            cursor.setBlockFormat(paragraph.Block);
        if (!paragraph.Mark.properties().isEmpty())
            cursor.setBlockCharFormat(paragraph.Mark);
    } else if (place == Place::CurrentBlock) {
        // Replaces the formats of the reused block entirely, even with empty ones.
        cursor.setBlockFormat(paragraph.Block);
        cursor.setBlockCharFormat(paragraph.Mark);
    } else {
        cursor.insertBlock(paragraph.Block, paragraph.Mark);
    }
    for (const Run &run : paragraph.Runs)
        cursor.insertText(run.Text, run.Format);
    // Lists are applied after the text, to the block the cursor ends in.
    FLists.Apply(cursor, paragraph.List);
}

void RtfDocumentBuilder::InsertTable()
{
    if (FRows.isEmpty())
        return;
    // Shared so that every queued piece can read the rows after this call returns.
    const auto table = std::make_shared<Table>();
    table->Rows = std::move(FRows);
    const QList<Row> &rowList = table->Rows;
    const int rows = int(rowList.size());
    qsizetype cellCount = 0;
    int columns = 1;
    for (const Row &row : rowList) {
        cellCount += row.Cells.size();
        // Columns are the most cells of any row, at least 1.
        columns = std::max(columns, int(row.Cells.size()));
    }
    // A ragged table must not make Qt's grid much larger than its content.
    const qsizetype gridLimit = 2 * cellCount + MaxColumns;
    // 999 rows of one cell and one of 50 make 1000 rows and 1049 cells; the grid of 50000 exceeds
    // 2098 + MaxColumns, so the columns become (2098 + MaxColumns) / 1000, which is 2 while
    // MaxColumns is below 902.
    if (qsizetype(rows) * columns > gridLimit)
        columns = int(std::max<qsizetype>(1, gridLimit / rows));
    table->Columns = columns;

    const RtfRowDef *widths = nullptr;
    for (const Row &row : rowList) {
        // Fixed column widths come from the first row that defines exactly as many cells as there
        // are columns; without one, all widths are left to Qt.
        if (row.Def.Cells.size() == columns) {
            widths = &row.Def;
            break;
        }
    }
    // Qt takes about twice as long to lay a table out with collapsing
    // borders. A long table goes without them, its cells drawing the lines
    // they share once; a short one keeps them, so that its lines stay right
    // while rows and columns are edited.
    table->ShareLines = rows > MaxPieceRows;
    QTextTableFormat &tableFormat = table->Format;
    tableFormat.setBorder(0);
    tableFormat.setBorderCollapse(!table->ShareLines);
    tableFormat.setCellSpacing(0);
    // The first row's cell gap serves as the padding of every cell.
    tableFormat.setCellPadding(TwipsToPixels(rowList.first().Def.Gap));
    QList<QTextLength> constraints;
    for (int column = 0; column < columns; ++column) {
        const int width = widths ? widths->CellWidth(column) : 0;
        constraints.append(width > 0 ? QTextLength(QTextLength::FixedLength, TwipsToPixels(width)) : QTextLength());
    }
    tableFormat.setColumnWidthConstraints(constraints);

    for (int first = 0; first < rows; first += MaxPieceRows) {
        // The first piece runs at once unless deferring is already on; setting it afterwards
        // queues the rest. A table of 2.5 × MaxPieceRows rows makes pieces starting at 0,
        // MaxPieceRows and 2 × MaxPieceRows.
        Do([this, table, first] { InsertPiece(*table, first); });
        // The rest of a long table and all after it wait.
        if (FMayDefer && rows > MaxPieceRows)
            FDeferring = true;
    }
}

void RtfDocumentBuilder::InsertPiece(const Table &source, int first)
{
    const int rows = int(source.Rows.size());
    // Each piece is a separate Qt table with the shared column count and format, inserted where
    // the last one ended.
    QTextTable *table = FCursor.insertTable(std::min(MaxPieceRows, rows - first), source.Columns, source.Format);
    if (first > 0) {
        // Qt hides an empty paragraph between two tables; the writer
        // leaves it out.
        QTextCursor seam(FDoc);
        // The block just before this piece's first cell is the paragraph between it and the
        // previous piece.
        seam.setPosition(table->firstPosition() - 1);
        QTextBlockFormat seamFormat;
        seamFormat.setProperty(RtfFormat::TableSeam, true);
        seam.setBlockFormat(seamFormat);
    }
    FillTable(source, table, first);
    FCursor = table->lastCursorPosition();
    // Moves past the table to the block Qt keeps after it, where later content goes.
    FCursor.movePosition(QTextCursor::NextBlock);
}

int RtfDocumentBuilder::FormattedCells(const Table &table, int row)
{
    const Row &r = table.Rows.at(row);
    // Only cells that have content, a definition and a column get their own format and borders.
    return std::min({int(r.Cells.size()), int(r.Def.Cells.size()), table.Columns});
}

QList<RtfDocumentBuilder::CellBorders> RtfDocumentBuilder::RowBorders(const Table &table, int row) const
{
    const RtfRowDef &def = table.Rows.at(row).Def;
    const int count = FormattedCells(table, row);
    QList<CellBorders> result(count);
    for (int c = 0; c < count; ++c) {
        CellBorders &borders = result[c];
        for (const RtfSide side : kSides)
            borders.Own[int(side)] = borders.Shown[int(side)] = def.CellBorder(c, side);
        if (!table.ShareLines)
            continue;
        // Each shared line is drawn once: the upper cell drops its bottom when a cell is below,
        // and the lower cell's top shows the wider of the two. Rows are counted in the whole
        // table, so this also joins pieces.
        if (row > 0 && c < FormattedCells(table, row - 1))
            borders.Shown[int(RtfSide::Top)] = Wider(borders.Own[int(RtfSide::Top)],
                                                     table.Rows.at(row - 1).Def.CellBorder(c, RtfSide::Bottom));
        // Likewise the left cell drops its right side when a neighbour follows, and the right
        // cell's left shows the wider border.
        if (c > 0)
            borders.Shown[int(RtfSide::Left)] = Wider(borders.Own[int(RtfSide::Left)],
                                                      def.CellBorder(c - 1, RtfSide::Right));
        if (row + 1 < table.Rows.size() && c < FormattedCells(table, row + 1))
            borders.Shown[int(RtfSide::Bottom)] = RtfBorder{};
        if (c + 1 < count)
            borders.Shown[int(RtfSide::Right)] = RtfBorder{};
    }
    return result;
}

void RtfDocumentBuilder::FillTable(const Table &source, QTextTable *table, int firstRow)
{
    const int columns = table->columns();
    const RtfRowDef *formatsRow = nullptr;
    QList<CellBorders> formatsBorders;
    QList<QTextTableCellFormat> formats;
    for (int r = 0; r < table->rows(); ++r) {
        const Row &row = source.Rows.at(firstRow + r);
        QList<CellBorders> borders = RowBorders(source, firstRow + r);
        // Rows mostly share one definition.
        if (!formatsRow || !(*formatsRow == row.Def) || borders != formatsBorders) {
            formats.clear();
            for (int c = 0; c < row.Def.Cells.size(); ++c)
                formats.append(CellFormat(row.Def, c, c < borders.size() ? borders.at(c) : CellBorders{}));
            formatsRow = &row.Def;
            formatsBorders = std::move(borders);
        }
        for (int c = 0; c < row.Cells.size(); ++c) {
            // Cells beyond the table's columns go into the last column as further paragraphs,
            // without a format of their own.
            const int column = std::min(c, columns - 1);
            QTextTableCell cell = table->cellAt(r, column);
            QTextCursor cursor = cell.lastCursorPosition();
            // The first paragraph of a cell in its own column fills the cell's empty block; all
            // others add blocks.
            Place place = c == column ? Place::EmptyCell : Place::NewBlock;
            for (const Paragraph &paragraph : row.Cells.at(c).Paragraphs) {
                Insert(cursor, paragraph, place);
                place = Place::NewBlock;
            }
            // The cell's format lives in its first block's character format,
            // where the format of an empty first paragraph went too.
            if (c == column && c < formats.size() && !formats.at(c).properties().isEmpty()) {
                const QList<Paragraph> &paragraphs = row.Cells.at(c).Paragraphs;
                if (paragraphs.isEmpty() || paragraphs.first().Mark.properties().isEmpty()) {
                    cell.setFormat(formats.at(c));
                } else {
                    // The empty first paragraph's mark went into this same format, so the cell
                    // format is merged into it instead of replacing it.
                    QTextCharFormat format = cell.format();
                    format.merge(formats.at(c));
                    cell.setFormat(format);
                }
            }
        }
    }
}
