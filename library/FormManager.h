#pragma once

#include "library/LanguageManager.h"
#include "library/UserManager.h"
#include "platform/core/Registry.h"
#include "platform/core/StringList.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// One component of a form's text table.
class TFormItem : public TObject {
public:
    int ResID = 0;     // number of its text in the language library; 0 or less: none
    int LevelID = 0;   // the highest user level number for which it is enabled
};

// Change numbers of the notification that reaches every form manager.
enum : int { fcRegistryKey = 0, fcLanguage = 1, fcUser = 2 };

using TFormNotifyEvent = std::function<void(TObject *Sender, int ChangeID)>;
using TFormLevelEvent = std::function<void(TObject *Sender, QWidget *Control, bool Enabled)>;

// The process-wide language and user managers that the form managers act
// through.
TLanguageManager &LanguageManager();
TUserManager &UserManager();

// The manager a form carries: a text table of its components (by object
// name) with a language text number and a user level each, applied to the
// components after loading and whenever the language or the user changes;
// and the form's placement and options in the registry.
//
// A form builds it as a child of itself, gives it the table and calls
// Loaded once its components exist:
//     auto *FormManager1 = new TFormManager(this);
//     FormManager1->setObjectName("FormManager1");
//     FormManager1->SetData({"AboutForm\t10258\tSimpleUser", "Button1\t10259\tSimpleUser"});
//     FormManager1->Loaded();
// The components of the form are all objects below it, except those below
// a widget that carries a form manager of its own.
class TFormManager : public QObject, public TObject {
    Q_OBJECT

public:
    // AOwner, the form or frame the manager sits on, must not be null; the
    // manager becomes its child and goes with it.
    explicit TFormManager(QWidget *AOwner);
    ~TFormManager() override;

    // Replaces the table by Lines, each "name<tab>number<tab>level name"
    // (level names as StrToUserLevel knows them); Loaded parses them.
    void SetData(const QStringList &Lines);
    // Parses the table once: a line of three pieces becomes the component
    // name with its item, any other line is dropped. Then applies texts and
    // levels as far as AutoRes and AutoLevel ask. A number out of the
    // integer range raises Exception.
    void Loaded();

    // The table: one line per component name, with its TFormItem as object.
    const TStringList &Strings() const { return FStrings; }
    // The table becomes a copy of Source's lines and items.
    void Assign(const TStringList &Source);
    void Assign(const TFormManager &Source);

    void AddCtrl(const QString &AName, int AResID, TUserLevel AUserLevel);
    void DelCtrl(const QString &AName);
    // -1 when AName is not in the table.
    int GetCtrlResID(const QString &AName) const;
    // ulAdmin when AName is not in the table.
    TUserLevel GetCtrlUserLevel(const QString &AName) const;
    // False when AName is not in the table.
    bool IsCtrlEnabled(const QString &AName) const;

    // Sets the texts of the form and its listed components from the
    // language library; a missing text changes nothing.
    void SetStringResources();
    // Enables each listed control when the current user's level number is
    // at most its item's level, or asks OnLevelChange instead.
    void SetCtrlLevels();

    bool AutoRes() const { return FAutoRes; }
    void SetAutoRes(bool Value) { FAutoRes = Value; }
    bool AutoLevel() const { return FAutoLevel; }
    void SetAutoLevel(bool Value) { FAutoLevel = Value; }

    // The process-wide language; setting it switches the library and
    // notifies every form manager, also when it stays the same.
    TLanguage Language() const;
    void SetLanguage(TLanguage Value);
    // The process-wide user; setting it notifies every form manager, also
    // when it stays the same.
    TUser User() const;
    void SetUser(const TUser &Value);

    // Called for every form manager on a notification; the manager's own
    // handler applies texts (fcLanguage) or levels (fcUser) and then raises
    // OnLanguageChange or OnUserChange.
    TFormNotifyEvent OnChange;
    // When assigned, decides in place of enabling a listed control.
    TFormLevelEvent OnLevelChange;
    TNotifyEvent OnLanguageChange;
    TNotifyEvent OnUserChange;

    // The registry key below the current user's root shared by all form
    // managers, "Software\Zentavo\Plenvo\1.0" for this program. A different
    // key notifies every form manager.
    static QString RegistryKey();
    static void SetRegistryKey(const QString &Value);

    // Restores Form's window from the placement values below RegistryKey;
    // changes nothing when RegistryKey is empty or the key does not exist.
    // A placement that lies outside every screen is moved onto the nearest.
    static void ReadPlacement(QWidget *Form);
    static void WritePlacement(QWidget *Form);
    // The same below RegistryKey\Key.
    static void ReadPlacementEx(const QString &Key, QWidget *Form);
    static void WritePlacementEx(const QString &Key, QWidget *Form);

    // Options below RegistryKey\Options. A missing key or value, or a value
    // of another type, gives Default.
    static bool ReadOption(const QString &Valuename, bool Default);
    static int ReadOption(const QString &Valuename, int Default);
    static double ReadOption(const QString &Valuename, double Default);
    static QString ReadOption(const QString &Valuename, const QString &Default);
    static QString ReadOption(const QString &Valuename, const char *Default);
    static bool ReadOptionEx(TRootKey Key, const QString &Valuename, bool Default);
    static int ReadOptionEx(TRootKey Key, const QString &Valuename, int Default);
    static double ReadOptionEx(TRootKey Key, const QString &Valuename, double Default);
    static QString ReadOptionEx(TRootKey Key, const QString &Valuename, const QString &Default);
    static QString ReadOptionEx(TRootKey Key, const QString &Valuename, const char *Default);

    static void WriteOption(const QString &Valuename, bool Value);
    static void WriteOption(const QString &Valuename, int Value);
    static void WriteOption(const QString &Valuename, double Value);
    static void WriteOption(const QString &Valuename, const QString &Value);
    static void WriteOption(const QString &Valuename, const char *Value);
    static void WriteOptionEx(TRootKey Key, const QString &Valuename, bool Value);
    static void WriteOptionEx(TRootKey Key, const QString &Valuename, int Value);
    static void WriteOptionEx(TRootKey Key, const QString &Valuename, double Value);
    static void WriteOptionEx(TRootKey Key, const QString &Valuename, const QString &Value);
    static void WriteOptionEx(TRootKey Key, const QString &Valuename, const char *Value);

    // The language stored as "Language" below RegistryKey, of the current
    // user, else of the machine; lgEnglish when neither has it.
    static TLanguage ReadLanguage();
    static void WriteLanguage(TLanguage ALanguage);

private:
    static void Notify(int ChangeID);
    void FormChange(int ChangeID);
    QList<QObject *> Components() const;
    const TFormItem *FindItem(const QString &AName) const;
    void DeleteLine(int Index);
    void ClearTable();

    TFormManager *Next = nullptr;
    bool FAutoRes = true;
    bool FAutoLevel = true;
    TStringList FStrings;
    bool FLoaded = false;
    QWidget *FOwner;
};
