/*
 * Keeps an entry's documents either as a shared packed block or as ordinary string-list lines, and
 * switches to lines on the first write. Each read override asks IsPacked to pick the form; each
 * write override calls Unpack first, so the base TStringList always works on real lines. Loading
 * goes through SetPacked, which packs only lists of 1 to MaxPacked lines.
 */
#include "data/ThemeItemDocuments.h"

void TThemeItemDocuments::SetPacked(TStringPacker &Packer)
{
    TStringList::ClearItems();
    FPacked = TPackedStrings();
    // An empty packer, or one with more than MaxPacked lines, is loaded as plain lines; an empty
    // one leaves the list empty.
    if (Packer.Count() > 0 && Packer.Count() <= MaxPacked) {
        FPacked = Packer.Store();
        return;
    }
    const QList<QString> lines = Packer.ToList();
    // The base class's calls are used directly, bypassing this class's overrides that would
    // unpack.
    TStringList::SetCapacity(int(lines.size()));
    for (int i = 0; i < lines.size(); ++i)
        TStringList::InsertItem(i, lines[i], nullptr);
}

bool TThemeItemDocuments::SharesBlockWith(const TThemeItemDocuments &Other) const
{
    return FPacked.SharesBlockWith(Other.FPacked);
}

void TThemeItemDocuments::Unpack()
{
    if (!IsPacked())
        return;
    const QList<QString> lines = FPacked.ToList();
    // Cleared before the lines go in, so IsPacked is false and every read goes to the base list
    // from here on.
    FPacked = TPackedStrings();
    TStringList::SetCapacity(int(lines.size()));
    for (int i = 0; i < lines.size(); ++i)
        TStringList::InsertItem(i, lines[i], nullptr);
}

int TThemeItemDocuments::GetCount() const
{
    return IsPacked() ? FPacked.Count() : TStringList::GetCount();
}

QString TThemeItemDocuments::Get(int Index) const
{
    return IsPacked() ? FPacked.At(Index) : TStringList::Get(Index);
}

void TThemeItemDocuments::Put(int Index, const QString &S)
{
    Unpack();
    TStringList::Put(Index, S);
}

TObject *TThemeItemDocuments::GetObject(int Index) const
{
    // Packed lines carry no objects.
    return IsPacked() ? nullptr : TStringList::GetObject(Index);
}

void TThemeItemDocuments::PutObject(int Index, TObject *AObject)
{
    Unpack();
    TStringList::PutObject(Index, AObject);
}

void TThemeItemDocuments::InsertItem(int Index, const QString &S, TObject *AObject)
{
    Unpack();
    TStringList::InsertItem(Index, S, AObject);
}

void TThemeItemDocuments::DeleteItem(int Index)
{
    Unpack();
    TStringList::DeleteItem(Index);
}

void TThemeItemDocuments::ClearItems()
{
    // Dropping the packed reference as well as the lines leaves the list empty in both forms.
    FPacked = TPackedStrings();
    TStringList::ClearItems();
}

void TThemeItemDocuments::SetCapacity(int Capacity)
{
    Unpack();
    TStringList::SetCapacity(Capacity);
}
