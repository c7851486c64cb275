#pragma once

#include <QString>
#include <QStringList>

// The search texts used before, kept in the file "find.dat" of the data
// folder: one text per line, oldest first, in UTF-8.
class TFindHistory {
public:
    // The history in FileName; Load reads it.
    explicit TFindHistory(QString FileName);

    // DataDir + "find.dat".
    static QString DefaultFileName();

    const QString &FileName() const { return FFileName; }

    // The largest file read: the history holds a few short texts.
    static constexpr qint64 MaxFileSize = 1024 * 1024;

    // Reads the texts of the file. A missing file gives an empty history; so
    // does a file that cannot be read, one larger than MaxFileSize and
    // anything but a regular file (a pipe is never waited on), and Save then
    // leaves it alone, so that texts it may hold are not lost.
    void Load();

    const QStringList &Items() const { return FItems; }

    // Appends Text with its line breaks removed, unless it is blank or the
    // history holds it already (compared without regard to letter case).
    // True when it was added.
    bool Add(const QString &Text);

    // Writes the history when it changed since Load (and the file was not
    // unreadable): the file is replaced whole or not at all. False when
    // CanWriteFile refuses the file or the write fails; the file then stays
    // as it was.
    bool Save();

private:
    QString FFileName;
    QStringList FItems;
    bool FChanged = false;
    bool FUnreadable = false;
};

// Text on one line: its CR and LF characters removed.
QString WithoutLineBreaks(const QString &Text);

// The program may write Path: it is not empty, its folder exists and may be
// written (a file is replaced by writing beside it and renaming), and the
// file, when it exists, is a file whose owner may write it (a file marked
// read-only stays untouched, even where the system would allow the write).
bool CanWriteFile(const QString &Path);
