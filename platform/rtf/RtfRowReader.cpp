/*
 * Builds one table row definition in FRow. Cell properties gather in FCell until \cellx fixes the
 * cell's right edge, appends the cell and starts a new one. FBorder points at the border that the
 * last side word (\clbrdr…, \trbrdr…) opened, and the width, colour and style words that follow
 * change that border. Because FBorder points into FRow or FCell, it is cleared whenever either of
 * them is replaced. Border style words are not in the switch: they go through a table lookup after
 * it.
 */
#include "platform/rtf/RtfRowReader.h"

#include "platform/rtf/RtfFormat.h"

#include <algorithm>

namespace {

constexpr int kMaxBorderWidth = 1000;  // twips

struct BorderStyle {
    RtfKeyword Keyword;
    RtfBorderStyle Style;
};

constexpr BorderStyle kBorderStyles[] = {
    {RtfKeyword::BorderNone, RtfBorderStyle::None},
    {RtfKeyword::BorderSolid, RtfBorderStyle::Solid},
    {RtfKeyword::BorderDouble, RtfBorderStyle::Double},
    {RtfKeyword::BorderDotted, RtfBorderStyle::Dotted},
    {RtfKeyword::BorderDashed, RtfBorderStyle::Dashed},
    {RtfKeyword::BorderDotDash, RtfBorderStyle::DotDash},
    {RtfKeyword::BorderDotDotDash, RtfBorderStyle::DotDotDash},
    {RtfKeyword::BorderGroove, RtfBorderStyle::Groove},
    {RtfKeyword::BorderRidge, RtfBorderStyle::Ridge},
    {RtfKeyword::BorderInset, RtfBorderStyle::Inset},
    {RtfKeyword::BorderOutset, RtfBorderStyle::Outset},
};

}  // namespace

// Resets the border first, so a side named twice keeps only its last description.
void RtfRowReader::BeginBorder(RtfBorder &border)
{
    border = RtfBorder{};
    FBorder = &border;
}

bool RtfRowReader::Handle(RtfKeyword keyword, const RtfToken &token)
{
    switch (keyword) {
    case RtfKeyword::RowDefaults: {
        // The previous row's cell count is read before FRow is replaced, then reserved to avoid
        // growing the new list cell by cell.
        const qsizetype cells = FRow.Cells.size();  // rows mostly have as many cells as the last
        FRow = RtfRowDef{};
        FRow.Cells.reserve(cells);
        FCell = RtfCellDef{};
        // FBorder pointed into the old FRow or FCell, both replaced here. Clearing it makes width
        // or style words ignored until a new side word appears.
        FBorder = nullptr;
        FDefined = true;
        return true;
    }
    case RtfKeyword::RowGap:
        FRow.Gap = std::max(0, RtfFormat::ClampTwips(token.ParamOr()));
        return true;
    case RtfKeyword::RowLeft:
        FRow.Left = RtfFormat::ClampTwips(token.ParamOr());
        return true;
    case RtfKeyword::CellRight:
        FCell.Right = RtfFormat::ClampTwips(token.ParamOr());
        // Once 256 cells are kept, further cells are dropped. FCell is still reset, so the next
        // cell's properties start fresh.
        if (FRow.Cells.size() < MaxCells)
            FRow.Cells.append(FCell);
        FCell = RtfCellDef{};
        FBorder = nullptr;
        return true;
    case RtfKeyword::CellBorderTop:
        BeginBorder(FCell.Borders[int(RtfSide::Top)]);
        return true;
    case RtfKeyword::CellBorderLeft:
        BeginBorder(FCell.Borders[int(RtfSide::Left)]);
        return true;
    case RtfKeyword::CellBorderBottom:
        BeginBorder(FCell.Borders[int(RtfSide::Bottom)]);
        return true;
    case RtfKeyword::CellBorderRight:
        BeginBorder(FCell.Borders[int(RtfSide::Right)]);
        return true;
    case RtfKeyword::RowBorderTop:
        BeginBorder(FRow.Borders[0]);
        return true;
    case RtfKeyword::RowBorderLeft:
        BeginBorder(FRow.Borders[1]);
        return true;
    case RtfKeyword::RowBorderBottom:
        BeginBorder(FRow.Borders[2]);
        return true;
    case RtfKeyword::RowBorderRight:
        BeginBorder(FRow.Borders[3]);
        return true;
    case RtfKeyword::RowBorderInnerH:
        BeginBorder(FRow.Borders[4]);
        return true;
    case RtfKeyword::RowBorderInnerV:
        BeginBorder(FRow.Borders[5]);
        return true;
    // Clearing FBorder keeps the \brdr words that follow from changing the cell or row border
    // opened before.
    case RtfKeyword::ParagraphBorder:  // paragraph borders are not kept
        FBorder = nullptr;
        return true;
    case RtfKeyword::CellShading:
        FCell.Shading = std::max(0, token.ParamOr());
        return true;
    case RtfKeyword::CellTop:
        FCell.VerticalAlign = RtfVerticalAlign::Top;
        return true;
    case RtfKeyword::CellCenter:
        FCell.VerticalAlign = RtfVerticalAlign::Center;
        return true;
    case RtfKeyword::CellBottom:
        FCell.VerticalAlign = RtfVerticalAlign::Bottom;
        return true;
    // Width is clamped to 0–1000 twips, so \brdrw5000 gives 1000. With no open border the word is
    // still consumed.
    case RtfKeyword::BorderWidth:
        if (FBorder)
            FBorder->Width = std::clamp(token.ParamOr(), 0, kMaxBorderWidth);
        return true;
    case RtfKeyword::BorderColor:
        if (FBorder)
            FBorder->Color = std::max(0, token.ParamOr());
        return true;
    default:
        break;
    }
    // A style word returns true even with no open border, so the word counts as handled and is not
    // passed to another reader.
    for (const BorderStyle &entry : kBorderStyles) {
        if (entry.Keyword == keyword) {
            if (FBorder)
                FBorder->Style = entry.Style;
            return true;
        }
    }
    return false;
}
