#pragma once

#include "platform/core/RegistryEntries.h"

#include <QByteArray>

// Reading the current user's settings file.
namespace RegistryReader {

// The keys and values of the file's bytes. What the file holds beside them
// is skipped (platform/core/RegistryFormat.h).
RegistryEntries::TFileEntries ParseFile(const QByteArray &Bytes);

}  // namespace RegistryReader
