#pragma once

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QString>
#include <QStringView>

#include <utility>
#include <vector>

class TThemeItem;

// A fingerprint of a body: two hashes, so that two distinct bodies share one
// only with a vanishingly small chance.
using TBodyKey = std::pair<size_t, size_t>;

// One body to be turned into plain text, away from the main thread: its
// rich text as it was read (the scrambled bytes of the working copy, or the
// UTF-8 of a body in hand), and afterwards its plain text.
struct TBodyTextJob {
    TBodyKey Key;
    QByteArray Bytes;
    bool Scrambled = false;
    QString Plain;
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
// decoded; each is read and fingerprinted once per pass.
//
// A pass can begin by collecting the bodies it lacks (MissingBodies), have
// them converted on other threads (Convert), and keep them (Keep) before it
// asks for the texts.
class TBodyTextCache {
public:
    // The plain text of Item's body (RtfToPlainText of its rich text). The
    // reference stays valid until the next call.
    const QString &PlainText(const TThemeItem &Item);
    // The same for a rich text in hand.
    const QString &PlainText(QStringView RichText);

    // Opens a pass; within an open pass, nothing.
    void BeginPass();
    void EndPass();

    // Opens a pass and reads the bodies of Items that it does not hold yet,
    // those of the working copy in one sweep in the order they stand there.
    std::vector<TBodyTextJob> MissingBodies(const std::vector<const TThemeItem *> &Items);
    // Turns Job's body into plain text. It touches nothing but Job, so jobs
    // may run on any threads at once.
    static void Convert(TBodyTextJob &Job);
    // Keeps the plain texts of converted Jobs for the open pass.
    void Keep(std::vector<TBodyTextJob> &Jobs);

    int Count() const { return static_cast<int>(FTexts.size()); }
    // How many rich texts have been turned into plain text so far.
    int Conversions() const { return FConversions; }

private:
    struct TText {
        QString Plain;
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
    const QString &Lookup(const TBodyKey &Key, TMakeJob MakeJob);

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
