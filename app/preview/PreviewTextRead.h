#pragma once

#include <QString>

#include <atomic>
#include <optional>

// Reading a text file for the text preview on a thread of its own, in
// pieces, so that a read that is no longer wanted stops soon.

// Bytes read, decoded or broken into lines before Cancelled is looked at
// again.
inline constexpr qsizetype PreviewReadPieceBytes = qsizetype(1) << 20;

// The text of FileName decoded as DecodeText decodes it, with its lines
// longer than LineWidth broken as BreakLongTextLines breaks them. No value
// once Cancelled is set. EInOutError when the file cannot be read.
std::optional<QString> ReadPreviewText(const QString &FileName, int LineWidth, const std::atomic_bool &Cancelled);
