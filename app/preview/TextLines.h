#pragma once

#include <QString>

// Splitting text for a plain text view that is filled piece by piece. CR,
// LF and CR LF end a line.

// Text with every line longer than Width characters broken into lines of at
// most Width characters by inserted LFs; a surrogate pair is never split.
// Text itself (shared, not copied) when no line is longer.
QString BreakLongTextLines(const QString &Text, int Width);

// Where the piece of Text that starts at From and holds about Size
// characters ends: just after the first line end at or beyond From + Size
// (a CR LF is never split), or the end of Text.
qsizetype PieceEnd(const QString &Text, qsizetype From, qsizetype Size);
