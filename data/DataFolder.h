#pragma once

#include <QString>

// The data folder with a trailing separator: the user's data folder +
// "Zentavo/Plenvo/". A missing data folder is created with its parents, its
// last folder readable by its owner only (mode 0700). Raises EInOutError
// when it cannot be created.
QString GetDataDir();
