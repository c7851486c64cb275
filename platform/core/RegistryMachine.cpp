#include "platform/core/RegistryMachine.h"

#include "platform/core/RegistryFormat.h"

#include <QStandardPaths>

#include <pwd.h>
#include <unistd.h>

#include <utility>
#include <vector>

namespace RegistryMachine {

using RegistryFormat::GroupOf;

namespace {

// The user's full name from the password database (the part of the GECOS
// field before the first comma), else the login name.
QString RegisteredOwner()
{
    const passwd *Entry = getpwuid(getuid());
    if (!Entry)
        return qEnvironmentVariable("USER");
    const QString FullName = QString::fromUtf8(Entry->pw_gecos ? Entry->pw_gecos : "").section(u',', 0, 0).trimmed();
    return FullName.isEmpty() ? QString::fromUtf8(Entry->pw_name) : FullName;
}

struct TMachineKey {
    QString Path;
    std::vector<std::pair<QString, QString>> Values;
};

// The local machine's keys and their string values, as far as the program
// asks for them.
std::vector<TMachineKey> MachineKeys()
{
    const std::vector<std::pair<QString, QString>> Owner = {
        {QStringLiteral("RegisteredOwner"), RegisteredOwner()},
        {QStringLiteral("RegisteredOrganization"), QString()},
    };
    return {
        {QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"),
         {{QStringLiteral("Common AppData"), QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)}}},
        {QStringLiteral("SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion"), Owner},
        {QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion"), Owner},
    };
}

}  // namespace

bool MachineKeyExists(const QString &Group)
{
    if (Group.isEmpty())
        return true;
    for (const TMachineKey &Key : MachineKeys()) {
        const QString KeyGroup = *GroupOf(Key.Path);
        if (KeyGroup == Group || KeyGroup.startsWith(Group + u'/'))
            return true;
    }
    return false;
}

std::optional<QString> MachineValue(const QString &Group, const QString &Name)
{
    for (const TMachineKey &Key : MachineKeys()) {
        if (*GroupOf(Key.Path) != Group)
            continue;
        for (const auto &[ValueName, Value] : Key.Values)
            if (ValueName.compare(Name, Qt::CaseInsensitive) == 0)
                return Value;
    }
    return std::nullopt;
}

}  // namespace RegistryMachine
