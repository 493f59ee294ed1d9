#pragma once
// Input for the frame: keys, axes, the primary pointer, touches and the device attitude. The
// frame loop reads it once per frame (step 2) from an input source: the window host, or a
// scripted source in tests and headless runs. Screen positions are pixels from the
// bottom-left corner of the screen, y up.
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"

#include <bitset>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class KeyCode : int {
    None = 0,
    Backspace, Tab, Return, Escape, Space, Delete,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    Mouse0, Mouse1, Mouse2,
    Count
};
KeyCode KeyFromName(std::string_view name);  // KeyCode::None when unknown
std::string KeyName(KeyCode key);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{0, 0};
    Vector2 deltaPosition{0, 0};
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

enum class DeviceOrientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, FaceUp, FaceDown };

// What the sources write and the Input functions read. Non-finite positions, attitudes, axes
// and scrolls (a faulty device) are ignored: the last good value stays.
class InputState {
public:
    // Start of a frame: clears the per-frame flags and moves touch phases on.
    void BeginFrame();

    void PressKey(KeyCode k);
    void ReleaseKey(KeyCode k);
    void SetAxis(const std::string& name, float value);
    void SetPointer(const Vector2& screenPosition);
    // The primary pointer: mouse button 0 and touch 0 together, as on a phone.
    void PressPointer(int button = 0);
    void ReleasePointer(int button = 0);
    void BeginTouch(int fingerId, const Vector2& position);
    void MoveTouch(int fingerId, const Vector2& position);
    void EndTouch(int fingerId);
    void SetAttitude(const Quaternion& attitude);
    void SetDeviceOrientation(DeviceOrientation o) { orientation_ = o; }
    void TypeText(std::string_view text) { typed_ += text; }
    void SetScroll(const Vector2& delta);

    bool Key(KeyCode k) const { return held_[Index(k)]; }
    bool KeyDown(KeyCode k) const { return down_[Index(k)]; }
    bool KeyUp(KeyCode k) const { return up_[Index(k)]; }
    bool anyKey() const { return held_.any(); }
    bool anyKeyDown() const { return down_.any(); }
    float Axis(std::string_view name) const;
    const Vector2& pointer() const { return pointer_; }
    const Vector2& pointerDelta() const { return pointerDelta_; }
    const Vector2& scroll() const { return scroll_; }
    const std::vector<Touch>& touches() const { return touches_; }
    const Quaternion& attitude() const { return attitude_; }
    DeviceOrientation deviceOrientation() const { return orientation_; }
    const std::string& typedText() const { return typed_; }

private:
    static std::size_t Index(KeyCode k) { return static_cast<std::size_t>(k); }
    Touch* FindTouch(int fingerId);

    static constexpr std::size_t kKeys = static_cast<std::size_t>(KeyCode::Count);
    std::bitset<kKeys> held_, down_, up_;
    std::map<std::string, float, std::less<>> axes_;
    Vector2 pointer_{0, 0}, pointerDelta_{0, 0}, previousPointer_{0, 0}, scroll_{0, 0};
    std::vector<Touch> touches_;
    std::vector<int> endingTouches_;  // ended in the frame they began: end next frame
    Quaternion attitude_{1, 0, 0, 0};
    DeviceOrientation orientation_ = DeviceOrientation::Portrait;
    std::string typed_;
};

class InputSource {
public:
    virtual ~InputSource() = default;
    // Writes this frame's input; `frame` counts from 1, `time` is the unscaled clock.
    virtual void Poll(InputState& state, std::uint64_t frame, double time) = 0;
};

// A timeline of input events keyed by frame or by time, from code or from a JSON file:
//   {"events": [{"frame": 3, "key": "Escape"},                 press and release next frame
//               {"frame": 5, "key": "Space", "action": "down"}, held until "up"
//               {"time": 1.5, "pointer": [100, 200], "action": "tap"}, (down|up|move|tap)
//               {"frame": 8, "attitude": [0, 30, 0]},          Euler degrees
//               {"frame": 9, "text": "abc"},
//               {"frame": 10, "command": "capture", "arg": "menu"}]}
// Commands are not input: they are raised on onCommand for the host (screenshots, tracker
// found/lost, quit). Entries past kMaxFrame or kMaxSeconds, at a negative time, or with
// values that are not finite numbers are refused with an error line.
class ScriptedInput : public InputSource {
public:
    // An hour at 60 frames a second: a script that long is a mistake, not a test.
    static constexpr std::uint64_t kMaxFrame = 216000;
    static constexpr double kMaxSeconds = 3600;

    struct Entry {
        std::uint64_t frame = 0;  // 0: use time
        double time = -1;
        enum class Kind { Key, Pointer, Attitude, Text, Command } kind = Kind::Key;
        enum class Action { Tap, Down, Up, Move } action = Action::Tap;
        KeyCode key = KeyCode::None;
        Vector2 position{0, 0};
        Vector3 euler{0, 0, 0};
        std::string text{};  // typed text, or the command's name
        std::string arg{};
    };

    // Loads a script; false and an error line naming the file and the entry when malformed (a
    // JSON syntax error names the line and column).
    bool LoadFile(const std::string& path);
    bool LoadText(std::string_view json, const std::string& origin = "script");

    ScriptedInput& Key(std::uint64_t frame, KeyCode key, Entry::Action action = Entry::Action::Tap);
    ScriptedInput& Pointer(std::uint64_t frame, Vector2 position, Entry::Action action = Entry::Action::Tap);
    ScriptedInput& Attitude(std::uint64_t frame, Vector3 eulerDegrees);
    ScriptedInput& Text(std::uint64_t frame, std::string text);
    ScriptedInput& Command(std::uint64_t frame, std::string name, std::string arg = {});
    // Refuses, with an error line naming it, an entry that breaks the rules above.
    ScriptedInput& Add(Entry e);

    // The frame of the last entry (0 when empty): a headless run may stop after it.
    std::uint64_t lastFrame() const;
    // The time of the last timed entry (-1 when none).
    double lastTime() const;
    std::size_t size() const { return entries_.size(); }
    // One line saying how long the script runs, for the start of a run.
    std::string Describe(const std::string& origin) const;
    bool finished() const { return consumedCount_ == entries_.size() && pendingRelease_.empty() && !holding(); }

    // Holds the timeline from the next frame until `ready()` answers true (it is asked once a
    // frame, before any entry is due): the frames and seconds spent waiting move every later
    // entry on by as much, so a script can say "30 frames after the screen is up" whatever
    // the wait took. Entries of the holding frame that come after the one that started the
    // hold wait too. After `limitFrames` frames the hold gives up with an error line naming
    // `what`, and the timeline goes on. A new hold replaces the current one.
    void Hold(std::function<bool()> ready, std::uint64_t limitFrames, std::string what);
    bool holding() const { return static_cast<bool>(hold_.ready); }
    // The frames the timeline has been held so far.
    std::uint64_t heldFrames() const { return heldFrames_; }
    // A tap at `position` in the frame being polled, released next frame: for the host's
    // commands, which run inside the poll. False outside a poll.
    bool TapNow(Vector2 position);

    Event<const std::string&, const std::string&> onCommand;

    void Poll(InputState& state, std::uint64_t frame, double time) override;

private:
    std::vector<Entry> entries_;
    std::vector<bool> consumed_;
    std::size_t consumedCount_ = 0;
    std::vector<Entry> pendingRelease_;  // taps release one frame later
    struct HoldState {
        std::function<bool()> ready;
        std::uint64_t limit = 0, frames = 0;
        std::string what;
    } hold_;
    std::uint64_t heldFrames_ = 0;
    InputState* polling_ = nullptr;  // the state being written, during Poll
    double heldSeconds_ = 0, lastPollTime_ = 0;
};

namespace Input {
bool GetKey(KeyCode k);
bool GetKeyDown(KeyCode k);
bool GetKeyUp(KeyCode k);
bool anyKey();
bool anyKeyDown();
float GetAxis(std::string_view name);
Vector2 mousePosition();
bool GetMouseButton(int button);
bool GetMouseButtonDown(int button);
bool GetMouseButtonUp(int button);
Vector2 mouseScrollDelta();
int touchCount();
Touch GetTouch(int index);
const std::vector<Touch>& touches();
Quaternion gyroAttitude();
bool gyroEnabled();
void SetGyroEnabled(bool on);
DeviceOrientation deviceOrientation();
const std::string& inputString();
}  // namespace Input

}  // namespace engine
