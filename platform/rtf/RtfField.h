#pragma once

#include <QString>
#include <QStringView>

// Field instructions (\fldinst) of hyperlinks: HYPERLINK "target", with
// \l "bookmark" for a place in a document. In a quoted argument a backslash
// is doubled and a quote is escaped with a backslash.
namespace RtfField {

// The link target of a HYPERLINK instruction ("url" or "url#bookmark"),
// or an empty string for other fields.
QString HyperlinkTarget(QStringView instruction);

// The instruction for a link target.
QString HyperlinkInstruction(const QString &target);

}  // namespace RtfField
