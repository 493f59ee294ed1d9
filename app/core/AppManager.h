#pragma once
// Keeps exactly one experience open. Opening another asks the open one to close; the closing
// controller raises ExperienceManager::onExperienceClosed when it has finished, and only
// then does the next one open. The quiz lives in its own scene, loaded on demand.
#include "VantorelUtils/ComponentGUIDRef.h"
#include "VantorelUtils/MonoSingleton.h"
#include "app/core/ExperienceManager.h"

namespace app {

class AppManager : public Vantorel::Utils::MonoSingleton<AppManager> {
public:
    static constexpr const char* kQuizScene = "Quiz";

    engine::Ref<ExperienceManager> activeExperience;
    engine::Ref<ExperienceManager> nextExperience;
    // The quiz controller in the "Quiz" scene, by its persistent identifier (set by the scene).
    Vantorel::Utils::ComponentGUIDRef<ExperienceManager> quizReference;
    // Raised after each experience has opened.
    engine::Event<> onExperienceChanged;

    // Switches to `experience`; a second request during a pending close replaces the first.
    virtual void OpenExperience(Experience experience);
    // None when nothing is open (or the open controller is gone).
    Experience CurrentExperience() const;

    void OnCreate() override;
    void OnDestroy() override;

private:
    void SetNextExperience(ExperienceManager* next);
    void CloseActiveOrOpenNext();
    void OpenNextExperience();
    void LoadQuizIndependently(engine::Scene* scene, engine::LoadSceneMode mode);

    bool nextAssigned_ = false;    // nextExperience was given a controller (it may since be gone)
    bool activeAssigned_ = false;  // an experience has been opened (it may since be gone)
};

}  // namespace app
