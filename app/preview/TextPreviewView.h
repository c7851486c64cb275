#pragma once

#include <QString>

class QWidget;

// The read-only control that shows the text of the file FileName with the
// extension Extension (upper case, with its dot: ".TXT", ".HTM", ".PAS"),
// without owner or parent yet; EInOutError when the file cannot be read:
// "Courier New" at 10 points regular, no border, both scroll bars as needed,
// no word wrap. ".HTM" and ".HTML" are coloured as mark-up and ".PAS" as
// Pascal-like source in the text control; other text is shown plain in a
// TTextPreviewMemo.
QWidget *CreateTextPreviewView(const QString &FileName, const QString &Extension);
