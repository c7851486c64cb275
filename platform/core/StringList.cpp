#include "platform/core/StringList.h"

#include <QCoreApplication>
#include <stdexcept>

void TStringList::CheckIndex(int Index) const
{
    if (Index < 0 || Index >= FItems.size())
        throw std::out_of_range(
            QCoreApplication::translate("TStringList", "Listenindex überschreitet das Maximum (%1)")
                .arg(Index).toStdString());
}

void TStringList::Changed()
{
    if (FUpdateCount > 0) {
        FChangedInUpdate = true;
        return;
    }
    if (OnChange)
        OnChange(this);
}

QString TStringList::Strings(int Index) const
{
    CheckIndex(Index);
    return FItems[Index].S;
}

void TStringList::SetStrings(int Index, const QString &S)
{
    CheckIndex(Index);
    FItems[Index].S = S;
    Changed();
}

TObject *TStringList::Objects(int Index) const
{
    CheckIndex(Index);
    return FItems[Index].Object;
}

void TStringList::SetObjects(int Index, TObject *AObject)
{
    CheckIndex(Index);
    FItems[Index].Object = AObject;
    Changed();
}

int TStringList::Add(const QString &S, TObject *AObject)
{
    FItems.append({S, AObject});
    Changed();
    return FItems.size() - 1;
}

void TStringList::Insert(int Index, const QString &S, TObject *AObject)
{
    if (Index != FItems.size())
        CheckIndex(Index);
    FItems.insert(Index, {S, AObject});
    Changed();
}

void TStringList::Delete(int Index)
{
    CheckIndex(Index);
    FItems.removeAt(Index);
    Changed();
}

void TStringList::Move(int CurIndex, int NewIndex)
{
    if (CurIndex == NewIndex)
        return;
    CheckIndex(CurIndex);
    CheckIndex(NewIndex);
    FItems.move(CurIndex, NewIndex);
    Changed();
}

void TStringList::Exchange(int Index1, int Index2)
{
    CheckIndex(Index1);
    CheckIndex(Index2);
    FItems.swapItemsAt(Index1, Index2);
    Changed();
}

void TStringList::Clear()
{
    if (FItems.isEmpty())
        return;
    FItems.clear();
    Changed();
}

void TStringList::Assign(const TStringList &Source)
{
    if (&Source == this)
        return;
    FItems = Source.FItems;
    Changed();
}

int TStringList::IndexOf(const QString &S) const
{
    const Qt::CaseSensitivity cs = FCaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (int i = 0; i < FItems.size(); ++i)
        if (FItems[i].S.compare(S, cs) == 0)
            return i;
    return -1;
}

int TStringList::IndexOfObject(const TObject *AObject) const
{
    for (int i = 0; i < FItems.size(); ++i)
        if (FItems[i].Object == AObject)
            return i;
    return -1;
}

QString TStringList::Text() const
{
    QString result;
    for (const TItem &item : FItems)
        result += item.S + QStringLiteral("\r\n");
    return result;
}

void TStringList::SetText(const QString &Value)
{
    QVector<TItem> items;
    const int n = Value.size();
    int start = 0;
    for (int i = 0; i < n; ++i) {
        const QChar c = Value[i];
        if (c != u'\r' && c != u'\n')
            continue;
        items.append({Value.mid(start, i - start), nullptr});
        if (c == u'\r' && i + 1 < n && Value[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        items.append({Value.mid(start), nullptr});
    FItems = items;
    Changed();
}

QStringList TStringList::ToStringList() const
{
    QStringList result;
    result.reserve(FItems.size());
    for (const TItem &item : FItems)
        result.append(item.S);
    return result;
}

void TStringList::BeginUpdate()
{
    ++FUpdateCount;
}

void TStringList::EndUpdate()
{
    if (FUpdateCount == 0)
        return;
    if (--FUpdateCount == 0 && FChangedInUpdate) {
        FChangedInUpdate = false;
        Changed();
    }
}
