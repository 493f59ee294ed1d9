/*
 * Holds the resend button back until a wait has passed, then sends a request for a new code and
 * starts waiting again. Enabling schedules a delayed reveal, which fades the control in and starts
 * a per-frame countdown; at its end the button becomes interactive. A press runs both
 * RequestNewCode and ResetTimer. The delayed calls and the fade share this object's tween id and
 * the countdown has its own routine handle, so CancelTimers has to stop both kinds.
 */
#include "app/screens/ResendCode.h"

#include "app/server/AccountManager.h"
#include "app/server/TidewanderServer.h"
#include "platform/tween.h"

#include <cmath>

namespace app {

void ResendCode::OnEnable() {
    Screen_AccountBase::OnEnable();
    if (button) {
        button->onClick.Register(true, this, &ResendCode::RequestNewCode);
        button->onClick.Register(true, this, &ResendCode::ResetTimer);
    }
    if (countdownLabel) countdownLabel->sceneObject()->SetActive(false);
    // With the default values the button stays off for about 70 seconds: 10 until the reveal, then
    // 60 of countdown.
    SetInteractable(button, false);
    CancelTimers();
    engine::Ref<ResendCode> self(this);
    tween::Tweens::Shared()
        .DelayedCall(kRevealDelay,
                     [self] {
                         if (!self) return;
                         if (engine::Ref<engine::InterfaceGroup> group = self->canvasGroup) {
                             tween::Tweens::Shared()
                                 .To<float>([group] { return group ? group->alpha() : 0.f; },
                                            [group](const float& a) {
                                                if (group) group->SetAlpha(a);
                                            },
                                            1.f, kFadeDuration)
                                 .SetId(self.get())
                                 .SetTimeMode(tween::TimeMode::Unscaled);
                         }
                         self->StartCountdown();
                     })
        .SetId(this);
}

void ResendCode::OnDisable() {
    if (button) {
        button->onClick.Register(false, this, &ResendCode::RequestNewCode);
        button->onClick.Register(false, this, &ResendCode::ResetTimer);
    }
    CancelTimers();
    // The fade starts from the current alpha, so it must be back at 0 for the next enable to fade
    // in again.
    if (canvasGroup) canvasGroup->SetAlpha(0.f);
}

void ResendCode::CancelTimers() {
    tween::Tweens::Shared().Kill(tween::TweenId(static_cast<const void*>(this)));
    StopRoutine(countdown_);
}

void ResendCode::StartCountdown() {
    StopRoutine(countdown_);
    countdown_ = StartRoutine(Countdown());
}

engine::Routine ResendCode::Countdown() {
    float remaining = countDown;
    if (countdownLabel) countdownLabel->sceneObject()->SetActive(true);
    for (;;) {
        // Tested before the subtraction, so the frame that drops below zero still shows 0 and the
        // button comes on a frame later: 0.01 left less a 0.02 frame is -0.01, shown as 0.
        if (remaining < 0) {
            ShowReady();
            co_return;
        }
        remaining -= engine::Time::unscaledDeltaTime();
        // Whole seconds, rounded; a value just below zero shows as 0.
        if (countdownLabel) countdownLabel->text = std::to_string(std::max(0L, std::lround(remaining)));
        co_await engine::NextFrame{};
    }
}

void ResendCode::ShowReady() {
    if (countdownLabel) countdownLabel->text = kResendCode;
    SetInteractable(button, true);
}

void ResendCode::RequestNewCode() {
    // ResetTimer makes the same check, so an invalid address sends nothing and also leaves the
    // button on.
    if (!emailLabel || !emailLabel->CheckValidInput()) return;
    engine::Ref<ResendCode> self(this);
    // Tested first and true by default, so forgotPass only counts once registration is off.
    if (registration) {
        TidewanderServer::RequestNewRegistrationCode(
            emailLabel->GetInputText(), [self](const platform::HttpResponsePtr& response, bool success, const ServerData&, int) {
                if (!self || success) return;
                self->HandleErrorCode(response);
                // When a late failure arrives, ResetTimer has a restart pending; left running, its
                // countdown would replace the label that ShowReady sets.
                self->CancelTimers();
                self->ShowReady();
            });
    } else if (forgotPass) {
        TidewanderServer::ForgotPassword(
            AccountManager::Instance()->EmailAccount(),
            [self](const platform::HttpResponsePtr& response, bool success, const ServerData&, int) {
                if (self && !success) self->HandleErrorCode(response);
            });
    } else {
        TidewanderServer::RequestNewCode(
            emailLabel->GetInputText(), [self](const platform::HttpResponsePtr& response, bool success, const ServerData&, int) {
                if (!self || success) return;
                self->HandleErrorCode(response);
                self->ShowReady();
            });
    }
}

// After a press the button is off for about 90 seconds by default: 30 with the label saying that a
// code was requested, then the full 60 of countdown.
void ResendCode::ResetTimer() {
    if (!emailLabel || !emailLabel->CheckValidInput()) return;
    if (countdownLabel) countdownLabel->text = kNewCodeRequested;
    SetInteractable(button, false);
    CancelTimers();
    engine::Ref<ResendCode> self(this);
    tween::Tweens::Shared()
        .DelayedCall(kRestartDelay,
                     [self] {
                         if (self) self->StartCountdown();
                     })
        .SetId(this);
}

}  // namespace app
