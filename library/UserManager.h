#pragma once

#include "platform/core/Classes.h"

#include <QString>

class QWidget;

// The access levels inside the program, numbered 0 (most privileged) to 4.
enum TUserLevel : unsigned char { ulAdmin, ulLocalAdmin, ulAdminUser, ulStandardUser, ulSimpleUser };

struct TUser {
    QString Name;
    TUserLevel Level = ulAdmin;
    QString Password;

    bool operator==(const TUser &Other) const = default;
};

TUser MakeUser(const QString &Name, TUserLevel Level, const QString &Password);
int UserLevelToID(TUserLevel Level);
// The level numbered ID; ulAdmin for any number outside 1..4.
TUserLevel IDToUserLevel(int ID);
// The level named S exactly ("Admin", "LocalAdmin", "AdminUser",
// "StandardUser", "SimpleUser"); ulAdmin for any other text.
TUserLevel StrToUserLevel(const QString &S);

// Reads and changes the process-wide current user, the administrator with
// an empty name and password at start. Nothing checks the password.
class TUserManager : public TObject {
public:
    // Raised after a change of the current user.
    TNotifyEvent OnChange;

    TUser User() const;
    void SetUser(const TUser &Value);
    QString UserName() const;
    void SetUserName(const QString &Value);
    TUserLevel UserLevel() const;
    void SetUserLevel(TUserLevel Value);
    QString UserPassword() const;
    void SetUserPassword(const QString &Value);

    // Enables every control below Form whose "Tag" property, clamped to
    // 0..4, is at least the current level's number, and disables the other
    // controls with a "Tag". Controls without one (the parts Qt builds
    // inside its widgets) and Form itself are not touched.
    void SetCtrlLevels(QWidget *Form) const;

private:
    void Changed();
};
