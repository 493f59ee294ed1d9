#pragma once
// The thumbnail of a quiz-selection button: the same turn-over as the experience thumbnails,
// to its back face, without a preview.
#include "app/experiences/TurningThumbnail.h"

namespace app {

class ThumbnailQuiz : public TurningThumbnail {
public:
    void TweenToDisplayQuizFace(bool forward) { TweenToShowFace(forward); }
    void TweenVisial(bool forward) { TweenFaces(forward, 1.1f, {}); }

    void OnFocusStart(engine::RaycastHit) override { TweenVisial(true); }
    void OnFocusEnd(engine::RaycastHit) override { TweenVisial(false); }
    void OnFocusComplete() override { TweenVisial(false); }
};

}  // namespace app
