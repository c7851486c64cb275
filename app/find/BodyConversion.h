#pragma once

#include "data/BodyTextCache.h"

#include <functional>
#include <vector>

class QWidget;

// How one body is turned into plain text; tests give a slower one.
using TBodyConverter = std::function<void(TBodyTextJob &Job)>;

// Turns the bodies of Jobs into plain text on the thread pool. Many bodies
// show a progress window over Parent, which "Abbrechen" or Escape stops;
// meanwhile the event loop runs, so the windows keep painting. False when
// the user stopped it (some jobs are then left unconverted).
bool ConvertBodies(QWidget *Parent, std::vector<TBodyTextJob> &Jobs,
                   const TBodyConverter &Convert = &TBodyTextCache::Convert);
