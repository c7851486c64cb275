#pragma once

#include "library/ResourceManager.h"
#include "library/core/Language.h"

#include <QString>
#include <QStringList>

class QObject;
class QWidget;

// The library file of ALanguage ("lgeng.so" ...); "lgeng.so" for a value
// outside the enumeration.
QString GetLanguageDll(TLanguage ALanguage);
// The primary language number of ALanguage; 9 (English) outside the
// enumeration.
int LanguageToLangID(TLanguage ALanguage);
// The language with that primary language number; lgEnglish for others.
TLanguage LangIDToLanguage(int LangID);

// The process-wide resource manager. It loads nothing until
// StartLanguageResources or a change of language asks it to.
TResourceManager &ResourceManager();
// Opens the library of the current language, when there is one. The
// program entry calls it once, after the single-instance gate.
void StartLanguageResources();

// Text number ResID of the current language library; Default when the
// library has none.
QString ResStr(int ResID, const QString &Default);

// Format with each "%s" replaced by the next of Args (by an empty text when
// they run out) and "%%" by "%"; everything else stays as it is, so a text
// from a language library can never make it fail.
QString FormatResStr(const QString &Format, const QStringList &Args);

// Sets Text on Component by its kind: the tab of a tab page, the caption of
// a button or label, the title of a group box, menu or file dialog, the
// text of an action. With SplitHint, a button that shows a hint (a tool
// button or graphic button) takes the caption part of "caption|hint" as its
// caption and the hint part, else the caption, as its tool tip. Other
// components stay as they are.
void SetComponentText(QObject *Component, const QString &Text, bool SplitHint);

// Gives the items of a list widget, combo box or pop-up list the texts
// FirstResID, FirstResID + 1, ..., keeping the text of an item that the
// library has no text for, and keeping the selection. False for other
// components.
bool SetComponentItems(QObject *Component, int FirstResID);

// The process-wide language with the switch of library that follows it.
class TLanguageManager : public TObject {
public:
    // Raised after the language has changed.
    TNotifyEvent OnChange;

    TLanguage Language() const { return ::Language(); }
    // A different language becomes current, its library is opened and
    // OnChange raised; the same language changes nothing.
    void SetLanguage(TLanguage Value);

    QString GetResString(int ResID) const;

    // Gives Form and every component below it whose "Tag" property is above
    // 0 the text numbered Tag: the window title, the items of a list (from
    // Tag on), otherwise the whole text as caption.
    void SetStringResources(QWidget *Form) const;
};
