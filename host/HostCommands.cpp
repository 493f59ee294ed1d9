/*
 * Carries out named commands on the running app. Listen subscribes to the script's commands and
 * Run picks the method by name. Most methods act at once; Wait and LookAt instead give the script
 * a predicate to hold its timeline on, so their work happens in later frames. A command that
 * cannot be carried out returns false, usually after logging why, and Run drops that result.
 */
#include "host/HostCommands.h"

#include "app/camera/CameraRig.h"
#include "app/core/AppManager.h"
#include "app/core/BuildSetup.h"
#include "app/menu/ExperienceLoadButton.h"
#include "app/screens/MenuUIController.h"
#include "app/server/AccountManager.h"
#include "app/server/TidewanderServer.h"
#include "platform/ar.h"
#include "platform/engine.h"
#include "platform/engine/render/ScreenCapture.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/InterfaceGroup.h"
#include "platform/engine/ui/InterfaceRect.h"
#include "server/MailOutbox.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>

namespace host {
namespace {

// Both kinds of separator are refused on every platform, and so is an embedded NUL, which would
// cut the path short once it is passed on as a C string.
bool IsPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

// The onboarding screens showing, by their ScreenID names ("none" when none is).
std::string ShownScreens() {
    if (!app::MenuUIController::IsAvailable()) return "none";
    std::string shown;
    // Several screens are joined with "+". Wait compares the whole string, so a condition naming
    // one screen holds only while no other shows; the background is left out so that it does not
    // spoil that match.
    for (int id = 0; id < app::kScreenCount; ++id) {
        const auto screen = static_cast<app::ScreenID>(id);
        if (screen == app::ScreenID::baseBackground || !app::MenuUIController::Instance()->IsScreenActive(screen)) continue;
        if (!shown.empty()) shown += "+";
        shown += app::ScreenName(screen);
    }
    return shown.empty() ? "none" : shown;
}

// Completes the menu's button that `labelOf` calls `name` (inactive ones too), as a look or a
// tap on it does; an error line names the labels offered when none is called so.
template <typename ButtonType, typename LabelOf>
bool CompleteMenuButton(const std::string& name, const char* kind, LabelOf labelOf) {
    std::string offered;
    for (ButtonType* button : engine::SceneObject::FindObjectsOfType<ButtonType>(true)) {
        const std::optional<std::string> label = labelOf(*button);
        // A button without a label takes no part in the search and is not offered in the error
        // line. When two buttons share a name, the first one found is completed.
        if (!label) continue;
        if (*label == name) {
            button->OnFocusComplete();
            return true;
        }
        offered += (offered.empty() ? "" : ", ") + *label;
    }
    engine::Log::Error("No {} is named '{}' in the menu (offered: {})", kind, name, offered.empty() ? "none" : offered);
    return false;
}

// Works before the app manager exists, so a script may start waiting for an experience before the
// app is up.
std::string CurrentExperienceName() {
    if (!app::AppManager::IsAvailable()) return "None";
    return std::string(app::ExperienceName(app::AppManager::Instance()->CurrentExperience()));
}

}  // namespace

HostCommands::HostCommands(const std::string& captureFolder) {
    // Resolved now: the engine would take a relative name from the data folder.
    std::error_code ec;
    if (!captureFolder.empty()) folder_ = std::filesystem::absolute(captureFolder, ec).lexically_normal().string();
    // On failure std::filesystem::absolute returns an empty path, which Capture would read as
    // having no folder, so the name is kept as it was given.
    if (ec) folder_ = captureFolder;
}

// The handler captures this object, so it has to be removed before the object goes. The script
// must therefore outlive it.
HostCommands::~HostCommands() {
    if (script_) script_->onCommand.Remove(this);
}

void HostCommands::Listen(engine::ScriptedInput& script) {
    script_ = &script;
    // The first argument is the key by which the destructor removes the handler.
    script.onCommand.Add(this, [this](const std::string& name, const std::string& arg) { Run(name, arg); });
}

void HostCommands::Run(const std::string& name, const std::string& arg) {
    if (name == "capture") Capture(arg);
    else if (name == "found") SetTrackerFound(true);
    else if (name == "lost") SetTrackerFound(false);
    else if (name == "goggles") ToggleGoggles();
    else if (name == "open") OpenExperience(arg);
    else if (name == "quiz") ChooseQuiz(arg);
    else if (name == "panel") CompletePanel(arg);
    else if (name == "look") LookAt(arg);
    else if (name == "wait") Wait(arg);
    else if (name == "type-code") TypeMailedCode(arg);
    else if (name == "tap-button") TapButton(arg);
    else if (name == "quit") engine::Application::Quit();
    else engine::Log::Warning("Unknown host command '{}'", name);
}

bool HostCommands::Capture(const std::string& name) {
    // Refused without a log line, since a run that draws nothing may still ask for a picture every
    // few frames.
    if (!capturesEnabled_) return false;
    if (folder_.empty()) {
        engine::Log::Warning("Screenshot '{}' not taken: no capture folder (--capture DIR)", name);
        return false;
    }
    // CaptureFrame comes back here with a generated name that is not empty, so the detour is taken
    // once.
    if (name.empty()) return CaptureFrame(engine::Time::frameCount());
    std::string file = name;
    if (!IsPlainFileName(file)) {
        engine::Log::Error("Screenshot name '{}' refused: it must be a plain file name", name);
        return false;
    }
    // "title" becomes "title.png" and "title.png" stays as it is. The test minds case: "title.PNG"
    // becomes "title.PNG.png".
    if (!file.ends_with(".png")) file += ".png";
    const std::string path = (std::filesystem::path(folder_) / file).string();
    if (!toldWhere_) {
        toldWhere_ = true;
        engine::Log::Info("Screenshots go to {} (first: {})", folder_, path);
    }
    engine::ScreenCapture::CaptureScreenshot(path);
    // Describes the app at the moment of the request, not after the frame has rendered.
    engine::Log::Info("Screenshot {}: {}", file, DescribeAppState());
    return true;
}

std::string HostCommands::DescribeAppState() {
    // The account as stored, which is what the next start reads.
    std::string account = "signed out";
    if (engine::Settings::GetInt(app::AccountManager::KEY_LOGGED_IN) == 1)
        account = fmt::format("signed in as {} <{}>", engine::Settings::GetString(app::AccountManager::KEY_USERNAME),
                              engine::Settings::GetString(app::AccountManager::KEY_EMAIL));
    return fmt::format("experience {}, screen {}, {}", CurrentExperienceName(), ShownScreens(), account);
}

bool HostCommands::Wait(const std::string& condition) {
    if (!script_) return false;
    // Splits at the first space, so the value may contain more: "object Blue Whale" gives "object"
    // and "Blue Whale". With no space the whole text is the kind and the value stays empty, which
    // is refused below.
    const std::size_t space = condition.find(' ');
    const std::string kind = condition.substr(0, space);
    const std::string value = space == std::string::npos ? std::string() : condition.substr(space + 1);
    // Stays empty for an unknown kind, which the check below catches. The lambdas copy the value
    // because they run in later frames, after this call has returned.
    std::function<bool()> ready;
    if (kind == "experience") {
        ready = [value] { return CurrentExperienceName() == value; };
    } else if (kind == "screen") {
        ready = [value] { return ShownScreens() == value; };
    } else if (kind == "object") {
        ready = [value] { return engine::SceneObject::Find(value) != nullptr; };
    } else if (kind == "mail") {
        ready = [value] { return !tidewander::server::LatestCodeIn(app::TidewanderServer::LocalServerOutbox(), value).empty(); };
    }
    if (!ready || value.empty()) {
        engine::Log::Error("wait '{}': expected experience, screen, object or mail, then a name", condition);
        return false;
    }
    engine::ScriptedInput* script = script_;
    // heldFrames is read now and again when the condition holds; the difference is this wait's own
    // share.
    const std::uint64_t from = script->heldFrames();
    script->Hold(
        [ready, script, from, condition] {
            if (!ready()) return false;
            engine::Log::Info("Waited {} frames for {}", script->heldFrames() - from, condition);
            return true;
        },
        kWaitLimitFrames, condition);
    return true;
}

// Each lookup yields null once an earlier one has failed, so the single test further down covers a
// missing object, one without a control, one that is disabled or faded out, and one whose canvas
// is not an overlay.
bool HostCommands::TapButton(const std::string& name) {
    engine::SceneObject* object = engine::SceneObject::Find(name);
    const auto* button = object ? object->GetComponent<engine::Selectable>() : nullptr;
    // A panel put away may stay active, faded out by its interface group.
    const bool shown = button && button->IsInteractable() && engine::InterfaceGroup::CombinedAlpha(object) > 0.01f;
    auto* rect = shown ? object->GetComponent<engine::InterfaceRect>() : nullptr;
    // Overlay canvases are laid out in screen pixels.
    const auto* canvas = rect ? object->GetComponentInParent<engine::Canvas>() : nullptr;
    if (!rect || !canvas || canvas->renderMode != engine::CanvasRenderMode::ScreenSpaceOverlay) {
        engine::Log::Info("tap-button: no button '{}' is showing", name);
        return false;
    }
    const auto corners = rect->GetWorldCorners();
    // Corners 0 and 2 are taken as opposite ones, so their average is the centre even of a rotated
    // control: (100, 200) and (300, 260) give (200, 230).
    const engine::Vector2 middle((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f);
    // The far edges are exclusive: on a screen 1080 pixels wide, x = 1080 is already off it.
    if (middle.x < 0 || middle.y < 0 || middle.x >= engine::Screen::width() || middle.y >= engine::Screen::height()) {
        engine::Log::Info("tap-button: '{}' is off the screen", name);
        return false;
    }
    return script_ && script_->TapNow(middle);
}

// Uses the same outbox lookup as "wait mail <address>", so a script that waits for the mail first
// will find the code here.
bool HostCommands::TypeMailedCode(const std::string& email) {
    const std::string code = tidewander::server::LatestCodeIn(app::TidewanderServer::LocalServerOutbox(), email);
    if (code.empty()) {
        engine::Log::Error("type-code: no code was mailed to '{}' (outbox: {})", email,
                           app::TidewanderServer::LocalServerOutbox());
        return false;
    }
    engine::Engine::Current().input().TypeText(code);
    return true;
}

bool HostCommands::OpenExperience(const std::string& name) {
    // Relies on the experiences being numbered without gaps from 0 and on InitialUI being the
    // last; a value added after it would not be found by name.
    for (int value = 0; value <= static_cast<int>(app::Experience::InitialUI); ++value) {
        const auto experience = static_cast<app::Experience>(value);
        if (app::ExperienceName(experience) != name) continue;
        // Checked only once the name has matched, so a misspelt name is reported as unknown even
        // before the app has started.
        if (!app::AppManager::IsAvailable()) {
            engine::Log::Warning("Experience '{}' not opened: the app has not started yet", name);
            return false;
        }
        app::AppManager::Instance()->OpenExperience(experience);
        return true;
    }
    engine::Log::Error("No experience is named '{}'", name);
    return false;
}

bool HostCommands::ChooseQuiz(const std::string& name) {
    return CompleteMenuButton<app::ExperienceLoadQuiz>(name, "quiz", [](const app::ExperienceLoadQuiz& button) {
        // A button with no quiz assigned gets no label and is passed over.
        return button.quizToLoad ? std::optional<std::string>(button.quizToLoad->QuizName()) : std::nullopt;
    });
}

bool HostCommands::CompletePanel(const std::string& name) {
    return CompleteMenuButton<app::ExperienceLoadButton>(name, "panel", [](const app::ExperienceLoadButton& button) {
        constexpr std::string_view kPrefix = "Panel_";
        const std::string& object = button.sceneObject()->name();
        // An object "Panel_Video360" is offered as "Video360"; menu buttons whose object lacks the
        // prefix are passed over.
        return object.starts_with(kPrefix) ? std::optional<std::string>(object.substr(kPrefix.size())) : std::nullopt;
    });
}

bool HostCommands::LookAt(const std::string& nameAndSeconds) {
    // Splits at the last space, because object names may contain spaces: "Blue Whale 2.5" looks at
    // "Blue Whale" for 2.5 seconds.
    const std::size_t space = nameAndSeconds.rfind(' ');
    const std::string name = nameAndSeconds.substr(0, space);
    float seconds = 0;
    if (space != std::string::npos) {
        const std::string number = nameAndSeconds.substr(space + 1);
        const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), seconds);
        // The whole word must be a number: "2s" stops at the "s" and becomes -1, which the range
        // check refuses, as it does the 0 left when there is no space.
        if (error != std::errc() || end != number.data() + number.size()) seconds = -1;
    }
    // The range is tested in the positive and then negated so that a NaN, which from_chars can
    // parse, is refused too. The upper limit is 1800 / 60 = 30 seconds.
    if (!script_ || name.empty() || !(seconds > 0 && seconds <= kWaitLimitFrames / 60.f)) {
        engine::Log::Error("look '{}': expected an object's name, then the seconds to look at it (up to {})", nameAndSeconds,
                           kWaitLimitFrames / 60);
        return false;
    }
    // The end is fixed here, so frames in which the object is missing still use up the time.
    const float until = engine::Time::unscaledTime() + seconds;
    bool told = false;
    script_->Hold(
        [name, until, told]() mutable {
            // Object and camera are looked up anew each frame, since either may appear, move or go
            // away while the timeline is held.
            engine::SceneObject* target = engine::SceneObject::Find(name);
            engine::Camera* camera = app::CameraRig::IsAvailable() ? app::CameraRig::Instance()->GetActiveCamera() : nullptr;
            if (target && camera) {
                // The attitude turns the rig's pivot; the cameras sit at its centre.
                const engine::Vector3 d = app::CameraRig::Instance()->transform().InverseTransformDirection(
                    target->transform().position() - camera->transform().position());
                // Yaw is measured from +z towards +x, so d = (1, 0, 1) gives 45 degrees. Pitch is
                // negated, so a target above gives a negative angle: d = (0, 1, 1) gives -45.
                const float yaw = std::atan2(d.x, d.z) * engine::Math::kRad2Deg;
                const float pitch = -std::atan2(d.y, std::hypot(d.x, d.z)) * engine::Math::kRad2Deg;
                engine::Engine::Current().input().SetAttitude(engine::Math::Euler(pitch, yaw, 0));
            } else if (!told) {
                // The lambda is mutable so that it can keep this flag between frames and warn once
                // for each look.
                told = true;
                engine::Log::Warning("look: no object '{}' is showing", name);
            }
            return engine::Time::unscaledTime() >= until;
        },
        kWaitLimitFrames, "look " + nameAndSeconds);
    return true;
}

bool HostCommands::CaptureFrame(std::uint64_t frame) {
    // Zero padding keeps the files in frame order when sorted by name: frame 42 gives
    // "frame_000042".
    return Capture(fmt::format("frame_{:06}", frame));
}

bool HostCommands::SetTrackerFound(bool found) {
    // Casting the address gives null for another kind of source, where casting the reference would
    // throw.
    auto* simulated = dynamic_cast<ar::SimulatedTracker*>(&ar::source());
    if (!simulated) {
        engine::Log::Warning("Cube {} ignored: the AR source is a camera, which finds the cube when it sees it",
                             found ? "found" : "lost");
        return false;
    }
    simulated->SetFound(found);
    engine::Log::Info("Simulated cube {}", found ? "found" : "lost");
    return true;
}

bool HostCommands::ToggleGoggles() {
    if (!app::BuildSetup::IsAvailable()) {
        engine::Log::Warning("Goggles toggle ignored: the app's build settings are not loaded yet");
        return false;
    }
    app::BuildSetup* build = app::BuildSetup::Instance();
    // This is the mode to switch to, not the current one: any mode other than Goggles leads to
    // Goggles.
    const bool goggles = build->controlType() != app::ExperienceControlType::Goggles;
    build->SetControlType(goggles ? app::ExperienceControlType::Goggles : app::ExperienceControlType::Phone);
    engine::Log::Info("{} mode", goggles ? "Goggles" : "Phone");
    return true;
}

bool HostCommands::ToggleTrackerFound() {
    auto* simulated = dynamic_cast<ar::SimulatedTracker*>(&ar::source());
    // With another kind of source this asks for "found", and SetTrackerFound then warns and
    // returns false.
    return SetTrackerFound(!(simulated && simulated->found()));
}

}  // namespace host
