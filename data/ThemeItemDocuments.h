#pragma once

#include "platform/core/StringList.h"

#include <QByteArray>

#include <memory>

// An entry's documents. Documents read from a data file are kept packed in
// blocks shared by many entries (no allocation of its own per entry) until
// the list is first changed; from then on the list keeps its lines like any
// string list. Read access (Count, Strings, IndexOf, ...) works on either
// form alike. A block is freed with the last entry that uses it.
class TThemeItemDocuments : public TStringList {
public:
    // Lists longer than this are kept as plain lines even when read from a
    // file: a packed line is found by walking the lines before it.
    static constexpr int MaxPacked = 64;

    // Packs the documents of one entry after another into shared blocks:
    // Clear, AppendScrambled each document, then SetPacked on the entry. One
    // packer serves a whole file.
    class TPacker {
    public:
        void Clear();
        // Appends the document whose Length code units are scrambled in
        // Data (data/ScrambledString.h).
        void AppendScrambled(const char *Data, qint32 Length);
        int Count() const { return FCount; }

    private:
        friend class TThemeItemDocuments;
        void Widen();
        // Appends the length field; where the characters go.
        char *Extend(qint32 Length);
        // Copies the current entry's documents into the block; where they
        // start there.
        const char *Store();

        QByteArray FData;
        int FCount = 0;
        std::shared_ptr<char[]> FBlock;
        qsizetype FBlockUsed = 0;
        qsizetype FBlockSize = 0;
        qsizetype FStored = 0;  // by this packer, in all blocks
    };

    // Replaces the documents by those of Packer, raising no change event.
    void SetPacked(TPacker &Packer);
    bool IsPacked() const { return FPackedCount > 0; }
    // Whether both lists keep their packed documents in one block.
    bool SharesBlockWith(const TThemeItemDocuments &Other) const;

protected:
    int GetCount() const override;
    QString Get(int Index) const override;
    void Put(int Index, const QString &S) override;
    TObject *GetObject(int Index) const override;
    void PutObject(int Index, TObject *AObject) override;
    void InsertItem(int Index, const QString &S, TObject *AObject) override;
    void DeleteItem(int Index) override;
    void ClearItems() override;
    void SetCapacity(int Capacity) override;

private:
    void Unpack();

    int FPackedCount = 0;
    // This list's documents within a shared block (the pointer shares the
    // block's ownership): the character width (1: Latin-1, 2: UTF-16), then
    // per document its length in characters (a native 32-bit integer) and
    // its characters.
    std::shared_ptr<const char[]> FPacked;
};
