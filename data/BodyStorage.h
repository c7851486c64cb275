#pragma once

#include <QString>

#include <utility>

// Where bodies are kept: the working copy and the body files.

// S := the string at Position of the working copy FileName. False, with S
// empty, when the file is missing or ends before the string: the body's
// source is gone.
bool ReadBodyFromBackup(const QString &FileName, QString &S, qint64 Position);

// A new, empty body file "$XXXX.tmp" in the data folder; its full path.
// Raises EOSError when it cannot be created.
QString CreateTempFileName();

// Text as lines each followed by CR LF: every line break (CR, LF or CR LF)
// becomes CR LF, and a last line without one gets it. For QString and
// QByteArray (UTF-8).
template <typename TText>
TText WithCrLfLines(const TText &Text);

// The text of FileName with every line followed by CR LF. Raises EInOutError.
QString LoadTextFromFile(const QString &FileName);

// An open handle that marks a body file as in use by this session until it
// is closed, so that a session starting meanwhile does not take the file for
// one left behind (RemoveStaleBodyFiles). Empty when default-made.
class TBodyFileHold {
public:
    TBodyFileHold() = default;
    explicit TBodyFileHold(int Handle) : FHandle(Handle) {}
    ~TBodyFileHold();
    TBodyFileHold(TBodyFileHold &&Other) noexcept : FHandle(std::exchange(Other.FHandle, -1)) {}
    TBodyFileHold &operator=(TBodyFileHold &&Other) noexcept;
    TBodyFileHold(const TBodyFileHold &) = delete;
    TBodyFileHold &operator=(const TBodyFileHold &) = delete;

    bool Holds() const { return FHandle >= 0; }
    int Handle() const { return FHandle; }

private:
    int FHandle = -1;
};

// Replaces FileName by the lines of Text (split at CR, LF or CR LF), each
// followed by CR LF, in UTF-8. The file is replaced whole or, when the write
// fails, left as it was; it is not forced to disk: a body that matters after
// a crash is in the data file, which is saved automatically. The new file is
// held from its first byte on; the hold is returned. Raises EInOutError or
// EOSError.
TBodyFileHold SaveHeldTextToFile(const QString &FileName, const QString &Text);
// The same without keeping the hold.
void SaveTextToFile(const QString &FileName, const QString &Text);
