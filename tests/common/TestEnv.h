#pragma once

#include <QString>

// The throw-away folders every test process runs in. The harness main sets
// HOME and the XDG folders to them before the application object exists,
// so no test ever reads or writes the real user's settings or data.
namespace TestEnv {

// Points HOME, XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_RUNTIME_DIR and
// XDG_CACHE_HOME below one new temporary folder; called once by the main.
void Isolate();

// The temporary root that Isolate() created.
QString Root();

// A new, empty folder below the root, for one test's files.
QString NewDir();

}  // namespace TestEnv
