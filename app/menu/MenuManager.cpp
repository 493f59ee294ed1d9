/*
 * Runs the 3D menu from marker events, control-type changes and the open and close calls. Most
 * paths lead to TweenWorld, and TweenFinished completes the step when the scaling ends, going by
 * isTweenDirectionForward and closingExperience as they stand at that moment. The first open goes
 * through ChooseExperienceControlType and the InitialiseAR routine, and firstLoad stays true until
 * the AR runtime is up; later opens skip both. The same two tween ids serve every scaling, so a
 * new one has to kill the old one first.
 */
#include "app/menu/MenuManager.h"

#include "VantorelUtils/Memory.h"
#include "VantorelUtils/TransformExtensions.h"
#include "app/camera/CameraRig.h"
#include "app/core/AppManager.h"
#include "app/core/BuildSetup.h"
#include "app/gaze/GazeInputManager.h"
#include "app/gaze/MenuSoundManager.h"
#include "app/gaze/VRReticle.h"
#include "app/menu/GlobalARTarget.h"
#include "app/menu/MiniMenuController.h"
#include "app/menu/PivotScaleTween.h"
#include "app/screens/MenuUIController.h"
#include "app/server/ErrorHandler.h"
#include "platform/ar.h"
#include "platform/tween.h"

namespace app {

namespace {
void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}
void SetReticleToCubeMenu() {
    if (VRReticle::IsAvailable()) VRReticle::Instance()->SetReticleExperience(VRReticle::ReticleExperienceState::CubeMenu);
}
void AllowGazeInput(bool allow) {
    if (GazeInputManager::IsAvailable()) GazeInputManager::Instance()->SetAllowInput(allow);
}
bool Goggles() { return BuildSetup::Instance()->controlType() == ExperienceControlType::Goggles; }
}  // namespace

void MenuManager::OnCreate() {
    if (MenuSoundManager::IsAvailable()) MenuSoundManager::Instance()->maxSounds = maxInteractableSounds;
    canvasController = CameraRigCanvasController::Find();
    ExperienceManager::OnCreate();
    SetActive(returnButton, false);
    ShowGutter(false);
    // Also while another experience is open and this object is inactive.
    ErrorHandler::OnUserLoggedOutEvent().Register(true, this, &MenuManager::UserLoggedOut);
}

void MenuManager::OnEnable() { RegisterDelegates(true); }
void MenuManager::OnDisable() { RegisterDelegates(false); }

// Undoes what outlives OnDisable: the logout handler from OnCreate, running tweens, and the error
// handler of an AR start that has not finished.
void MenuManager::OnDestroy() {
    ErrorHandler::OnUserLoggedOutEvent().Remove(this, &MenuManager::UserLoggedOut);
    KillWorldTweens();
    ar::onInitError().Remove(this);
}

void MenuManager::RegisterDelegates(bool add) {
    // The scene search covers a marker object that is present while its singleton does not yet
    // report itself available.
    if (GlobalARTarget::IsAvailable() || engine::SceneObject::FindObjectOfType<GlobalARTarget>()) {
        GlobalARTarget* target = GlobalARTarget::Instance();
        target->onTargetTrackingFound.Register(add, this, &MenuManager::GlobalTrackingFound);
        target->onTargetTrackingLost.Register(add, this, &MenuManager::GlobalTrackingLost);
    }
    if (BuildSetup::IsAvailable()) BuildSetup::Instance()->OnViewModeChanged.Register(add, this, &MenuManager::SetVRMode);
}

// ---- the world's scale ----

void MenuManager::KillWorldTweens() {
    tween::Tweens& tweens = tween::Tweens::Shared();
    tweens.Kill(START_WAIT_TWEEN_ID);
    tweens.Kill(SCALE_TWEEN_ID);
}

// Growth starts at once, while shrinking first waits lostTrackingWaitTime. With the defaults, a
// marker lost at 0 s and found again at 0.1 s keeps the world at full size, because the kill
// cancels the shrink that was due at 0.2 s.
void MenuManager::TweenWorld(bool grow) {
    KillWorldTweens();
    const float target = grow ? maxWorldScaleMode : 0.f;
    isTweenDirectionForward = grow;
    const float delay = grow ? 0.f : lostTrackingWaitTime;
    // The callback runs later, so it checks the reference before using the manager.
    engine::Ref<MenuManager> self = this;
    TweenPivotScale(worldPivotTransform, target, delay, tweenDuration, START_WAIT_TWEEN_ID, SCALE_TWEEN_ID, [self] {
        if (self) self->TweenFinished();
    });
}

void MenuManager::TweenFinished() {
    if (isTweenDirectionForward) {
        // Buttons take the gaze ray again once the world has its full size, not while it is still
        // growing.
        SetButtonCollision(true);
    } else {
        SetActive(worldPivotTransform, false);
        // A shrink after CloseExperience finishes the close here; one after a lost marker just
        // hides the world and leaves the menu open.
        if (closingExperience) {
            sceneObject()->SetActive(false);
            if (world) UnSocketExperience(world->transform(), arTargetSocket ? &arTargetSocket->transform() : nullptr);
            if (GlobalARTarget::IsAvailable()) GlobalARTarget::Instance()->Release();
            if (CameraRig::IsAvailable()) CameraRig::Instance()->SocketCamera(nullptr);
            // The base class call is held back until now, so the close is reported after the world
            // has gone. CleanupExperience then clears closingExperience, so the next shrink takes
            // the other branch.
            ExperienceManager::CloseExperience();
            CleanupExperience();
        } else {
            SetActive(worldParent, false);
            SetActive(bubblesParent, false);
        }
    }
    ForEachGroup(&ExperienceButtonManager::ResetButtons);
}

void MenuManager::OpenWorld() {
    // A shrink still waiting or running would end in TweenFinished and hide the objects activated
    // below.
    KillWorldTweens();
    SetActive(worldParent, true);
    SetActive(bubblesParent, true);
    SetActive(worldPivotTransform, true);
    TweenWorld(true);
    SetReticleToCubeMenu();
    ForEachGroup(&ExperienceButtonManager::ResetButtons);
    TrackLightToCamera();
}

void MenuManager::TrackLightToCamera() {
    if (!lightCameraTracker || !CameraRig::IsAvailable()) return;
    if (engine::Transform* camera = CameraRig::Instance()->GetActiveCameraTransform())
        lightCameraTracker->target = camera->sceneObject();
}

void MenuManager::GlobalTrackingFound() { OpenWorld(); }
void MenuManager::GlobalTrackingLost() { TweenWorld(false); }

// ---- the experience ----

void MenuManager::CleanupExperience() {
    closingExperience = false;
    TweenWorld(false);
    // The object stays active if the menu is still the current experience, and is switched off
    // otherwise.
    const bool open = AppManager::IsAvailable() && AppManager::Instance()->CurrentExperience() == Experience::Menu;
    sceneObject()->SetActive(open);
    SetActive(worldParent, false);
    SetActive(bubblesParent, false);
    ExperienceManager::CleanupExperience();
    ForEachGroup(&ExperienceButtonManager::ResetButtons);
}

void MenuManager::OpenExperience() {
    SetActiveExperience();
    if (canvasController) canvasController->ActivateUI(CanvasType::scan);
    TrackLightToCamera();
    sceneObject()->SetActive(true);
    ExperienceManager::OpenExperience();
    SetReticleToCubeMenu();
    // A shrink left over from the last cleanup could otherwise finish after this open and hide the
    // world again.
    KillWorldTweens();

    GlobalARTarget* target = GlobalARTarget::IsAvailable() ? GlobalARTarget::Instance() : nullptr;
    if (target) {
        target->SocketTarget(arTargetSocket ? &arTargetSocket->transform() : nullptr);
        if (world) target->SocketObjectToTarget(world->transform());
    }

    // firstLoad is cleared in FirstLoadCheck once AR has started, so an open before that point
    // takes the first-run path again. With a video, the control type is chosen after it ends,
    // through OpeningVideo or the onboarding.
    if (firstLoad) {
        if (openingVideo) openingVideo->PlayOpeningVideo();
        else ChooseExperienceControlType(BuildSetup::Instance()->controlType());
    } else {
        // StopMusic leaves currentClip_ in place, so the menu comes back with the clip it last
        // played.
        PlayMusic(currentClip_);
        ShowScanOverlay();
        if (target) {
            target->EnableTarget();
            // A marker that is already tracked opens the world here, without waiting for a new
            // tracking-found event.
            if (target->IsTracking()) OpenWorld();
        }
        if (Goggles()) {
            AlterMenuForVR(true);
        } else {
            AlterMenuForNormal(true);
            SetActive(returnButton, true);
        }
        if (CameraRig::IsAvailable()) CameraRig::Instance()->SetupCamera(true, true);
    }
    AllowGazeInput(true);
}

// Starts the close and returns before it is done. With the default times the shrink waits 0.2 s
// and runs 0.25 s, so TweenFinished completes the close after about 0.45 s. Input and button
// collision go off right away, so nothing can be selected meanwhile.
void MenuManager::CloseExperience() {
    SetActive(returnButton, false);
    Vantorel::Utils::Memory::Clear();
    closingExperience = true;
    StopMusic();
    AllowGazeInput(false);
    TweenWorld(false);
    SetButtonCollision(false);
    ForEachGroup(&ExperienceButtonManager::ResetButtons);
}

// ---- control type and the AR start ----

void MenuManager::ChooseExperienceControlType(ExperienceControlType controlType) {
    // Set before ShowGutter below, because the gutter's EnableUI reads the current control type
    // and does nothing outside Phone mode.
    BuildSetup::Instance()->SetControlType(controlType);
    ForEachGroup(&ExperienceButtonManager::AdjustTextToControlMode);
    // A second choice replaces the running start, so two routines do not poll side by side.
    StopRoutine(arInitRoutine);
    arInitRoutine = StartRoutine(InitialiseAR());
    if (CameraRig::IsAvailable()) CameraRig::Instance()->SetupCamera(true, true);
    SetActive(returnButton, controlType == ExperienceControlType::Phone);
    ShowGutter(controlType == ExperienceControlType::Phone);
}

// Polls until the runtime reports itself initialised. ARInitError just sets retryInit, and the
// next pass of this loop makes the new attempt, so retries are at least 0.1 s apart.
engine::Routine MenuManager::InitialiseAR() {
    // Registered before the first attempt, so an error raised during the call is caught too.
    ar::onInitError().Register(true, this, &MenuManager::ARInitError);
    ar::Initialize();
    for (;;) {
        if (ar::isInitialized()) {
            ar::onInitError().Remove(this);
            // The routine is about to end, so its handle is dropped and a later StopRoutine has
            // nothing to stop.
            arInitRoutine = {};
            if (GlobalARTarget::IsAvailable()) GlobalARTarget::Instance()->EnableTarget();
            FirstLoadCheck();
            co_return;
        }
        if (retryInit) {
            retryInit = false;
            ar::Initialize();
            co_await engine::NextFrame{};
        }
        co_await engine::Seconds{0.1f};
    }
}

void MenuManager::ARInitError(int code, const std::string& message) {
    engine::Log::Error("AR initialisation failed with error {}: {}", code, message);
    retryInit = true;
}

// Runs once AR is ready. The cube menu clip starts on the first load alone; after that the world
// opens if the marker is in view, or the scan overlay asks for it.
void MenuManager::FirstLoadCheck() {
    if (firstLoad) {
        PlayMusic(cubeMenuClip);
        firstLoad = false;
    }
    if (GlobalARTarget::IsAvailable() && GlobalARTarget::Instance()->IsTracking()) OpenWorld();
    else ShowScanOverlay();
}

void MenuManager::SetVRMode(ExperienceControlType controlType) {
    if (controlType == ExperienceControlType::Goggles) AlterMenuForVR(true);
    else AlterMenuForNormal(true);
    // The reticle hides on every mode change; over the shown world it comes back in the new mode.
    if (GlobalARTarget::IsAvailable() && GlobalARTarget::Instance()->IsTracking() && VRReticle::IsAvailable()) {
        SetReticleToCubeMenu();
        VRReticle::Instance()->ActivateReticle();
    }
}

void MenuManager::AlterMenuForVR(bool immediate) {
    SetActive(returnButton, false);
    ShowGutter(false);
    // TweenWorld takes this as the target of the next growth. One component is enough because the
    // world is scaled uniformly; `immediate` also resizes the world as it stands now.
    maxWorldScaleMode = VRMenuScale.x;
    if (immediate && worldPivotTransform) worldPivotTransform->transform().SetLocalScale(VRMenuScale);
}

void MenuManager::AlterMenuForNormal(bool immediate) {
    SetActive(returnButton, true);
    ShowGutter(true);  // the gutter shows itself only in Phone mode
    maxWorldScaleMode = NormalMenuScale.x;
    if (immediate && worldPivotTransform) worldPivotTransform->transform().SetLocalScale(NormalMenuScale);
}

// ---- back to the 2D menu ----

void MenuManager::CloseCubeMenu() {
    CloseExperience();
    // Clearing the flag after CloseExperience makes the pending shrink end as a plain hide: the
    // base close is not called and the menu remains the current experience.
    closingExperience = false;
    // Has to follow CloseExperience, which stops the music.
    PlayUIMusic();
    ShowGutter(false);
    SetActive(returnButton, false);
}

void MenuManager::ReturnToUserMenu() {
    // The control type goes first: SetVRMode answers a change to Phone by showing the return
    // button and the gutter, and CloseCubeMenu then hides both.
    BuildSetup::Instance()->SetControlType(ExperienceControlType::Phone);
    CloseCubeMenu();
    if (CameraRig::IsAvailable()) CameraRig::Instance()->SetupCamera(false, false);
    if (MenuUIController::IsAvailable()) MenuUIController::Instance()->ReturnToDisplayMenu();
}

void MenuManager::UserLoggedOut() {
    BuildSetup::Instance()->SetControlType(ExperienceControlType::Phone);
    CloseCubeMenu();
    if (CameraRig::IsAvailable()) CameraRig::Instance()->SetupCamera(false, false);
    if (MenuUIController::IsAvailable()) MenuUIController::Instance()->LoggedOut();
}

// ---- music ----

void MenuManager::PlayUIMusic() { PlayMusic(uiMenuClip); }

void MenuManager::PlayMusic(const std::shared_ptr<engine::AudioClip>& clip) {
    // Remembered even without an audio source, since OpenExperience reads it on later opens.
    currentClip_ = clip;
    if (!menuMusic) return;
    menuMusic->SetClip(clip);
    menuMusic->Play();
}

void MenuManager::StopMusic() {
    if (menuMusic) menuMusic->Stop();
}

// ---- helpers ----

void MenuManager::ShowGutter(bool shown) {
    if (!MiniMenuController::IsAvailable()) return;
    if (shown) MiniMenuController::Instance()->EnableUI();
    else MiniMenuController::Instance()->DisableUI();
}

void MenuManager::ShowScanOverlay() {
    if (canvasController) canvasController->ActivateOverlayUI(CanvasType::scan);
}

// Calls one parameterless method on each group and skips empty references. SetButtonCollision has
// its own loop because its call takes an argument.
void MenuManager::ForEachGroup(void (ExperienceButtonManager::*step)()) {
    for (auto& group : experienceButtonManagers)
        if (group) (group.get()->*step)();
}

void MenuManager::SetButtonCollision(bool enabled) {
    for (auto& group : experienceButtonManagers)
        if (group) group->ButtonCollision(enabled);
}

}  // namespace app
