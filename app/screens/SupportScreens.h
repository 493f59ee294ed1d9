#pragma once
// The support, help and privacy entries of the profile side panel, and the small interface
// pieces around the menus: named menu panels, the video experience's back button and the
// switch between the two decorative backgrounds.
#include "app/screens/ProfileScreens.h"
#include "platform/engine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Slider.h"

#include <map>
#include <string>
#include <string_view>

namespace video {
class MediaPlayer;
}

namespace app {

class VRVideoPlayerManager;

// Every character outside the unreserved set as %XX (UTF-8 bytes), so that text placed in an
// address cannot add parameters or a fragment.
std::string PercentEncode(std::string_view text);

class ContactSupport : public engine::Component {
public:
    static constexpr const char* kTimerName = "ContactForm";
    static constexpr float kContactFormDelay = 0.5f;

    engine::Ref<ProfileButton> profileButton;
    std::string supportEmail;
    std::string supportPageURL;
    std::string emailSubject = "Tidewander Support Request";
    std::string emailBody;

    void OnCreate() override;
    void OnDestroy() override;

    void BuildEmailBody();
    void OpenMailClient();
    void OpenContactFormAfterDelay();
    bool ContactFormPending() const { return IsRunning(contactForm_); }

private:
    engine::Routine OpenContactForm();
    void CancelContactForm(bool);

    engine::RoutineHandle contactForm_;
};

class FAQ : public engine::Component {
public:
    std::string faqURL;
    engine::Ref<ProfileButton> profileButton;

    void OnEnable() override;
    void OnDisable() override;
    void OpenFAQ();
};

class Privacy : public engine::Component {
public:
    engine::Ref<ProfileButton> profileButton;

    void OnCreate() override;
    void OnDestroy() override;
    // The press animation is the whole response.
    void OnClick() {}
};

// A named menu panel, registered with the GUIManager while it exists.
class GUIControl : public engine::Component {
public:
    // A panel that waits to be shown must exist to be registered: it starts shown and hides
    // itself on its first frame.
    bool hiddenAtStart = false;

    virtual const std::string& Name() const = 0;
    virtual void OnShow() { sceneObject()->SetActive(true); }
    virtual void OnHide() { sceneObject()->SetActive(false); }

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroy() override;
};

class GUIManager {
public:
    static inline std::map<std::string, engine::Ref<GUIControl>, std::less<>> m_Controls;

    // A name already present is kept.
    static void Register(GUIControl* pControl);
    static void Unregister(GUIControl* pControl);
    // Shows the named panel (when inactive), then hides pToHide (when active); nothing when the
    // name is pToHide's own or unknown.
    static void ShowAndHide(std::string_view pControlName, GUIControl* pToHide);
};

class MainMenuUI : public GUIControl {
public:
    static constexpr const char* kSettingsMenu = "ResolutionSettingsMenu";
    static constexpr float kVolumeStep = 0.1f;

    std::string menuName;
    engine::Ref<engine::Button> initialiserButton;
    engine::Ref<engine::SceneObject> playerCanvas;
    engine::Ref<video::MediaPlayer> media;
    engine::Ref<engine::Slider> volumeSlider;

    const std::string& Name() const override { return menuName; }
    void OnFirstFrame() override;

    void SettingsButtonPressed();
    void VolumeUpPressed();
    void VolumeDownPressed();
    void SetVolume(float suggestedVolume);
};

class BackButton : public engine::Component {
public:
    engine::Ref<VRVideoPlayerManager> experienceManager;
    engine::Ref<engine::Button> backButton;

    void OnFirstFrame() override;
    void OnDestroy() override;
    void Back();
};

class BackgroundUI : public engine::Component {
public:
    engine::Ref<engine::Button> icebergButton;
    engine::Ref<engine::Button> darkButton;
    engine::Ref<engine::Button> clearFlagsBUtton;
    engine::Ref<engine::SceneObject> darkSphere;
    engine::Ref<engine::SceneObject> icebergModel;

    void OnEnable() override;
    void OnDisable() override;
    void EnableIceberg();
    void EnableDarkSphere();
    void DisableObjects();

private:
    void Subscribe(bool add);
};

}  // namespace app
