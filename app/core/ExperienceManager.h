#pragma once
// The base of every experience controller. Each live controller is listed in a static
// registry from its creation on; AppManager opens and closes them one at a time. Without an
// AppManager (an experience scene run on its own) a controller opens itself when created.
#include "app/core/Experience.h"
#include "platform/engine.h"

#include <string>
#include <vector>

namespace app {

class ExperienceManager : public engine::Component {
public:
    Experience experience = Experience::None;        // set by the scene
    std::string sceneName;                           // made the active scene on open
    engine::Ref<engine::SceneObject> cameraSocket;   // where the camera sits while open

    // The registry, in registration order (references only; the scenes own the controllers).
    static const std::vector<engine::Ref<ExperienceManager>>& experiences();
    static engine::Event<ExperienceManager*>& onExperienceAdded();
    static engine::Event<ExperienceManager*>& onExperienceRemoved();
    // Raised by a controller when it has finished closing.
    static engine::Event<>& onExperienceClosed();

    // The first registered controller of that experience, or with that transform, or whose
    // transform is `check` or one of its ancestors; empty when none.
    static ExperienceManager* CheckActiveList(Experience typeCheck);
    static ExperienceManager* CheckActiveList(const engine::Transform* transformCheck);
    static ExperienceManager* CheckChildOfActiveList(const engine::Transform* check);

    // Derived classes that replace it call this first.
    void OnCreate() override;

    virtual void CleanupExperience();
    virtual void OpenExperience();
    virtual void CloseExperience();
    // Back to the menu: the application manager opens it (closing this one first); without one
    // this experience just closes.
    virtual void ReturnToMenu();
    // Re-parents `experienceT` under `newParent` with an identity local pose, scaled.
    virtual void UnSocketExperience(engine::Transform& experienceT, engine::Transform* newParent);
    virtual void UnSocketExperience(engine::Transform& experienceT, engine::Transform* newParent, float scaleFactor);

protected:
    void AddToActiveList();
    void RemoveFromActiveList();
    // Makes the scene named `sceneName` active, when running under AppManager.
    void SetActiveExperience();
};

}  // namespace app
