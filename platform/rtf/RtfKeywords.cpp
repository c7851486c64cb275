/*
 * Resolves RTF control word names to RtfKeyword values through one constant table of name and
 * keyword pairs. On first use the table is copied into a hash map that lives for the rest of the
 * program. Find answers lookups from that map and gives Unknown for any name the table lacks.
 * ForEach walks the table itself in its written order, so callers see every name, including
 * several that share one keyword. IsDestination needs no table at all: it relies on the
 * destination keywords standing next to each other in the enum.
 */
#include "platform/rtf/RtfKeywords.h"

#include <string_view>
#include <unordered_map>

namespace {

using K = RtfKeyword;

// One control word as it is spelled in the input and the keyword it reads as. Names map to
// keywords many to one; for example "cb", "highlight" and "chcbpat" all read as Background.
struct Entry {
    std::string_view Name;
    RtfKeyword Keyword;
};

// Names are matched exactly, without the backslash and without any numeric parameter. Each name
// should appear only once: the map keeps the first of two equal names, so Find would never return
// a later entry, while ForEach would still visit it. The string views point at string literals,
// which exist for the whole program, so the map and the views that ForEach hands out never dangle.
constexpr Entry kEntries[] = {
    {"ansi", K::Ansi}, {"mac", K::Mac}, {"pc", K::Pc}, {"pca", K::Pca},
    {"ansicpg", K::AnsiCodePage}, {"deff", K::DefaultFont}, {"uc", K::UnicodeSkip}, {"u", K::Unicode},

    {"fonttbl", K::FontTable}, {"colortbl", K::ColorTable}, {"pict", K::Picture},
    {"field", K::Field}, {"fldinst", K::FieldInstruction}, {"fldrslt", K::FieldResult},
    {"listtable", K::ListTable}, {"list", K::List}, {"listlevel", K::ListLevel},
    {"leveltext", K::LevelText}, {"listoverridetable", K::ListOverrideTable},
    {"pn", K::Numbering}, {"pntxtb", K::NumberingBefore}, {"pntxta", K::NumberingAfter},
    // groups whose content is read as if they were not there
    {"shppict", K::Transparent}, {"shp", K::Transparent}, {"shprslt", K::Transparent},
    {"object", K::Transparent}, {"result", K::Transparent}, {"listoverride", K::Transparent},
    // groups skipped whole even without \*
    {"aftncn", K::SkippedDestination}, {"aftnsep", K::SkippedDestination},
    {"aftnsepc", K::SkippedDestination}, {"author", K::SkippedDestination},
    {"buptim", K::SkippedDestination}, {"comment", K::SkippedDestination},
    {"creatim", K::SkippedDestination}, {"doccomm", K::SkippedDestination},
    {"falt", K::SkippedDestination}, {"footer", K::SkippedDestination},
    {"footerf", K::SkippedDestination}, {"footerl", K::SkippedDestination},
    {"footerr", K::SkippedDestination}, {"footnote", K::SkippedDestination},
    {"ftncn", K::SkippedDestination}, {"ftnsep", K::SkippedDestination},
    {"ftnsepc", K::SkippedDestination}, {"header", K::SkippedDestination},
    {"headerf", K::SkippedDestination}, {"headerl", K::SkippedDestination},
    {"headerr", K::SkippedDestination}, {"info", K::SkippedDestination},
    {"keywords", K::SkippedDestination}, {"levelnumbers", K::SkippedDestination},
    {"listname", K::SkippedDestination}, {"listtext", K::SkippedDestination},
    {"nonshppict", K::SkippedDestination}, {"objdata", K::SkippedDestination},
    {"operator", K::SkippedDestination}, {"pntext", K::SkippedDestination},
    {"printim", K::SkippedDestination}, {"revtim", K::SkippedDestination},
    {"rxe", K::SkippedDestination}, {"stylesheet", K::SkippedDestination},
    {"subject", K::SkippedDestination}, {"tc", K::SkippedDestination},
    {"title", K::SkippedDestination}, {"txe", K::SkippedDestination},
    {"xe", K::SkippedDestination},

    {"f", K::Font}, {"fcharset", K::Charset}, {"cpg", K::CodePage},
    {"red", K::Red}, {"green", K::Green}, {"blue", K::Blue},
    {"listid", K::ListId}, {"levelnfc", K::LevelFormat}, {"levelnfcn", K::LevelFormat},
    {"levelstartat", K::LevelStartAt},

    {"plain", K::Plain}, {"b", K::Bold}, {"i", K::Italic}, {"ul", K::Underline},
    {"ulnone", K::UnderlineNone}, {"uld", K::UnderlineDotted}, {"uldash", K::UnderlineDashed},
    {"uldashd", K::UnderlineDashDot}, {"uldashdd", K::UnderlineDashDotDot},
    {"ulwave", K::UnderlineWave}, {"ulhwave", K::UnderlineWave}, {"ululdbwave", K::UnderlineWave},
    {"uldb", K::UnderlineOther}, {"ulw", K::UnderlineOther}, {"ulth", K::UnderlineOther},
    {"ulthd", K::UnderlineDotted}, {"ulthdash", K::UnderlineDashed},
    {"ulldash", K::UnderlineDashed}, {"ulthldash", K::UnderlineDashed},
    {"ulthdashd", K::UnderlineDashDot}, {"ulthdashdd", K::UnderlineDashDotDot},
    {"strike", K::Strike}, {"striked", K::Strike}, {"v", K::Hidden}, {"webhidden", K::Hidden},
    {"caps", K::AllCaps}, {"scaps", K::SmallCaps}, {"super", K::Super}, {"sub", K::Sub},
    {"nosupersub", K::NoSuperSub}, {"up", K::Up}, {"dn", K::Down}, {"fs", K::FontSize},
    {"cf", K::Foreground}, {"cb", K::Background}, {"highlight", K::Background},
    {"chcbpat", K::Background},

    {"pard", K::Pard}, {"ql", K::AlignLeft}, {"qc", K::AlignCenter}, {"qr", K::AlignRight},
    {"qj", K::AlignJustify}, {"qd", K::AlignJustify}, {"li", K::LeftIndent},
    {"lin", K::LeftIndent}, {"ri", K::RightIndent}, {"rin", K::RightIndent},
    {"fi", K::FirstIndent}, {"sb", K::SpaceBefore}, {"sa", K::SpaceAfter},
    {"sl", K::LineSpacing}, {"slmult", K::LineMultiple}, {"tqr", K::TabRight},
    {"tqc", K::TabCenter}, {"tqdec", K::TabDecimal}, {"tx", K::TabPosition}, {"tb", K::TabBar},
    {"intbl", K::InTable}, {"itap", K::Nesting}, {"ls", K::ListOverride},
    {"ilvl", K::ListLevelNumber},

    {"pnlvlblt", K::NumberBullet}, {"pnlvlbody", K::NumberBody}, {"pndec", K::NumberDecimal},
    {"pnucltr", K::NumberUpperLetter}, {"pnlcltr", K::NumberLowerLetter},
    {"pnucrm", K::NumberUpperRoman}, {"pnlcrm", K::NumberLowerRoman},
    {"pnstart", K::NumberStart}, {"pnf", K::NumberFont},

    {"par", K::Par}, {"line", K::Line}, {"tab", K::Tab}, {"emdash", K::EmDash},
    {"endash", K::EnDash}, {"emspace", K::EmSpace}, {"enspace", K::EnSpace},
    {"qmspace", K::QuarterEmSpace}, {"bullet", K::BulletChar}, {"lquote", K::LeftQuote},
    {"rquote", K::RightQuote}, {"ldblquote", K::LeftDoubleQuote},
    {"rdblquote", K::RightDoubleQuote}, {"zwj", K::ZeroWidthJoiner},
    {"zwnj", K::ZeroWidthNonJoiner}, {"zwbo", K::ZeroWidthBreak},
    {"ltrmark", K::LeftToRightMark}, {"rtlmark", K::RightToLeftMark},

    {"trowd", K::RowDefaults}, {"trgaph", K::RowGap}, {"trleft", K::RowLeft},
    {"cellx", K::CellRight}, {"cell", K::Cell}, {"row", K::Row},
    {"nestcell", K::NestedCell}, {"nestrow", K::NestedRow},
    {"clbrdrt", K::CellBorderTop}, {"clbrdrl", K::CellBorderLeft},
    {"clbrdrb", K::CellBorderBottom}, {"clbrdrr", K::CellBorderRight},
    {"trbrdrt", K::RowBorderTop}, {"trbrdrl", K::RowBorderLeft},
    {"trbrdrb", K::RowBorderBottom}, {"trbrdrr", K::RowBorderRight},
    {"trbrdrh", K::RowBorderInnerH}, {"trbrdrv", K::RowBorderInnerV},
    {"brdrt", K::ParagraphBorder}, {"brdrl", K::ParagraphBorder}, {"brdrb", K::ParagraphBorder},
    {"brdrr", K::ParagraphBorder}, {"brdrbox", K::ParagraphBorder}, {"brdrbar", K::ParagraphBorder},
    {"box", K::ParagraphBorder}, {"brdrnone", K::BorderNone}, {"brdrnil", K::BorderNone},
    {"brdrs", K::BorderSolid}, {"brdrth", K::BorderSolid}, {"brdrsh", K::BorderSolid},
    {"brdrhair", K::BorderSolid}, {"brdrdb", K::BorderDouble}, {"brdrdot", K::BorderDotted},
    {"brdrdash", K::BorderDashed}, {"brdrdashsm", K::BorderDashed},
    {"brdrdashd", K::BorderDotDash}, {"brdrdashdd", K::BorderDotDotDash},
    {"brdrengrave", K::BorderGroove}, {"brdremboss", K::BorderRidge},
    {"brdrinset", K::BorderInset}, {"brdroutset", K::BorderOutset},
    {"brdrw", K::BorderWidth}, {"brdrcf", K::BorderColor}, {"clcbpat", K::CellShading},
    {"clvertalt", K::CellTop}, {"clvertalc", K::CellCenter}, {"clvertalb", K::CellBottom},

    {"pngblip", K::PngBlip}, {"jpegblip", K::JpegBlip}, {"dibitmap", K::DibBlip},
    {"wbitmap", K::OtherBlip}, {"wmetafile", K::OtherBlip}, {"emfblip", K::OtherBlip},
    {"macpict", K::OtherBlip}, {"pmmetafile", K::OtherBlip},
    {"picw", K::PictureWidth}, {"pich", K::PictureHeight},
    {"picwgoal", K::PictureGoalWidth}, {"pichgoal", K::PictureGoalHeight},
    {"picscalex", K::PictureScaleX}, {"picscaley", K::PictureScaleY},
};

// The map is built on the first call and reused by every later call. C++ makes the initialisation
// of a function-local static thread-safe, so concurrent first calls still build it exactly once.
const std::unordered_map<std::string_view, RtfKeyword> &Table()
{
    // The lambda is invoked immediately, which lets the static be const and still be filled by a
    // loop.
    static const std::unordered_map<std::string_view, RtfKeyword> table = [] {
        std::unordered_map<std::string_view, RtfKeyword> map;
        // emplace leaves an existing key untouched, so for a repeated name the earlier row in
        // kEntries is the one Find returns.
        for (const Entry &entry : kEntries)
            map.emplace(entry.Name, entry.Keyword);
        return map;
    }();
    return table;
}

}  // namespace

// Looks the word up by its raw bytes, case-sensitively, so "B" is Unknown even though "b" is Bold.
// No copy of the bytes is made, and the view only has to stay valid for the length of the call.
RtfKeyword RtfKeywords::Find(QByteArrayView name)
{
    const auto &table = Table();
    // QByteArrayView gives its size as a signed qsizetype, while string_view takes a size_t.
    const auto found = table.find(std::string_view(name.data(), size_t(name.size())));
    // A word missing from the table gives Unknown, which callers ignore or, after \*, skip
    // together with its group.
    return found == table.end() ? RtfKeyword::Unknown : found->second;
}

// Visits every row in table order, with the name as a QByteArrayView over static storage. The
// callback may therefore keep the views after ForEach returns.
void RtfKeywords::ForEach(const std::function<void(QByteArrayView name, RtfKeyword keyword)> &visit)
{
    for (const Entry &entry : kEntries)
        visit(QByteArrayView(entry.Name.data(), qsizetype(entry.Name.size())), entry.Keyword);
}

bool RtfKeywords::IsDestination(RtfKeyword keyword)
{
    // This test depends on the enum's order: every keyword from FontTable through
    // SkippedDestination counts as a destination, and that range includes Numbering, Transparent
    // and SkippedDestination. Unicode, which sits just before the range, and Font, which sits just
    // after it, both give false. A keyword inserted inside the range becomes a destination, and
    // one inserted outside it does not.
    return keyword >= RtfKeyword::FontTable && keyword <= RtfKeyword::SkippedDestination;
}
