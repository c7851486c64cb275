#pragma once

#include "platform/core/StringList.h"

// The rows of a list on screen, as the entry list fills them: a text and an
// object per row, and the selected row. The main window's list models
// implement it; the data layer knows no widgets.
class TRowList {
public:
    TRowList() = default;
    TRowList(const TRowList &) = delete;
    TRowList &operator=(const TRowList &) = delete;
    virtual ~TRowList();

    virtual const TStringList &Rows() const = 0;
    // Replaces all rows at once; no row is selected afterwards.
    virtual void SetRows(const TStringList &Rows) = 0;
    // Removes row Index (none outside the rows); the selection stays on the
    // rows it was on, none when it was on the removed row.
    virtual void DeleteRow(int Index) = 0;
    // The selected row, -1 for none.
    virtual int ItemIndex() const = 0;
    // Selects row Index; an index outside the rows selects none.
    virtual void SetItemIndex(int Index) = 0;

    int Count() const { return Rows().Count(); }
};

// A row list held in memory only.
class TMemoryRowList : public TRowList {
public:
    const TStringList &Rows() const override { return FRows; }
    void SetRows(const TStringList &Rows) override;
    void DeleteRow(int Index) override;
    int ItemIndex() const override { return FItemIndex; }
    void SetItemIndex(int Index) override;

private:
    TStringList FRows;
    int FItemIndex = -1;
};
