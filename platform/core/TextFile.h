#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

// Text files as the program reads and writes them.

// Bytes as Windows-1252 text, one character per byte; the five bytes the
// code page leaves unassigned keep their value.
QString DecodeCp1252(const QByteArray &Bytes);

// Decodes a text file's bytes: a byte-order mark selects UTF-8, UTF-16LE or
// UTF-16BE (the mark itself is dropped); without one the bytes are UTF-8
// when they are valid UTF-8, else Windows-1252.
QString DecodeText(const QByteArray &Bytes);

// The whole decoded text of FileName. Raises EInOutError when the file cannot
// be read.
QString ReadTextFile(const QString &FileName);

// Why ReadRegularFile gave no bytes.
struct TUnreadFile {
    enum TKind {
        // Nothing by that name: no file, or no folder on its path.
        Missing,
        // A folder, a device or a pipe.
        NoRegularFile,
        // A regular file larger than MaxSize: Size bytes.
        TooLarge,
        // Opening or reading failed with the system's error Error, which
        // the file keeps: no right to read it, an error of its medium.
        Failed,
        // Opening or reading failed for want of what the system hands out
        // and takes back: file handles, memory (Error is EMFILE, ENFILE,
        // ENOMEM or EAGAIN). A moment later the file may read well.
        Passing,
    };
    TKind Kind = Missing;
    qint64 Size = 0;
    int Error = 0;
};

// The bytes of FileName when it is a regular file (or a link to one) of at
// most MaxSize bytes. No value when it is missing, cannot be read, is larger
// or is something else: a folder, a device or a pipe (which is never waited
// on); then Why, when given, tells which. An open or read that a signal
// interrupts is tried again.
std::optional<QByteArray> ReadRegularFile(const QString &FileName, qint64 MaxSize, TUnreadFile *Why = nullptr);

// Who may read a file that the program writes.
enum class TFileAccess {
    // The program's own files: readable and writable by their owner only
    // (mode 0600), whatever mode the file had before, where the file system
    // keeps modes.
    OwnerOnly,
    // Files the user writes through the program, such as an exported body:
    // a new file gets the usual mode (0666 less the umask), a file that is
    // replaced keeps its mode.
    Usual,
};

// Replaces FileName by Text in UTF-8 without a byte-order mark. The file is
// written beside its final name and renamed over it at the end, so it is
// either replaced whole or left as it was; Access sets its mode. Raises
// EInOutError when the file cannot be written.
void WriteTextFile(const QString &FileName, const QString &Text, TFileAccess Access);

// Replaces FileName by Bytes without forcing them to disk: the bytes go to a
// new file beside it, which is then renamed over it, so while the system runs
// the file is always either the old one or the new one whole, and a write
// that fails leaves the old one. After a crash of the system the file may
// be stale or empty: for files that nothing reads after a restart. The file
// is readable and writable by its owner only (mode 0600). Raises EInOutError
// or EOSError when the file cannot be written.
void ReplaceFileUnsynced(const QString &FileName, QByteArrayView Bytes);
