/*
 * Runs the count before a quiz with delayed calls and tween sequences, then tells listeners it is
 * over. Creation fills in unset references, hides the images and schedules the start; the image
 * and text counts then run side by side in one-second steps and meet in InvokeEvent, where a flag
 * lets only the first through. Timers and sequences carry the component as their id, so that they
 * can be cancelled together. A second component listens for the finish and switches on its
 * objects.
 */
#include "VantorelQuiz/Countdown.h"

#include "VantorelUI/TweenTargets.h"

namespace Vantorel::Quiz {

using UI::TweenTargetOf;

void StartCountdown::OnCreate() {
    if (!quizManager) quizManager = GetComponentInParent<QuizManager>(true);
    if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
    for (auto& image : images)
        if (image) image->SetActive(false);
    if (useText && label) label->text.clear();
    engine::Ref<StartCountdown> self(this);
    tween::Tweens::Shared().DelayedCall(startDelay, [self] { self->StartCount(); }).SetId(this).SetTarget(TweenTargetOf(this));
}

// The scheduled callbacks use self without testing it first, so they have to be cancelled before
// the component goes.
void StartCountdown::OnDestroy() { tween::Tweens::Shared().Kill(this); }

void StartCountdown::StartCount() {
    if (useImages) ImageCount();
    if (useText) TextCount();
}

tween::Tween StartCountdown::Pulse(engine::Transform& transform) {
    engine::Transform* t = &transform;
    return tween::Tweens::Shared()
        .Punch<engine::Vector3>([t] { return t->localScale(); }, [t](const engine::Vector3& s) { t->SetLocalScale(s); },
                                scaleTo, 1.f, 3, 0.f)
        .SetTarget(TweenTargetOf(transform));
}

void StartCountdown::ImageCount() {
    engine::Ref<StartCountdown> self(this);
    tween::Sequence count = tween::Tweens::Shared().NewSequence();
    const int n = static_cast<int>(images.size());
    for (int i = 0; i < n; ++i) {
        engine::Ref<engine::SceneObject> image = images[static_cast<std::size_t>(i)];
        const bool last = i == n - 1;
        // Four images show at seconds 0, 1, 2 and 3. The first three play countSFX; the last is
        // silent here because InvokeEvent plays countCompleteSFX when the sequence completes.
        count.InsertCallback(static_cast<float>(i), [self, image, last] {
            if (!last && self->countSFX && self->audioSource) self->audioSource->PlayOneShot(self->countSFX);
            if (!image) return;
            image->SetActive(true);
            self->Pulse(image->transform());
        });
        // Image i is hidden at the second its successor appears. The last has no such step and
        // stays visible through the waitAfter pause.
        if (!last) count.InsertCallback(static_cast<float>(i + 1), [image] {
            if (image) image->SetActive(false);
        });
    }
    count.SetId(this).SetTarget(TweenTargetOf(this)).OnComplete([self] { self->InvokeEvent(); }).Play();
}

void StartCountdown::TextCount() {
    engine::Ref<StartCountdown> self(this);
    tween::Sequence count = tween::Tweens::Shared().NewSequence();
    for (std::size_t i = 0; i < countStrings.size(); ++i) {
        count.InsertCallback(static_cast<float>(i), [self, i] {
            // The index is tested again when the step runs, since countStrings is public and may
            // have shrunk after the count was built.
            if (!self->label || i >= self->countStrings.size()) return;
            self->label->text = self->countStrings[i];
            self->Pulse(self->label->transform());
        });
    }
    count.SetId(this).SetTarget(TweenTargetOf(this)).OnComplete([self] { self->InvokeEvent(); }).Play();
}

void StartCountdown::InvokeEvent() {
    if (countdownFinished) return;
    countdownFinished = true;
    if (countCompleteSFX && audioSource) audioSource->PlayOneShot(countCompleteSFX);
    engine::Ref<StartCountdown> self(this);
    tween::Tweens::Shared()
        .DelayedCall(waitAfter,
                     [self] {
                         self->onCountdownFinished.Invoke();
                         // A listener may have destroyed this component, and starting the quiz may
                         // do so too, so self is tested again after both.
                         if (!self) return;
                         if (self->quizManager) self->quizManager->StartQuiz();
                         if (self) self->sceneObject()->SetActive(false);
                     })
        .SetId(this)
        .SetTarget(TweenTargetOf(this));
}

void CountdownFinishedEvent::OnCreate() {
    if (countdown) countdown->onCountdownFinished.Register(true, this, &CountdownFinishedEvent::EnableObjects);
}

void CountdownFinishedEvent::OnDestroy() {
    if (countdown) countdown->onCountdownFinished.Remove(this, &CountdownFinishedEvent::EnableObjects);
}

void CountdownFinishedEvent::EnableObjects() {
    for (auto& object : toEnable)
        if (object) object->SetActive(true);
}

}  // namespace Vantorel::Quiz
