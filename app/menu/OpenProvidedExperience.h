#pragma once
#include "app/core/Experience.h"

namespace app {

// Asks the application manager to open `experience`, unless no scene provides it: that would
// close the menu onto nothing, so it logs a warning and returns false instead. The quiz is
// provided by its own scene, loaded on demand.
bool OpenProvidedExperience(Experience experience);

}  // namespace app
