#pragma once
// The first-run screens: background, terms, explorer cube, camera and photo-library
// permissions, welcome, display mode, viewer instructions, the junction point and the AR
// warning. Public actions are bound to the screens' buttons by the scene.
#include "app/screens/Screen_Base.h"
#include "app/core/Experience.h"
#include "app/screens/IExperienceControlTypeChooser.h"
#include "app/tween/ValueTweeners.h"
#include "platform/engine/ui/Button.h"

#include <string>

namespace app {

class Screen_AccountDisplay;

class Screen_Background : public Screen_Base {
public:
    engine::Ref<engine::SceneObject> vantorelLogo;

    void ToggleVantorelLogo(bool suggestedState);
};

class Screen_PermissionsTermsConditions : public Screen_Base {
public:
    static constexpr const char* kAcceptedTermsSetting = "acceptedTerms";

    engine::Ref<engine::Button> _acceptTerms;
    engine::Ref<engine::Button> _visitWebsite;
    std::string productWebsite = "https://tidewander.example/";

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    void AcceptTermsAndConditions();
    void VisitWebsite();

private:
    void RegisterDelegates(bool add);
};

class Screen_PermissionsExplorerCube : public Screen_Base {
public:
    static constexpr const char* kHasCubeSetting = "hasCube";

    engine::Ref<engine::Button> hasCubeButton;

    // Asked once per installation, whatever the answer: creating the screen stores the flag.
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    void MoveToNextScreen();
};

class Screen_CameraRequest : public Screen_Base {
public:
    engine::Ref<FloatTweener> canvasTweener;
    engine::Ref<Vector2Tweener> cameraIconTweener;
    engine::Ref<Vector2Tweener> labelTweener;

    void OnCreate() override;
    void RequestCameraAccess();

private:
    engine::Routine RequestCameraAccessRoutine();
};

// The two refusal screens: their only action ends the app.
class Screen_CameraDenied : public Screen_Base {
public:
    void OpenSettings();
};

class Screen_PhotoLibraryDenied : public Screen_Base {
public:
    void OpenSettings();
};

class Screen_PhotoLibraryRequest : public Screen_Base {
public:
    // ShouldAsk counts as a refusal here.
    void RequestLibraryAccess();
};

class Screen_Welcome_CreateSignIn : public Screen_Base {
public:
    void CreateAccount();
    void SignIn();
};

class Screen_Welcome : public Screen_Base {
public:
    engine::Ref<Vector2Tweener> welcomeButtonPositionTweener;
    engine::Ref<FloatTweener> alphaTween;
    float waitDelay = 0.5f;

    void FadeOut();
    void StartExperience();
    void CheckCameraPermissions();

private:
    engine::Routine StartAfterDelay();
};

class Screen_DisplayMode : public Screen_Base {
public:
    engine::Ref<Screen_AccountDisplay> accountIcon;

    void OnCreate() override;
    void OnEnable() override;

    void ChoosePhoneExperience();
    void ChooseGogglesExperience();
    void SetExperienceMode(ExperienceControlType controlType);
    void CloseScreen();
};

class Screen_VRInstructions : public Screen_Base {
public:
    void ScreenTapped();
    void CloseScreen();
};

class Screen_JunctionPoint : public Screen_Base {
public:
    void OnFirstFrame() override;

    void StartExperience();
    // Shows the display-mode screen anew, so that its enable steps run again.
    void CheckCameraPermissions();
};

// Shown by the AR scenes, not by the controller: blocks gaze input while it is up.
class Screen_ARWarning : public Screen_Base {
public:
    engine::Ref<engine::Button> continueButton;
    engine::Ref<engine::SceneObject> blackBackground;

    void OnEnable() override;
    void OnDisable() override;

    void DisableWarningScreen();
};

// The menu experience when one is live and can start in a chosen control type, else null.
IExperienceControlTypeChooser* LiveMenuChooser();

}  // namespace app
