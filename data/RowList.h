#pragma once

#include "platform/core/StringList.h"

#include <vector>

class TThemeItem;

// The rows of a list on screen, as the theme list fills them: a text and an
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

// The entries of the rows of the entry list, in row order.
using TEntryRows = std::vector<TThemeItem *>;

// The rows of the entry list: one entry per row, and the selected row. What
// a row shows is read from its entry when it is drawn.
class TEntryRowList {
public:
    TEntryRowList() = default;
    TEntryRowList(const TEntryRowList &) = delete;
    TEntryRowList &operator=(const TEntryRowList &) = delete;
    virtual ~TEntryRowList();

    virtual const TEntryRows &Entries() const = 0;
    // Replaces all rows at once; no row is selected afterwards.
    virtual void SetEntries(TEntryRows Entries) = 0;
    // Removes row Index (none outside the rows); the selection stays on the
    // rows it was on, none when it was on the removed row.
    virtual void DeleteRow(int Index) = 0;
    // The selected row, -1 for none.
    virtual int ItemIndex() const = 0;
    // Selects row Index; an index outside the rows selects none.
    virtual void SetItemIndex(int Index) = 0;

    int Count() const { return static_cast<int>(Entries().size()); }
    // The entry of row Index; none outside the rows.
    TThemeItem *Entry(int Index) const;
    // The first row of Item; -1 when it has none.
    int IndexOf(const TThemeItem *Item) const;
};

// An entry row list held in memory only.
class TMemoryEntryRowList : public TEntryRowList {
public:
    const TEntryRows &Entries() const override { return FEntries; }
    void SetEntries(TEntryRows Entries) override;
    void DeleteRow(int Index) override;
    int ItemIndex() const override { return FItemIndex; }
    void SetItemIndex(int Index) override;

private:
    TEntryRows FEntries;
    int FItemIndex = -1;
};
