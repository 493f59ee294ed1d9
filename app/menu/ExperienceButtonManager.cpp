/*
 * Each operation walks one of the lists and makes the same call on its entries, skipping empty
 * ones, so a group may leave slots or whole lists unfilled. Quiz thumbnails have a type and a
 * turning call of their own, hence the separate methods.
 */
#include "app/menu/ExperienceButtonManager.h"

#include "app/core/BuildSetup.h"

namespace app {

void ExperienceButtonManager::ResetButtons() {
    for (auto& b : buttons)
        if (b) b->ResetButton();
}

void ExperienceButtonManager::ButtonCollision(bool toggle) {
    for (auto& b : buttons)
        if (b && b->buttonCollider) b->buttonCollider->SetEnabled(toggle);
}

void ExperienceButtonManager::AdjustTextToControlMode() {
    // Without a BuildSetup the group counts as not using goggles.
    const bool goggles = BuildSetup::IsAvailable() && BuildSetup::Instance()->controlType() == ExperienceControlType::Goggles;
    for (auto& b : buttons)
        if (b) b->UsingVR = goggles;
}

void ExperienceButtonManager::TweenThumbnail() {
    for (auto& t : thumbnailReferences)
        if (t) t->TweenToShowFace(false);
}

void ExperienceButtonManager::TweenMiniAdventureThumbnail() {
    for (auto& t : miniAdventureThumbnailReferences)
        if (t) t->TweenToShowFace(false);
}

void ExperienceButtonManager::TweenQuizThumbnail() {
    for (auto& t : thumbnailQuizReferences)
        if (t) t->TweenToDisplayQuizFace(false);
}

void ExperienceButtonManager::LoadThumbnails() {
    for (auto& t : thumbnailReferences)
        if (t) t->LoadVideo();
}

void ExperienceButtonManager::UnloadThumbnails() {
    for (auto& t : thumbnailReferences)
        if (t) t->UnloadVideo();
}

void ExperienceButtonManager::InitialiseButtonsState() {
    for (auto& b : buttons)
        if (b) b->SetButtonState(b->currentState);
}

}  // namespace app
