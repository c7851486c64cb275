#pragma once

#include <QList>
#include <QString>

// The character, paragraph and table row properties of RTF as the reader
// keeps them while it walks the groups: plain values with the units of the
// input (twips, half-points, colour table indexes).

enum class RtfUnderline : unsigned char { None, Single, Dotted, Dashed, DashDot, DashDotDot, Wave };
enum class RtfScript : unsigned char { Normal, Super, Sub };
enum class RtfCaps : unsigned char { None, All, Small };

struct RtfCharState {
    int Font = -1;        // \fN, -1 when no font was chosen
    int Size = 24;        // \fsN, half-points
    int Foreground = 0;   // \cfN, 0 is automatic
    int Background = 0;   // \highlightN, \cbN, 0 is none
    bool Bold = false;
    bool Italic = false;
    bool Strike = false;
    bool Hidden = false;
    RtfUnderline Underline = RtfUnderline::None;
    RtfScript Script = RtfScript::Normal;
    RtfCaps Caps = RtfCaps::None;
    QString Link;         // target of the hyperlink field the text is the result of

    bool operator==(const RtfCharState &other) const = default;
};

enum class RtfAlign : unsigned char { Left, Center, Right, Justify };
enum class RtfTabKind : unsigned char { Left, Center, Right, Decimal };

struct RtfTabStop {
    int Position = 0;  // twips
    RtfTabKind Kind = RtfTabKind::Left;

    bool operator==(const RtfTabStop &other) const = default;
};

// The old-style list numbering of a paragraph (\pn).
enum class RtfNumbering : unsigned char { None, Bullet, Decimal, LowerLetter, UpperLetter, LowerRoman, UpperRoman };

struct RtfListMark {
    RtfNumbering Numbering = RtfNumbering::None;
    int Start = 1;
    QString TextBefore;  // \pntxtb
    QString TextAfter;   // \pntxta

    bool operator==(const RtfListMark &other) const = default;
};

struct RtfParaState {
    static constexpr int MaxListLevels = 9;

    RtfAlign Align = RtfAlign::Left;
    int LeftIndent = 0;    // \li, twips
    int RightIndent = 0;   // \ri
    int FirstIndent = 0;   // \fi
    int SpaceBefore = 0;   // \sb
    int SpaceAfter = 0;    // \sa
    int LineSpacing = 0;   // \sl: 0 single, > 0 at least, < 0 exactly
    bool LineMultiple = false;  // \slmult1: LineSpacing counts 240ths of a line
    QList<RtfTabStop> Tabs;
    bool InTable = false;  // \intbl
    int Nesting = 0;       // \itapN
    int ListOverride = 0;  // \lsN, 0 for none
    int ListLevel = 0;     // \ilvlN, below MaxListLevels
    RtfListMark Mark;      // \pn
};

enum class RtfBorderStyle : unsigned char {
    None, Solid, Double, Dotted, Dashed, DotDash, DotDotDash, Groove, Ridge, Inset, Outset
};

struct RtfBorder {
    RtfBorderStyle Style = RtfBorderStyle::None;
    int Width = 0;  // twips
    int Color = 0;  // colour table index, 0 automatic

    bool operator==(const RtfBorder &other) const = default;
};

enum class RtfSide : unsigned char { Top, Left, Bottom, Right };
enum class RtfVerticalAlign : unsigned char { Top, Center, Bottom };

struct RtfCellDef {
    int Right = 0;  // \cellxN: the cell's right edge, twips
    RtfBorder Borders[4];  // by RtfSide
    int Shading = 0;       // \clcbpatN
    RtfVerticalAlign VerticalAlign = RtfVerticalAlign::Top;

    bool operator==(const RtfCellDef &other) const = default;
};

// One table row's definition, from \trowd to the last \cellx.
struct RtfRowDef {
    int Gap = 0;   // \trgaphN: half the space between cells, twips
    int Left = 0;  // \trleftN
    RtfBorder Borders[6];  // top, left, bottom, right, inner horizontal, inner vertical
    QList<RtfCellDef> Cells;

    // The border of a cell side: its own, else the row's outer or inner one.
    RtfBorder CellBorder(int cell, RtfSide side) const;
    // The width of a cell in twips.
    int CellWidth(int cell) const;

    bool operator==(const RtfRowDef &other) const = default;
};
