#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

// A group of strings read from a data file (an entry's name, its
// documents), kept packed in a block shared by many groups: thousands of
// entries then need no allocation of their own. A group holds its block;
// the block is freed with the last group in it.
class TPackedStrings {
public:
    TPackedStrings() = default;

    int Count() const { return FCount; }
    // The string at Index (0 <= Index < Count); found by walking the strings
    // before it.
    QString At(int Index) const;
    QList<QString> ToList() const;
    // Whether both groups lie in one block.
    bool SharesBlockWith(const TPackedStrings &Other) const;

private:
    friend class TStringPacker;
    TPackedStrings(std::shared_ptr<const char[]> Data, int Count);

    // The character width (1: Latin-1, 2: UTF-16), then per string its
    // length in characters (a native 32-bit integer) and its characters.
    std::shared_ptr<const char[]> FData;
    int FCount = 0;
};

// Packs groups of strings one after another into shared blocks: Clear,
// AppendScrambled each string, then Store. One packer serves a whole file.
class TStringPacker {
public:
    // The number of Store calls to come (an upper bound), which tells
    // whether the strings will fill huge pages.
    void Expect(qint64 Stores) { FExpectedStores = Stores; }
    void Clear();
    // Appends the string whose Length code units are scrambled in Data
    // (data/ScrambledString.h).
    void AppendScrambled(const char *Data, qint32 Length);
    int Count() const { return FCount; }
    // The strings appended since Clear.
    QList<QString> ToList() const;
    // Copies the strings appended since Clear into the current block.
    TPackedStrings Store();

private:
    void Widen();
    // Appends the length field; where the characters go.
    char *Extend(qint32 Length);

    QByteArray FData;
    int FCount = 0;
    std::shared_ptr<char[]> FBlock;
    qsizetype FBlockUsed = 0;
    qsizetype FBlockSize = 0;
    qsizetype FStored = 0;  // by this packer, in all blocks
    qint64 FStores = 0;
    qint64 FExpectedStores = 0;
};
