/*
 * Answers button presses by opening the mail client, web pages, menu panels or another experience,
 * and keeps volume and background objects in step with them. The components attach their handlers
 * on creation, enabling or the first frame and detach the same handlers in the matching teardown.
 * One support press does two things: it opens a mail address at once and schedules a web page,
 * which a focus or pause change cancels. Menu panels share the static map in GUIManager, where one
 * panel finds another by name in order to swap places with it.
 */
#include "app/screens/SupportScreens.h"

#include "app/core/AppManager.h"
#include "app/core/BuildSetup.h"
#include "app/server/AccountManager.h"
#include "app/video/VRVideoPlayerManager.h"
#include "platform/video.h"

#include <sys/utsname.h>

#include <algorithm>

namespace app {

// Works on bytes, not characters: a space gives %20, and a two-byte UTF-8 character such as C3 A9
// gives %C3%A9.
std::string PercentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // A plain char may be signed, and a byte such as 0xE9 would then be negative and index
        // outside kHex.
        auto b = static_cast<unsigned char>(c);
        bool unreserved = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') ||
                          b == '-' || b == '_' || b == '.' || b == '~';
        if (unreserved) {
            out += c;
        } else {
            out += '%';
            // High half first: '/' is 0x2F, so the indexes are 2 and 15 and the result is %2F.
            out += kHex[b >> 4];
            out += kHex[b & 0xF];
        }
    }
    return out;
}

void ContactSupport::OnCreate() {
    // OpenMailClient sends emailBody as it stands, so the text is composed before a press can
    // arrive.
    BuildEmailBody();
    if (!profileButton) profileButton = GetComponent<ProfileButton>();
    if (profileButton) {
        profileButton->onButtonClick.Register(true, this, &ContactSupport::OpenMailClient);
        profileButton->onButtonClick.Register(true, this, &ContactSupport::OpenContactFormAfterDelay);
    }
    // A mail client coming up takes the focus (or pauses the app): the web page is then not
    // needed.
    engine::Application::focusChanged().Register(true, this, &ContactSupport::CancelContactForm);
    engine::Application::pauseChanged().Register(true, this, &ContactSupport::CancelContactForm);
}

void ContactSupport::OnDestroy() {
    if (profileButton) {
        profileButton->onButtonClick.Remove(this, &ContactSupport::OpenMailClient);
        profileButton->onButtonClick.Remove(this, &ContactSupport::OpenContactFormAfterDelay);
    }
    engine::Application::focusChanged().Remove(this, &ContactSupport::CancelContactForm);
    engine::Application::pauseChanged().Remove(this, &ContactSupport::CancelContactForm);
}

void ContactSupport::BuildEmailBody() {
    std::string os = "Unknown";
    std::string device = "Unknown";
    // When uname fails, both texts keep "Unknown" and the mail can still be written.
    if (utsname u{}; uname(&u) == 0) {
        os = std::string(u.sysname) + " " + u.release;
        device = u.machine;
    }
    // Either object may be absent: without an account the address stays blank, and without build
    // data the engine's version text is used.
    auto* account = AccountManager::Existing();
    auto* build = BuildSetup::Existing();
    emailBody =
        "\n\nThis information is automatically added to the email, and is useful for us to help "
        "with your support request. Please do not delete.\n\nApp Account: " +
        (account ? account->EmailAccount() : std::string()) + "\n O/S Version: " + os +
        "\n Device: " + device + "\n App Version: " + (build ? build->VersionText() : engine::Application::version());
}

void ContactSupport::OpenMailClient() {
    // Subject and body are encoded, so a line break becomes %0A and an '&' becomes %26 instead of
    // starting a new parameter. The support address is inserted unchanged and must already be
    // valid there.
    engine::Application::OpenURL("mailto:" + supportEmail + "?subject=" + PercentEncode(emailSubject) +
                                 "&body=" + PercentEncode(emailBody));
}

void ContactSupport::OpenContactFormAfterDelay() {
    // A second press restarts the wait. Without the stop, the earlier routine would go on without
    // a handle to cancel it, and the page would open twice.
    StopRoutine(contactForm_);
    contactForm_ = StartRoutine(OpenContactForm());
}

engine::Routine ContactSupport::OpenContactForm() {
    // CancelContactForm can stop the routine during this wait; afterwards the page opens.
    co_await engine::SecondsRealtime{kContactFormDelay};
    engine::Application::OpenURL(supportPageURL);
}

// The flag is ignored, so gaining and losing focus both cancel a waiting page.
void ContactSupport::CancelContactForm(bool) { StopRoutine(contactForm_); }

// Listens only while enabled, whereas ContactSupport listens from creation to destruction.
void FAQ::OnEnable() {
    if (!profileButton) profileButton = GetComponent<ProfileButton>();
    if (profileButton) profileButton->onButtonClick.Register(true, this, &FAQ::OpenFAQ);
}

void FAQ::OnDisable() {
    if (profileButton) profileButton->onButtonClick.Remove(this, &FAQ::OpenFAQ);
}

void FAQ::OpenFAQ() { engine::Application::OpenURL(faqURL); }

void Privacy::OnCreate() {
    if (!profileButton) profileButton = GetComponent<ProfileButton>();
    if (profileButton) profileButton->onButtonClick.Register(true, this, &Privacy::OnClick);
}

void Privacy::OnDestroy() {
    if (profileButton) profileButton->onButtonClick.Remove(this, &Privacy::OnClick);
}

void GUIControl::OnCreate() { GUIManager::Register(this); }
void GUIControl::OnFirstFrame() {
    // Register turns away an empty name, so a panel that was named after OnCreate gets its entry
    // here. For one already entered, the call changes nothing.
    GUIManager::Register(this);
    if (hiddenAtStart) OnHide();
}
void GUIControl::OnDestroy() { GUIManager::Unregister(this); }

void GUIManager::Register(GUIControl* pControl) {
    if (!pControl || pControl->Name().empty()) return;
    auto it = m_Controls.find(pControl->Name());
    // The first live panel keeps the name; an entry whose reference has gone null is replaced.
    if (it != m_Controls.end() && it->second) return;
    m_Controls[pControl->Name()] = pControl;
}

void GUIManager::Unregister(GUIControl* pControl) {
    if (!pControl) return;
    // The name is the key, so it must still be the one the panel was registered under.
    auto it = m_Controls.find(pControl->Name());
    // If two panels share a name, destroying the one that Register turned away leaves the other's
    // entry in place.
    if (it != m_Controls.end() && (!it->second || it->second.get() == pControl)) m_Controls.erase(it);
}

void GUIManager::ShowAndHide(std::string_view pControlName, GUIControl* pToHide) {
    // Otherwise a panel asked to replace itself would be hidden by the last step.
    if (pToHide && pControlName == pToHide->Name()) return;
    auto it = m_Controls.find(pControlName);
    // Leaving here keeps pToHide visible, so an unknown name does not leave the user without a
    // menu.
    if (it == m_Controls.end() || !it->second) return;
    if (!it->second->sceneObject()->activeSelf()) it->second->OnShow();
    if (pToHide && pToHide->sceneObject()->activeSelf()) pToHide->OnHide();
}

void MainMenuUI::OnFirstFrame() {
    // The base step registers the panel and applies hiddenAtStart, so it has to stay in this
    // override.
    GUIControl::OnFirstFrame();
    if (BuildSetup::CurrentControlType() == ExperienceControlType::Goggles && media && volumeSlider)
        volumeSlider->SetValueWithoutNotify(media->volume());
}

void MainMenuUI::SettingsButtonPressed() { GUIManager::ShowAndHide(kSettingsMenu, this); }

void MainMenuUI::VolumeUpPressed() {
    if (media && media->volume() < 1.f) SetVolume(media->volume() + kVolumeStep);
}

void MainMenuUI::VolumeDownPressed() {
    if (media && media->volume() > 0.f) SetVolume(media->volume() - kVolumeStep);
}

void MainMenuUI::SetVolume(float suggestedVolume) {
    if (!media) return;
    // NaN counts as silence.
    float v = suggestedVolume >= 0.f ? std::min(suggestedVolume, 1.f) : 0.f;
    media->SetVolume(v);
    if (volumeSlider) volumeSlider->SetValueWithoutNotify(media->volume());
}

void BackButton::OnFirstFrame() {
    if (!experienceManager) experienceManager = engine::SceneObject::FindObjectOfType<VRVideoPlayerManager>(true);
    if (!backButton) backButton = GetComponent<engine::Button>();
    if (backButton) backButton->onClick.Register(true, this, &BackButton::Back);
}

void BackButton::OnDestroy() {
    if (backButton) backButton->onClick.Remove(this, &BackButton::Back);
}

void BackButton::Back() {
    if (!experienceManager) return;
    // With an AppManager the user goes to the experience the video names as its return; without
    // one the video is just closed.
    if (auto* manager = AppManager::Existing()) manager->OpenExperience(experienceManager->ReturnExperience());
    else experienceManager->CloseExperience();
}

void BackgroundUI::OnEnable() { Subscribe(true); }
void BackgroundUI::OnDisable() { Subscribe(false); }

// One list serves both directions, so what OnEnable attaches is exactly what OnDisable detaches. A
// new button needs a line only here.
void BackgroundUI::Subscribe(bool add) {
    if (icebergButton) icebergButton->onClick.Register(add, this, &BackgroundUI::EnableIceberg);
    if (darkButton) darkButton->onClick.Register(add, this, &BackgroundUI::EnableDarkSphere);
    if (clearFlagsBUtton) clearFlagsBUtton->onClick.Register(add, this, &BackgroundUI::DisableObjects);
}

void BackgroundUI::EnableIceberg() {
    // Clearing first means that at most one of the two backgrounds is active.
    DisableObjects();
    if (icebergModel) icebergModel->SetActive(true);
}

void BackgroundUI::EnableDarkSphere() {
    DisableObjects();
    if (darkSphere) darkSphere->SetActive(true);
}

void BackgroundUI::DisableObjects() {
    if (darkSphere) darkSphere->SetActive(false);
    if (icebergModel) icebergModel->SetActive(false);
}

}  // namespace app
