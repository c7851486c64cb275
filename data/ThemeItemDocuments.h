#pragma once

#include "data/PackedStrings.h"
#include "platform/core/StringList.h"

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

    // Replaces the documents by those of Packer, raising no change event.
    void SetPacked(TStringPacker &Packer);
    bool IsPacked() const { return FPacked.Count() > 0; }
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

    TPackedStrings FPacked;
};
