#pragma once

#include <QStringView>

// Telling whether a piece of text stands as a whole word, by whole code
// points: a surrogate pair is one character on either side of the piece.

// Whether a code point belongs to a word; each search says which do.
using TWordCharTest = bool (*)(char32_t C);

// The Length code units of Text at Start stand as a whole word: neither end
// lies inside a surrogate pair, and neither the code point just before them
// nor the one just after them is a word character by IsWordChar (the text's
// start and end count as separators).
bool IsWholeWordIn(QStringView Text, qsizetype Start, qsizetype Length, TWordCharTest IsWordChar);
