#pragma once

#include "data/EntrySearch.h"
#include "data/FindHistory.h"
#include "platform/core/StringList.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class TAttributePanel;
class TBodyTextCache;
class TFormManager;
class TThemeItems;

// The find options. They start with their defaults and are kept as program
// options by the find dialog.
//
// The search text; it follows every edit of the dialog's text field, so a
// text typed and then cancelled is kept too.
extern QString FindInText;
// Letter case must match.
extern bool FindInLowerUpper;
// Only whole words are found.
extern bool FindInWholeWords;
// How the criteria combine (TFindLogic); set only through the stored
// option "FindInLogic", no control changes it.
extern int FindInLogic;

// Reads and writes "FindInText", "FindInLowerUpper" and "FindInWholeWords";
// a value not stored keeps the current one.
void ReadFindInOptions();
void WriteFindInOptions();

// The plain texts of the bodies searched, kept for the next search.
TBodyTextCache &FindTextCache();

// The dialog "Todos durchsuchen": a search text with its history, letter
// case and whole words, and a filter for each of the six entry attributes
// (the attribute buttons with their value lists and month calendars; a
// reset button clears a filter). OK, enabled while there is a text or a
// filter, tests every entry of the data file. The settings and the filters
// are kept as program options ("FindInButton1" .. "FindInButton6" by
// attribute number), the texts searched for in the history file.
class TFindInForm : public QDialog {
    Q_OBJECT

public:
    // Searches the entries of Items, their plain texts kept in Cache; the
    // history is kept in HistoryFile.
    explicit TFindInForm(TThemeItems &Items, QWidget *Parent = nullptr, TBodyTextCache *Cache = nullptr,
                         const QString &HistoryFile = TFindHistory::DefaultFileName());

    QLabel *Label1;
    QComboBox *ComboBox1;
    QGroupBox *GroupBox1;
    QCheckBox *CheckBox1;
    QCheckBox *CheckBox2;
    // The attribute buttons "SpeedButton1" .. "SpeedButton6" with their
    // reset buttons, value lists and calendars; the kinds are those of
    // TEntryAttribute.
    TAttributePanel *AttributePanel;
    QPushButton *Button1;
    QPushButton *Button2;
    TFormManager *FormManager1;

    // The criteria as the controls show them.
    TFindCriteria Criteria() const;
    // Replaces Results by the entries that match Criteria(), in list order.
    // The bodies not searched before are converted on other threads, with
    // a progress window when there are many; false, with Results as they
    // were, when the user stopped it there.
    bool Find(TStringList &Results);
    // The entries found when the dialog ended with OK; empty otherwise.
    const TStringList &FindResults() const { return FFindResults; }
    const TFindHistory &History() const { return FHistory; }

    // OK takes over the options and the filters, searches and adds the text
    // to the history; OK and Cancel alike store the history and the text
    // options.
    void done(int Result) override;

private:
    void ReadFilters();
    void WriteFilters() const;
    void ComboBox1Change();
    void ClearFilter(int Kind);
    // OK is enabled while the search has a criterion.
    void UpdateOkButton();

    TThemeItems &FItems;
    TBodyTextCache &FCache;
    TFindHistory FHistory;
    TStringList FFindResults;
};

// How a run of the find dialog ended.
enum TFindInOutcome { foCancelled, foNothingFound, foFound };

// The message when a search finds no entry.
inline const QString NothingFoundMessage = QStringLiteral("Keine passenden Todos gefunden.");

// Runs the find dialog over Items. After OK, Results holds the entries
// found, sorted for the entry list (SortFindResults), and the outcome tells
// whether there is at least one. After Cancel Results is empty.
TFindInOutcome RunFindIn(QWidget *Parent, TThemeItems &Items, TStringList &Results);
