#pragma once
// Finds objects of a kind in every loaded scene by name, or by a short path of names
// ("Parent/Child"), so that objects in different scenes of one pairing can reach each other
// at run time. T is a component kind, or engine::Transform for plain objects.
#include "platform/engine.h"

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace app {

namespace detail {
// Matches `candidates` (in order) against each pattern in turn; each candidate matches at
// most once. Returns the indices of the matches, in match order.
std::vector<std::size_t> MatchObjectNames(const std::vector<engine::SceneObject*>& candidates,
                                          const std::vector<std::string>& patterns,
                                          bool exactNameMatch, bool includeInactive);
}  // namespace detail

template <typename T>
class GenericFinder {
public:
    using OnFind = std::function<void(const std::vector<T*>&)>;

    // Outside play, unless `evenInEditMode`, finds nothing. Calls `onFind` with the matches
    // when there are any; returns whether there are.
    static bool Find(const std::vector<std::string>& partialNameMatch, bool exactNameMatch,
                     bool evenInEditMode, bool incDisabled, const OnFind& onFind) {
        if (!engine::Application::isPlaying() && !evenInEditMode) return false;
        std::vector<T*> candidates;
        std::vector<engine::SceneObject*> owners;
        CollectCandidates(candidates, owners);
        std::vector<T*> results;
        for (std::size_t index :
             detail::MatchObjectNames(owners, partialNameMatch, exactNameMatch, incDisabled))
            results.push_back(candidates[index]);
        if (!results.empty() && onFind) onFind(results);
        return !results.empty();
    }

    static bool Find(const std::string& partialNameMatch, bool exactNameMatch, bool evenInEditMode,
                     bool incDisabled, const OnFind& onFind) {
        return Find(std::vector<std::string>{partialNameMatch}, exactNameMatch, evenInEditMode,
                    incDisabled, onFind);
    }

private:
    // Every T, inactive ones included: scene by scene, roots in order, each hierarchy depth-first.
    static void CollectCandidates(std::vector<T*>& candidates,
                                  std::vector<engine::SceneObject*>& owners) {
        if (!engine::Application::isPlaying()) return;
        for (engine::Scene* scene : engine::detail::LoadedScenesForQuery())
            for (engine::SceneObject* root : scene->GetRootObjects())
                root->Visit([&](engine::SceneObject& object) {
                    if constexpr (std::is_same_v<T, engine::Transform>) {
                        candidates.push_back(&object.transform());
                        owners.push_back(&object);
                    } else {
                        for (T* component : object.GetComponents<T>()) {
                            candidates.push_back(component);
                            owners.push_back(&object);
                        }
                    }
                    return true;
                });
    }
};

}  // namespace app
