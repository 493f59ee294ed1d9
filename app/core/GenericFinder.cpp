/*
 * Matches scene objects against name patterns and returns their indices into the candidate list,
 * grouped in pattern order. An index leaves the remaining list once matched, so the earliest
 * matching pattern claims the object and no index is returned twice.
 */
#include "app/core/GenericFinder.h"

#include <algorithm>
#include <list>

namespace app::detail {

std::vector<std::size_t> MatchObjectNames(const std::vector<engine::SceneObject*>& candidates,
                                          const std::vector<std::string>& patterns,
                                          bool exactNameMatch, bool includeInactive) {
    std::list<std::size_t> remaining;
    for (std::size_t i = 0; i < candidates.size(); ++i) remaining.push_back(i);
    std::vector<std::size_t> matches;
    for (const std::string& pattern : patterns) {
        const std::size_t slash = pattern.rfind('/');
        const std::string lastSegment =
            slash == std::string::npos ? pattern : pattern.substr(slash + 1);
        // The slash count says how many ancestors to prepend: "Rig/Arm/Hand" has depth 2, so an
        // object named Hand grows to "Arm/Hand" and then to "Rig/Arm/Hand".
        const auto depth = std::count(pattern.begin(), pattern.end(), '/');
        for (auto it = remaining.begin(); it != remaining.end();) {
            engine::SceneObject* object = candidates[*it];
            if (!includeInactive && !object->activeInHierarchy()) {
                // Dropped for good, so later patterns do not test an inactive object again.
                it = remaining.erase(it);
                continue;
            }
            std::string name = object->name();
            if (name.find(lastSegment) != std::string::npos) {
                const engine::SceneObject* ancestor = object->parentObject();
                for (auto level = depth; level > 0 && ancestor;
                     --level, ancestor = ancestor->parentObject())
                    name = ancestor->name() + "/" + name;
            }
            // A loose match also accepts "LeftArm/HandMesh" for the pattern "Arm/Hand"; an exact
            // one does not.
            const bool matched =
                name == pattern || (!exactNameMatch && name.find(pattern) != std::string::npos);
            if (matched) {
                matches.push_back(*it);
                it = remaining.erase(it);
            } else {
                ++it;
            }
        }
    }
    return matches;
}

}  // namespace app::detail
