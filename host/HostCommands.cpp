#include "host/HostCommands.h"

#include "app/core/AppManager.h"
#include "app/core/BuildSetup.h"
#include "app/menu/ExperienceLoadButton.h"
#include "platform/ar.h"
#include "platform/engine.h"
#include "platform/engine/render/ScreenCapture.h"

#include <filesystem>

namespace host {
namespace {

bool IsPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

}  // namespace

HostCommands::HostCommands(const std::string& captureFolder) {
    // Resolved now: the engine would take a relative name from the data folder.
    std::error_code ec;
    if (!captureFolder.empty()) folder_ = std::filesystem::absolute(captureFolder, ec).lexically_normal().string();
    if (ec) folder_ = captureFolder;
}

HostCommands::~HostCommands() {
    if (script_) script_->onCommand.Remove(this);
}

void HostCommands::Listen(engine::ScriptedInput& script) {
    script_ = &script;
    script.onCommand.Add(this, [this](const std::string& name, const std::string& arg) { Run(name, arg); });
}

void HostCommands::Run(const std::string& name, const std::string& arg) {
    if (name == "capture") Capture(arg);
    else if (name == "found") SetTrackerFound(true);
    else if (name == "lost") SetTrackerFound(false);
    else if (name == "goggles") ToggleGoggles();
    else if (name == "open") OpenExperience(arg);
    else if (name == "quiz") ChooseQuiz(arg);
    else if (name == "quit") engine::Application::Quit();
    else engine::Log::Warning("Unknown host command '{}'", name);
}

bool HostCommands::Capture(const std::string& name) {
    if (!capturesEnabled_) return false;
    if (folder_.empty()) {
        engine::Log::Warning("Screenshot '{}' not taken: no capture folder (--capture DIR)", name);
        return false;
    }
    if (name.empty()) return CaptureFrame(engine::Time::frameCount());
    std::string file = name;
    if (!IsPlainFileName(file)) {
        engine::Log::Error("Screenshot name '{}' refused: it must be a plain file name", name);
        return false;
    }
    if (!file.ends_with(".png")) file += ".png";
    const std::string path = (std::filesystem::path(folder_) / file).string();
    if (!toldWhere_) {
        toldWhere_ = true;
        engine::Log::Info("Screenshots go to {} (first: {})", folder_, path);
    }
    engine::ScreenCapture::CaptureScreenshot(path);
    return true;
}

bool HostCommands::OpenExperience(const std::string& name) {
    for (int value = 0; value <= static_cast<int>(app::Experience::InitialUI); ++value) {
        const auto experience = static_cast<app::Experience>(value);
        if (app::ExperienceName(experience) != name) continue;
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
    std::string offered;
    for (app::ExperienceLoadQuiz* button : engine::SceneObject::FindObjectsOfType<app::ExperienceLoadQuiz>(true)) {
        if (!button->quizToLoad) continue;
        const std::string& quiz = button->quizToLoad->QuizName();
        if (quiz == name) {
            button->OnFocusComplete();
            return true;
        }
        offered += (offered.empty() ? "" : ", ") + quiz;
    }
    engine::Log::Error("No quiz is named '{}' in the menu (offered: {})", name, offered.empty() ? "none" : offered);
    return false;
}

bool HostCommands::CaptureFrame(std::uint64_t frame) {
    return Capture(fmt::format("frame_{:06}", frame));
}

bool HostCommands::SetTrackerFound(bool found) {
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
    const bool goggles = build->controlType() != app::ExperienceControlType::Goggles;
    build->SetControlType(goggles ? app::ExperienceControlType::Goggles : app::ExperienceControlType::Phone);
    engine::Log::Info("{} mode", goggles ? "Goggles" : "Phone");
    return true;
}

bool HostCommands::ToggleTrackerFound() {
    auto* simulated = dynamic_cast<ar::SimulatedTracker*>(&ar::source());
    return SetTrackerFound(!(simulated && simulated->found()));
}

}  // namespace host
