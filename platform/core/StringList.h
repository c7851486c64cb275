#pragma once

#include "platform/core/Classes.h"

#include <QString>
#include <QStringList>
#include <QVector>

// A list of strings with an object per line and a change event. The objects
// are not owned. IndexOf compares without regard to letter case unless the
// list is made case-sensitive.
//
// The public operations check their indexes, keep the change event and work
// through the protected storage operations below. The list keeps its lines
// in a vector of strings; a subclass with its own storage overrides every
// one of those operations, and all else stays as it is.
class TStringList : public TObject {
public:
    TNotifyEvent OnChange;

    int Count() const { return GetCount(); }
    // Makes room for Capacity lines, so that adding that many allocates
    // once. Changes nothing that can be seen.
    void Reserve(int Capacity) { SetCapacity(Capacity); }
    QString Strings(int Index) const;
    void SetStrings(int Index, const QString &S);
    TObject *Objects(int Index) const;
    void SetObjects(int Index, TObject *AObject);

    int Add(const QString &S, TObject *AObject = nullptr);
    void Insert(int Index, const QString &S, TObject *AObject = nullptr);
    void Delete(int Index);
    void Move(int CurIndex, int NewIndex);
    void Exchange(int Index1, int Index2);
    void Clear();
    void Assign(const TStringList &Source);
    int IndexOf(const QString &S) const;
    int IndexOfObject(const TObject *AObject) const;

    bool CaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool Value) { FCaseSensitive = Value; }

    // Every line followed by CR LF.
    QString Text() const;
    // Replaces the lines by those of Value, split at CR LF, CR or LF.
    void SetText(const QString &Value);
    QStringList ToStringList() const;

    // Changes between BeginUpdate and the matching EndUpdate raise one
    // change event at the end.
    void BeginUpdate();
    void EndUpdate();

protected:
    // Raises the change event, or notes it for EndUpdate.
    void Changed();

    // The storage. Indexes are valid when these are called: 0 to
    // GetCount() - 1, and up to GetCount() for InsertItem.
    virtual int GetCount() const;
    virtual QString Get(int Index) const;
    virtual void Put(int Index, const QString &S);
    virtual TObject *GetObject(int Index) const;
    virtual void PutObject(int Index, TObject *AObject);
    virtual void InsertItem(int Index, const QString &S, TObject *AObject);
    virtual void DeleteItem(int Index);
    virtual void ClearItems();
    virtual void SetCapacity(int Capacity);

private:
    struct TItem {
        QString S;
        TObject *Object = nullptr;
    };
    void CheckIndex(int Index) const;

    QVector<TItem> FItems;
    bool FCaseSensitive = false;
    int FUpdateCount = 0;
    bool FChangedInUpdate = false;
};
