#pragma once

#include "BenchRounds.h"

#include "data/ProgramState.h"
#include "library/FormManager.h"

#include <QFile>

namespace BenchRounds {

// A data folder that also holds the program's settings while it lives, so
// that a benchmark that opens the organiser's windows leaves the user's own
// alone. Made before the application object, which reads the settings'
// place from the environment.
class TProgramFolder : public TDataFolder {
public:
    TProgramFolder()
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(path()));
        TFormManager::SetRegistryKey(ProgramRegistryKey());
    }
};

}  // namespace BenchRounds
