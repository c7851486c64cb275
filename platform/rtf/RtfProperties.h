#pragma once

#include "platform/rtf/RtfKeywords.h"
#include "platform/rtf/RtfState.h"
#include "platform/rtf/RtfTokenizer.h"

// Control words of character and paragraph properties, applied to the
// state of the current group.
namespace RtfProperties {

// Applies a character word; false for other words. \plain and \f need the
// font table and stay with the parser.
bool ApplyChar(RtfKeyword keyword, const RtfToken &token, RtfCharState &chr);

// Applies a paragraph word; false for other words. tabKind is the kind
// that \tqr, \tqc and \tqdec give the next tab stop (\txN).
bool ApplyPara(RtfKeyword keyword, const RtfToken &token, RtfParaState &para, RtfTabKind &tabKind);

}  // namespace RtfProperties
