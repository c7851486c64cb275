#pragma once

#include <QByteArrayView>
#include <QFile>
#include <QHash>
#include <QString>
#include <QStringView>

#include <utility>

class TThemeItem;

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
// decoded.
class TBodyTextCache {
public:
    // The plain text of Item's body (RtfToPlainText of its rich text), and
    // its case-folded form (FoldCase) when Folded. The reference stays valid
    // until the next call.
    const QString &PlainText(const TThemeItem &Item, bool Folded);
    // The same for a rich text in hand.
    const QString &PlainText(QStringView RichText, bool Folded);

    void BeginPass();
    void EndPass();

    int Count() const { return static_cast<int>(FTexts.size()); }
    // How many rich texts have been turned into plain text so far.
    int Conversions() const { return FConversions; }

private:
    struct TText {
        QString Plain;
        QString Folded;
        bool HasFolded = false;
        unsigned Pass = 0;
    };
    using TKey = std::pair<size_t, size_t>;

    // The stored bytes of a body in the working copy; empty when its source
    // has gone.
    QByteArray ReadWorkingCopy(qint64 Position);
    // The cached text under Key, made from Decode() on a miss.
    template <typename TDecode>
    const QString &Lookup(const TKey &Key, bool Folded, TDecode Decode);

    QHash<TKey, TText> FTexts;
    QFile FWorkingCopy;
    unsigned FPass = 0;
    bool FInPass = false;
    int FConversions = 0;
};

// Text with every code point replaced by its simple Unicode case folding
// ("ÄRGER" becomes "ärger"). The result has the length of Text, so that a
// position in the one is the same position in the other.
QString FoldCase(QStringView Text);
