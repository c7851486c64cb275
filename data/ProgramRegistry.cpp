/*
 * Reads and writes single named values under ProgramRegistryKey(), opening a new TRegistry for
 * each call. Readers return Default when the key cannot be opened read-only or no value comes
 * back. Writers do nothing when OpenKey fails.
 */
#include "data/ProgramRegistry.h"

#include "data/ProgramState.h"
#include "platform/core/Registry.h"

int RegReadInteger(const QString &Name, int Default)
{
    TRegistry Registry;
    if (!Registry.OpenKeyReadOnly(ProgramRegistryKey()))
        return Default;
    return Registry.ReadInteger(Name).value_or(Default);
}

void RegWriteInteger(const QString &Name, int Value)
{
    TRegistry Registry;
    if (Registry.OpenKey(ProgramRegistryKey(), false))
        Registry.WriteInteger(Name, Value);
}

QString RegReadString(const QString &Name, const QString &Default)
{
    TRegistry Registry;
    if (!Registry.OpenKeyReadOnly(ProgramRegistryKey()))
        return Default;
    return Registry.ReadString(Name).value_or(Default);
}

void RegWriteString(const QString &Name, const QString &Value)
{
    TRegistry Registry;
    if (Registry.OpenKey(ProgramRegistryKey(), false))
        Registry.WriteString(Name, Value);
}
