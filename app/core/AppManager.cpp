/*
 * Switches experiences through a pending slot: a request fills nextExperience, then closes the
 * active controller or, with none open, opens the next at once. The closed event leads to
 * OpenNextExperience, which moves the pending controller into the active slot and announces the
 * change. The quiz loads its scene first and joins the same path from the scene-loaded handler.
 * The two flags tell a reference that was never set from one whose controller has gone.
 */
#include "app/core/AppManager.h"

#include "app/core/BuildSetup.h"

namespace app {

void AppManager::OnCreate() {
    MonoSingleton::OnCreate();
    // A duplicate instance must not subscribe, or one close would open the next experience twice.
    if (m_Instance.get() == this)
        ExperienceManager::onExperienceClosed().Register(true, this, &AppManager::OpenNextExperience);
}

void AppManager::OnDestroy() {
    ExperienceManager::onExperienceClosed().Remove(this, &AppManager::OpenNextExperience);
    engine::SceneManager::sceneLoaded().Remove(this, &AppManager::LoadQuizIndependently);
}

Experience AppManager::CurrentExperience() const {
    return activeExperience ? activeExperience->experience : Experience::None;
}

void AppManager::OpenExperience(Experience experience) {
    if (experience == Experience::Quiz) {
        BuildSetup::Instance()->SetControlType(ExperienceControlType::Phone);
        if (!nextExperience) engine::Log::Info("NULL REF - Load Quiz #1");
        // Subscribed before the load starts, so that its completion cannot be missed.
        engine::SceneManager::sceneLoaded().Register(true, this, &AppManager::LoadQuizIndependently);
        engine::SceneManager::LoadScene(kQuizScene, engine::LoadSceneMode::Additive);
        return;
    }
    SetNextExperience(ExperienceManager::CheckActiveList(experience));
    CloseActiveOrOpenNext();
}

void AppManager::SetNextExperience(ExperienceManager* next) {
    nextExperience = next;
    nextAssigned_ = next != nullptr;
}

// nextExperience must be set before this call, because the closed event may be raised before
// CloseExperience returns.
void AppManager::CloseActiveOrOpenNext() {
    // The close raises onExperienceClosed when done, which opens the next one.
    if (activeExperience) activeExperience->CloseExperience();
    else OpenNextExperience();
}

void AppManager::OpenNextExperience() {
    if (!nextExperience) {
        if (nextAssigned_) engine::Log::Info("ACTIVE EXP NULL REF");
        return;
    }
    // Nothing is open at the first open; only an open experience that has gone is worth a line.
    if (!activeExperience && activeAssigned_) engine::Log::Info("NULL REF - In OpenNextExperience");
    // The active slot is filled before the open, so CurrentExperience already reports the new
    // experience while OpenExperience and the listeners run.
    activeExperience = nextExperience;
    activeAssigned_ = true;
    activeExperience->OpenExperience();
    engine::Log::DevInfo("Experience opened: {}", ExperienceName(CurrentExperience()));
    onExperienceChanged.Invoke();
}

void AppManager::LoadQuizIndependently(engine::Scene* scene, engine::LoadSceneMode) {
    // Only the quiz scene's own load completes the request; other loads may finish first.
    if (!scene || scene->name() != kQuizScene) return;
    engine::SceneManager::sceneLoaded().Remove(this, &AppManager::LoadQuizIndependently);
    ExperienceManager* quiz = quizReference.Component();
    if (!quiz) engine::Log::Info("NULL REF - Load Quiz #2");
    SetNextExperience(quiz);
    CloseActiveOrOpenNext();
}

}  // namespace app
