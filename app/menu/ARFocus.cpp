/*
 * Subscribes to the AR runtime's started and paused events for this component's lifetime; a pause
 * event carrying false is a resume, which sets the focus again.
 */
#include "app/menu/ARFocus.h"

#include "platform/ar.h"

namespace app {

void ARFocus::OnFirstFrame() {
    ar::onStarted().Add(this, &ARFocus::Focus);
    ar::onPaused().Add(this, &ARFocus::Paused);
}

void ARFocus::OnDestroy() {
    ar::onStarted().Remove(this);
    ar::onPaused().Remove(this);
}

void ARFocus::Focus() { ar::SetFocusMode(ar::FocusMode::ContinuousAuto); }

void ARFocus::Paused(bool paused) {
    if (!paused) Focus();
}

}  // namespace app
