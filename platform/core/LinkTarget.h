#pragma once

#include <QString>

// The file that FileName leads to: FileName itself when it is no symbolic
// link, else the end of its chain of links (a relative link counts from the
// folder it lies in), whether or not a file is there yet. The end is named
// by the real path of its folder where that folder exists. A chain that
// never ends (links in a loop) leads to FileName itself.
QString LinkTarget(const QString &FileName);
