#pragma once
// What a host does that is not input: screenshots (into the capture folder), the simulated AR
// tracker's found/lost, the Phone/Goggles toggle, opening an experience or a quiz, and quitting.
// The input script's commands ("capture" with an optional file name, "found", "lost",
// "goggles", "open" with an experience name, "quiz" with a quiz name, "panel" with a menu
// panel's name, "look" with an object's name and seconds, "quit") and the window's
// keys both come here. Scripts alone have "wait" (hold the timeline until the app shows
// something, see Wait), "type-code" (type the code the embedded server last mailed to an
// address) and "tap-button" (tap a button, switch or field that may or may not be showing, see TapButton).
#include "platform/engine/Input.h"

#include <cstdint>
#include <string>

namespace host {

class HostCommands {
public:
    // `captureFolder` empty: screenshots are refused with a warning. A relative folder is
    // taken from the current folder; the first screenshot logs where they go.
    explicit HostCommands(const std::string& captureFolder);
    ~HostCommands();
    HostCommands(const HostCommands&) = delete;
    HostCommands& operator=(const HostCommands&) = delete;

    // Handles the script's commands from now on.
    void Listen(engine::ScriptedInput& script);

    // Writes a PNG of this frame once it has rendered: "<name>.png" in the capture folder,
    // or "frame_<frame>.png" without a name. Names that are not a plain file name are
    // refused (a script must not write outside its folder). False when refused.
    bool Capture(const std::string& name = {});
    // The same as "frame_<frame>.png", numbered by the host's own frame counter.
    bool CaptureFrame(std::uint64_t frame);
    // Turns the simulated tracker's cube found or lost; false (and a warning) when the AR
    // source is another tracker.
    bool SetTrackerFound(bool found);
    bool ToggleTrackerFound();
    // Switches between Phone and Goggles mode, as the viewer's own button does on a phone;
    // false (and a warning) before the app's build settings exist.
    bool ToggleGoggles();
    // Opens the experience of that name ("Menu", "PhotoOp", ...) through the app manager;
    // false (and a line saying why) for an unknown name or before the app has started.
    bool OpenExperience(const std::string& name);
    // Completes the menu's quiz panel of that quiz ("Whales"), as a look or a tap on it does:
    // the quiz opens on it. False (and a line naming the quizzes offered) when the menu offers
    // no such quiz.
    bool ChooseQuiz(const std::string& name);
    // Completes the menu panel "Panel_<name>" ("Video360", "Habitat", ...), as a look or a tap on
    // it does: a video panel asks for its signed address, then the video opens. False (and a
    // line naming the panels offered) when the menu has no such panel.
    bool CompletePanel(const std::string& name);
    // "<object name> <seconds>": turns the view onto that object every frame for that long of
    // the app's time, holding the script's timeline, as a user keeps their gaze on something
    // that moves in the view (a part of a model on the filmed cube). The attitude stays where it
    // ends. False (and an error line) without a name or a number of seconds up to the wait limit.
    bool LookAt(const std::string& nameAndSeconds);
    // Holds the script's timeline until `condition` holds: "experience <name>" (the open
    // experience), "screen <ScreenID name>" (that onboarding screen alone is showing),
    // "object <name>" (an active object of that name exists) or "mail <address>" (a code was
    // mailed there).
    // Gives up with an error line after kWaitLimitFrames. False (and an error line) for a
    // condition it does not know, or without a script.
    bool Wait(const std::string& condition);
    static constexpr std::uint64_t kWaitLimitFrames = 1800;  // 30 s of the app's frames
    // Types the code of the newest e-mail the embedded server sent to `email` into the field
    // that has the focus; false (and an error line) when there is none.
    bool TypeMailedCode(const std::string& email);
    // Taps the middle of the screen-space control (button, switch, text field) of that object
    // name when one is showing, for steps that depend on the app's own choices (a quiz question
    // with or without a bonus panel) or its layout; passes over it with a line saying so
    // otherwise. False when nothing was tapped.
    bool TapButton(const std::string& name);
    // What the app shows: the open experience, the onboarding screen, the stored account.
    static std::string DescribeAppState();

    // Whether captures produce pictures (false when nothing is drawn).
    void SetCapturesEnabled(bool on) { capturesEnabled_ = on; }

    // Carries out one command by name; unknown names log a warning.
    void Run(const std::string& name, const std::string& arg);

private:
    std::string folder_;
    engine::ScriptedInput* script_ = nullptr;
    bool capturesEnabled_ = true;
    bool toldWhere_ = false;
};

}  // namespace host
