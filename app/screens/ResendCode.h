#pragma once
// The "resend code" control of the screens that wait for an e-mailed code: it fades in after
// 10 seconds, counts down, then lets the user ask for a new code. Its timers run on real time.
#include "app/screens/Screen_AccountBase.h"
#include "platform/engine/ui/InterfaceGroup.h"

namespace app {

class ResendCode : public Screen_AccountBase {
public:
    static constexpr const char* kResendCode = "Resend Code";
    static constexpr const char* kNewCodeRequested = "New code requested";
    static constexpr float kRevealDelay = 10.f;
    static constexpr float kFadeDuration = 0.25f;
    static constexpr float kRestartDelay = 30.f;

    bool registration = true;
    bool forgotPass = false;
    engine::Ref<Input_Validator> emailLabel;
    engine::Ref<engine::InterfaceGroup> canvasGroup;
    engine::Ref<engine::Text> countdownLabel;
    engine::Ref<engine::Button> button;
    float countDown = 60.f;

    void OnEnable() override;
    void OnDisable() override;

    void RequestNewCode();
    void ResetTimer();

private:
    engine::Routine Countdown();
    void StartCountdown();
    void CancelTimers();
    void ShowReady();

    engine::RoutineHandle countdown_;
};

}  // namespace app
