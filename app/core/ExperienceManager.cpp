/*
 * Keeps the registry and the shared events through which controllers and AppManager work together.
 * A new controller is cleaned up, registered and, with no AppManager around, opened; the lookups
 * search the registry in order and skip references whose controller has gone. Opening places the
 * shared camera in the controller's socket, and closing raises onExperienceClosed, which
 * AppManager answers by opening the next one.
 */
#include "app/core/ExperienceManager.h"

#include "VantorelUtils/Memory.h"
#include "VantorelUtils/TransformExtensions.h"
#include "app/core/AppManager.h"
#include "app/core/ExperienceCamera.h"

namespace app {
namespace {
// A function-local static is built on first use, so the registry exists whichever translation unit
// asks for it first.
std::vector<engine::Ref<ExperienceManager>>& Registry() {
    static std::vector<engine::Ref<ExperienceManager>> registry;
    return registry;
}
}  // namespace

const std::vector<engine::Ref<ExperienceManager>>& ExperienceManager::experiences() { return Registry(); }

engine::Event<ExperienceManager*>& ExperienceManager::onExperienceAdded() {
    static engine::Event<ExperienceManager*> event;
    return event;
}

engine::Event<ExperienceManager*>& ExperienceManager::onExperienceRemoved() {
    static engine::Event<ExperienceManager*> event;
    return event;
}

engine::Event<>& ExperienceManager::onExperienceClosed() {
    static engine::Event<> event;
    return event;
}

ExperienceManager* ExperienceManager::CheckActiveList(Experience typeCheck) {
    for (const auto& e : Registry())
        if (e && e->experience == typeCheck) return e.get();
    return nullptr;
}

ExperienceManager* ExperienceManager::CheckActiveList(const engine::Transform* transformCheck) {
    for (const auto& e : Registry())
        if (e && &e->transform() == transformCheck) return e.get();
    return nullptr;
}

// With nested controllers the first registered match wins, which need not be the nearest ancestor.
ExperienceManager* ExperienceManager::CheckChildOfActiveList(const engine::Transform* check) {
    if (!check) return nullptr;
    for (const auto& e : Registry())
        if (e && check->IsChildOf(&e->transform())) return e.get();
    return nullptr;
}

void ExperienceManager::OnCreate() {
    // Cleanup comes first because a derived version may hide the object and its open shows it
    // again; in the reverse order a controller running on its own would end up hidden.
    CleanupExperience();
    AddToActiveList();
    if (!AppManager::IsAvailable()) OpenExperience();
}

void ExperienceManager::AddToActiveList() {
    auto& registry = Registry();
    // Controllers of scenes that are gone read empty; drop them so the list stays short.
    std::erase_if(registry, [](const auto& e) { return !e; });
    registry.emplace_back(this);
    onExperienceAdded().Invoke(this);
}

void ExperienceManager::RemoveFromActiveList() {
    std::erase_if(Registry(), [this](const auto& e) { return e.get() == this; });
    onExperienceRemoved().Invoke(this);
}

void ExperienceManager::CleanupExperience() { Vantorel::Utils::Memory::Clear(); }

void ExperienceManager::OpenExperience() {
    if (cameraSocket && ExperienceCamera::IsAvailable())
        ExperienceCamera::Instance()->SocketCamera(&cameraSocket->transform());
}

// The event can open the next experience before this returns, so an override finishes its own
// closing work before calling it.
void ExperienceManager::CloseExperience() { onExperienceClosed().Invoke(); }

void ExperienceManager::ReturnToMenu() {
    if (AppManager::IsAvailable()) AppManager::Instance()->OpenExperience(Experience::Menu);
    else CloseExperience();
}

void ExperienceManager::SetActiveExperience() {
    if (!AppManager::IsAvailable()) return;
    if (engine::Scene* scene = engine::SceneManager::GetSceneByName(sceneName))
        engine::SceneManager::SetActiveScene(scene);
}

void ExperienceManager::UnSocketExperience(engine::Transform& experienceT, engine::Transform* newParent) {
    UnSocketExperience(experienceT, newParent, 1.0f);
}

void ExperienceManager::UnSocketExperience(engine::Transform& experienceT, engine::Transform* newParent, float scaleFactor) {
    experienceT.SetParent(newParent);
    Vantorel::Utils::TransformExtensions::Identity(experienceT);
    // The scale is set last so that the pose reset cannot overwrite it; a factor of 2 gives a
    // local scale of (2, 2, 2).
    experienceT.SetLocalScale(engine::Vec3::one * scaleFactor);
}

}  // namespace app
