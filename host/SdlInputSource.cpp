/*
 * Drains SDL's event queue once per Poll and turns it into engine input state: pointer, buttons,
 * wheel, keys, text and device attitude. Right-drags and held arrow keys both end in Turn, which
 * accumulates yaw and pitch and writes the attitude. Window events go to the application's focus
 * and pause signals, while a close request only raises a flag for the owner to read. The script is
 * polled last, on the state the window's events have already changed.
 */
#include "host/SdlInputSource.h"

#include "platform/engine/Application.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/InputField.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace host {
namespace {

using engine::KeyCode;

// A drag of 360 pixels turns the view by 90 degrees.
constexpr float kDragDegreesPerPixel = 0.25f;
constexpr float kArrowDegreesPerSecond = 60.f;

// Letters, digits and function keys map by their offset in the range, so the KeyCode values must
// run consecutively like SDL's: SDLK_c becomes KeyCode::A + 2. Keys without a mapping give None,
// which Poll skips for both press and release.
KeyCode KeyOf(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_RETURN: return KeyCode::Return;
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_AC_BACK: return KeyCode::Escape;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LALT: return KeyCode::LeftAlt;
        case SDLK_RALT: return KeyCode::RightAlt;
        default: return KeyCode::None;
    }
}

// Letters typed into a focused field are text, not the window's shortcuts.
bool TypingIntoAField() {
    // Each link may be missing: no event system, nothing selected, or a selected object without an
    // input field all count as not typing.
    engine::EventSystem* system = engine::EventSystem::current();
    engine::SceneObject* selected = system ? system->currentSelectedObject() : nullptr;
    auto* field = selected ? selected->GetComponent<engine::InputField>() : nullptr;
    return field && field->isFocused();
}

// Left is 0 and right is 1; the middle button and any extra side buttons share 2.
int PointerButton(Uint8 sdlButton) {
    return sdlButton == SDL_BUTTON_LEFT ? 0 : sdlButton == SDL_BUTTON_RIGHT ? 1 : 2;
}

}  // namespace

void SdlInputSource::Turn(engine::InputState& state, float yawDegrees, float pitchDegrees) {
    yaw_ += yawDegrees;
    // Pitch stops one degree short of straight up or down, while yaw may grow without limit.
    pitch_ = std::clamp(pitch_ + pitchDegrees, -89.f, 89.f);
    state.SetAttitude(engine::Math::Euler({pitch_, yaw_, 0}));
}

void SdlInputSource::Poll(engine::InputState& state, std::uint64_t frame, double time) {
    float height = static_cast<float>(engine::Screen::height());
    // SDL reports window coordinates; the screen is the drawable, which may be larger.
    auto toScreen = [&](int x, int y) {
        int ww = 1, wh = 1;
        SDL_Window* window = SDL_GetMouseFocus();
        if (window) SDL_GetWindowSize(window, &ww, &wh);
        float sx = static_cast<float>(engine::Screen::width()) / static_cast<float>(std::max(ww, 1));
        float sy = height / static_cast<float>(std::max(wh, 1));
        // Scales first, then flips y. With a 1280x720 window on a 2560x1440 screen, window point
        // (100, 50) becomes (200, 1440 - 1 - 100) = (200, 1339).
        return engine::Vector2(static_cast<float>(x) * sx, height - 1.f - static_cast<float>(y) * sy);
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: quitRequested_ = true; break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED: engine::Application::focusChanged().Invoke(true); break;
                    case SDL_WINDOWEVENT_FOCUS_LOST: engine::Application::focusChanged().Invoke(false); break;
                    case SDL_WINDOWEVENT_MINIMIZED: engine::Application::pauseChanged().Invoke(true); break;
                    case SDL_WINDOWEVENT_RESTORED: engine::Application::pauseChanged().Invoke(false); break;
                    default: break;
                }
                break;
            case SDL_MOUSEMOTION:
                state.SetPointer(toScreen(e.motion.x, e.motion.y));
                if (dragging_)
                    Turn(state, static_cast<float>(e.motion.xrel) * kDragDegreesPerPixel,
                         static_cast<float>(e.motion.yrel) * kDragDegreesPerPixel);
                break;
            case SDL_MOUSEBUTTONDOWN:
                state.SetPointer(toScreen(e.button.x, e.button.y));
                state.PressPointer(PointerButton(e.button.button));
                // The right button is both pointer button 1 and the handle for turning the view,
                // so a drag also reaches the app as a press.
                if (e.button.button == SDL_BUTTON_RIGHT) dragging_ = true;
                break;
            case SDL_MOUSEBUTTONUP:
                state.SetPointer(toScreen(e.button.x, e.button.y));
                state.ReleasePointer(PointerButton(e.button.button));
                if (e.button.button == SDL_BUTTON_RIGHT) dragging_ = false;
                break;
            case SDL_MOUSEWHEEL:
                state.SetScroll({static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)});
                break;
            case SDL_TEXTINPUT: state.TypeText(e.text.text); break;
            case SDL_KEYDOWN:
                // Auto-repeat is dropped so a held key toggles and presses once; repeated
                // characters still arrive through SDL_TEXTINPUT.
                if (e.key.repeat) break;
                if (!TypingIntoAField()) {
                    if (e.key.keysym.sym == SDLK_t) commands_.ToggleTrackerFound();
                    if (e.key.keysym.sym == SDLK_g) commands_.ToggleGoggles();
                }
                // Runs while typing too: only the two shortcuts above are held back from a focused
                // field.
                if (KeyCode k = KeyOf(e.key.keysym.sym); k != KeyCode::None) state.PressKey(k);
                break;
            case SDL_KEYUP:
                if (KeyCode k = KeyOf(e.key.keysym.sym); k != KeyCode::None) state.ReleaseKey(k);
                break;
            default: break;
        }
    }
    // Time since the last poll is capped at 0.1 s, so a stall or the first poll turns the view at
    // most 6 degrees. A poll 0.05 s after the last gives 3 degrees.
    float step = static_cast<float>(std::clamp(time - lastTime_, 0.0, 0.1)) * kArrowDegreesPerSecond;
    lastTime_ = time;
    // Opposite arrows held together cancel out, leaving the attitude untouched.
    float yaw = (state.Key(KeyCode::RightArrow) ? step : 0.f) - (state.Key(KeyCode::LeftArrow) ? step : 0.f);
    float pitch = (state.Key(KeyCode::DownArrow) ? step : 0.f) - (state.Key(KeyCode::UpArrow) ? step : 0.f);
    if (yaw != 0.f || pitch != 0.f) Turn(state, yaw, pitch);
    if (script_) script_->Poll(state, frame, time);
}

}  // namespace host
