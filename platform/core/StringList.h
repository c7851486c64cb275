#pragma once

#include "platform/core/Classes.h"

#include <QString>
#include <QStringList>
#include <QVector>

// A list of strings with an object per line and a change event. The objects
// are not owned. IndexOf compares without regard to letter case unless the
// list is made case-sensitive.
class TStringList : public TObject {
public:
    TNotifyEvent OnChange;

    int Count() const { return FItems.size(); }
    // Makes room for Capacity lines, so that adding that many allocates
    // once. Changes nothing that can be seen.
    void Reserve(int Capacity) { FItems.reserve(Capacity); }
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

private:
    struct TItem {
        QString S;
        TObject *Object = nullptr;
    };
    void CheckIndex(int Index) const;
    void Changed();

    QVector<TItem> FItems;
    bool FCaseSensitive = false;
    int FUpdateCount = 0;
    bool FChangedInUpdate = false;
};
