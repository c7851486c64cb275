#pragma once

#include <QString>

#include <optional>

// The local machine root: a few keys with string values, read-only, as far
// as the program asks for them. Keys are given as groups
// (platform/core/RegistryFormat.h).
namespace RegistryMachine {

// Whether the key of Group, or one below it, exists; the root always does.
bool MachineKeyExists(const QString &Group);
// The string value Name of the key of Group, the name without regard to
// case.
std::optional<QString> MachineValue(const QString &Group, const QString &Name);

}  // namespace RegistryMachine
