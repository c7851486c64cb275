#pragma once

#include <QString>

class QWidget;

// The read-only control that shows Text of a file with the extension
// Extension (upper case, with its dot: ".TXT", ".HTM", ".PAS"), without
// owner or parent yet: "Courier New" at 10 points, no border, both scroll
// bars as needed, no word wrap. ".HTM" and ".HTML" are coloured as mark-up
// and ".PAS" as Pascal-like source in the text control; other text is shown
// plain.
QWidget *CreateTextPreviewView(const QString &Text, const QString &Extension);
