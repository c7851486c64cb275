/*
 * Resolves a table row's effective cell borders and cell widths from the row definition the reader
 * kept while parsing.
 */
#include "platform/rtf/RtfState.h"

#include <algorithm>

namespace {

constexpr int kRowInnerHorizontal = 4;
constexpr int kRowInnerVertical = 5;

}  // namespace

RtfBorder RtfRowDef::CellBorder(int cell, RtfSide side) const
{
    const RtfBorder &own = Cells.at(cell).Borders[static_cast<int>(side)];
    if (own.Style != RtfBorderStyle::None)
        return own;
    switch (side) {
    case RtfSide::Top:
    case RtfSide::Bottom: {
        const RtfBorder &outer = Borders[static_cast<int>(side)];
        return outer.Style != RtfBorderStyle::None ? outer : Borders[kRowInnerHorizontal];
    }
    case RtfSide::Left:
        // Only the first cell's left side is on the row's outer edge, so cell 2, for example,
        // falls back to the inner vertical border.
        return Borders[cell == 0 ? static_cast<int>(side) : kRowInnerVertical];
    case RtfSide::Right:
        return Borders[cell == Cells.size() - 1 ? static_cast<int>(side) : kRowInnerVertical];
    }
    return own;
}

int RtfRowDef::CellWidth(int cell) const
{
    // A cell starts where the one before it ends: Left 0 with cellx 1440 and 3000 gives cell 1 a
    // width of 1560, and a negative result clamps to 0.
    const int left = cell == 0 ? Left : Cells.at(cell - 1).Right;
    return std::max(0, Cells.at(cell).Right - left);
}
