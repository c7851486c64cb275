/*
 * The public list operations check indexes, work through the virtual storage hooks and then call
 * Changed. Changed either fires OnChange or, while BeginUpdate calls are still open, records the
 * change so that EndUpdate can report it once. The hooks act on a vector of string/object pairs
 * and do no checking of their own.
 */
#include "platform/core/StringList.h"

#include <QCoreApplication>
#include <stdexcept>

void TStringList::CheckIndex(int Index) const
{
    // An index out of range throws std::out_of_range, with a translated message that carries the
    // index. For example, index 3 on a 3-line list throws, since the valid range is 0 to 2.
    if (Index < 0 || Index >= GetCount())
        throw std::out_of_range(
            QCoreApplication::translate("TStringList", "Listenindex überschreitet das Maximum (%1)")
                .arg(Index).toStdString());
}

void TStringList::Changed()
{
    // While FUpdateCount is above zero the event is held back. The flag tells EndUpdate whether
    // there is anything to report.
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
    return Get(Index);
}

void TStringList::SetStrings(int Index, const QString &S)
{
    CheckIndex(Index);
    Put(Index, S);
    Changed();
}

TObject *TStringList::Objects(int Index) const
{
    CheckIndex(Index);
    return GetObject(Index);
}

void TStringList::SetObjects(int Index, TObject *AObject)
{
    CheckIndex(Index);
    PutObject(Index, AObject);
    Changed();
}

int TStringList::Add(const QString &S, TObject *AObject)
{
    const int Index = GetCount();
    InsertItem(Index, S, AObject);
    Changed();
    return Index;
}

void TStringList::Insert(int Index, const QString &S, TObject *AObject)
{
    // An index equal to the count appends, which CheckIndex would reject, so the check is skipped
    // in that case only. For example, Insert(2, ...) on a 2-line list adds a third line.
    if (Index != GetCount())
        CheckIndex(Index);
    InsertItem(Index, S, AObject);
    Changed();
}

void TStringList::Delete(int Index)
{
    CheckIndex(Index);
    DeleteItem(Index);
    Changed();
}

void TStringList::Move(int CurIndex, int NewIndex)
{
    // Equal indexes return before the checks, so Move(n, n) with an invalid n neither throws nor
    // fires the event.
    if (CurIndex == NewIndex)
        return;
    CheckIndex(CurIndex);
    CheckIndex(NewIndex);
    // The string and object are copied before the delete. NewIndex then applies to the list
    // shortened by one, and the earlier check against the old count still keeps it a valid insert
    // position.
    const QString S = Get(CurIndex);
    TObject *const Object = GetObject(CurIndex);
    DeleteItem(CurIndex);
    InsertItem(NewIndex, S, Object);
    Changed();
}

void TStringList::Exchange(int Index1, int Index2)
{
    CheckIndex(Index1);
    CheckIndex(Index2);
    const QString S = Get(Index1);
    TObject *const Object = GetObject(Index1);
    Put(Index1, Get(Index2));
    PutObject(Index1, GetObject(Index2));
    Put(Index2, S);
    PutObject(Index2, Object);
    Changed();
}

void TStringList::Clear()
{
    if (GetCount() == 0)
        return;
    ClearItems();
    Changed();
}

void TStringList::Assign(const TStringList &Source)
{
    // Assigning a list to itself returns at once; otherwise ClearItems would empty the source
    // before it is copied.
    if (&Source == this)
        return;
    ClearItems();
    const int N = Source.GetCount();
    SetCapacity(N);
    for (int i = 0; i < N; ++i)
        InsertItem(i, Source.Get(i), Source.GetObject(i));
    Changed();
}

int TStringList::IndexOf(const QString &S) const
{
    const Qt::CaseSensitivity cs = FCaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const int N = GetCount();
    for (int i = 0; i < N; ++i)
        if (Get(i).compare(S, cs) == 0)
            return i;
    return -1;
}

int TStringList::IndexOfObject(const TObject *AObject) const
{
    const int N = GetCount();
    for (int i = 0; i < N; ++i)
        if (GetObject(i) == AObject)
            return i;
    return -1;
}

QString TStringList::Text() const
{
    QString result;
    const int N = GetCount();
    for (int i = 0; i < N; ++i)
        result += Get(i) + QStringLiteral("\r\n");
    return result;
}

void TStringList::SetText(const QString &Value)
{
    ClearItems();
    const int n = Value.size();
    int start = 0;
    // For "a\r\nb\n": the CR at 1 skips its LF, so start becomes 3; the LF at 5 adds "b" and sets
    // start to 6, which equals n, so no empty line follows. "\n\n" gives two empty lines.
    for (int i = 0; i < n; ++i) {
        const QChar c = Value[i];
        if (c != u'\r' && c != u'\n')
            continue;
        InsertItem(GetCount(), Value.mid(start, i - start), nullptr);
        if (c == u'\r' && i + 1 < n && Value[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        InsertItem(GetCount(), Value.mid(start), nullptr);
    Changed();
}

QStringList TStringList::ToStringList() const
{
    QStringList result;
    const int N = GetCount();
    result.reserve(N);
    for (int i = 0; i < N; ++i)
        result.append(Get(i));
    return result;
}

void TStringList::BeginUpdate()
{
    ++FUpdateCount;
}

void TStringList::EndUpdate()
{
    // An EndUpdate without a matching BeginUpdate does nothing, so the count never goes below
    // zero.
    if (FUpdateCount == 0)
        return;
    if (--FUpdateCount == 0 && FChangedInUpdate) {
        FChangedInUpdate = false;
        Changed();
    }
}

int TStringList::GetCount() const
{
    return int(FItems.size());
}

QString TStringList::Get(int Index) const
{
    return FItems[Index].S;
}

void TStringList::Put(int Index, const QString &S)
{
    FItems[Index].S = S;
}

TObject *TStringList::GetObject(int Index) const
{
    return FItems[Index].Object;
}

void TStringList::PutObject(int Index, TObject *AObject)
{
    FItems[Index].Object = AObject;
}

void TStringList::InsertItem(int Index, const QString &S, TObject *AObject)
{
    FItems.insert(Index, {S, AObject});
}

void TStringList::DeleteItem(int Index)
{
    FItems.removeAt(Index);
}

void TStringList::ClearItems()
{
    FItems.clear();
}

void TStringList::SetCapacity(int Capacity)
{
    FItems.reserve(Capacity);
}
