/*
 * Maps each language to its library file and language number through one table, and gives out
 * texts by number from the process-wide resource manager. The remaining functions put those texts
 * on widgets. SetStringResources walks a form's children and tries the item setter first. When
 * that does not apply, it falls back to the text setter, which picks a tab, button, label, group,
 * menu, dialog or action by its kind. SetLanguage changes the global language and reopens the
 * library, and only then raises OnChange.
 */
#include "library/LanguageManager.h"

#include "library/GraphicButton.h"
#include "library/PopupControl.h"
#include "library/Utils.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVariant>

#include <array>
#include <functional>

namespace {

struct TLanguageInfo {
    const char *DllName;
    int LangID;
};

// In the order of TLanguage.
constexpr std::array<TLanguageInfo, 8> Languages = {{
    {"lgeng.so", 9},
    {"lgger.so", 7},
    {"lgfre.so", 12},
    {"lgita.so", 16},
    {"lgspa.so", 10},
    {"lgrus.so", 25},
    {"lgjap.so", 17},
    {"lgchi.so", 4},
}};

TLanguageInfo InfoOf(TLanguage ALanguage)
{
    // A value at or past the table's size falls back to the English entry, so both lookups below
    // always return a row.
    return ALanguage < Languages.size() ? Languages[ALanguage] : Languages[lgEnglish];
}

// The tab widget whose page Widget is, or null.
QTabWidget *TabWidgetOfPage(QWidget *Widget)
{
    // A tab page's parent is a stack whose parent is the tab widget; indexOf then confirms the
    // widget really is one of its pages.
    auto *Stack = qobject_cast<QStackedWidget *>(Widget->parentWidget());
    auto *Tabs = Stack ? qobject_cast<QTabWidget *>(Stack->parentWidget()) : nullptr;
    return Tabs && Tabs->indexOf(Widget) >= 0 ? Tabs : nullptr;
}

bool ShowsHint(const QAbstractButton *Button)
{
    // Push, check and radio buttons never take the hint split, so their text is set whole even
    // with SplitHint.
    return !qobject_cast<const QPushButton *>(Button) && !qobject_cast<const QCheckBox *>(Button)
           && !qobject_cast<const QRadioButton *>(Button);
}

// Sets the caption, and with SplitHint the hint of "caption|hint" (the
// caption when there is none).
void SetCaptionAndHint(QWidget *Button, const std::function<void(const QString &)> &SetCaption, const QString &Text,
                       bool SplitHint)
{
    if (!SplitHint) {
        SetCaption(Text);
        return;
    }
    const QString Caption = GetCaptionPart(Text);
    const QString Hint = GetHintPart(Text);
    SetCaption(Caption);
    Button->setToolTip(Hint.isEmpty() ? Caption : Hint);
}

void SetWidgetText(QWidget *Widget, const QString &Text, bool SplitHint)
{
    // The tab page test comes first, so a page of any kind gets its tab's text instead of its own
    // caption or title.
    if (QTabWidget *Tabs = TabWidgetOfPage(Widget))
        Tabs->setTabText(Tabs->indexOf(Widget), Text);
    else if (auto *Graphic = qobject_cast<TCustomGraphicButton *>(Widget))
        SetCaptionAndHint(Graphic, [Graphic](const QString &Caption) { Graphic->SetCaption(Caption); }, Text, SplitHint);
    else if (auto *Button = qobject_cast<QAbstractButton *>(Widget))
        SetCaptionAndHint(Button, [Button](const QString &Caption) { Button->setText(Caption); }, Text,
                          SplitHint && ShowsHint(Button));
    else if (auto *Label = qobject_cast<QLabel *>(Widget))
        Label->setText(Text);
    else if (auto *Group = qobject_cast<QGroupBox *>(Widget))
        Group->setTitle(Text);
    else if (auto *Menu = qobject_cast<QMenu *>(Widget))
        Menu->setTitle(Text);
    else if (auto *Dialog = qobject_cast<QFileDialog *>(Widget))
        Dialog->setWindowTitle(Text);
}

void SetItems(int Count, int FirstResID, const std::function<void(int, const QString &)> &SetItem)
{
    for (int I = 0; I < Count; ++I) {
        // With an empty default, a missing text looks the same as an empty one; either way the
        // item keeps its current text.
        const QString Text = ResStr(FirstResID + I, QString());
        if (!Text.isEmpty())
            SetItem(I, Text);
    }
}

}  // namespace

QString GetLanguageDll(TLanguage ALanguage)
{
    return QString::fromLatin1(InfoOf(ALanguage).DllName);
}

int LanguageToLangID(TLanguage ALanguage)
{
    return InfoOf(ALanguage).LangID;
}

TLanguage LangIDToLanguage(int LangID)
{
    for (std::size_t I = 0; I < Languages.size(); ++I)
        if (Languages[I].LangID == LangID)
            return static_cast<TLanguage>(I);
    return lgEnglish;
}

TResourceManager &ResourceManager()
{
    // Built on the first call and shared by every function here for the rest of the process.
    static TResourceManager Manager;
    return Manager;
}

void StartLanguageResources()
{
    ResourceManager().OpenResourceDll(GetLanguageDll(Language()));
}

QString ResStr(int ResID, const QString &Default)
{
    const QString Text = ResourceManager().GetResourceStr(ResID);
    return Text.isEmpty() ? Default : Text;
}

QString FormatResStr(const QString &Format, const QStringList &Args)
{
    QString Result;
    // Example: Format "a%sb%%c%s" with Args {"X"} gives "aXb%c", because the second "%s" finds no
    // argument and adds nothing. A lone "%" at the end sees a null next character and is copied as
    // plain text.
    qsizetype NextArg = 0;
    for (qsizetype I = 0; I < Format.size(); ++I) {
        const QChar Next = I + 1 < Format.size() ? Format[I + 1] : QChar();
        if (Format[I] == u'%' && Next == u's') {
            Result += NextArg < Args.size() ? Args[NextArg] : QString();
            ++NextArg;
            ++I;
        } else if (Format[I] == u'%' && Next == u'%') {
            Result += u'%';
            ++I;
        } else {
            Result += Format[I];
        }
    }
    return Result;
}

void SetComponentText(QObject *Component, const QString &Text, bool SplitHint)
{
    if (auto *Widget = qobject_cast<QWidget *>(Component))
        SetWidgetText(Widget, Text, SplitHint);
    else if (auto *Action = qobject_cast<QAction *>(Component))
        Action->setText(Text);
}

bool SetComponentItems(QObject *Component, int FirstResID)
{
    if (auto *List = qobject_cast<QListWidget *>(Component)) {
        // The current row is read before the texts change and set again afterwards, so the
        // selection stays where it was; the other two kinds below do the same.
        const int Row = List->currentRow();
        SetItems(List->count(), FirstResID, [List](int I, const QString &Text) { List->item(I)->setText(Text); });
        List->setCurrentRow(Row);
        return true;
    }
    if (auto *Combo = qobject_cast<QComboBox *>(Component)) {
        const int Index = Combo->currentIndex();
        SetItems(Combo->count(), FirstResID, [Combo](int I, const QString &Text) { Combo->setItemText(I, Text); });
        Combo->setCurrentIndex(Index);
        return true;
    }
    if (auto *Popup = qobject_cast<TPopupControl *>(Component)) {
        const int Index = Popup->ItemIndex();
        SetItems(Popup->Items().Count(), FirstResID,
                 [Popup](int I, const QString &Text) { Popup->Items().SetStrings(I, Text); });
        Popup->SetItemIndex(Index);
        return true;
    }
    return false;
}

void TLanguageManager::SetLanguage(TLanguage Value)
{
    if (Value == ::Language())
        return;
    ::SetLanguage(Value);
    // The library is opened before OnChange is raised, so a handler that reads texts already gets
    // those of the new language.
    ResourceManager().OpenResourceDll(GetLanguageDll(Value));
    if (OnChange)
        OnChange(this);
}

QString TLanguageManager::GetResString(int ResID) const
{
    return ResourceManager().GetResourceStr(ResID);
}

void TLanguageManager::SetStringResources(QWidget *Form) const
{
    // A missing Tag property converts to 0 and is skipped like any tag not above 0.
    const int FormTag = Form->property("Tag").toInt();
    const QString Title = FormTag > 0 ? GetResString(FormTag) : QString();
    if (!Title.isEmpty())
        Form->setWindowTitle(Title);
    for (QObject *Component : Form->findChildren<QObject *>()) {
        const int Tag = Component->property("Tag").toInt();
        const QString Text = Tag > 0 ? GetResString(Tag) : QString();
        // For a list, the text numbered Tag is its first item's text and must be non-empty for any
        // item to change. Other components get the text whole, with no hint split.
        if (!Text.isEmpty() && !SetComponentItems(Component, Tag))
            SetComponentText(Component, Text, false);
    }
}
