/*
 * Checks that an experience can be opened before asking for it; true means the request was passed
 * on, not that the experience has finished opening.
 */
#include "app/menu/OpenProvidedExperience.h"

#include "app/core/AppManager.h"

namespace app {

bool OpenProvidedExperience(Experience experience) {
    if (!AppManager::IsAvailable()) return false;
    if (experience != Experience::Quiz && !ExperienceManager::CheckActiveList(experience)) {
        engine::Log::Warning("No {} experience to open", ExperienceName(experience));
        return false;
    }
    AppManager::Instance()->OpenExperience(experience);
    return true;
}

}  // namespace app
