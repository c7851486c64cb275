#pragma once

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QLatin1StringView>
#include <QMutex>
#include <QString>
#include <QStringView>

#include <memory>
#include <utility>
#include <vector>

class TThemeItem;

// A fingerprint of a body: two hashes, so that two distinct bodies share one
// only with a vanishingly small chance.
using TBodyKey = std::pair<size_t, size_t>;

// The plain text of a body as it is kept: in Latin-1 when every character
// fits, as in most bodies, which takes half the room of UTF-16.
class TPlainText {
public:
    TPlainText() = default;
    explicit TPlainText(const QString &Text);

    // The text is held in Latin-1 (Latin1()), else in UTF-16 (Utf16()).
    bool IsLatin1() const { return FUtf16.isEmpty(); }
    QLatin1StringView Latin1() const { return QLatin1StringView(FLatin1); }
    QStringView Utf16() const { return FUtf16; }
    QString ToString() const { return IsLatin1() ? QString(Latin1()) : FUtf16; }
    // How many characters its room holds.
    qsizetype Capacity() const { return IsLatin1() ? FLatin1.capacity() : FUtf16.capacity(); }

    friend bool operator==(const TPlainText &Text, QStringView Other) { return Text.ToString() == Other; }

private:
    QByteArray FLatin1;
    QString FUtf16;
};

// Reads stored bodies of the working copy on any thread: each read takes a
// file handle of its own from a small pool, so reads on several threads go
// on at once.
class TStoredBodyReader {
public:
    explicit TStoredBodyReader(const QString &FileName) : FFileName(FileName) {}

    // The scrambled bytes of the body whose length field stands at
    // Position, into Data (whose room is used again); empty when they
    // cannot be read.
    void Read(qint64 Position, QByteArray &Data) const;

private:
    // An open file and its size when it was opened.
    struct THandle {
        QFile File;
        qint64 Size = 0;
    };

    QString FFileName;
    mutable QMutex FMutex;
    mutable std::vector<std::unique_ptr<THandle>> FFree;
};

// One body to be turned into plain text, away from the main thread: its
// rich text as it was read (the scrambled bytes of the working copy, or the
// UTF-8 of a body in hand), or, for a body of the working copy not read
// yet, where it stands there; afterwards its plain text.
struct TBodyTextJob {
    TBodyKey Key;
    QByteArray Bytes;
    bool Scrambled = false;
    TPlainText Plain;
    // A stored body read by the conversion: the position of its length
    // field in the working copy that Source reads. What is read there must
    // still have the fingerprint Key, or the job is left undone.
    qint64 Position = -1;
    std::shared_ptr<const TStoredBodyReader> Source;
    // Plain holds the body's text.
    bool Done = false;
};

// The plain text of entry bodies, kept from one search to the next so that
// a repeated search does not turn the same rich text into plain text again.
//
// A body is known by a fingerprint of its rich text, not by its entry: an
// edited body, an entry loaded from another file or a new entry at the
// address of a deleted one is simply a body not seen before. The stored
// bodies are only read.
//
// Each pass of a search (BeginPass .. EndPass) forgets the texts that the
// pass did not ask for, so the cache holds at most the bodies of the
// entries searched last. During a pass the working copy stays open, and
// bodies read from it are recognised by their stored bytes before they are
// decoded; each is fingerprinted once per pass, and read again only to be
// converted.
//
// A pass can begin by collecting the bodies it lacks (MissingBodies), have
// them converted on other threads (Convert), and keep them (Keep) before it
// asks for the texts.
class TBodyTextCache {
public:
    // The plain text of Item's body (RtfToPlainText of its rich text). The
    // reference stays valid until the next call.
    const TPlainText &PlainText(const TThemeItem &Item);
    // The same for a rich text in hand.
    const TPlainText &PlainText(QStringView RichText);

    // Opens a pass; within an open pass, nothing.
    void BeginPass();
    void EndPass();

    // Opens a pass and collects the bodies of Items that it does not hold
    // yet. The bodies of the working copy are read on other threads, in the
    // order they stand there, to know each by its fingerprint; those
    // missing are left to the conversion to read again.
    std::vector<TBodyTextJob> MissingBodies(const std::vector<const TThemeItem *> &Items);
    // Turns Job's body into plain text. It touches nothing but Job (and the
    // reader it names), so jobs may run on any threads at once.
    static void Convert(TBodyTextJob &Job);
    // Keeps the plain texts of the Jobs done for the open pass.
    void Keep(std::vector<TBodyTextJob> &Jobs);

    int Count() const { return static_cast<int>(FTexts.size()); }
    // How many rich texts have been turned into plain text so far.
    int Conversions() const { return FConversions; }

private:
    struct TText {
        TPlainText Plain;
        unsigned Pass = 0;
    };
    // Where an entry's stored body was found in this pass, and its key.
    struct TStoredBody {
        qint64 Position = -1;
        TBodyKey Key;
    };

    bool OpenWorkingCopy();
    // The stored bytes of a body in the working copy; empty when its source
    // has gone.
    QByteArray ReadWorkingCopy(qint64 Position);
    // The cached text under Key, converted from the job MakeJob() gives on
    // a miss.
    template <typename TMakeJob>
    const TPlainText &Lookup(const TBodyKey &Key, TMakeJob MakeJob);

    QHash<TBodyKey, TText> FTexts;
    QHash<const TThemeItem *, TStoredBody> FStored;
    QFile FWorkingCopy;
    unsigned FPass = 0;
    bool FInPass = false;
    int FConversions = 0;
};

// The fingerprint of stored body bytes, in one pass over them.
TBodyKey StoredBodyKey(QByteArrayView Stored);

// Text with every code point replaced by its simple Unicode case folding
// ("ÄRGER" becomes "ärger"). The result has the length of Text, so that a
// position in the one is the same position in the other.
QString FoldCase(QStringView Text);
