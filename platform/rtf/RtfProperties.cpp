/*
 * Maps character and paragraph control words onto the state of the current group. Each function
 * returns true only when it consumed the word, so the caller can try other handlers in turn.
 * Paragraph words also track the pending tab kind, which lasts from a \tqr, \tqc or \tqdec to the
 * next tab stop. Table placement words are passed on to the shared RtfRules function, so the
 * parser and the plain-text scanner read them the same way.
 */
#include "platform/rtf/RtfProperties.h"

#include "platform/rtf/RtfFormat.h"
#include "platform/rtf/RtfRules.h"

#include <algorithm>

namespace {

constexpr int kMaxTabStops = 64;

// Clamps every paragraph measure through RtfFormat, so extreme parameters cannot push a layout
// value out of its range.
int Twips(const RtfToken &token)
{
    return RtfFormat::ClampTwips(token.ParamOr());
}

}  // namespace

bool RtfProperties::ApplyChar(RtfKeyword keyword, const RtfToken &token, RtfCharState &chr)
{
    switch (keyword) {
    case RtfKeyword::Bold:
        chr.Bold = token.IsOn();
        break;
    case RtfKeyword::Italic:
        chr.Italic = token.IsOn();
        break;
    case RtfKeyword::Underline:
        chr.Underline = token.IsOn() ? RtfUnderline::Single : RtfUnderline::None;
        break;
    case RtfKeyword::UnderlineNone:
        chr.Underline = RtfUnderline::None;
        break;
    case RtfKeyword::UnderlineDotted:
        chr.Underline = token.IsOn() ? RtfUnderline::Dotted : RtfUnderline::None;
        break;
    case RtfKeyword::UnderlineDashed:
        chr.Underline = token.IsOn() ? RtfUnderline::Dashed : RtfUnderline::None;
        break;
    case RtfKeyword::UnderlineDashDot:
        chr.Underline = token.IsOn() ? RtfUnderline::DashDot : RtfUnderline::None;
        break;
    case RtfKeyword::UnderlineDashDotDot:
        chr.Underline = token.IsOn() ? RtfUnderline::DashDotDot : RtfUnderline::None;
        break;
    case RtfKeyword::UnderlineWave:
        chr.Underline = token.IsOn() ? RtfUnderline::Wave : RtfUnderline::None;
        break;
    case RtfKeyword::UnderlineOther:
        chr.Underline = token.IsOn() ? RtfUnderline::Single : RtfUnderline::None;
        break;
    case RtfKeyword::Strike:
        chr.Strike = token.IsOn();
        break;
    case RtfKeyword::Hidden:
        chr.Hidden = token.IsOn();
        break;
    case RtfKeyword::AllCaps:
        chr.Caps = token.IsOn() ? RtfCaps::All : RtfCaps::None;
        break;
    case RtfKeyword::SmallCaps:
        chr.Caps = token.IsOn() ? RtfCaps::Small : RtfCaps::None;
        break;
    case RtfKeyword::Super:
        chr.Script = token.IsOn() ? RtfScript::Super : RtfScript::Normal;
        break;
    case RtfKeyword::Sub:
        chr.Script = token.IsOn() ? RtfScript::Sub : RtfScript::Normal;
        break;
    case RtfKeyword::NoSuperSub:
        chr.Script = RtfScript::Normal;
        break;
    case RtfKeyword::Up:
        chr.Script = token.ParamOr(6) > 0 ? RtfScript::Super : RtfScript::Normal;
        break;
    case RtfKeyword::Down:
        chr.Script = token.ParamOr(6) > 0 ? RtfScript::Sub : RtfScript::Normal;
        break;
    // A missing, zero or negative size falls back to 24 half-points. Other values are clamped, so
    // \fs1 becomes 2 and \fs5000 becomes 3200.
    case RtfKeyword::FontSize:
        chr.Size = token.ParamOr() > 0 ? std::clamp(token.ParamOr(), 2, 3200) : 24;
        break;
    case RtfKeyword::Foreground:
        chr.Foreground = std::max(0, token.ParamOr());
        break;
    case RtfKeyword::Background:
        chr.Background = std::max(0, token.ParamOr());
        break;
    default:
        return false;
    }
    return true;
}

bool RtfProperties::ApplyPara(RtfKeyword keyword, const RtfToken &token, RtfParaState &para, RtfTabKind &tabKind)
{
    switch (keyword) {
    // \pard also clears a tab kind still waiting for its stop, so that kind cannot reach a stop in
    // the next paragraph.
    case RtfKeyword::Pard:
        para = RtfParaState{};
        tabKind = RtfTabKind::Left;
        break;
    case RtfKeyword::AlignLeft:
        para.Align = RtfAlign::Left;
        break;
    case RtfKeyword::AlignCenter:
        para.Align = RtfAlign::Center;
        break;
    case RtfKeyword::AlignRight:
        para.Align = RtfAlign::Right;
        break;
    case RtfKeyword::AlignJustify:
        para.Align = RtfAlign::Justify;
        break;
    case RtfKeyword::LeftIndent:
        para.LeftIndent = Twips(token);
        break;
    case RtfKeyword::RightIndent:
        para.RightIndent = Twips(token);
        break;
    case RtfKeyword::FirstIndent:
        para.FirstIndent = Twips(token);
        break;
    case RtfKeyword::SpaceBefore:
        para.SpaceBefore = Twips(token);
        break;
    case RtfKeyword::SpaceAfter:
        para.SpaceAfter = Twips(token);
        break;
    case RtfKeyword::LineSpacing:
        para.LineSpacing = Twips(token);
        break;
    case RtfKeyword::LineMultiple:
        para.LineMultiple = token.IsOn();
        break;
    case RtfKeyword::TabRight:
        tabKind = RtfTabKind::Right;
        break;
    case RtfKeyword::TabCenter:
        tabKind = RtfTabKind::Center;
        break;
    case RtfKeyword::TabDecimal:
        tabKind = RtfTabKind::Decimal;
        break;
    // A stop is added only while fewer than 64 are kept. The kind resets to Left in either case,
    // so a \tqr applies only to the stop right after it, even when that stop is dropped.
    case RtfKeyword::TabPosition:
        if (para.Tabs.size() < kMaxTabStops)
            para.Tabs.append({Twips(token), tabKind});
        tabKind = RtfTabKind::Left;
        break;
    // A bar tab adds no stop, but it still uses up the pending kind.
    case RtfKeyword::TabBar:
        tabKind = RtfTabKind::Left;
        break;
    case RtfKeyword::ListOverride:
        para.ListOverride = std::max(0, token.ParamOr());
        break;
    case RtfKeyword::ListLevelNumber:
        para.ListLevel = std::clamp(token.ParamOr(), 0, RtfParaState::MaxListLevels - 1);
        break;
    default:
        // Whatever ApplyTablePlace returns becomes this function's result, so \intbl and \itap
        // count as paragraph words.
        return RtfRules::ApplyTablePlace(keyword, token, para.InTable, para.Nesting);
    }
    return true;
}
