/*
 * Holds one frame's keys, pointer, touches, axes and attitude, plays timed entries into that
 * state, and answers the engine's static input queries from it. BeginFrame drops what lasted a
 * single frame, the setters then record new input, and the Input functions read the result from
 * the current engine. Scripted entries, added in code or loaded from JSON, wait in a list until
 * Poll applies the ones that are due through those same setters. A command handler called by Poll
 * can tap at once or hold the timeline until a condition is met, and Poll subtracts the held time
 * from later due checks.
 */
#include "platform/engine/Input.h"

#include "platform/engine/EngineState.h"
#include "platform/engine/Json.h"
#include "platform/engine/Log.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

namespace engine {
namespace {

// Indexed by the numeric value of KeyCode, so the order must match the enum exactly. Too many
// names fail to compile, but a missing one leaves a null pointer at the end that KeyFromName would
// compare against.
constexpr std::array<const char*, static_cast<std::size_t>(KeyCode::Count)> kKeyNames = {
    "None", "Backspace", "Tab", "Return", "Escape", "Space", "Delete",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T",
    "U", "V", "W", "X", "Y", "Z",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "Mouse0", "Mouse1", "Mouse2"};

// Out-of-range buttons go to the nearest one: -1 gives Mouse0 and 7 gives Mouse2. The addition
// relies on the three mouse keys being consecutive in the enum.
KeyCode MouseKey(int button) { return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + std::clamp(button, 0, 2)); }

const InputState& In() { return Engine::Current().state().input; }

}  // namespace

// The match is exact and case-sensitive. An unknown name and the literal "None" give the same
// result, so LoadText refuses both.
KeyCode KeyFromName(std::string_view name) {
    for (std::size_t i = 0; i < kKeyNames.size(); ++i)
        if (name == kKeyNames[i]) return static_cast<KeyCode>(i);
    return KeyCode::None;
}

// The cast to an unsigned index turns a negative value into a huge one, so a single bound check
// covers both ends.
std::string KeyName(KeyCode key) {
    auto i = static_cast<std::size_t>(key);
    return i < kKeyNames.size() ? kKeyNames[i] : "None";
}

// ---- InputState ----

void InputState::BeginFrame() {
    // Only the press and release edges are cleared. held_, the axes and the attitude carry over
    // until something changes them.
    down_.reset();
    up_.reset();
    typed_.clear();
    scroll_ = {0, 0};
    // Covers the moves made between the previous BeginFrame and this one; a move made after this
    // call shows up in the next frame's delta.
    pointerDelta_ = pointer_ - previousPointer_;
    previousPointer_ = pointer_;
    // The order of the touch steps matters. Touches that ended earlier have been visible and go
    // first, the survivors are reset, and only then do the queued ones become Ended. Queued
    // endings applied sooner would be erased or overwritten with Stationary before anyone saw
    // them.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }
    for (int id : endingTouches_)
        if (Touch* t = FindTouch(id)) t->phase = TouchPhase::Ended;
    endingTouches_.clear();
}

// The down edge is set only when the key was not already held, so repeated presses do not produce
// a second one. A press and release within one frame leave both edges set and the key not held.
void InputState::PressKey(KeyCode k) {
    if (!held_[Index(k)]) down_[Index(k)] = true;
    held_[Index(k)] = true;
}

void InputState::ReleaseKey(KeyCode k) {
    if (held_[Index(k)]) up_[Index(k)] = true;
    held_[Index(k)] = false;
}

// An axis that was never set reads as 0. The last value set stays until it is replaced, since
// BeginFrame does not reset axes.
float InputState::Axis(std::string_view name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.f : it->second;
}

// The pointer points into touches_, so it must not be kept across a call that adds or erases
// touches.
Touch* InputState::FindTouch(int fingerId) {
    for (Touch& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

void InputState::SetAxis(const std::string& name, float value) {
    if (std::isfinite(value)) axes_[name] = value;
}

void InputState::SetAttitude(const Quaternion& attitude) {
    if (Math::IsFinite(attitude)) attitude_ = attitude;
}

// Replaces the frame's scroll instead of adding to it. BeginFrame zeroes it, so a value set before
// that call is lost.
void InputState::SetScroll(const Vector2& delta) {
    if (Math::IsFinite(delta)) scroll_ = delta;
}

// While the left button is held, the pointer also drags finger 0, the touch that PressPointer
// began.
void InputState::SetPointer(const Vector2& p) {
    if (!Math::IsFinite(p)) return;
    pointer_ = p;
    if (Key(KeyCode::Mouse0)) MoveTouch(0, p);
}

// The left button doubles as finger 0, which starts at the current pointer position. Call
// SetPointer first, as Poll and TapNow do, or the touch begins at the old place.
void InputState::PressPointer(int button) {
    PressKey(MouseKey(button));
    if (button == 0) BeginTouch(0, pointer_);
}

void InputState::ReleasePointer(int button) {
    ReleaseKey(MouseKey(button));
    if (button == 0) EndTouch(0);
}

// A finger that is already tracked is only repositioned: its phase and delta stay as they were,
// and there is never a second touch with the same id.
void InputState::BeginTouch(int fingerId, const Vector2& position) {
    if (!Math::IsFinite(position)) return;
    if (Touch* t = FindTouch(fingerId)) {
        t->position = position;
        return;
    }
    touches_.push_back({fingerId, position, {0, 0}, TouchPhase::Began, 1});
}

void InputState::MoveTouch(int fingerId, const Vector2& position) {
    if (!Math::IsFinite(position)) return;
    Touch* t = FindTouch(fingerId);
    if (!t) return;
    // Deltas add up within a frame: moves from x 0 to 3 and then to 5 give a delta of 5.
    t->deltaPosition += position - t->position;
    t->position = position;
    // A touch that began this frame keeps Began even when it moves, so readers do not miss its
    // start.
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
}

// For a touch that begins and ends in frame 10, the id is queued, BeginFrame of frame 11 marks it
// Ended, and BeginFrame of frame 12 erases it.
void InputState::EndTouch(int fingerId) {
    Touch* t = FindTouch(fingerId);
    if (!t) return;
    // A touch that began this frame ends next frame, so the tap is seen.
    if (t->phase == TouchPhase::Began) endingTouches_.push_back(fingerId);
    else t->phase = TouchPhase::Ended;
}

// ---- ScriptedInput ----

namespace {
const char* KindName(ScriptedInput::Entry::Kind kind) {
    switch (kind) {
        case ScriptedInput::Entry::Kind::Key: return "key";
        case ScriptedInput::Entry::Kind::Pointer: return "pointer";
        case ScriptedInput::Entry::Kind::Attitude: return "attitude";
        case ScriptedInput::Entry::Kind::Text: return "text";
        case ScriptedInput::Entry::Kind::Command: return "command";
    }
    return "?";
}

// Why an entry cannot run, or empty when it can.
std::string Refusal(const ScriptedInput::Entry& e) {
    if (e.frame > ScriptedInput::kMaxFrame)
        return fmt::format("its frame is past the last allowed ({})", ScriptedInput::kMaxFrame);
    // Frame 0 marks an entry scheduled by time. Entries with a frame skip the time checks, because
    // Poll ignores their time.
    if (e.frame == 0) {
        // Written as a negated comparison so that NaN is refused too.
        if (!(e.time >= 0)) return "needs a frame from 1 or a time of 0 or more";
        if (e.time > ScriptedInput::kMaxSeconds)
            return fmt::format("its time is past the last allowed ({} s)", ScriptedInput::kMaxSeconds);
    }
    if (e.kind == ScriptedInput::Entry::Kind::Pointer && !Math::IsFinite(e.position))
        return "its position is not a pair of finite numbers";
    if (e.kind == ScriptedInput::Entry::Kind::Attitude && !Math::IsFinite(e.euler))
        return "its attitude is not three finite numbers";
    return {};
}

std::string Where(const ScriptedInput::Entry& e) {
    return e.frame ? fmt::format("at frame {}", e.frame) : fmt::format("at {} s", e.time);
}
}  // namespace

// A refused entry is logged and dropped, and the chain of calls goes on. consumed_ must grow
// together with entries_, since Poll uses one index for both.
ScriptedInput& ScriptedInput::Add(Entry e) {
    if (const std::string why = Refusal(e); !why.empty()) {
        Log::Error("Scripted input: the {} entry {} is refused: {}", KindName(e.kind), Where(e), why);
        return *this;
    }
    entries_.push_back(std::move(e));
    consumed_.push_back(false);
    return *this;
}

ScriptedInput& ScriptedInput::Key(std::uint64_t frame, KeyCode key, Entry::Action action) {
    return Add({.frame = frame, .kind = Entry::Kind::Key, .action = action, .key = key});
}

ScriptedInput& ScriptedInput::Pointer(std::uint64_t frame, Vector2 position, Entry::Action action) {
    return Add({.frame = frame, .kind = Entry::Kind::Pointer, .action = action, .position = position});
}

ScriptedInput& ScriptedInput::Attitude(std::uint64_t frame, Vector3 euler) {
    return Add({.frame = frame, .kind = Entry::Kind::Attitude, .euler = euler});
}

ScriptedInput& ScriptedInput::Text(std::uint64_t frame, std::string text) {
    return Add({.frame = frame, .kind = Entry::Kind::Text, .text = std::move(text)});
}

ScriptedInput& ScriptedInput::Command(std::uint64_t frame, std::string name, std::string arg) {
    return Add({.frame = frame, .kind = Entry::Kind::Command, .text = std::move(name), .arg = std::move(arg)});
}

// Returns 0 when no entry is scheduled by frame. Entries scheduled by time have frame 0 and so do
// not affect the result.
std::uint64_t ScriptedInput::lastFrame() const {
    std::uint64_t last = 0;
    for (const auto& e : entries_) last = std::max(last, e.frame);
    return last;
}

// Returns -1 when no entry is scheduled by time. Accepted times are never negative, which lets
// Describe tell this from a real time of 0.
double ScriptedInput::lastTime() const {
    double last = -1;
    for (const auto& e : entries_)
        if (e.frame == 0) last = std::max(last, e.time);
    return last;
}

// With entries at frames 10 and 40 and one at 2.5 s, the text ends "3 entries, the last at frame
// 40 and at 2.5 s". The count covers everything added so far, not just the latest load.
std::string ScriptedInput::Describe(const std::string& origin) const {
    const std::uint64_t frame = lastFrame();
    const double time = lastTime();
    std::string last;
    if (entries_.empty()) last = "nothing to run";
    else if (time < 0) last = fmt::format("the last at frame {}", frame);
    else if (frame == 0) last = fmt::format("the last at {:g} s", time);
    else last = fmt::format("the last at frame {} and at {:g} s", frame, time);
    return fmt::format("Input script {}: {} entries, {}", origin, entries_.size(), last);
}

bool ScriptedInput::LoadFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        Log::Error("Input script {}: cannot be read", path);
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return LoadText(ss.str(), path);
}

// Loading is all or nothing: events collect in a local list and reach entries_ only after the last
// one has passed, so a bad event leaves the script as it was.
bool ScriptedInput::LoadText(std::string_view text, const std::string& origin) {
    Json j;
    try {
        j = Json::parse(text);
    } catch (const Json::parse_error& e) {
        // The error's byte is 1-based and points at the character that broke the syntax.
        const std::size_t at = std::min<std::size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
        const std::string_view before = text.substr(0, at);
        const std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
        const std::size_t lineStart = before.rfind('\n');
        const std::size_t column = at - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
        Log::Error("Input script {}: JSON syntax error at line {}, column {}", origin, line, column);
        return false;
    } catch (const Json::exception&) {  // a number past a double's range
        Log::Error("Input script {}: a number is out of range", origin);
        return false;
    }
    if (!j.is_object() || !j.contains("events") || !j["events"].is_array()) {
        Log::Error("Input script {}: expected an object with an \"events\" array", origin);
        return false;
    }
    std::vector<Entry> parsed;
    int index = 0;
    for (const Json& ev : j["events"]) {
        auto fail = [&](std::string_view why) {
            Log::Error("Input script {}: event {}: {}", origin, index, why);
            return false;
        };
        if (!ev.is_object()) return fail("not an object");
        Entry e;
        // When an event has both "frame" and "time", the frame wins and the time is not even
        // checked.
        if (ev.contains("frame")) {
            const Json& f = ev["frame"];
            // The unsigned test refuses negative numbers and also fractional notation, so 10
            // passes and 10.0 does not.
            if (!f.is_number_unsigned() || f.get<std::uint64_t>() == 0 || f.get<std::uint64_t>() > kMaxFrame)
                return fail(fmt::format("\"frame\" is a whole number from 1 to {}", kMaxFrame));
            e.frame = f.get<std::uint64_t>();
        } else if (ev.contains("time")) {
            const Json& t = ev["time"];
            if (!t.is_number() || !(t.get<double>() >= 0) || t.get<double>() > kMaxSeconds)
                return fail(fmt::format("\"time\" is a number of seconds from 0 to {}", kMaxSeconds));
            e.time = t.get<double>();
        } else {
            return fail("needs a \"frame\" (whole number from 1) or a \"time\"");
        }
        // The action defaults to a tap. It is checked for every kind of event, though Poll uses it
        // only for keys and the pointer.
        std::string action = ev.value("action", "tap");
        if (action == "tap") e.action = Entry::Action::Tap;
        else if (action == "down") e.action = Entry::Action::Down;
        else if (action == "up") e.action = Entry::Action::Up;
        else if (action == "move") e.action = Entry::Action::Move;
        else return fail("\"action\" is one of tap, down, up, move");
        // Numbers a float holds: a value past its range would become infinite.
        auto vec = [](const Json& a, int n) {
            if (!a.is_array() || static_cast<int>(a.size()) != n) return false;
            return std::all_of(a.begin(), a.end(), [](const Json& x) {
                // Compared as a double before any narrowing: 1e39 fits a double but exceeds the
                // float maximum, so it is refused here.
                return x.is_number() && std::abs(x.get<double>()) <= std::numeric_limits<float>::max();
            });
        };
        // The first name found in this order decides the kind; any others in the same event are
        // ignored.
        if (ev.contains("key")) {
            if (!ev["key"].is_string()) return fail("\"key\" is a key name");
            e.kind = Entry::Kind::Key;
            e.key = KeyFromName(ev["key"].get<std::string>());
            if (e.key == KeyCode::None) return fail("unknown key name");
        } else if (ev.contains("pointer")) {
            if (!vec(ev["pointer"], 2)) return fail("\"pointer\" is [x, y], finite numbers");
            e.kind = Entry::Kind::Pointer;
            e.position = {ev["pointer"][0].get<float>(), ev["pointer"][1].get<float>()};
        } else if (ev.contains("attitude")) {
            if (!vec(ev["attitude"], 3)) return fail("\"attitude\" is [x, y, z] in degrees, finite numbers");
            e.kind = Entry::Kind::Attitude;
            e.euler = {ev["attitude"][0].get<float>(), ev["attitude"][1].get<float>(), ev["attitude"][2].get<float>()};
        } else if (ev.contains("text")) {
            if (!ev["text"].is_string()) return fail("\"text\" is a string");
            e.kind = Entry::Kind::Text;
            e.text = ev["text"].get<std::string>();
        } else if (ev.contains("command")) {
            if (!ev["command"].is_string()) return fail("\"command\" is a string");
            e.kind = Entry::Kind::Command;
            e.text = ev["command"].get<std::string>();
            // An "arg" that is not a string is skipped without an error, and the command still
            // runs.
            if (ev.contains("arg") && ev["arg"].is_string()) e.arg = ev["arg"].get<std::string>();
        } else {
            return fail("needs one of key, pointer, attitude, text, command");
        }
        parsed.push_back(std::move(e));
        ++index;
    }
    for (auto& e : parsed) Add(std::move(e));
    return true;
}

// Call it once per frame with the engine's frame number and time. It first finishes earlier taps,
// then settles any hold, then applies the entries that are due.
void ScriptedInput::Poll(InputState& state, std::uint64_t frame, double time) {
    // Releases come before the hold check, so a tap lasts from one Poll to the next even if the
    // timeline is held meanwhile.
    for (const Entry& e : pendingRelease_) {
        if (e.kind == Entry::Kind::Key) state.ReleaseKey(e.key);
        else state.ReleasePointer(0);
    }
    pendingRelease_.clear();
    // Measured on every call, held or not, so that the first held frame adds only its own duration
    // to heldSeconds_.
    const double sincePoll = time - lastPollTime_;
    lastPollTime_ = time;

    if (hold_.ready) {
        // Once the condition is true the timeline resumes in this same call, and this frame is not
        // counted as held.
        if (hold_.ready()) {
            hold_ = {};
        } else if (++hold_.frames > hold_.limit) {
            // With a limit of 3, three polls wait and the fourth logs this and resumes the
            // timeline as if the condition had been met.
            Log::Error("Input script: gave up waiting for {} after {} frames", hold_.what, hold_.limit);
            hold_ = {};
        } else {
            ++heldFrames_;
            heldSeconds_ += sincePoll;
            return;
        }
    }
    polling_ = &state;
    // The timeline's own clock: the engine's less the time it was held.
    frame -= std::min(frame, heldFrames_);
    // If a command at frame 10 holds through frames 11 and 12 and the condition is true at 13, two
    // frames were held. Engine frame 13 is then timeline frame 11, so an entry for frame 11 runs
    // now.
    time -= heldSeconds_;

    // Due entries apply in the order they were added; a command that holds the timeline
    // stops the rest of them.
    for (std::size_t i = 0; i < entries_.size() && !hold_.ready; ++i) {
        const Entry& e = entries_[i];
        // An overdue entry still runs, so a skipped frame number loses nothing. The small
        // tolerance absorbs rounding in summed times: ten steps of 0.1 give slightly less than
        // 1.0, yet an entry at 1.0 is due.
        if (consumed_[i] || (e.frame ? e.frame > frame : e.time > time + 1e-9)) continue;
        // Marked before it is applied, so the entry is already spent while a command's handler
        // runs.
        consumed_[i] = true;
        ++consumedCount_;
        switch (e.kind) {
            case Entry::Kind::Key:
                // Any action but Up presses the key, so Move acts like Down here. After Down the
                // key stays held until an Up entry releases it.
                if (e.action == Entry::Action::Up) state.ReleaseKey(e.key);
                else state.PressKey(e.key);
                if (e.action == Entry::Action::Tap) pendingRelease_.push_back(e);
                break;
            case Entry::Kind::Pointer:
                // The pointer moves first, so a press starts its touch at the entry's position.
                // Move does nothing more, which drags the touch if the button is held.
                state.SetPointer(e.position);
                if (e.action == Entry::Action::Down || e.action == Entry::Action::Tap) state.PressPointer(0);
                else if (e.action == Entry::Action::Up) state.ReleasePointer(0);
                if (e.action == Entry::Action::Tap) pendingRelease_.push_back(e);
                break;
            case Entry::Kind::Attitude: state.SetAttitude(Math::Euler(e.euler)); break;
            case Entry::Kind::Text: state.TypeText(e.text); break;
            // Handlers run inside this loop with polling_ set, so they may call TapNow, or Hold to
            // stop the entries after this one.
            case Entry::Kind::Command: onCommand.Invoke(e.text, e.arg); break;
        }
    }
    polling_ = nullptr;
}

// Works while Poll is applying entries, as from a command handler, and returns false when polling_
// is null. The hold condition runs before polling_ is set, so it cannot tap. The release follows
// at the next Poll.
bool ScriptedInput::TapNow(Vector2 position) {
    if (!polling_ || !Math::IsFinite(position)) return false;
    polling_->SetPointer(position);
    polling_->PressPointer(0);
    pendingRelease_.push_back({.kind = Entry::Kind::Pointer, .position = position});
    return true;
}

// Replaces any hold in progress and restarts its frame count. An empty function holds nothing,
// because Poll tests whether ready is set.
void ScriptedInput::Hold(std::function<bool()> ready, std::uint64_t limitFrames, std::string what) {
    hold_ = {std::move(ready), limitFrames, 0, std::move(what)};
}

// ---- Input ----

namespace Input {
bool GetKey(KeyCode k) { return In().Key(k); }
bool GetKeyDown(KeyCode k) { return In().KeyDown(k); }
bool GetKeyUp(KeyCode k) { return In().KeyUp(k); }
bool anyKey() { return In().anyKey(); }
bool anyKeyDown() { return In().anyKeyDown(); }
float GetAxis(std::string_view name) { return In().Axis(name); }
Vector2 mousePosition() { return In().pointer(); }
bool GetMouseButton(int b) { return In().Key(MouseKey(b)); }
bool GetMouseButtonDown(int b) { return In().KeyDown(MouseKey(b)); }
bool GetMouseButtonUp(int b) { return In().KeyUp(MouseKey(b)); }
Vector2 mouseScrollDelta() { return In().scroll(); }
int touchCount() { return static_cast<int>(In().touches().size()); }
// An index outside the list gives a default Touch, so a caller that races past touchCount does not
// read out of bounds.
Touch GetTouch(int index) {
    const auto& t = In().touches();
    return index >= 0 && index < static_cast<int>(t.size()) ? t[static_cast<std::size_t>(index)] : Touch{};
}
// Returns the live list, not a copy: its contents change as input arrives and at the next
// BeginFrame.
const std::vector<Touch>& touches() { return In().touches(); }
Quaternion gyroAttitude() { return In().attitude(); }
// This is only a stored flag; gyroAttitude returns the attitude without consulting it.
bool gyroEnabled() { return Engine::Current().state().gyroEnabled; }
void SetGyroEnabled(bool on) { Engine::Current().state().gyroEnabled = on; }
DeviceOrientation deviceOrientation() { return In().deviceOrientation(); }
const std::string& inputString() { return In().typedText(); }
}  // namespace Input

}  // namespace engine
