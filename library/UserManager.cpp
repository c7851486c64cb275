/*
 * Keeps one current user in a function-local static that every TUserManager reads and writes. A
 * setter changes it only when the value differs, then raises OnChange of the manager it was called
 * on, not of other managers. Levels convert to and from numbers and names by enum order.
 */
#include "library/UserManager.h"

#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <array>

namespace {

// Indexed by TUserLevel, so StrToUserLevel turns a position here into the level.
const std::array<QString, 5> LevelNames = {
    QStringLiteral("Admin"), QStringLiteral("LocalAdmin"), QStringLiteral("AdminUser"),
    QStringLiteral("StandardUser"), QStringLiteral("SimpleUser"),
};

TUser &CurrentUser()
{
    static TUser User;
    return User;
}

}  // namespace

TUser MakeUser(const QString &Name, TUserLevel Level, const QString &Password)
{
    return TUser{Name, Level, Password};
}

int UserLevelToID(TUserLevel Level)
{
    return Level;
}

TUserLevel IDToUserLevel(int ID)
{
    // 0 is ulAdmin itself, so 0..4 map straight across and everything else falls back to it.
    return ID >= ulLocalAdmin && ID <= ulSimpleUser ? static_cast<TUserLevel>(ID) : ulAdmin;
}

TUserLevel StrToUserLevel(const QString &S)
{
    const auto Found = std::find(LevelNames.begin(), LevelNames.end(), S);
    return Found == LevelNames.end() ? ulAdmin : static_cast<TUserLevel>(Found - LevelNames.begin());
}

TUser TUserManager::User() const
{
    return CurrentUser();
}

void TUserManager::SetUser(const TUser &Value)
{
    if (Value == CurrentUser())
        return;
    CurrentUser() = Value;
    Changed();
}

QString TUserManager::UserName() const
{
    return CurrentUser().Name;
}

void TUserManager::SetUserName(const QString &Value)
{
    if (Value == CurrentUser().Name)
        return;
    CurrentUser().Name = Value;
    Changed();
}

TUserLevel TUserManager::UserLevel() const
{
    return CurrentUser().Level;
}

void TUserManager::SetUserLevel(TUserLevel Value)
{
    if (Value == CurrentUser().Level)
        return;
    CurrentUser().Level = Value;
    Changed();
}

QString TUserManager::UserPassword() const
{
    return CurrentUser().Password;
}

void TUserManager::SetUserPassword(const QString &Value)
{
    if (Value == CurrentUser().Password)
        return;
    CurrentUser().Password = Value;
    Changed();
}

void TUserManager::SetCtrlLevels(QWidget *Form) const
{
    const int Level = UserLevelToID(UserLevel());
    for (QWidget *Control : Form->findChildren<QWidget *>()) {
        const QVariant Tag = Control->property("Tag");
        // findChildren searches all depths. Higher numbers are less privileged: a StandardUser (3)
        // enables Tag 3 and Tag 7 (clamped to 4) but not Tag 2. A Tag that is not a number reads
        // as 0, which is admin only.
        if (Tag.isValid())
            Control->setEnabled(Level <= std::clamp(Tag.toInt(), 0, 4));
    }
}

void TUserManager::Changed()
{
    if (OnChange)
        OnChange(this);
}
