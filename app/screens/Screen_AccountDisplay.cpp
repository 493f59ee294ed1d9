/*
 * Shows the account's name and address and slides a bubble in and out. ToggleCallOutVisibility
 * starts the fade and the slide, then passes the flipped state to SetCallOutVisibility, which
 * switches the panel on at once but off only after tweenDuration. The movement is tagged with the
 * component's address and the pending hide with that of accountPanel, so either can be cancelled
 * without the other.
 */
#include "app/screens/Screen_AccountDisplay.h"

#include "app/screens/MenuUIController.h"
#include "app/server/AccountManager.h"
#include "platform/tween.h"

#include <fmt/format.h>

namespace app {

// Reopening 0.1 s after a close kills the hide still due 0.2 s later; otherwise the bubble would
// vanish while sliding in.
void Screen_AccountDisplay::SetCallOutVisibility(bool visible) {
    callOutVisibility = visible;
    // The pending hide is tagged with the bubble's field, apart from the slide's tweens.
    tween::Tweens::Shared().Kill(tween::TweenId(static_cast<const void*>(&accountPanel)));
    if (visible) {
        if (accountPanel) accountPanel->SetActive(true);
        return;
    }
    engine::Ref<engine::SceneObject> panel = accountPanel;
    tween::Tweens::Shared()
        .DelayedCall(tweenDuration,
                     [panel] {
                         if (panel) panel->SetActive(false);
                     })
        .SetId(static_cast<const void*>(&accountPanel));
}

void Screen_AccountDisplay::Initialise() {
    SetNameDisplay(AccountManager::Instance()->Username());
    SetEmailDisplay(AccountManager::Instance()->EmailAccount());
    // Hides the bubble directly, because SetCallOutVisibility would leave it up for tweenDuration;
    // the kill drops a hide still pending.
    callOutVisibility = false;
    tween::Tweens::Shared().Kill(tween::TweenId(static_cast<const void*>(&accountPanel)));
    if (accountPanel) accountPanel->SetActive(false);
}

void Screen_AccountDisplay::SetNameDisplay(std::string_view inputName) {
    if (labelAccountName) labelAccountName->text = fmt::format("Hi {0}", inputName);
}

void Screen_AccountDisplay::SetEmailDisplay(std::string_view email) {
    if (labelEmailAccount) labelEmailAccount->text = fmt::format("{0}", email);
}

void Screen_AccountDisplay::ToggleCallOutVisibility() {
    tween::Tweens& tweens = tween::Tweens::Shared();
    tweens.Kill(tween::TweenId(static_cast<const void*>(this)));
    const bool showing = callOutVisibility;
    if (engine::Ref<engine::InterfaceGroup> group = canvasGroup) {
        // The getter supplies the current alpha, so a reversal halfway continues from there
        // instead of jumping.
        tweens.To<float>([group] { return group ? group->alpha() : 0.f; },
                         [group](const float& a) {
                             if (group) group->SetAlpha(a);
                         },
                         showing ? 0.f : 1.f, tweenDuration)
            .SetEase(tween::Ease::InOutQuad)
            .SetId(static_cast<const void*>(this));
    }
    // YstartPos is the open position and YPos the closed one: with the defaults, opening moves to
    // -150 and closing to 0.
    if (engine::Ref<engine::InterfaceRect> rect = rectToMove) {
        tweens.To<float>([rect] { return rect ? rect->anchoredPosition().y : 0.f; },
                         [rect](const float& y) {
                             if (rect) rect->SetAnchoredPosition({rect->anchoredPosition().x, y});
                         },
                         showing ? YPos : YstartPos, tweenDuration)
            .SetEase(tween::Ease::InOutQuad)
            .SetId(static_cast<const void*>(this));
    }
    SetCallOutVisibility(!showing);
}

// Uses the delayed hide alone, without the slide or fade.
void Screen_AccountDisplay::SignOut() {
    SetCallOutVisibility(false);
    if (menuUIController) menuUIController->LoggedOut();
    AccountManager::Instance()->ClearValues();
    sceneObject()->SetActive(false);
}

}  // namespace app
